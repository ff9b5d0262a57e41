// The table editor called through the library's export, over real SQLite
// files made by the test.
#include "FormsTestSupport.h"
#include "TestDataBase.h"
#include "tvnAPI.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <cstring>

// The forms library's grid font record, in the global namespace as there.
struct TGridFontRecord;

namespace {

// The export's exact type: a call through another one is undefined. The font
// record is built byte by byte below, as a caller in another language would.
using FmShowDBEditorFn = void (*)(uintptr_t, const char16_t *, QSqlTableModel *, const TGridFontRecord *,
                                  const char16_t *, const char16_t *);

// Matches the exact caption, mnemonic ampersand included, and returns the first such action in
// findChildren order; callers dereference the result directly, so a caption that is not found ends
// the test with a null pointer.
QAction *Action(QWidget *Form, const char *Text)
{
    for (QAction *action : Form->findChildren<QAction *>())
        if (action->text() == QString::fromUtf8(Text))
            return action;
    return nullptr;
}

// The editor's grid is looked up by its object name, as every helper and test here does.
QTableView *Grid(QWidget *Form)
{
    return Form->findChild<QTableView *>(QStringLiteral("TvDBGrid1"));
}

// Walks the header in visual order, so moved columns come out in the order they are shown; hidden
// logical columns are skipped, and the title comes from the model's header data.
QStringList VisibleColumns(QTableView *Grid)
{
    QStringList names;
    const QHeaderView *header = Grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!Grid->isColumnHidden(logical))
            names << Grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return names;
}

QString CurrentCall(QWidget *Form)
{
    QTableView *grid = Grid(Form);
    const auto *model = qobject_cast<QSqlTableModel *>(grid->model());
    // Reads the Callsign cell of the current row from the model; with no current index the row is
    // -1, the index is invalid and the result is an empty string.
    return model->index(grid->currentIndex().row(), model->record().indexOf(QStringLiteral("Callsign"))).data().toString();
}

// The library's pop-up. The library exports none of its classes, so the
// pop-up is found by class name and read through its properties.
QWidget *Alert()
{
    // Returns the first widget of that class in QApplication::allWidgets(), or null when there is
    // none.
    for (QWidget *widget : QApplication::allWidgets())
        if (qstrcmp(widget->metaObject()->className(), "TAlertWnd") == 0)
            return widget;
    return nullptr;
}

bool AlertShown()
{
    // Alert() is called twice, once to test for null and once to read visibility; each call scans
    // all widgets again.
    return Alert() && Alert()->isVisible();
}

// Clicks the title of the grid's column of Field Times times.
void ClickTitle(QWidget *Form, const QString &Field, int Times)
{
    QTableView *grid = Grid(Form);
    QHeaderView *header = grid->horizontalHeader();
    // The column comes from the model's record, so the logical column is taken to equal the
    // field's index in the record; the click lands 5 pixels inside the section's left edge, at
    // half the header's height, and Times = 0 clicks nothing.
    const int column = qobject_cast<QSqlTableModel *>(grid->model())->record().indexOf(Field);
    for (int click = 0; click < Times; ++click)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

// Sets up a search in "Callsign" for Text and returns the search box, focused.
QLineEdit *SearchCallsign(QWidget *Form, const QString &Text, bool Exact)
{
    auto *where = Form->findChild<QComboBox *>(QStringLiteral("mnuFields"));
    where->setCurrentIndex(where->findText(QStringLiteral("Callsign")));
    // The check state is set before the text, so the search that the next F3 starts already uses
    // the wanted mode.
    Action(Form, "Точный поиск")->setChecked(Exact);
    auto *box = Form->findChild<QLineEdit *>(QStringLiteral("mnuSearchText"));
    // Focus is put on the box first because the tests send F3 to it, and the search key filter
    // acts only on typed keys.
    box->setFocus();
    box->setText(Text);
    return box;
}

// The table "qso" of searchLandsOnRow: 700 rows, "K" and the ID as the call
// sign but for IDs 250 and 620 ("UA9X"), 650 ("Иванов") and 660
// ("ИВАНОВА"); "Name" runs against the IDs ("N" and 700 - ID), is NULL on
// every hundredth row and the same on IDs 404 and 405.
bool FillQsoTable(const TTestDataBase &Base)
{
    Base.Exec(QStringLiteral("CREATE TABLE qso (ID INTEGER PRIMARY KEY, Callsign TEXT, Name TEXT)"));
    QSqlQuery insert(Base.Db());
    insert.prepare(QStringLiteral("INSERT INTO qso (ID, Callsign, Name) VALUES (?, ?, ?)"));
    const QMap<int, QString> special{{250, QStringLiteral("UA9X")},
                                     {620, QStringLiteral("UA9X")},
                                     {650, QStringLiteral("Иванов")},
                                     {660, QStringLiteral("ИВАНОВА")}};
    // All 700 inserts run in one transaction, and the function's result is the commit's result.
    Base.Db().transaction();
    for (int id = 1; id <= 700; ++id) {
        insert.addBindValue(id);
        // Call signs are "K" and the ID padded to three digits, so ID 7 gives "K007" and ID 450
        // gives "K450"; the four special IDs take the map's value instead.
        insert.addBindValue(special.value(id, QStringLiteral("K%1").arg(id, 3, 10, QLatin1Char('0'))));
        // IDs divisible by 100 get a NULL of string type; the others get "N" and 700 - ID padded
        // to three digits, so ID 1 gives "N699", ID 459 gives "N241", and IDs 404 and 405 both
        // give "N296", which leaves no row with "N295".
        insert.addBindValue(id % 100 == 0 ? QVariant(QMetaType(QMetaType::QString))
                                          : QVariant(QStringLiteral("N%1").arg(700 - (id == 405 ? 404 : id), 3, 10,
                                                                               QLatin1Char('0'))));
        if (!insert.exec())
            return false;
    }
    return Base.Db().commit();
}

} // namespace

class TestDBEditor : public QObject
{
    Q_OBJECT

private:
    // Serves as XDG_CONFIG_HOME, so the settings and layout files the editor writes land in this
    // temporary tree and are removed with it.
    QTemporaryDir FHome;
    QWidget FCaller;

    QString ConfigWord() const
    {
        // The common stem of the editor's files under FHome; the tests append ".table.config" for
        // the grid layout and ".config.xml" for the editor's own settings.
        return FHome.path() + QStringLiteral("/Tervani/tst_dbeditor/tst_dbeditor.journal");
    }

    void ShowEditor(QSqlTableModel *Model, const TGridFontRecord *Font = nullptr)
    {
        QLibrary library(QDir(QStringLiteral(KARDOLAN_BIN_DIR)).filePath(QStringLiteral("libtvnforms.so")));
        const auto show = reinterpret_cast<FmShowDBEditorFn>(library.resolve("fmShowDBEditor"));
        // A failed QVERIFY here records the failure and returns from this helper, not from the
        // calling test.
        QVERIFY(show);
        // The font record is null unless a test builds one; the last two arguments are fixed for
        // every test in this file.
        show(static_cast<uintptr_t>(FCaller.winId()), u"Журнал", Model, Font, u"", u"journal");
        library.unload();
    }

