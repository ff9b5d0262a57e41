// The print manager's exports: a queue of cards, the preview window and the
// headless path that kardolan-cli uses.
#include "tvnpmw.h"

#include "EQSLException.h"
#include "TPmCalibrationJob.h"
#include "TPmCardJob.h"
#include "TPmOutput.h"
#include "TPmPreviewForm.h"
#include "TPmTableJob.h"
#include "TSafeSettings.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMessageBox>
#include <QSettings>

#include <algorithm>
#include <cstring>

namespace {

// One print command's state, shared by every export: the queued cards, the raw pointer from
// pmSetCardFields and the text pmLastError hands out.
struct TPmState
{
    std::vector<TPmCardJob::TEntry> Queue;
    const void *Fields = nullptr;
    QString LastError;
};

TPmState &State()
{
    // A function-local static, built on first use and kept while the library stays loaded, so the
    // queue lives from pmAddCard to pmPrint.
    static TPmState S;
    return S;
}

QString Text(const char16_t *Value)
{
    // A null pointer reads as an empty text, which pmPrint treats as an absent card file or
    // settings text.
    return Value ? QString::fromUtf16(Value) : QString();
}

QWidget *OwnerWidget(uintptr_t Owner)
{
    // The id is looked up among this process's widgets; an id of no known widget gives null, and
    // the message box and preview then have no parent.
    return Owner ? QWidget::find(WId(Owner)) : nullptr;
}

// A failure: remembered for pmLastError and, with a window, shown.
uint16_t Fail(const QString &Message, bool Window, QWidget *Owner, const QString &Title)
{
    State().LastError = Message;
    if (Window)
        QMessageBox::critical(Owner, Title, Message);
    // Returns 0 so that callers can return the failure directly as pmPrint's result.
    return 0;
}

// Shows the job in the preview window or, without a window, prints it at once.
uint16_t RunJob(TPmJob &Job, const TPmSettings &Settings, const uint8_t *Options, QWidget *Owner, const QString &Title)
{
    const auto Option = [Options](int i) { return Options && Options[i] != 0; };
    if (!Option(1))
        return PrintJob(Job, Settings, Title) ? 0xFFFF : 0;
    TPmPreviewForm Form(Job, Settings, Option(2), Title, Owner);
    QSettings Stored = TPmSettings::Store();
    Form.RestorePlacement(Stored);
    Form.exec();
    if (Option(4))
        // Kept whole or not at all: a full disk must not empty the file.
        TSafeSettings::Update(Stored.fileName(), [&Form](QSettings &Settings) {
            Form.Settings().Save(Settings);
            Form.SavePlacement(Settings);
        });
    return Form.Printed() ? 0xFFFF : 0;
}

} // namespace

TVNPMW_API void pmClearCard()
{
    State().Queue.clear();
    State().Fields = nullptr;
}

TVNPMW_API void pmAddCard(const void *values, uint32_t showPlaceholders)
{
    TPmCardJob::TEntry Entry;
    if (values) {
        const auto *Values = static_cast<const QString *>(values);
        // A non-null values engages Values; a null one leaves it empty, which marks the card as
        // designed. Exactly as many QStrings are read as Values holds.
        Entry.Values.emplace();
        std::copy(Values, Values + Entry.Values->size(), Entry.Values->begin());
    }
    Entry.Placeholders = showPlaceholders != 0;
    State().Queue.push_back(std::move(Entry));
}

TVNPMW_API void pmSetCardFields(const void *fields)
{
    State().Fields = fields;
}

TVNPMW_API uint16_t pmPrint(uintptr_t owner, const char16_t *skin, const char16_t *cardFile, const char16_t *title,
                            uint8_t *options, int32_t copies, int32_t start, int32_t, int32_t, int32_t, int32_t,
                            const char16_t *settings)
{
    Q_UNUSED(skin); // the print manager keeps the system's look
    // Cleared first, so pmLastError is empty after a successful call.
    State().LastError.clear();
    const auto Option = [options](int i) { return options && options[i] != 0; };
    const bool Window = Option(1);
    const QString Title = Text(title);
    QWidget *Owner = OwnerWidget(owner);

    TPmSettings Settings;
    {
        QSettings Stored = TPmSettings::Store();
        Settings.Load(Stored);
    }
    // Only positive arguments override; 0 or a negative number keeps the remembered value.
    if (copies > 0)
        Settings.Copies = copies;
    if (start > 0)
        Settings.Start = start;
    const QString CardFile = Text(cardFile);
    try {
        // With an empty card file and a pointer from pmSetCardFields, the pointer is taken as a
        // model and the settings text as the column captions.
        if (CardFile.isEmpty() && State().Fields) {
            const auto *Model = static_cast<const QAbstractItemModel *>(State().Fields);
            TPmTableJob Job(*Model, Text(settings).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
            return RunJob(Job, Settings, options, Owner, Title);
        }
        QString Error;
        const QString Remembered = Settings.Printer;
        if (!Settings.ApplyText(Text(settings), Error))
            return Fail(Error, Window, Owner, Title);
        if (Settings.Printer != Remembered) {
            // The calibration belongs to the printer the job goes to; one
            // given in the text still counts.
            QSettings Stored = TPmSettings::Store();
            Settings.LoadOffset(Stored);
            // The same text was already accepted once, so the result of this second pass is not
            // checked.
            Settings.ApplyText(Text(settings), Error);
        }
        // This is checked before the card file, so the calibration page prints even when the card
        // file is empty.
        if (Settings.Calibration) {
            TPmCalibrationJob Job;
            return RunJob(Job, Settings, options, Owner, Title);
        }
        if (CardFile.isEmpty())
            return Fail(QCoreApplication::translate("tvnpmw", "Нет ни карточки, ни таблицы для печати."), Window, Owner, Title);
        TPmCardJob Job(CardFile, Settings.BackFile);
        if (State().Fields)
            Job.SetFieldNames(*static_cast<const QStringList *>(State().Fields));
        // The queue is copied because option 3 edits the entries, and the queue stays as it was
        // for another pmPrint.
        std::vector<TPmCardJob::TEntry> Entries = State().Queue;
        if (Option(3)) {
            // An empty queue still prints one card: a default entry has no values, so it is the
            // card as designed.
            if (Entries.empty())
                Entries.emplace_back();
            for (auto &Entry : Entries)
                Entry.Placeholders = Entry.Placeholders || !Entry.Values;
        }
        Job.SetEntries(std::move(Entries));
        return RunJob(Job, Settings, options, Owner, Title);
    } catch (const EQSLException &E) {
        return Fail(E.Message(), Window, Owner, Title);
    }
}

TVNPMW_API void pmLastError(char16_t *buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return;
    const QString &Error = State().LastError;
    // At most size - 1 characters are copied, leaving room for the terminator: with size 5 and a
    // 10-character error, 4 are copied and buffer[4] is set to 0.
    const qsizetype Count = qMin<qsizetype>(Error.size(), size - 1);
    std::memcpy(buffer, Error.utf16(), size_t(Count) * sizeof(char16_t));
    buffer[Count] = 0;
}
