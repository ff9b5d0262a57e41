// "Печать": the card goes to the print manager as a plain card file.

#include "TMainForm.h"

#include "AppUtils.h"
#include "EQSLException.h"
#include "EtvnAPI.h"
#include "ScopeGuard.h"
#include "tvnAPI.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>

bool TMainForm::PrinterInstalled()
{
    // The print manager writes PDF files, which counts as a printer of its own.
    return QFileInfo::exists(QDir(tvnAPI::ProgramDir()).filePath(QStringLiteral("libtvnpmw.so")))
        || !QPrinterInfo::availablePrinterNames().isEmpty();
}

void TMainForm::HandOffToPrintManager(const std::function<void(const QString &CardFile, const QString &Settings)> &Print)
{
    QString Folder;
    if (!tvnAPI::FsCreateTempDir(Folder))
        throw EQSLException(tr("Файловая ошибка"));
    // The folder goes and the modal state ends however the hand-off ends,
    // also when the print manager cannot be loaded.
    ModalStarted();
    const TScopeGuard End([&Folder] {
        ModalFinished();
        tvnAPI::PmUnload();
        tvnAPI::FsClearDir(Folder, true);
    });
    tvnAPI::PmLoad();
    // The folder ends with a separator already; the doubled one is harmless.
    const QString CardFile = WriteSideFile(0, Folder + QStringLiteral("/_temp.001"), false);
    // A back goes as a second card file; the print manager lays out both sides.
    const QString BackFile = WriteSideFile(1, Folder + QStringLiteral("/_temp.002"), false);
    Print(CardFile, BackFile.isEmpty() ? QString() : QStringLiteral("back=") + BackFile);
}

void TMainForm::PrintCard()
{
    // One print job at a time: the print manager is a single loaded library.
    if (InModalState())
        return;
    HandOffToPrintManager([](const QString &CardFile, const QString &Settings) {
        tvnAPI::PmClearCard();
        try {
            tvnAPI::PmAddCard(nullptr, false);
        } catch (const EtvnAPI &E) {
            // An older print manager without it still prints the card file.
            ShowMessageBox(E.Message(), mbIconWarning);
        }
        tvnAPI::PmPrint(QString(), CardFile, {0, 1, 1, 0, 1, 0}, nullptr, Settings);
    });
}
