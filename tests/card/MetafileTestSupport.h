#pragma once

// Metafiles made for tests, and a watch for the busy window a long reading
// shows.

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QProgressDialog>
#include <QTimer>
#include <QtEndian>

#include <functional>

// The drawing every sample holds: a 100 x 50 pixel picture with this colour
// filling the rectangle from (10, 10) to (60, 30), nothing else.
inline const QColor Fill(0x20, 0x80, 0xC0);
inline constexpr quint32 FillRef = 0x00C08020; // the same colour, red in the low byte

class TBytes
{
public:
    TBytes &U16(quint16 Value)
    {
        const qsizetype At = Data.size();
        Data.resize(At + 2);
        qToLittleEndian(Value, Data.data() + At);
        return *this;
    }
    TBytes &U32(quint32 Value)
    {
        const qsizetype At = Data.size();
        Data.resize(At + 4);
        qToLittleEndian(Value, Data.data() + At);
        return *this;
    }
    TBytes &I32(qint32 Value) { return U32(quint32(Value)); }
    TBytes &I16(qint16 Value) { return U16(quint16(Value)); }

    QByteArray Data;
};

struct TEmfFrame
{
    qint32 Right = 2646; // 100 pixels at 96 dpi, in hundredths of a millimetre
    qint32 Bottom = 1323;
};

// Comment records of the given total size (a multiple of 4, at least 12):
// they draw nothing but make a metafile as long as a real drawing would.
inline QByteArray EmfComments(qsizetype Bytes)
{
    TBytes Records;
    constexpr quint32 Chunk = 64 * 1024;
    for (qsizetype Left = Bytes; Left > 0;) {
        const quint32 Size = quint32(qMin<qsizetype>(Left, Chunk));
        Records.U32(70).U32(Size).U32(Size - 12);
        Records.Data.append(QByteArray(Size - 12, 'c'));
        Left -= Size;
    }
    return Records.Data;
}

// The sample's rectangle drawn Count times over: a metafile that takes its
// decoder seconds to draw.
inline QByteArray RepeatedRectangles(int Count)
{
    TBytes Records;
    for (int i = 0; i < Count; ++i)
        Records.U32(43).U32(24).I32(10).I32(10).I32(60).I32(30);
    return Records.Data;
}

inline QByteArray Emf(TEmfFrame Frame = {}, const QByteArray &Padding = QByteArray())
{
    TBytes Records;
    Records.Data = Padding;
    Records.U32(39).U32(24).U32(1).U32(0).U32(FillRef).U32(0); // solid brush as object 1
    Records.U32(37).U32(12).U32(1);                            // select it
    Records.U32(37).U32(12).U32(0x80000008);                   // select the stock null pen
    Records.U32(43).U32(24).I32(10).I32(10).I32(60).I32(30);   // rectangle
    Records.U32(14).U32(20).U32(0).U32(16).U32(20);            // end of file
    const quint32 HeaderSize = 88;
    TBytes Header;
    Header.U32(1).U32(HeaderSize);
    Header.I32(0).I32(0).I32(99).I32(49);               // bounds in device pixels
    Header.I32(0).I32(0).I32(Frame.Right).I32(Frame.Bottom); // frame
    Header.U32(0x464D4520).U32(0x10000);                // signature, version
    Header.U32(HeaderSize + quint32(Records.Data.size())).U32(6 + quint32((Padding.size() + 0xFFFF) / 0x10000)); // bytes, records
    Header.U16(2).U16(0).U32(0).U32(0).U32(0);          // handles, reserved, no description or palette
    Header.I32(1920).I32(1080).I32(508).I32(286);       // a 96 dpi reference device
    return Header.Data + Records.Data;
}

// Looks for the busy window while a load runs (the load itself blocks the
// test) and acts on it once it shows.
class TBusyWatch
{
public:
    explicit TBusyWatch(std::function<void(QProgressDialog *)> Act = {})
        : FAct(std::move(Act))
    {
        FPoll.setInterval(20);
        QObject::connect(&FPoll, &QTimer::timeout, &FPoll, [this] {
            for (QWidget *Window : QApplication::topLevelWidgets()) {
                auto *Busy = qobject_cast<QProgressDialog *>(Window);
                if (!Busy || !Busy->isVisible() || Seen)
                    continue;
                Seen = true;
                Label = Busy->labelText();
                Modal = Busy->windowModality() == Qt::ApplicationModal;
                if (FAct)
                    FAct(Busy);
            }
        });
        FPoll.start();
    }

    bool Seen = false;
    bool Modal = false;
    QString Label;

private:
    QTimer FPoll;
    std::function<void(QProgressDialog *)> FAct;
};
