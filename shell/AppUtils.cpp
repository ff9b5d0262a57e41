#include "AppUtils.h"

#include "EQSLException.h"
#include "EtvnAPI.h"
#include "SystemError.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
TMessageBoxHook Hook;
int ModalLevel = 0;
} // namespace

TScopeGuard<void (*)()> ShowWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return TScopeGuard<void (*)()>(&QApplication::restoreOverrideCursor);
}

QString ApplicationTitle()
{
    return QStringLiteral("Kardolan 2011");
}

void ModalStarted()
{
    ++ModalLevel;
}

void ModalFinished()
{
    ModalLevel = qMax(0, ModalLevel - 1);
}

bool InModalState()
{
    return ModalLevel > 0;
}

QString GetProgramBaseName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString GetConfigDir()
{
    return tvnAPI::FsGetAppDataPath() + QStringLiteral("/Tervani/") + GetProgramBaseName();
}

QString ErrorMessage(const std::exception &Error)
{
    if (const auto *Card = dynamic_cast<const EQSLException *>(&Error))
        return Card->Message();
    if (const auto *Binding = dynamic_cast<const EtvnAPI *>(&Error))
        return Binding->Message();
    return QString::fromUtf8(Error.what());
}

QString PackErrorMessage(const QString &LibraryText)
{
    // The library's texts: fixed ones per failure, and the file and system
    // texts "Cannot open file "%s". %s", "Cannot create file "%s". %s" and
    // "System Error.  Code: %d." CR LF "%s".
    static const QRegularExpression FileError(QStringLiteral("^Cannot (open|create) file \"(.*)\"\\. (.*)$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression SystemError(QStringLiteral("^System Error\\.\\s+Code: (\\d+)\\."));
    if (const QRegularExpressionMatch M = FileError.match(LibraryText); M.hasMatch()) {
        const QString Reason = SystemReason(M.captured(3).trimmed());
        return M.captured(1) == QLatin1String("open")
                   ? QStringLiteral("Не удалось открыть файл «%1»: %2.").arg(M.captured(2), Reason)
                   : QStringLiteral("Не удалось создать файл «%1»: %2.").arg(M.captured(2), Reason);
    }
    if (const QRegularExpressionMatch M = SystemError.match(LibraryText); M.hasMatch())
        return QStringLiteral("Ошибка файловой системы: %1.").arg(SystemErrorText(M.captured(1).toInt()));
    const QString Damaged = QStringLiteral("Файл повреждён: его сжатые данные не удаётся распаковать.");
    const QString Unwritable = QStringLiteral("Не удалось упаковать проект: ошибка записи данных.");
    const QString Locked = QStringLiteral("Файл защищён паролем и не может быть открыт.");
    const std::pair<const char *, const QString &> Fixed[] = {
        {"TECLStream.LoadBlock - decompression error.", Damaged},
        {"TECLStream.LoadBlock - decompression error, invalid size.", Damaged},
        {"TECLStream.LoadBlock - decompression crc error.", Damaged},
        {"Stream read error", Damaged},
        {"TECLStream.LoadHeaders - no password specified.", Locked},
        {"TECLStream.LoadHeaders - invalid password.", Locked},
        {"TECLStream.Create - error writing to data stream. May be data stream in read only mode.", Unwritable},
        {"TECLStream.PrepareBufferForWriting - compression error in PrepareBuffer.", Unwritable},
        {"Stream write error", Unwritable},
    };
    for (const auto &[Text, Russian] : Fixed)
        if (LibraryText == QLatin1String(Text))
            return Russian;
    // Texts of the file functions library are Russian already.
    return LibraryText;
}

void SetMessageBoxHook(const TMessageBoxHook &Value)
{
    Hook = Value;
}

QString FileMessage(const QString &File, const QString &Text)
{
    return QDir::toNativeSeparators(File) + QLatin1Char('\n') + Text;
}

int ShowMessageBox(const QString &Text, unsigned Flags)
{
    if (Hook.Answer)
        return Hook.Answer(Text, Flags, Hook.Context);
    return RunMessageBox(QApplication::activeWindow(), ApplicationTitle(), Text, Flags);
}
