#pragma once

#include "QslCardExport.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <stdexcept>

// A read that runs past the data present.
class QSLCARD_EXPORT EStreamReadError : public std::runtime_error
{
public:
    EStreamReadError()
        : std::runtime_error("stream ends early")
    {
    }
};

// Reads little-endian fields from a random-access device and checks every
// size against the bytes still there before it reads or allocates.
class QSLCARD_EXPORT TByteReader
{
public:
    explicit TByteReader(QIODevice &Device)
        : FDevice(Device)
    {
    }

    qint64 Remaining() const { return FDevice.bytesAvailable(); }
    bool AtEnd() const { return Remaining() <= 0; }

    QByteArray Bytes(qint64 Count)
    {
        if (Count < 0 || Count > Remaining())
            throw EStreamReadError();
        QByteArray Data = FDevice.read(Count);
        if (Data.size() != Count)
            throw EStreamReadError();
        return Data;
    }

    void Skip(qint64 Count) { Bytes(Count); }

    uint8_t UInt8() { return static_cast<uint8_t>(Bytes(1).at(0)); }
    uint16_t UInt16() { return qFromLittleEndian<quint16>(Bytes(2).constData()); }
    int32_t Int32() { return qFromLittleEndian<qint32>(Bytes(4).constData()); }
    uint32_t UInt32() { return qFromLittleEndian<quint32>(Bytes(4).constData()); }

private:
    QIODevice &FDevice;
};

// Little-endian field access inside a fixed-size record.
inline int32_t Int32At(const QByteArray &Record, int Offset)
{
    return qFromLittleEndian<qint32>(Record.constData() + Offset);
}

// A little-endian value at Offset of Data; the caller has checked the bytes are there.
template <typename T>
T LittleEndianAt(const QByteArray &Data, qsizetype Offset)
{
    return qFromLittleEndian<T>(Data.constData() + Offset);
}
inline quint16 U16At(const QByteArray &Data, qsizetype Offset) { return LittleEndianAt<quint16>(Data, Offset); }
inline qint16 I16At(const QByteArray &Data, qsizetype Offset) { return LittleEndianAt<qint16>(Data, Offset); }
inline quint32 U32At(const QByteArray &Data, qsizetype Offset) { return LittleEndianAt<quint32>(Data, Offset); }
inline qint32 I32At(const QByteArray &Data, qsizetype Offset) { return LittleEndianAt<qint32>(Data, Offset); }

inline void PutInt32(QByteArray &Record, int Offset, int32_t Value)
{
    qToLittleEndian<qint32>(Value, Record.data() + Offset);
}
