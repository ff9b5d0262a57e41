#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>

// The print manager's choices a command takes on its command line (print and
// merge alike): the output, the paper, the sheet or sheet of labels. Each value is checked as
// the print manager would take it, so that a wrong one is a usage error, never
// a blank page. Every choice is given to the print manager, so that the
// window's remembered ones do not change what a script prints; only the
// calibration is the printer's own unless --offset names one.
class TPrintOptions
{
    Q_DECLARE_TR_FUNCTIONS(TPrintOptions)

public:
    // A wrong value or combination: the message for the usage error.
    struct TError
    {
        QString Message;
    };

    TPrintOptions();
    // Takes the option at Args[I] with its value, moving I past the value;
    // false when Args[I] is none of these options. Throws TError.
    bool Take(const QStringList &Args, int &I);
    // Checks what was given together; Command names the command in the
    // messages. Throws TError.
    void Check(const QString &Command) const;
    // A two-sided card: its back's card file goes with the job. A --duplex
    // for a card without a back would be dropped without a word: TError.
    void SetBack(const QString &BackFile);
    // The settings text for the print manager.
    QString SettingsText() const;
    // The PDF file named with --pdf (absolute), empty for a printer.
    QString PdfFile() const { return FSettings.value(QStringLiteral("pdf")); }

private:
    QMap<QString, QString> FSettings;
    bool FTarget = false;
    bool FSheet = false;
    bool FCutMarks = false;
    bool FLandscape = false;
    double FMargin = 10;
    // The options given, for the ones that do not go together.
    QStringList FGiven;
};