    // The call signs F3 in the search box visits in "Callsign", searching
    // for a prefix Count times.
    QStringList PrefixSearch(QSqlTableModel *Model, const QString &Text, int Count)
    {
        QStringList seen;
        // The callback gets the form named DBEditForm while it is open, and closes it with
        // "&Закрыть" when done; the values it collects are read only after ShowEditor returns.
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            QLineEdit *box = SearchCallsign(form, Text, false);
            for (int i = 0; i < Count; ++i) {
                // One F3 per entry; the call sign of whatever row is current afterwards is
                // recorded, even when the search found nothing more.
                QTest::keyClick(box, Qt::Key_F3);
                seen << CurrentCall(form);
            }
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(Model);
        return seen;
    }

private slots:
    void initTestCase()
    {
        // Set before the first editor is shown, so Qt's user-scope settings and the editor's files
        // under the config home all go into FHome.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FHome.path()));
        // printHandOff points this at a fake directory around the print command and sets it back
        // to this value afterwards.
        tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
        PlaceCaller(FCaller, QRect(100, 100, 700, 500));
    }

    // Only the grid layout file is removed between tests; exactSearchPersists removes its settings
    // file itself.
    void cleanup() { QFile::remove(ConfigWord() + QStringLiteral(".table.config")); }

    // A field missing from the layout file is hidden, "ID" always; the
    // status shows the count, "Где искать" the visible text fields, and the
    // layout goes back into the file on closing.
    void openWithLayoutFile()
    {
        TTestDataBase base({QStringLiteral("UA1A"), QStringLiteral("UA2B"), QStringLiteral("UA3C")});
        QDir().mkpath(QFileInfo(ConfigWord()).path());
        QFile layout(ConfigWord() + QStringLiteral(".table.config"));
        QVERIFY(layout.open(QIODevice::WriteOnly));
        // Each entry is a field, its position and its visibility; "ID" is listed hidden, "QsoDate"
        // is not listed at all, and the three other fields are listed visible in that order.
        layout.write("[TvDBGrid1.Config]\nID=0;False\nName=1;True\nCallsign=2;True\nConfirmed=3;True\n");
        layout.close();
        QStringList columns, fields;
        QString status, title;
        QList<bool> enabled;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            title = form->windowTitle();
            columns = VisibleColumns(Grid(form));
            status = form->findChild<QLabel *>(QStringLiteral("StatusText"))->text();
            auto *where = form->findChild<QComboBox *>(QStringLiteral("mnuFields"));
            for (int i = 0; i < where->count(); ++i)
                fields << where->itemText(i);
            // The expected list at the check after ShowEditor pairs with these names one to one:
            // adding, deleting, printing and going to the last record are on, while going to the
            // first record, "Отменить" and "Найти" are off.
            for (const char *name : {"Добавить", "Удалить", "Печать", "Перейти на первую запись",
                                     "Перейти на последнюю запись", "Отменить", "Найти"})
                enabled << Action(form, name)->isEnabled();
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(base.Model.get());
        QCOMPARE(title, QStringLiteral("Редактор данных"));
        QCOMPARE(columns, (QStringList{QStringLiteral("Name"), QStringLiteral("Callsign"), QStringLiteral("Confirmed")}));
        QCOMPARE(status, QStringLiteral("Количество записей: 3"));
        // "Confirmed" is visible but is not offered under "Где искать", and the hidden "ID" and
        // "QsoDate" are not offered either.
        QCOMPARE(fields, (QStringList{QStringLiteral("Name"), QStringLiteral("Callsign")}));
        QCOMPARE(enabled, (QList<bool>{true, true, true, false, true, false, false}));
        QVERIFY(layout.open(QIODevice::ReadOnly));
        const QByteArray saved = layout.readAll();
        // Closing writes the layout back, with "ID" still hidden and the unlisted "QsoDate" added
        // as hidden.
        QVERIFY2(saved.contains("ID=0;False\n") && saved.contains("QsoDate=3;False\n"), saved.constData());
    }

