// TSafeFile for the Qt code: a write-only device for writers that stream
// (QTextStream, the card writer), one call for a file made in memory, and the
// reason of a failure in the interface language.
#pragma once

#include "SystemError.h"
#include "TSafeFile.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

// The reason a TSafeFile result stands for, as a sentence for a message.
inline QString SafeFileErrorText(int Code)
{
    if (Code == TSafeFile::WriteProtected)
        return QCoreApplication::translate("SystemError", "Отказано в доступе.\nДиск или файл имеют защиту от записи.");
    return AsSentence(SystemErrorText(Code));
}

class TSafeFileDevice : public QIODevice
{
public:
    TSafeFileDevice() = default;
    ~TSafeFileDevice() override { FFile.Discard(); }

    // Prepares the file; false (with ErrorText) when it cannot be written.
    bool Open(const QString &FileName, mode_t NewMode = TSafeFile::NewFileMode())
    {
        FResult = FFile.Open(QFile::encodeName(FileName).toStdString(), NewMode);
        if (FResult)
            return false;
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Replaces the target with what was written; false (with ErrorText) when
    // anything failed, and the target is then as it was.
    bool Commit(const TSafeFile::TVerify &Verify = {})
    {
        const int Result = FFile.Commit(Verify);
        if (!FResult)
            FResult = Result;
        QIODevice::close();
        return FResult == 0;
    }
    // Throws what was written away.
    void Discard()
    {
        FFile.Discard();
        QIODevice::close();
    }
    QString ErrorText() const { return SafeFileErrorText(FResult); }
    void SetDurable(bool Value) { FFile.SetDurable(Value); }
    qint64 Written() const { return qint64(FFile.Written()); }
    int Result() const { return FResult; }
    bool isSequential() const override { return true; }

    // Writes a file made in memory; false with the reason in Error.
    static bool WriteFile(const QString &FileName, const QByteArray &Bytes, QString *Error = nullptr,
                          const TSafeFile::TVerify &Verify = {})
    {
        const int Result = TSafeFile::WriteFile(QFile::encodeName(FileName).toStdString(), Bytes.constData(),
                                                size_t(Bytes.size()), Verify);
        if (Result && Error)
            *Error = SafeFileErrorText(Result);
        return Result == 0;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *Data, qint64 Size) override
    {
        if (const int Result = FFile.Write(Data, size_t(Size))) {
            FResult = Result;
            setErrorString(SafeFileErrorText(Result));
            return -1;
        }
        return Size;
    }

private:
    TSafeFile FFile;
    int FResult = 0;
};
