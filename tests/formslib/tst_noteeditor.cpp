// The note editor driven through the program's binding with the real library.
#include "FormsTestSupport.h"
#include "TTmpfs.h"

#include "DialogTestSupport.h"
#include "EtvnAPI.h"
#include "TTextOptionsForm.h"
#include "tvnAPI.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>

namespace {

QString ReadFile(const QString &Path)
{
    QFile file(Path);
    // Yields an empty string when the file cannot be opened, so a comparison with the expected
    // text fails instead of the test stopping here; the bytes are decoded as UTF-8.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteFile(const QString &Path, const QByteArray &Bytes)
{
    // Truncates and writes the bytes as given, which are the UTF-8 of the source literal.
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

QPlainTextEdit *Memo(QWidget *Form)
{
    // Null when the form has no child with this object name.
    return Form->findChild<QPlainTextEdit *>(QStringLiteral("MemoView"));
}

QAction *Action(QWidget *Form, const char *Name)
{
    return Form->findChild<QAction *>(QLatin1String(Name));
}

// Clicks the toolbar button of a toolbar action.
void ClickTool(QWidget *Form, const char *Name)
{
    // A button matches only if the action is its default action, compared by identity. The test
    // fails when no tool button carries the action.
    QAction *action = Action(Form, Name);
    for (QToolButton *button : Form->findChildren<QToolButton *>())
        if (button->defaultAction() == action) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    QFAIL("no toolbar button");
}

// Types at the end of the editor's text with real keys.
void TypeAtEnd(QWidget *Form, const QString &Text)
{
    QPlainTextEdit *memo = Memo(Form);
    // Focus first, so the typed keys reach the editor. The cursor goes to the end, so the text is
    // appended after what is already there.
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    TypeText(memo, Text);
}

} // namespace

class TestNoteEditor : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FHome;
    // Made the current directory, so a stray write with a relative name would show up here; the
    // empty-path test checks this.
    QTemporaryDir FWork;
    QWidget FCaller;

    // Path names the file to load and save, and is empty for none. Text goes in as the caller's
    // text and, per the tests, comes back changed only when the result is true.
    bool ShowEditor(const QString &Path, QString &Text)
    {
        return tvnAPI::FmShowNoteEditor(static_cast<uintptr_t>(FCaller.winId()), Path,
                                        QStringLiteral("texteditor"), QString(), Text);
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FHome.path()));
        // Creates the configuration directory that wordWrapPersists later expects the editor's
        // settings file in.
        QDir(FHome.path()).mkpath(QStringLiteral("Tervani/tst_noteeditor"));
        tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
        // This display name is what closingWithChanges expects as the caption of the editor's
        // question.
        QApplication::setApplicationDisplayName(QStringLiteral("Kardolan 2011"));
        PlaceCaller(FCaller, QRect(100, 100, 700, 500));
        QDir::setCurrent(FWork.path());
    }

    void emptyPathReturnsEditedTextAndWritesNothing()
    {
        QString text = QStringLiteral("привет");
        QString shown;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            shown = Memo(form)->toPlainText();
            // Save stays disabled until the text has been changed.
            QVERIFY(!Action(form, "mnuSave")->isEnabled());
            TypeAtEnd(form, QStringLiteral(" мир"));
            QVERIFY(Action(form, "mnuSave")->isEnabled());
            // With an empty path, Ctrl+S disables Save again, yet the last line checks that no
            // file appeared.
            QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(!Action(form, "mnuSave")->isEnabled());
            // A change after the save still goes back with OK.
            TypeAtEnd(form, QStringLiteral("!"));
            // Answers the question about the unsaved "!" that the exit raises.
            AnswerMessage(QMessageBox::No);
            ClickTool(form, "mnuExit");
        });
        QVERIFY(ShowEditor(QString(), text));
        QCOMPARE(shown, QStringLiteral("привет"));
        QCOMPARE(text, QStringLiteral("привет мир!"));
        // The work directory must stay empty, since no path was given.
        QCOMPARE(QDir(FWork.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void existingFileIsShownAndOverwritten()
    {
        const QString path = QDir(FWork.path()).filePath(QStringLiteral("note.txt"));
        WriteFile(path, "из файла");
        QString text = QStringLiteral("от вызывающего");
        QString shown;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            // The file's text wins over the caller's text when a path is given.
            shown = Memo(form)->toPlainText();
            TypeAtEnd(form, QStringLiteral(" и ещё"));
            QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
            // No answer is registered because nothing changed after the save, so the exit asks
            // nothing.
            ClickTool(form, "mnuExit");
        });
        QVERIFY(ShowEditor(path, text));
        QCOMPARE(shown, QStringLiteral("из файла"));
        QCOMPARE(ReadFile(path), QStringLiteral("из файла и ещё"));
        // The caller receives the file's text with the addition, the same text that was written to
        // the file.
        QCOMPARE(text, QStringLiteral("из файла и ещё"));
        QFile::remove(path);
    }

    void closingWithChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("text");
        // Yes saves and returns true with the typed text. No returns false and leaves the caller's
        // "abc" untouched.
        QTest::newRow("yes saves and returns the text")
            << int(QMessageBox::Yes) << true << QStringLiteral("abc def");
        QTest::newRow("no keeps the caller's text") << int(QMessageBox::No) << false << QStringLiteral("abc");
    }

    // The window's close button asks about the changes; Cancel keeps the
    // editor open, then the row's answer decides.
    void closingWithChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(QString, text);
        QString caller = QStringLiteral("abc");
        QString question, caption;
        bool openAfterCancel = false;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            TypeAtEnd(form, QStringLiteral(" def"));
            // Besides answering, this captures the question's text and caption for the checks
            // below.
            AnswerMessage(QMessageBox::Cancel, &question, &caption);
            // close() goes through the close event, as the title bar's close button does.
            form->close();
            // Read right after the cancelled close: the form must still be up.
            openAfterCancel = form->isVisible();
            // The second close is answered with the row's button and ends the editor.
            AnswerMessage(QMessageBox::StandardButton(answer));
            form->close();
        });
        QCOMPARE(ShowEditor(QString(), caller), result);
        QVERIFY(openAfterCancel);
        QCOMPARE(question, QStringLiteral("Сохранить текст?"));
        QCOMPARE(caption, QStringLiteral("Kardolan 2011"));
        QCOMPARE(caller, text);
    }

    // A file that cannot be written keeps the editor open with the reason;
    // the caller's text and the file stay as they were, also when the disk
    // fills while the text is written out.
    void failedSaveSaysSoAndKeepsTheCallersText_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("write-protected file") << false
                                              << QStringLiteral("Отказано в доступе.\nДиск или файл имеют защиту от записи.");
        QTest::newRow("full disk") << true << QStringLiteral("На диске нет свободного места.");
    }
    void failedSaveSaysSoAndKeepsTheCallersText()
    {
        QFETCH(bool, fullDisk);
        QFETCH(QString, reason);
        // A small temporary file system. Only the full-disk row needs it mounted; the other row
        // writes to /proc/version, which cannot be written.
        TTmpfs drive(256);
        if (fullDisk && !drive.Mounted())
            QSKIP(qPrintable(drive.Reason()));
        const QString path = fullDisk ? drive.File(QStringLiteral("note.txt")) : QStringLiteral("/proc/version");
        if (fullDisk) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old note");
            file.close();
            // Fills the drive and frees a little again, so the old note reads back but the longer
            // text below cannot fit.
            drive.Fill();
            drive.Free(4);
        }
        // Read before the editor runs; the failed save must leave the file byte for byte as it is
        // now.
        const QString before = ReadFile(path);
        QString text = QStringLiteral("как было");
        QString message;
        bool openAfterSave = false;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            // More than the space left, yet little enough to sit in a write buffer.
            TypeAtEnd(form, QStringLiteral("x"));
            if (fullDisk)
                Memo(form)->insertPlainText(QString(16 * 1024, QLatin1Char('y')));
            // Dismisses the error box and keeps its text for the comparison below.
            AnswerMessage(QMessageBox::Ok, &message);
            QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
            // After the failure the form must still be shown and Save still enabled, since the
            // text counts as unsaved.
            openAfterSave = form->isVisible() && Action(form, "mnuSave")->isEnabled();
            // No to the exit question, so the call returns false and the caller's text stays.
            AnswerMessage(QMessageBox::No);
            ClickTool(form, "mnuExit");
        });
        QVERIFY(!ShowEditor(path, text));
        QCOMPARE(message, QStringLiteral("Не удалось сохранить текст. ") + reason);
        QVERIFY(openAfterSave);
        QCOMPARE(text, QStringLiteral("как было"));
        QCOMPARE(ReadFile(path), before);
    }

    // "Вставить" follows the clipboard while the editor is open.
    void pasteFollowsTheClipboard()
    {
        // Emptied first, so the paste action starts out disabled.
        QGuiApplication::clipboard()->clear();
        QString text, pasted;
        QList<bool> enabled;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            enabled << Action(form, "mnuPast")->isEnabled();
            QGuiApplication::clipboard()->setText(QStringLiteral("из буфера"));
            // QTRY because the action's state follows the clipboard change only after events have
            // been processed.
            QTRY_VERIFY(Action(form, "mnuPast")->isEnabled());
            // Recorded only once the wait above has passed, so the list shows the order in which
            // the states were reached.
            enabled << true;
            Memo(form)->setFocus();
            ClickTool(form, "mnuPast");
            pasted = Memo(form)->toPlainText();
            // The clipboard takes ownership of the QMimeData, so it is not deleted here.
            auto *image = new QMimeData;
            // Image data only and no text, which must disable the paste action.
            image->setImageData(QImage(4, 4, QImage::Format_RGB32));
            QGuiApplication::clipboard()->setMimeData(image);
            QTRY_VERIFY(!Action(form, "mnuPast")->isEnabled());
            enabled << false;
            // No to the exit question, since the paste changed the text.
            AnswerMessage(QMessageBox::No);
            ClickTool(form, "mnuExit");
        });
        // The result is not checked; this test is only about the paste action's state and the
        // pasted text.
        ShowEditor(QString(), text);
        QCOMPARE(enabled, (QList<bool>{false, true, false}));
        QCOMPARE(pasted, QStringLiteral("из буфера"));
    }

    // Open asks about unsaved changes first; the opened file's text goes
    // back to the caller, and the file itself is never written.
    void openAsksThenLoadsWithoutTakingTheFile()
    {
        const QString other = QDir(FWork.path()).filePath(QStringLiteral("other.txt"));
        WriteFile(other, "из другого файла");
        QString text = QStringLiteral("начало");
        QString question, filter;
        QString afterCancel, afterOpen;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            TypeAtEnd(form, QStringLiteral("!"));
            // Cancel to the question raised by Open leaves the text as it is and opens no dialog.
            AnswerMessage(QMessageBox::Cancel, &question);
            QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
            afterCancel = Memo(form)->toPlainText();
            // No to the second Open's question, so the file dialog comes up and its handler below
            // runs.
            AnswerMessage(QMessageBox::No);
            OnModal(QStringLiteral("TFileDialog"), [&](QWidget *dialog) {
                auto *files = qobject_cast<QFileDialog *>(dialog);
                QVERIFY(files);
                // Joined with '|' so that all the filters compare as one string.
                filter = files->nameFilters().join(QLatin1Char('|'));
                auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                // A full path in the name field followed by Return accepts the dialog with that
                // file.
                name->setText(other);
                QTest::keyClick(name, Qt::Key_Return);
            });
            ClickTool(form, "mnuOpen");
            afterOpen = Memo(form)->toPlainText();
            // Without a window manager nobody gives the focus back after the file dialog.
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form));
            TypeAtEnd(form, QStringLiteral("?"));
            // The path given to the call is still empty, so this save does not write other.txt;
            // the last checks confirm that.
            QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
            ClickTool(form, "mnuExit");
        });
        QVERIFY(ShowEditor(QString(), text));
        QCOMPARE(question, QStringLiteral("Сохранить текст?"));
        QCOMPARE(afterCancel, QStringLiteral("начало!"));
        QCOMPARE(filter, QStringLiteral("Текстовые файлы (*.txt)|Все файлы (*)"));
        QCOMPARE(afterOpen, QStringLiteral("из другого файла"));
        QCOMPARE(text, QStringLiteral("из другого файла?"));
        QCOMPARE(ReadFile(other), QStringLiteral("из другого файла"));
        QFile::remove(other);
    }

    // "Да" to the question before opening saves as the command does: the
    // file is written, nothing is left to ask about, and the text goes back.
    void savedByTheQuestionCountsAsSaved()
    {
        const QString path = QDir(FWork.path()).filePath(QStringLiteral("asked.txt"));
        WriteFile(path, "старое");
        QString text;
        bool saveLeftOn = true;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            TypeAtEnd(form, QStringLiteral(" новое"));
            // Yes to the question raised by Open saves to the given path, before the file dialog
            // is cancelled.
            AnswerMessage(QMessageBox::Yes);
            OnModal(QStringLiteral("TFileDialog"), [](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
            ClickTool(form, "mnuOpen");
            // Save must be disabled after that save, as after the command itself.
            saveLeftOn = Action(form, "mnuSave")->isEnabled();
            QVERIFY(!saveLeftOn);
            ClickTool(form, "mnuExit");
        });
        // True because the text was saved through the question.
        QVERIFY(ShowEditor(path, text));
        QVERIFY(!saveLeftOn);
        QCOMPARE(ReadFile(path), QStringLiteral("старое новое"));
        QCOMPARE(text, QStringLiteral("старое новое"));
    }

    // Esc closes as "&Закрыть" does: a saved text goes back, and changes
    // made after the save are asked about first.
    void escapeClosesAsCloseDoes()
    {
        QString text = QStringLiteral("привет");
        QString question;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            TypeAtEnd(form, QStringLiteral(" мир"));
            QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
            TypeAtEnd(form, QStringLiteral("!"));
            AnswerMessage(QMessageBox::No, &question);
            // Escape is sent to the text area rather than the form, so it must close the editor
            // even with the text focused.
            QTest::keyClick(Memo(form), Qt::Key_Escape);
        });
        QVERIFY(ShowEditor(QString(), text));
        QCOMPARE(question, QStringLiteral("Сохранить текст?"));
        QCOMPARE(text, QStringLiteral("привет мир!"));
    }

    void cancelWithoutChangesKeepsText()
    {
        QString text = QStringLiteral("как было");
        // Without changes the exit asks nothing, so no answer is registered.
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) { ClickTool(form, "mnuExit"); });
        // Closing without a save returns false and leaves the caller's text alone.
        QVERIFY(!ShowEditor(QString(), text));
        QCOMPARE(text, QStringLiteral("как было"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("found");
        // found is the start of the match or -1. "a cat sat" gives 2, and "the cat" gives 4, the
        // match running to the very end.
        QTest::newRow("word between spaces") << "a cat sat" << "cat" << true << 2;
        QTest::newRow("end of another word") << "concat" << "cat" << true << -1;
        QTest::newRow("start of a longer word") << "cats here" << "cat" << true << -1;
        QTest::newRow("very end of the text") << "the cat" << "cat" << true << 4;
        QTest::newRow("before a line break") << "a cat\nsat" << "cat" << true << 2;
        QTest::newRow("first word of a later line") << "dog\ncat" << "cat" << true << -1;
        // Without whole-word matching, the cat inside "concat" starts at 3.
        QTest::newRow("part of a word without whole word") << "concat" << "cat" << false << 3;
        QTest::newRow("case is ignored") << "xx abc" << "ABC" << false << 3;
        // Whole word with case ignored matches "Дом" at 0, the first of the two.
        QTest::newRow("cyrillic case is ignored") << "Дом и ДОМ" << "дом" << true << 0;
    }

    // Typed into the search box and found with F3 from the search box.
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(bool, wholeWord);
        QFETCH(int, found);
        QString caller = text;
        // -2 marks values the handler never set, so they fail the comparisons below.
        int start = -2, length = -2;
        bool popup = false;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            Action(form, "mnuWholeWord")->setChecked(wholeWord);
            auto *search = form->findChild<QLineEdit *>(QStringLiteral("mnuSearchText"));
            search->setFocus();
            // Find is disabled while the search box is empty.
            QVERIFY(!Action(form, "mnuFind")->isEnabled());
            TypeText(search, needle);
            QTest::keyClick(search, Qt::Key_F3);
            const QTextCursor cursor = Memo(form)->textCursor();
            // -1 when the cursor has no selection, matching the rows' value for not found.
            start = cursor.hasSelection() ? cursor.selectionStart() : -1;
            length = int(cursor.selectedText().size());
            // The pop-up is looked up among the top-level windows by object name; its "Active"
            // property tells whether it is showing.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("AlertWnd"))
                    popup = w->property("Active").toBool();
            ClickTool(form, "mnuExit");
        });
        ShowEditor(QString(), caller);
        QCOMPARE(start, found);
        QCOMPARE(length, found < 0 ? 0 : int(needle.size()));
        // The pop-up must show exactly when nothing was found.
        QCOMPARE(popup, found < 0);
    }

    void repeatedSearchWalksToTheNextMatch()
    {
        QString caller = QStringLiteral("a a a");
        QList<int> starts;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            auto *search = form->findChild<QLineEdit *>(QStringLiteral("mnuSearchText"));
            QTest::keyClicks(search, QStringLiteral("a"));
            for (int i = 0; i < 3; ++i) {
                // F3 is sent to the form this time, not the search box. Each press goes on after
                // the current selection, so "a a a" gives 0, 2 and 4.
                QTest::keyClick(form, Qt::Key_F3);
                starts << Memo(form)->textCursor().selectionStart();
            }
            ClickTool(form, "mnuExit");
        });
        ShowEditor(QString(), caller);
        QCOMPARE(starts, (QList<int>{0, 2, 4}));
    }

    // The pop-up sits in the bottom-left corner of the editor and closes itself.
    void notFoundPopup()
    {
        QString caller = QStringLiteral("ничего");
        QWidget *popup = nullptr;
        QPoint offset;
        int contentHeight = 0;
        bool closedItself = false;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            // Found before any search, so the pop-up already exists while the editor is open.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("AlertWnd"))
                    popup = w;
            QVERIFY(popup);
            // Set before the search, so it applies to this showing.
            popup->setProperty("ShowTime", 300);
            TypeText(form->findChild<QLineEdit *>(QStringLiteral("mnuSearchText")),
                     QStringLiteral("нет"));
            QTest::keyClick(form, Qt::Key_F3);
            QVERIFY(popup->isVisible());
            // The pop-up must not take activation from the editor.
            QVERIFY(!popup->isActiveWindow());
            // The cursor stays at the start when nothing is found.
            QCOMPARE(Memo(form)->textCursor().position(), 0);
            // Measured from the editor's bottom-left corner in global coordinates. The final check
            // wants (3, -3 - contentHeight); with 50 pixels of content that is (3, -53).
            offset = popup->pos() - form->mapToGlobal(QPoint(0, form->height()));
            // 170 of content and the pop-up's 4-pixel shadow right of and below it.
            QCOMPARE(popup->width(), 170 + 4);
            // The pop-up goes with the editor: read while both are there.
            contentHeight = popup->height() - 4;
            // The pop-up follows the editor.
            form->move(form->pos() + QPoint(40, 30));
            // After moving the editor by (40, 30), the pop-up must come back to the same offset.
            QTRY_COMPARE(popup->pos() - form->mapToGlobal(QPoint(0, form->height())), offset);
            // Its closing is awaited rather than forced.
            QTRY_VERIFY(!popup->property("Active").toBool());
            closedItself = true;
            ClickTool(form, "mnuExit");
        });
        ShowEditor(QString(), caller);
        QVERIFY(closedItself);
        QCOMPARE(offset, QPoint(3, -3 - contentHeight));
    }

    void wordWrapPersists()
    {
        // A 300-character line, wide enough to need a horizontal scroll bar while wrapping is off.
        QString caller = QString(300, QLatin1Char('x'));
        bool horizontalBefore = false, horizontalAfter = true, wrapNextTime = false;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            QPlainTextEdit *memo = Memo(form);
            horizontalBefore = memo->horizontalScrollBar()->isVisible();
            auto *options = form->findChild<QToolButton *>(QStringLiteral("mnuOptions"));
            // Clicking the button opens its menu, so the click on the menu's second action is
            // queued beforehand to run while the menu is up.
            QTimer::singleShot(100, [options] {
                QMenu *menu = options->menu();
                QTest::mouseClick(menu, Qt::LeftButton, {},
                                  menu->actionGeometry(menu->actions().at(1)).center());
            });
            QTest::mouseClick(options, Qt::LeftButton);
            QTRY_VERIFY(!memo->horizontalScrollBar()->isVisible());
            horizontalAfter = memo->horizontalScrollBar()->isVisible();
            ClickTool(form, "mnuExit");
        });
        ShowEditor(QString(), caller);
        // The second showing must start with wrapping on and no horizontal bar; triggering the
        // action toggles the option back.
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            wrapNextTime = Action(form, "mnuWordWrap")->isChecked()
                && !Memo(form)->horizontalScrollBar()->isVisible();
            Action(form, "mnuWordWrap")->trigger();
            ClickTool(form, "mnuExit");
        });
        ShowEditor(QString(), caller);
        QVERIFY(horizontalBefore);
        QVERIFY(!horizontalAfter);
        QVERIFY(wrapNextTime);
        // The settings file sits under the temporary home and carries the "texteditor" name passed
        // to the call.
        QVERIFY(QFile::exists(QDir(FHome.path()).filePath(
            QStringLiteral("Tervani/tst_noteeditor/tst_noteeditor.texteditor.config.xml"))));
    }

    void centredOverTheCaller_data()
    {
        QTest::addColumn<QRect>("caller");
        QTest::newRow("top left") << QRect(0, 0, 800, 600);
        QTest::newRow("odd sizes far right") << QRect(901, 333, 655, 477);
        // The caller is smaller than the editor; the editor is still centred on it and reaches
        // past its edges.
        QTest::newRow("smaller than the editor") << QRect(1200, 900, 201, 151);
    }

    void centredOverTheCaller()
    {
        QFETCH(QRect, caller);
        QWidget owner;
        // The click at (30, 15) below lands on the centre of this 60×30 button.
        auto *button = new QPushButton(QStringLiteral("кнопка"), &owner);
        button->setGeometry(0, 0, 60, 30);
        bool clicked = false;
        connect(button, &QPushButton::clicked, this, [&clicked] { clicked = true; });
        PlaceCaller(owner, caller);
        const QRect outer = owner.frameGeometry();
        QRect form;
        bool ownedByCaller = false;
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *editor) {
            form = editor->frameGeometry();
            // The native id passed to the call must make the caller's window the editor's
            // transient parent.
            ownedByCaller = editor->windowHandle()->transientParent() == owner.windowHandle();
            // The caller is blocked while the editor is shown.
            QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, QPoint(30, 15));
            ClickTool(editor, "mnuExit");
        });
        QString text;
        tvnAPI::FmShowNoteEditor(static_cast<uintptr_t>(owner.winId()), QString(),
                                 QStringLiteral("texteditor"), QString(), text);
        QVERIFY(ownedByCaller);
        QVERIFY(!clicked);
        // Top-left corner = the caller frame's centre minus half the editor frame, in integer
        // division. For a frame at 901 that is 655 wide and an editor 400 wide: 901 + 327 - 200 =
        // 1028.
        QCOMPARE(form.topLeft(), QPoint(outer.left() + outer.width() / 2 - form.width() / 2,
                                        outer.top() + outer.height() / 2 - form.height() / 2));
    }

    // A file that cannot be read ends the call with the library's message;
    // the form is gone and the next call works as before.
    void unreadableFileRaisesAndLeavesNothingBehind()
    {
        QString text = QStringLiteral("как было");
        QString message;
        try {
            // If no exception comes, message stays empty and the comparison below fails.
            ShowEditor(QStringLiteral("/proc/self/mem"), text);
        } catch (const EtvnAPI &Error) {
            message = Error.Message();
        }
        QCOMPARE(message, QStringLiteral("Не удалось открыть файл."));
        QCOMPARE(text, QStringLiteral("как было"));
        // No editor form may be left among the top-level windows after the exception.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("NoteEditForm"));
        OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
            // The next call still makes the editor owned by FCaller.
            QVERIFY(form->windowHandle()->transientParent() == FCaller.windowHandle());
            TypeAtEnd(form, QStringLiteral(" и снова"));
            QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
            ClickTool(form, "mnuExit");
        });
        QVERIFY(ShowEditor(QString(), text));
        QCOMPARE(text, QStringLiteral("как было и снова"));
    }

    // The text dialog's "Править в редакторе" edits the component's text in
    // the note editor and takes it back on OK.
    void textDialogEditsInTheNoteEditor()
    {
        TTestHost host;
        TTestCard card(host);
        TQSLComponent &component = card.Add(qkText);
        // The caption uses CRLF line breaks; the dialog's memo is expected to show LF.
        component.SetCaption(QStringLiteral("Первая\r\nвторая"));
        QString afterEditor;
        WhenShown<TTextOptionsForm>(
            [&](TTextOptionsForm &dialog) {
                OnModal(QStringLiteral("NoteEditForm"), [&](QWidget *form) {
                    TypeAtEnd(form, QStringLiteral(" строка"));
                    // Saved before the exit, so no question comes up.
                    ClickTool(form, "mnuSave");
                    ClickTool(form, "mnuExit");
                });
                // Button4 opens the note editor, and the handler registered above runs inside this
                // click.
                QTest::mouseClick(dialog.Button4, Qt::LeftButton);
                afterEditor = dialog.Memo1->toPlainText();
            },
            true);
        QVERIFY(EditTextOptions(host, card.Card, component, nullptr));
        // The memo holds the edited text with LF, while the component gets it back with CRLF.
        QCOMPARE(afterEditor, QStringLiteral("Первая\nвторая строка"));
        QCOMPARE(component.Caption(), QStringLiteral("Первая\r\nвторая строка"));
        // The host must have recorded no messages along the way.
        QCOMPARE(host.Messages, QStringList());
    }
};

QTEST_MAIN(TestNoteEditor)
#include "tst_noteeditor.moc"