    // Ins appends a row at the end and counts it; Esc (with no cell editor
    // open) takes it back, while a row given a call sign and left is stored.
    void addAndCancel_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Esc takes the new row back") << true;
        QTest::newRow("the new row is stored") << false;
    }

    void addAndCancel()
    {
        QFETCH(bool, cancel);
        TTestDataBase base({QStringLiteral("UA1A"), QStringLiteral("UA2B"), QStringLiteral("UA3C")});
        QStringList statuses;
        int currentRow = -1;
        bool cancelEnabled = false;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            QTableView *grid = Grid(form);
            auto *status = form->findChild<QLabel *>(QStringLiteral("StatusText"));
            // Ins appends after the three rows, so the new row has index 3 and the status already
            // counts 4.
            QTest::keyClick(grid, Qt::Key_Insert);
            statuses << status->text();
            currentRow = grid->currentIndex().row();
            cancelEnabled = Action(form, "Отменить")->isEnabled();
            if (cancel) {
                QTest::keyClick(grid, Qt::Key_Escape);
            } else {
                const auto *model = qobject_cast<QSqlTableModel *>(grid->model());
                // The Callsign cell of the new row is made current; the first typed letter opens
                // its cell editor.
                grid->setCurrentIndex(model->index(currentRow, model->record().indexOf(QStringLiteral("Callsign"))));
                for (const QChar c : QStringLiteral("r4d")) {
                    // focusWidget() is read again for each letter because the first letter moves
                    // the focus from the grid into the cell editor.
                    TypeText(QApplication::focusWidget(), QString(c));
                    QApplication::processEvents();
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents();
                // Up leaves the new row, which stores it; "r4d" is stored as "R4D" because the
                // call sign column takes capitals.
                QTest::keyClick(grid, Qt::Key_Up);
            }
            statuses << status->text();
            QVERIFY(form->isVisible());
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(base.Model.get());
        QCOMPARE(currentRow, 3);
        QVERIFY(cancelEnabled);
        QCOMPARE(statuses.first(), QStringLiteral("Количество записей: 4"));
        QStringList calls{QStringLiteral("UA1A"), QStringLiteral("UA2B"), QStringLiteral("UA3C")};
        if (!cancel)
            calls << QStringLiteral("R4D");
        QCOMPARE(base.Calls(), calls);
        // The status is checked after Esc only; the stored case is checked through the file's
        // contents.
        if (cancel)
            QCOMPARE(statuses.last(), QStringLiteral("Количество записей: 3"));
    }

    // An edited row stays pending until it is left: "Отменить" is on from
    // the first typed letter, Enter keeps the row in edit, Esc takes it back
    // and leaving it writes it.
    void editedRowStaysPending_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Esc takes it back") << true;
        QTest::newRow("leaving the row writes it") << false;
    }

    void editedRowStaysPending()
    {
        QFETCH(bool, cancel);
        TTestDataBase base({QStringLiteral("UA1A"), QStringLiteral("UA2B")});
        QList<bool> cancelEnabled;
        QString storedAfterEnter;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            QTableView *grid = Grid(form);
            const auto *model = qobject_cast<QSqlTableModel *>(grid->model());
            // Row 0's Name cell, whose stored value the test reads back as "Имя 0".
            grid->setCurrentIndex(model->index(0, model->record().indexOf(QStringLiteral("Name"))));
            TypeText(QApplication::focusWidget(), QStringLiteral("И"));
            QApplication::processEvents();
            // The first reading is taken after a single letter, the second after Enter, the third
            // after Esc or Down, giving the true, true, false checked at the end.
            cancelEnabled << Action(form, "Отменить")->isEnabled();
            for (const QChar c : QStringLiteral("ван")) {
                TypeText(QApplication::focusWidget(), QString(c));
                QApplication::processEvents();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            // Reads the Name of ID 1 straight from the file while the row is still in edit; it
            // must still be the old "Имя 0", which shows Enter did not write it.
            storedAfterEnter = base.Calls().isEmpty() ? QString() : [&] {
                QSqlQuery query(base.Db());
                query.exec(QStringLiteral("SELECT Name FROM log WHERE ID = 1"));
                query.next();
                return query.value(0).toString();
            }();
            cancelEnabled << Action(form, "Отменить")->isEnabled();
            if (cancel)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QApplication::processEvents();
            cancelEnabled << Action(form, "Отменить")->isEnabled();
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(base.Model.get());
        QCOMPARE(cancelEnabled, (QList<bool>{true, true, false}));
        QCOMPARE(storedAfterEnter, QStringLiteral("Имя 0"));
        QSqlQuery query(base.Db());
        QVERIFY(query.exec(QStringLiteral("SELECT Name FROM log WHERE ID = 1")) && query.next());
        QCOMPARE(query.value(0).toString(), cancel ? QStringLiteral("Имя 0") : QStringLiteral("Иван"));
    }

    // In a table without a primary key, one of two identical rows (a QSO
    // imported twice) is edited or deleted alone, and a row that is gone
    // from the file is reported instead of silently doing nothing.
    void keylessTable_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("delete one of two") << false;
        QTest::newRow("edit one of two, then delete it") << true;
    }

    void keylessTable()
    {
        QFETCH(bool, edit);
        TTestDataBase base;
        // No primary key, and the first two rows are identical in every field, so nothing but
        // their position tells them apart.
        base.Exec(QStringLiteral("CREATE TABLE dup (Callsign TEXT, Band TEXT)"));
        base.Exec(QStringLiteral("INSERT INTO dup VALUES ('UA1A', '20m'), ('UA1A', '20m'), ('RW3B', '40m')"));
        const auto table = base.TableModel(QStringLiteral("dup"));
        QSqlTableModel &model = *table;
        QStringList said;
        QString goneMessage, lastCall;
        int rowsBeforeGone = 0;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            QTableView *grid = Grid(form);
            // The second row's Band column, one of the two identical rows.
            grid->setCurrentIndex(model.index(1, 1));
            if (edit) {
                for (const QChar c : QStringLiteral("80m")) {
                    TypeText(QApplication::focusWidget(), QString(c));
                    QApplication::processEvents();
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents();
                // Down leaves the row so that it is written, and Up returns to it, so the value
                // read next is the one now stored for that same row.
                QTest::keyClick(grid, Qt::Key_Down);
                QApplication::processEvents();
                QTest::keyClick(grid, Qt::Key_Up);
                QApplication::processEvents();
                // A failed QCOMPARE inside the callback returns from the callback only.
                QCOMPARE(model.index(grid->currentIndex().row(), 1).data().toString(), QStringLiteral("80m"));
            }
            QString question;
            // Sets the answer for the next question box and captures its text, so the Ctrl+D that
            // follows is answered Yes without blocking the test.
            AnswerMessage(QMessageBox::Yes, &question);
            QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
            said << question;
            // The question box took the activation, so the editor is made active again before the
            // next key press.
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form));
            // The row vanishes behind the editor's back: deleting it says so.
            base.Exec(QStringLiteral("DELETE FROM dup WHERE Callsign = 'RW3B'"));
            // After one of the duplicates is gone two rows remain, and the last of them is "RW3B",
            // as the captured values confirm.
            grid->setCurrentIndex(model.index(model.rowCount() - 1, 0));
            rowsBeforeGone = model.rowCount();
            lastCall = model.index(model.rowCount() - 1, 0).data().toString();
            AnswerMessage(QMessageBox::Yes);
            // The question is answered Yes at once; the report that follows it comes later, so its
            // OK and text capture are set up 200 ms on by a timer.
            QTimer::singleShot(200, [&] { AnswerMessage(QMessageBox::Ok, &goneMessage); });
            QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
            // Waits for the report's text before closing; QTRY_VERIFY polls while events keep
            // running.
            QTRY_VERIFY(!goneMessage.isEmpty());
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(&model);
        QCOMPARE(said, QStringList{QStringLiteral("Вы действительно хотите удалить запись?")});
        QCOMPARE(rowsBeforeGone, 2);
        QCOMPARE(lastCall, QStringLiteral("RW3B"));
        QSqlQuery query(base.Db());
        // Ordered by rowid so the remaining rows come in file order; only one "UA1A 20m" is left,
        // so exactly one duplicate was deleted, and in the edit case the deleted one was the
        // edited "80m" row.
        QVERIFY(query.exec(QStringLiteral("SELECT Callsign || ' ' || Band FROM dup ORDER BY rowid")));
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        QCOMPARE(rows, QStringList{QStringLiteral("UA1A 20m")});
        QCOMPARE(goneMessage, QStringLiteral("Запись не найдена в таблице: возможно, её изменила или удалила "
                                             "другая программа."));
    }

    // The toolbar shows every command at the editor's default size.
    void toolbarFits()
    {
        TTestDataBase base({QStringLiteral("UA1A")});
        // Starts non-empty so that the comparison reports it if the callback never runs; the
        // callback clears it first.
        QStringList hidden{QStringLiteral("not read")};
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            hidden.clear();
            auto *bar = form->findChild<QToolBar *>(QStringLiteral("ToolBar"));
            // A visible action whose button is not visible did not fit on the bar at the form's
            // default size.
            for (QAction *action : bar->actions())
                if (action->isVisible() && !bar->widgetForAction(action)->isVisible())
                    hidden << action->text();
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(base.Model.get());
        QCOMPARE(hidden, QStringList{});
    }

    // A table of read-only fields alone shows no column and nothing to search in.
    void readOnlyFieldsOnly()
    {
        TTestDataBase base;
        base.Exec(QStringLiteral("CREATE TABLE keys (ID INTEGER PRIMARY KEY)"));
        base.Exec(QStringLiteral("INSERT INTO keys DEFAULT VALUES"));
        const auto table = base.TableModel(QStringLiteral("keys"));
        QSqlTableModel &model = *table;
        // Like hidden in toolbarFits, these starting values make the comparisons report it if the
        // callback never runs.
        QStringList columns{QStringLiteral("not read")};
        int fields = -1;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            columns = VisibleColumns(Grid(form));
            fields = form->findChild<QComboBox *>(QStringLiteral("mnuFields"))->count();
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(&model);
        QCOMPARE(columns, QStringList{});
        QCOMPARE(fields, 0);
    }

    // The grid font record gives the grid its font and colour, and the
    // titles a copy of the font.
    void gridFontRecord()
    {
        TTestDataBase base({QStringLiteral("UA1A")});
        // The record is laid out here byte by byte: byte 0 holds the name's length, bytes 1 onward
        // the name, bytes 101 to 104 the point size, byte 105 the style bits and bytes 106 to 109
        // the colour, all other bytes zero.
        QByteArray record(110, '\0');
        const QByteArray name("Verdana");
        record[0] = char(name.size());
        record.replace(1, name.size(), name);
        const int32_t size = 12;
        // The size and the colour are copied in the machine's own byte order.
        std::memcpy(record.data() + 101, &size, 4);
        // Bits 1 and 2 are set; the checks after ShowEditor expect bold and italic with no
        // underline.
        record[105] = char(1 | 2);
        const uint32_t color = 0x0000FF;
        // 0x0000FF has to come out as QColor(255, 0, 0), so the lowest byte is read as red.
        std::memcpy(record.data() + 106, &color, 4);
        QFont gridFont, titleFont;
        QColor text;
        bool redTitle = false;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            QTableView *grid = Grid(form);
            gridFont = grid->font();
            titleFont = grid->horizontalHeader()->font();
            text = grid->palette().color(QPalette::Text);
            // The title captions are drawn in the font's colour.
            const QImage titles = grid->horizontalHeader()->grab().toImage();
            // The scan stops at the first strongly red pixel, which shows a caption drawn in the
            // font's colour.
            for (int y = 0; y < titles.height() && !redTitle; ++y)
                for (int x = 0; x < titles.width() && !redTitle; ++x) {
                    const QColor pixel = titles.pixelColor(x, y);
                    redTitle = pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
                }
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(base.Model.get(), reinterpret_cast<const TGridFontRecord *>(record.constData()));
        QCOMPARE(gridFont.family(), QStringLiteral("Verdana"));
        QCOMPARE(gridFont.pointSize(), 12);
        QVERIFY(gridFont.bold() && gridFont.italic() && !gridFont.underline());
        // The titles carry the same font as the grid: family, size and style all compare equal.
        QCOMPARE(titleFont, gridFont);
        QCOMPARE(text, QColor(255, 0, 0));
        QVERIFY(redTitle);
    }

    // A row the database refuses is reported, with its reason, when it is
    // left; it stays pending with the typed value and becomes current again,
    // "Отменить" takes it back and the file keeps its old value throughout.
    void refusedRow_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("constraint") << QStringLiteral("constraint") << QStringLiteral("toolong")
                                    << QStringLiteral("Неверный формат данных.");
        QTest::newRow("read-only database")
            << QStringLiteral("readonly") << QStringLiteral("ua9z")
            << QStringLiteral("Изменения не сохранены: база данных открыта только для чтения.");
        QTest::newRow("locked by another program")
            << QStringLiteral("locked") << QStringLiteral("ua9z")
            << QStringLiteral("Изменения не сохранены: таблица занята другой программой, повторите попытку позже.");
    }

    void refusedRow()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TTestDataBase base;
        // The CHECK limits Callsign to four characters, so the seven-letter "toolong" is refused
        // by the table itself, while "ua9z" fits and is refused only by the read-only or locked
        // cases.
        base.Exec(QStringLiteral("CREATE TABLE strict (ID INTEGER PRIMARY KEY, Callsign TEXT CHECK (length(Callsign) <= 4))"));
        base.Exec(QStringLiteral("INSERT INTO strict (Callsign) VALUES ('UA1A'), ('UA2B')"));
        // The editor's connection: read-only, or beside another one holding the file locked.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refused"));
        db.setDatabaseName(base.Db().databaseName());
        if (refusal == QLatin1String("readonly"))
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(db.open());
        QString shown, current, storedMeanwhile, afterCancel, said;
        int currentRow = -1;
        bool cancelEnabled = false;
        {
            QSqlTableModel model(nullptr, db);
            model.setTable(QStringLiteral("strict"));
            // OnRowChange makes the model write a row only when another row becomes current, which
            // the Down key below triggers.
            model.setEditStrategy(QSqlTableModel::OnRowChange);
            model.select();
            OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
                // Another program starts writing: it may be read, not written.
                if (refusal == QLatin1String("locked"))
                    base.Exec(QStringLiteral("BEGIN IMMEDIATE"));
                QTableView *grid = Grid(form);
                grid->setCurrentIndex(model.index(0, 1));
                for (const QChar c : typed) {
                    TypeText(QApplication::focusWidget(), QString(c));
                    QApplication::processEvents();
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents();
                // Set up before Down, because leaving the row is what brings up the refusal
                // message; its text is captured into said.
                AnswerMessage(QMessageBox::Ok, &said);
                QTest::keyClick(grid, Qt::Key_Down);
                QTRY_VERIFY(!said.isEmpty());
                // After the refusal the edited row is current again, so this is expected to be 0.
                currentRow = grid->currentIndex().row();
                // The model still shows the typed value, in capitals because the column is the
                // call sign: "toolong" shows as "TOOLONG".
                shown = model.index(0, 1).data().toString();
                cancelEnabled = Action(form, "Отменить")->isEnabled();
                QSqlQuery query(base.Db());
                // Read through base while the editor is still open; in the locked case base holds
                // the lock itself, so its own read goes through.
                if (query.exec(QStringLiteral("SELECT Callsign FROM strict WHERE ID = 1")) && query.next())
                    storedMeanwhile = query.value(0).toString();
                auto *bar = form->findChild<QToolBar *>(QStringLiteral("ToolBar"));
                // "Отменить" is clicked through its toolbar button, and afterwards the model is
                // expected to show the old "UA1A" again.
                QTest::mouseClick(bar->widgetForAction(Action(form, "Отменить")), Qt::LeftButton);
                afterCancel = model.index(0, 1).data().toString();
                Action(form, "&Закрыть")->trigger();
            });
            ShowEditor(&model);
        }
        // The lock is released only after the editor is closed, so the lock is held for the whole
        // edit.
        if (refusal == QLatin1String("locked"))
            base.Exec(QStringLiteral("ROLLBACK"));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("refused"));
        QCOMPARE(said, message);
        QCOMPARE(currentRow, 0);
        QCOMPARE(shown, typed.toUpper());
        QVERIFY(cancelEnabled);
        QCOMPARE(afterCancel, QStringLiteral("UA1A"));
        QSqlQuery query(base.Db());
        QVERIFY(query.exec(QStringLiteral("SELECT Callsign FROM strict WHERE ID = 1")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("UA1A"));
        QCOMPARE(storedMeanwhile, QStringLiteral("UA1A"));
    }

    // "Точный поиск" is kept in the editor's own settings file.
    void exactSearchPersists()
    {
        TTestDataBase base({QStringLiteral("UA1A")});
        QList<bool> states;
        // Two runs of the editor: the first sees the default (checked) and unchecks it, the second
        // has to find it unchecked, read back from the file written on closing.
        for (int pass = 0; pass < 2; ++pass) {
            OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
                QAction *exact = Action(form, "Точный поиск");
                states << exact->isChecked();
                exact->setChecked(false);
                Action(form, "&Закрыть")->trigger();
            });
            ShowEditor(base.Model.get());
        }
        QCOMPARE(states, (QList<bool>{true, false}));
        QVERIFY(QFile::exists(ConfigWord() + QStringLiteral(".config.xml")));
        // Removed here because cleanup removes only the layout file, and a later test would
        // otherwise start with the box unchecked.
        QFile::remove(ConfigWord() + QStringLiteral(".config.xml"));
    }

    void deleteAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the row") << false;
        QTest::newRow("Yes deletes it") << true;
    }

    void deleteAsks()
    {
        QFETCH(bool, yes);
        TTestDataBase base({QStringLiteral("UA1A"), QStringLiteral("UA2B"), QStringLiteral("UA3C")});
        QString question, status;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            QTableView *grid = Grid(form);
            // Down moves from the first row to "UA2B", the row the Yes case deletes.
            QTest::keyClick(grid, Qt::Key_Down);
            AnswerMessage(yes ? QMessageBox::Yes : QMessageBox::No, &question);
            QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
            status = form->findChild<QLabel *>(QStringLiteral("StatusText"))->text();
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(base.Model.get());
        QCOMPARE(question, QStringLiteral("Вы действительно хотите удалить запись?"));
        QCOMPARE(base.Calls(), yes ? (QStringList{QStringLiteral("UA1A"), QStringLiteral("UA3C")})
                                   : (QStringList{QStringLiteral("UA1A"), QStringLiteral("UA2B"), QStringLiteral("UA3C")}));
        // The status is read after the answer, so it counts 2 rows after Yes and 3 after No.
        QCOMPARE(status, QStringLiteral("Количество записей: %1").arg(yes ? 2 : 3));
    }

    // Each "Найти" (F3 in the search box) moves to the next match; after the
    // last, the pop-up says so and the last row is current. Typed texts that
    // look like SQL are only searched for. Matches follow the grid's order
    // and the caller's filter.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("visited");
        QTest::addColumn<int>("titleClicks");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("last");
        QTest::newRow("prefix ab") << QStringLiteral("ab") << false
                                   << QStringList{QStringLiteral("abc"), QStringLiteral("abd")} << 0 << QString()
                                   << QStringLiteral("zz");
        QTest::newRow("exact abc") << QStringLiteral("abc") << true << QStringList{QStringLiteral("abc")} << 0 << QString()
                                   << QStringLiteral("zz");
        QTest::newRow("exact with a quote") << QStringLiteral("O'Brien") << true
                                            << QStringList{QStringLiteral("O'Brien")} << 0 << QString()
                                            << QStringLiteral("zz");
        QTest::newRow("prefix with a quote") << QStringLiteral("O'B") << false
                                             << QStringList{QStringLiteral("O'Brien")} << 0 << QString()
                                            << QStringLiteral("zz");
        QTest::newRow("statement, exact") << QStringLiteral("'; DROP TABLE log; --") << true << QStringList{} << 0
                                            << QString() << QStringLiteral("zz");
        QTest::newRow("statement, prefix") << QStringLiteral("'; DROP TABLE log; --") << false << QStringList{} << 0
                                            << QString() << QStringLiteral("zz");
        QTest::newRow("prefix ab, sorted descending")
            << QStringLiteral("ab") << false << QStringList{QStringLiteral("abd"), QStringLiteral("abc")} << 2
            << QString() << QStringLiteral("abc");
        QTest::newRow("prefix in capitals finds small letters")
            << QStringLiteral("AB") << false << QStringList{QStringLiteral("abc"), QStringLiteral("abd")} << 0
            << QString() << QStringLiteral("zz");
        QTest::newRow("prefix in small letters finds capitals")
            << QStringLiteral("ua") << false << QStringList{QStringLiteral("UA1ABC")} << 0 << QString()
            << QStringLiteral("zz");
        QTest::newRow("Cyrillic prefix, other case")
            << QStringLiteral("иванов") << false << QStringList{QStringLiteral("Иванов")} << 0 << QString()
            << QStringLiteral("zz");
        QTest::newRow("exact, other case") << QStringLiteral("ИВАНОВ") << true << QStringList{QStringLiteral("Иванов")}
                                           << 0 << QString() << QStringLiteral("zz");
        QTest::newRow("exact with a NUL")
            << QString(QStringLiteral("NUL") + QChar(0) + QStringLiteral("X")) << true
            << QStringList{QString(QStringLiteral("NUL") + QChar(0) + QStringLiteral("X"))} << 0 << QString()
            << QStringLiteral("zz");
        QTest::newRow("prefix ab, caller's filter")
            << QStringLiteral("ab") << false << QStringList{QStringLiteral("abd")} << 0
            << QStringLiteral("Callsign <> 'abc'") << QStringLiteral("zz");
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(bool, exact);
        QFETCH(QStringList, visited);
        QFETCH(int, titleClicks);
        QFETCH(QString, filter);
        QFETCH(QString, last);
        // Only "abc" and "abd" start with "ab", while "xab" holds it in the middle; the row with
        // an embedded NUL and the two rows with quotes test that the typed text is only ever
        // searched for.
        const QStringList calls{QStringLiteral("xab"),
                                QStringLiteral("abc"),
                                QStringLiteral("O'Brien"),
                                QStringLiteral("UA1ABC"),
                                QStringLiteral("Иванов"),
                                QString(QStringLiteral("NUL") + QChar(0) + QStringLiteral("X")),
                                QStringLiteral("abd"),
                                QStringLiteral("zz")};
        TTestDataBase base(calls);
        // The caller's filter is applied before the editor opens, and the searches must respect
        // it: with "Callsign <> 'abc'" only "abd" is reached.
        base.Model->setFilter(filter);
        base.Model->select();
        QStringList seen;
        QString message, lastCall;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            // Two title clicks sort descending, which puts "abd" before "abc" and makes "abc" the
            // last row, as the "sorted descending" case expects.
            ClickTitle(form, QStringLiteral("Callsign"), titleClicks);
            QLineEdit *box = SearchCallsign(form, text, exact);
            // Presses at most visited.size() + 1 times: one per expected match and one more, which
            // has to bring up the pop-up and stop the loop; with no matches the first press
            // already does.
            for (int i = 0; i <= visited.size(); ++i) {
                QTest::keyClick(box, Qt::Key_F3);
                if (AlertShown())
                    break;
                seen << CurrentCall(form);
            }
            // Every case ends on a press that finds nothing, so the pop-up's text is expected in
            // all of them; it is read through the widget's "Text" property.
            message = AlertShown() ? Alert()->property("Text").toString() : QString();
            lastCall = CurrentCall(form);
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(base.Model.get());
        QCOMPARE(seen, visited);
        QCOMPARE(message, QStringLiteral("Если не удалось найти искомое значение, попробуйте ввести это значение "
                                         "с учётом регистра и повторите поиск."));
        QCOMPARE(lastCall, last);
        // The table is unchanged afterwards, which shows the text that looks like a statement was
        // never run.
        QCOMPARE(base.Calls(), calls);
    }

    // Without an ID the first field keys the matches; rows sharing its value
    // are each reached in turn, also in a table without a rowid to count by.
    void searchWithoutId_data()
    {
        QTest::addColumn<QString>("create");
        QTest::newRow("rowid table") << QStringLiteral("CREATE TABLE qso (Band TEXT, Callsign TEXT)");
        QTest::newRow("without rowid") << QStringLiteral(
            "CREATE TABLE qso (Band TEXT, Callsign TEXT, PRIMARY KEY (Band, Callsign)) WITHOUT ROWID");
    }

    void searchWithoutId()
    {
        QFETCH(QString, create);
        TTestDataBase base;
        base.Exec(create);
        // The first field, Band, is "20m" in three rows, so all three share the value the matches
        // are keyed by.
        base.Exec(QStringLiteral("INSERT INTO qso VALUES ('20m', 'UA1A'), ('20m', 'RW2B'), ('20m', 'UA3C'), ('40m', 'UA4D')"));
        const auto table = base.TableModel(QStringLiteral("qso"));
        QSqlTableModel &model = *table;
        const QStringList seen = PrefixSearch(&model, QStringLiteral("ua"), 3);
        // "RW2B" lies between the two 20m matches and is passed over, and "UA4D" under 40m is
        // reached as the third match.
        QCOMPARE(seen, (QStringList{QStringLiteral("UA1A"), QStringLiteral("UA3C"), QStringLiteral("UA4D")}));
    }

    // Matches past the rows the model has read so far are reached in turn.
    void searchPastFirstBatch()
    {
        QStringList calls;
        // Call signs "R000A" to "R599A" in ID order, so "R590A" to "R592A" sit at rows 590 to 592,
        // far down the table.
        for (int i = 0; i < 600; ++i)
            calls << QStringLiteral("R%1A").arg(i, 3, 10, QLatin1Char('0'));
        TTestDataBase base(calls);
        const QStringList seen = PrefixSearch(base.Model.get(), QStringLiteral("R59"), 3);
        QCOMPARE(seen, (QStringList{QStringLiteral("R590A"), QStringLiteral("R591A"), QStringLiteral("R592A")}));
    }

    // Each search lands on the row that holds the match, wherever the rows'
    // order puts it: 700 rows, far past what the model reads at first,
    // searched in "Callsign" while unordered or sorted by "Name" (a title
    // click ascending, two descending). "Name" runs against the IDs, is NULL
    // on every hundredth row and the same on IDs 404 and 405; rows sharing
    // a sorted value may come in any order, so the match is any of Span
    // rows from Row. A last F3 that finds nothing lands on the last row.
    void searchLandsOnRow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("titleClicks");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("spans");
        QTest::addColumn<bool>("notFoundAtEnd");
        using L = QList<int>;
        // Rows follow the IDs while unsorted, so ID N sits at row N - 1; "K45" matches only IDs
        // 450 to 459 and the first two F3 reach IDs 450 and 451.
        QTest::newRow("prefix, then the next") << QStringLiteral("K45") << false << 0 << L{450, 451} << L{449, 450}
                                               << L{1, 1} << false;
        QTest::newRow("exact, other case") << QStringLiteral("k610") << true << 0 << L{610} << L{609} << L{1} << false;
        QTest::newRow("Cyrillic prefix, other case")
            << QStringLiteral("иван") << false << 0 << L{650, 660} << L{649, 659} << L{1, 1} << false;
        // No match: the single F3 lands on the last row, 699 (ID 700), and brings up the pop-up.
        QTest::newRow("no match") << QStringLiteral("ZZ") << false << 0 << L{700} << L{699} << L{1} << true;
        QTest::newRow("duplicates, then past the last")
            << QStringLiteral("UA9X") << true << 0 << L{250, 620, 700} << L{249, 619, 699} << L{1, 1, 1} << true;
        // Sorted ascending by Name, the seven NULL names come first; ID 459 has "N241", preceded
        // by 238 names ("N001" to "N240" without "N100" and "N200"), so it is at row 7 + 238 =
        // 245, and ID 458 ("N242") is at 246, which is why 459 is reached first.
        QTest::newRow("sorted ascending by another column")
            << QStringLiteral("K45") << false << 1 << L{459, 458} << L{245, 246} << L{1, 1} << false;
        // Descending, ID 450 ("N250") comes after 445 greater names ("N251" to "N699" without the
        // four hundreds); the doubled "N296" and the absent "N295" cancel out, giving row 445.
        QTest::newRow("sorted descending by another column")
            << QStringLiteral("K45") << false << 2 << L{450, 451} << L{445, 446} << L{1, 1} << false;
        // Ascending, ID 620 ("N080") is at 7 + 79 = 86 and ID 250 ("N450") at 7 + 445 = 452, so
        // the match at row 86 comes first.
        QTest::newRow("duplicates, sorted") << QStringLiteral("ua9x") << true << 1 << L{620, 250} << L{86, 452}
                                            << L{1, 1} << false;
        // ID 405 shares "N296" with ID 404; 292 names are smaller (and there is no "N295"), so the
        // pair fills rows 299 and 300 in either order, hence a span of 2.
        QTest::newRow("tie in the sorted column") << QStringLiteral("K405") << true << 1 << L{405} << L{299} << L{2}
                                                  << false;
        QTest::newRow("NULL in the sorted column, ascending")
            << QStringLiteral("K100") << true << 1 << L{100} << L{0} << L{7} << false;
        // Descending, the seven NULLs come last, filling rows 693 to 699 in any order; ascending
        // they fill rows 0 to 6.
        QTest::newRow("NULL in the sorted column, descending")
            << QStringLiteral("K100") << true << 2 << L{100} << L{693} << L{7} << false;
    }

    void searchLandsOnRow()
    {
        QFETCH(QString, text);
        QFETCH(bool, exact);
        QFETCH(int, titleClicks);
        QFETCH(QList<int>, ids);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, spans);
        QFETCH(bool, notFoundAtEnd);
        TTestDataBase base;
        QVERIFY(FillQsoTable(base));
        const auto table = base.TableModel(QStringLiteral("qso"));
        QSqlTableModel &model = *table;
        QList<int> seenIds, seenRows;
        QList<bool> alerts;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            QTableView *grid = Grid(form);
            ClickTitle(form, QStringLiteral("Name"), titleClicks);
            QLineEdit *box = SearchCallsign(form, text, exact);
            for (int press = 0; press < ids.size(); ++press) {
                QTest::keyClick(box, Qt::Key_F3);
                const int row = grid->currentIndex().row();
                seenRows << row;
                // The ID is read from the model at the landed row, so it identifies the matched
                // record whatever the sorting.
                seenIds << model.index(row, model.record().indexOf(QStringLiteral("ID"))).data().toInt();
                alerts << AlertShown();
            }
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(&model);
        QCOMPARE(seenIds, ids);
        QCOMPARE(seenRows.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(seenRows.at(i) >= rows.at(i) && seenRows.at(i) < rows.at(i) + spans.at(i),
                     qPrintable(QStringLiteral("F3 number %1 landed on row %2").arg(i + 1).arg(seenRows.at(i))));
        QList<bool> expectedAlerts(ids.size(), false);
        // Only the last press may bring up the pop-up, and only in the cases marked notFoundAtEnd.
        expectedAlerts.last() = notFoundAtEnd;
        QCOMPARE(alerts, expectedAlerts);
    }

    // A search after a row was edited, added or deleted lands on the row
    // the match now has, far down the 700 rows sorted by "Name": an edited
    // "Name" moves its row up, an added row goes among the others, a deleted
    // row moves the rows after it up, also for the next match of a search
    // begun before the deletion. First is searched (F3) before the change to
    // reach the row to change; Then after it, anew ("" goes on with First).
    void searchAfterChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("call");
        QTest::newRow("edited row moves") << QStringLiteral("edit") << QStringLiteral("K450") << QStringLiteral("K450")
                                          << QStringLiteral("K450");
        QTest::newRow("added row") << QStringLiteral("insert") << QString() << QStringLiteral("K999")
                                   << QStringLiteral("K999");
        QTest::newRow("a row before deleted") << QStringLiteral("delete") << QStringLiteral("K699")
                                              << QStringLiteral("K450") << QStringLiteral("K450");
        QTest::newRow("the match deleted, then the next") << QStringLiteral("delete") << QStringLiteral("K45")
                                                          << QString() << QStringLiteral("K458");
    }

    void searchAfterChange()
    {
        QFETCH(QString, change);
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(QString, call);
        TTestDataBase base;
        QVERIFY(FillQsoTable(base));
        const auto table = base.TableModel(QStringLiteral("qso"));
        QSqlTableModel &model = *table;
        const int callColumn = model.record().indexOf(QStringLiteral("Callsign"));
        int row = -1;
        QString seen;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            QTableView *grid = Grid(form);
            // One title click sorts ascending by Name, with the NULL names first, which is the
            // order the position query at the end counts in.
            ClickTitle(form, QStringLiteral("Name"), 1);
            if (!first.isEmpty())
                QTest::keyClick(SearchCallsign(form, first, false), Qt::Key_F3);
            // The grid takes the focus back from the search box so the typed keys, Ins and Ctrl+D
            // that follow go to it.
            grid->setFocus();
            const auto type = [](const QString &Text) {
                for (const QChar c : Text) {
                    TypeText(QApplication::focusWidget(), QString(c));
                    QApplication::processEvents();
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents();
            };
            if (change == QLatin1String("edit")) {
                // The search left the Callsign cell current; Right moves to Name, and "A" sorts
                // before every "N" name, so the row moves up to just after the seven NULLs, to row
                // 7.
                QTest::keyClick(grid, Qt::Key_Right);
                type(QStringLiteral("A"));
                QTest::keyClick(grid, Qt::Key_Down);
            } else if (change == QLatin1String("insert")) {
                QTest::keyClick(grid, Qt::Key_Insert);
                // The new row gets "k999", stored as "K999" because the column takes capitals, and
                // then the Name "M"; Up leaves the row, which stores it.
                type(QStringLiteral("k999"));
                QTest::keyClick(grid, Qt::Key_Right);
                type(QStringLiteral("M"));
                QTest::keyClick(grid, Qt::Key_Up);
            } else {
                // Deletes the row the first search reached, answering the question Yes; the search
                // begun before it is continued in the last case, where "then" is empty.
                AnswerMessage(QMessageBox::Yes);
                QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
                // The question took the focus: F3 needs the editor active again.
                form->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(form));
            }
            QApplication::processEvents();
            auto *box = form->findChild<QLineEdit *>(QStringLiteral("mnuSearchText"));
            if (!then.isEmpty()) {
                box->clear();
                // The box is cleared first so SearchCallsign sets the new text on an empty box and
                // the search starts anew rather than going on from the earlier match.
                box = SearchCallsign(form, then, false);
            }
            QTest::keyClick(box, Qt::Key_F3);
            row = grid->currentIndex().row();
            seen = model.index(row, callColumn).data().toString();
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(&model);
        // In the last case, "K45" first reaches ID 459, the lowest of the matches in this order;
        // once it is deleted, the next F3 has to reach ID 458 ("K458").
        QCOMPARE(seen, call);
        // Where the match is now: after the NULL names and the smaller ones.
        QSqlQuery position(base.Db());
        position.prepare(QStringLiteral("SELECT COUNT(*) FROM qso WHERE Name IS NULL "
                                        "OR Name < (SELECT Name FROM qso WHERE Callsign = ?)"));
        position.addBindValue(call);
        QVERIFY(position.exec() && position.next());
        // The position query counts the NULL names and the smaller names; this is the row when the
        // match's name is held by no other row, as in every case here.
        QCOMPARE(row, position.value(0).toInt());
    }

    // Letters typed into the call sign column arrive in upper case; other
    // columns keep them as typed.
    void callSignUpperCase()
    {
        TTestDataBase base({QStringLiteral("UA1A")});
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            QTableView *grid = Grid(form);
            const auto *model = qobject_cast<QSqlTableModel *>(grid->model());
            for (const char *field : {"Callsign", "Name"}) {
                grid->setCurrentIndex(model->index(0, model->record().indexOf(QString::fromUtf8(field))));
                // The first letter opens the cell editor, the rest go into it.
                for (const QChar c : QStringLiteral("rw3я")) {
                    // The first letter opens the cell editor and the focus moves into it, so
                    // focusWidget() is read again for each letter, and events are processed
                    // between letters.
                    TypeText(QApplication::focusWidget(), QString(c));
                    QApplication::processEvents();
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                // The cell editor hands its text over in a queued call.
                QApplication::processEvents();
            }
            // Up is pressed after both cells have been edited, before the form is closed.
            QTest::keyClick(grid, Qt::Key_Up);
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(base.Model.get());
        QSqlQuery query(base.Db());
        QVERIFY(query.exec(QStringLiteral("SELECT Callsign, Name FROM log")));
        QVERIFY(query.next());
        // The Cyrillic letter is put in capitals as well, so "rw3я" is stored as "RW3Я" in
        // Callsign, while Name keeps "rw3я" as typed.
        QCOMPARE(query.value(0).toString(), QStringLiteral("RW3Я"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("rw3я"));
    }

    // Letters typed into the search box arrive in upper case only while
    // "Где искать" shows the call sign (kept in capitals); entities, modes
    // and other fields keep them as typed (the search ignores case).
    void searchKeyFilter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Позывной") << QStringLiteral("Позывной") << QStringLiteral("UA1Я/P");
        QTest::newRow("DXCC") << QStringLiteral("DXCC") << QStringLiteral("ua1я/p");
        QTest::newRow("Вид") << QStringLiteral("Вид") << QStringLiteral("ua1я/p");
        QTest::newRow("other field") << QStringLiteral("Name") << QStringLiteral("ua1я/p");
    }

    void searchKeyFilter()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        TTestDataBase base;
        base.Exec(QStringLiteral("CREATE TABLE qso (ID INTEGER PRIMARY KEY, \"Позывной\" TEXT, DXCC TEXT, "
                                 "\"Вид\" TEXT, Name TEXT)"));
        // Russian field names are quoted in the SQL; the table has one row, which gives the editor
        // something to show.
        base.Exec(QStringLiteral("INSERT INTO qso (\"Позывной\", DXCC, \"Вид\", Name) VALUES ('UA1A', 'UA', 'CW', 'x')"));
        const auto table = base.TableModel(QStringLiteral("qso"));
        QSqlTableModel &model = *table;
        QString typed;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            auto *where = form->findChild<QComboBox *>(QStringLiteral("mnuFields"));
            where->setCurrentIndex(where->findText(field));
            auto *box = form->findChild<QLineEdit *>(QStringLiteral("mnuSearchText"));
            QTest::mouseClick(box, Qt::LeftButton);
            // The click has to give the box the focus, because the keys are typed into the focused
            // widget.
            QCOMPARE(QApplication::focusWidget(), box);
            TypeText(QApplication::focusWidget(), QStringLiteral("ua1я/p"));
            typed = box->text();
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(&model);
        QCOMPARE(typed, expected);
    }

    // "Печать" (its button, or Ctrl+P in the grid) hands the whole table to
    // the print manager as a table job: the model, an empty card file, the
    // caller's window and title, the skin and a zero options record.
    void printHandOff_data()
    {
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("toolbar button") << false;
        QTest::newRow("Ctrl+P") << true;
    }

    void printHandOff()
    {
        QFETCH(bool, shortcut);
        QTemporaryDir logDir;
        const QString log = logDir.filePath(QStringLiteral("calls.log"));
        // Gives the fake print manager a file in which to log its calls; it is unset once the
        // editor has closed.
        qputenv("KARDOLAN_FAKE_LOG", QFile::encodeName(log));
        // More rows than a lazily read model holds at first.
        QStringList calls;
        for (int i = 0; i < 300; ++i)
            calls << QStringLiteral("R%1A").arg(i);
        TTestDataBase base(calls);
        int rowsHandedOver = -1;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            // The program directory points at the fake print manager only around the print
            // command, and goes back to the build directory before the form closes.
            tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_FAKE_DIR "/full"));
            if (shortcut) {
                QTest::keyClick(Grid(form), Qt::Key_P, Qt::ControlModifier);
            } else {
                auto *bar = form->findChild<QToolBar *>(QStringLiteral("ToolBar"));
                QTest::mouseClick(bar->widgetForAction(Action(form, "Печать")), Qt::LeftButton);
            }
            tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
            // Read after printing: all 300 rows have to be in the model by then, not only the
            // first batch a lazily read model holds.
            rowsHandedOver = base.Model->rowCount();
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(base.Model.get());
        qunsetenv("KARDOLAN_FAKE_LOG");
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const auto *model = static_cast<const QAbstractItemModel *>(base.Model.get());
        // The fake logs two calls, one line each: the card fields call with the model's address,
        // then the print call with the caller's window handle, the skin, an empty card file, the
        // title and the zero record, joined by "|".
        QCOMPARE(lines, (QStringList{
                            QStringLiteral("pmSetCardFields %1").arg(quintptr(model)),
                            QStringLiteral("pmPrint %1|Office 2007 Blue||Журнал|000000|0 0 0 0 0 0|")
                                .arg(quintptr(FCaller.winId()))}));
        QCOMPARE(rowsHandedOver, 300);
    }

    // With the real print manager and a PDF file remembered as its output, the
    // table is printed at once; every row is there, also past the first batch.
    // With no output remembered the reason is shown.
    void printToPdf_data()
    {
        QTest::addColumn<bool>("pdfRemembered");
        QTest::newRow("PDF file remembered") << true;
        QTest::newRow("no output remembered") << false;
    }

    void printToPdf()
    {
        QFETCH(bool, pdfRemembered);
        QStringList calls;
        for (int i = 0; i < 300; ++i)
            calls << QStringLiteral("R%1A").arg(i);
        calls << QStringLiteral("UA9XYZ");
        TTestDataBase base(calls);
        const QString pdf = QDir(base.Dir()).filePath(QStringLiteral("table.pdf"));
        {
            // These settings land under FHome through XDG_CONFIG_HOME; they are cleared, given no
            // printer, and given a PDF file only in the remembered case.
            QSettings stored(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tervani"),
                             QStringLiteral("tvnpmw"));
            stored.clear();
            stored.setValue(QStringLiteral("Printer"), QString());
            stored.setValue(QStringLiteral("PdfFile"), pdfRemembered ? pdf : QString());
        }
        QString message = QStringLiteral("none");
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            if (!pdfRemembered)
                AnswerMessage(QMessageBox::Ok, &message);
            QTest::keyClick(Grid(form), Qt::Key_P, Qt::ControlModifier);
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(base.Model.get());
        // Cleared again so the remembered output does not carry over into later tests.
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tervani"), QStringLiteral("tvnpmw")).clear();
        if (!pdfRemembered) {
            QCOMPARE(message, QStringLiteral("Не указан файл PDF."));
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QCOMPARE(message, QStringLiteral("none"));
        QProcess text;
        // pdftotext writes the PDF's text to standard output because of "-"; the text is expected
        // to hold both the first row "R0A" and "UA9XYZ", row 300, past the first batch.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("R0A")), qPrintable(printed.left(200)));
        QVERIFY2(printed.contains(QStringLiteral("UA9XYZ")), qPrintable(printed.right(200)));
    }

    // Title clicks on one column cycle ascending, descending (case-blind)
    // and none (by "ID"), with title images 7, 8 and none. The first click
    // finds the rows ordered so already: they stay, and so does the current row.
    void sortingCycle()
    {
        TTestDataBase base({QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a")});
        // Sorted beforehand by Callsign as stored, where capitals come first, so the rows start in
        // the order "C", "a", "b".
        base.Model->setSort(base.Model->record().indexOf(QStringLiteral("Callsign")), Qt::AscendingOrder);
        base.Model->select();
        QList<QStringList> orders;
        QList<int> images;
        QString currentAfterFirst;
        OnModal(QStringLiteral("DBEditForm"), [&](QWidget *form) {
            QTableView *grid = Grid(form);
            auto *model = qobject_cast<QSqlTableModel *>(grid->model());
            const int column = model->record().indexOf(QStringLiteral("Callsign"));
            // Row 2 is "b" in that order; after the first click the rows are unchanged and "b" is
            // still current.
            grid->setCurrentIndex(model->index(2, column));
            QHeaderView *header = grid->horizontalHeader();
            for (int click = 0; click < 4; ++click) {
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                  QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
                QStringList order;
                for (int row = 0; row < model->rowCount(); ++row)
                    order << model->index(row, column).data().toString();
                orders << order;
                // TitleImageIndex is read after every click: 7 for ascending, 8 for descending, -1
                // when unsorted, and 7 again on the fourth click.
                images << grid->property("TitleImageIndex").toInt();
                if (click == 0)
                    currentAfterFirst = CurrentCall(form);
            }
            Action(form, "&Закрыть")->trigger();
        });
        ShowEditor(base.Model.get());
        const QStringList ascending{QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("b")};
        // The second click sorts descending without regard to case ("C", "b", "a"), the third
        // returns to ID order ("b", "C", "a"), and the fourth is ascending again with the rows as
        // they started.
        QCOMPARE(orders, (QList<QStringList>{ascending,
                                             {QStringLiteral("C"), QStringLiteral("b"), QStringLiteral("a")},
                                             {QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a")},
                                             ascending}));
        QCOMPARE(images, (QList<int>{7, 8, -1, 7}));
        QCOMPARE(currentAfterFirst, QStringLiteral("b"));
    }
};

QTEST_MAIN(TestDBEditor)
#include "tst_dbeditor.moc"
