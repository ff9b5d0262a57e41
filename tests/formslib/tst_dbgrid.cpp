// The data grid over a real SQLite table: the layout file, sorting, truth
// columns, cell hints and lazy fetching.
#include "TDataSet.h"
#include "EtvnAPI.h"
#include "TTvDBDateTimePicker.h"
#include "TTvDBGrid.h"
#include "TestDataBase.h"
#include "TTmpfs.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlRecord>
#include <QCalendarWidget>
#include <QToolTip>

namespace {

// Walks the header in visual order, so a column dragged to a new place is reported where it is
// shown and not where it sits in the model. Each visual position is mapped back to its logical
// column, and hidden columns are skipped.
QStringList VisibleColumns(const TTvDBGrid &Grid)
{
    QStringList names;
    const QHeaderView *header = Grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!Grid.isColumnHidden(logical))
            names << Grid.FieldOfColumn(logical);
    }
    return names;
}

// Opening with WriteOnly truncates the file, so each call replaces what was there before. The text
// is written as UTF-8, the encoding the grid's layout files are read in.
void WriteFile(const QString &Path, const QString &Text)
{
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Text.toUtf8());
}

} // namespace

class TestDBGrid : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the layout file text, the fields expected on screen in their shown order, and
    // the Name width expected after loading. A width of -1 means Name must keep the width it had
    // before loading. Lines under "[TvDBGrid1.Config]" read Field=position;visible, and lines
    // under "[TvDBGrid1.Widths]" read Field=pixels.
    void loadConfig_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("nameWidth");
        const QString head = QStringLiteral("[TvDBGrid1.Config]\n");
        QTest::newRow("listed fields only, in their order")
            << head + QStringLiteral("Name=0;True\nCallsign=1;true\n[TvDBGrid1.Widths]\nName=140\n")
            << QStringList{QStringLiteral("Name"), QStringLiteral("Callsign")} << 140;
        // In this row ID and Confirmed are hidden by their "False", and Name has no ';' at all.
        // Yet Name, Callsign (with the position "x") and QsoDate (with "yes") all stay visible.
        // The width "wide" is not a number, so Name's width is expected unchanged (-1).
        QTest::newRow("value without ';' leaves the field, bad parts are kept")
            << head + QStringLiteral("ID=0;False\nCallsign=x;True\nName=3\nQsoDate=2;yes\nConfirmed=1;False\n"
                                     "[TvDBGrid1.Widths]\nName=wide\n")
            << QStringList{QStringLiteral("Callsign"), QStringLiteral("Name"), QStringLiteral("QsoDate")} << -1;
        QTest::newRow("a field with an empty value is hidden")
            << head + QStringLiteral("ID=0;True\nCallsign=1;True\nName=\nQsoDate=3;True\nConfirmed=4;True\n")
            << QStringList{QStringLiteral("ID"), QStringLiteral("Callsign"), QStringLiteral("QsoDate"),
                           QStringLiteral("Confirmed")} << -1;
        // When the grid's own section is absent, every field of the log table is shown in table
        // order and no width is touched.
        const QStringList all{QStringLiteral("ID"), QStringLiteral("Callsign"), QStringLiteral("Name"),
                              QStringLiteral("QsoDate"), QStringLiteral("Confirmed")};
        QTest::newRow("sections of another grid are ignored")
            << QStringLiteral("[Other.Config]\nName=0;False\n") << all << -1;
        QTest::newRow("an empty file is ignored") << QString() << all << -1;
    }

    void loadConfig()
    {
        QFETCH(QString, config);
        QFETCH(QStringList, columns);
        QFETCH(int, nameWidth);
        TTvDBGrid grid;
        TTestDataBase base({QStringLiteral("UA1AAA")});
        grid.SetDataSet(base.Model.get());
        // Name's width is captured before loading, so rows with -1 can prove the file left it
        // alone. The width is only compared when Name is visible.
        const int nameColumn = base.Model->record().indexOf(QStringLiteral("Name"));
        const int oldWidth = grid.columnWidth(nameColumn);
        const QString path = base.Dir() + QStringLiteral("/journal.table.config");
        WriteFile(path, config);
        grid.LoadConfig(path);
        QCOMPARE(VisibleColumns(grid), columns);
        if (columns.contains(QStringLiteral("Name")))
            QCOMPARE(grid.columnWidth(nameColumn), nameWidth < 0 ? oldWidth : nameWidth);
    }

    // The stored file is the exact text of the format, and a second grid on
    // a fresh model of the same table reads the same layout back.
    void saveAndReload()
    {
        // The layout is changed through a TDataSet on the grid's model, not through the grid. The
        // saved text then shows that the grid writes the dataset's order and visibility: ID keeps
        // position 0 but is hidden, and Confirmed moves to position 1.
        TTestDataBase base({QStringLiteral("UA1AAA")});
        TTvDBGrid grid;
        grid.SetDataSet(base.Model.get());
        TDataSet data(base.Model.get());
        data.SetFieldVisible(QStringLiteral("ID"), false);
        data.SetFieldIndex(QStringLiteral("Confirmed"), 1);
        const QSqlRecord record = base.Model->record();
        grid.setColumnWidth(record.indexOf(QStringLiteral("Callsign")), 97);
        const QString path = base.Dir() + QStringLiteral("/journal.table.config");
        // The file is pre-filled so the comparison below proves SaveConfig replaces the old text
        // rather than appending to it.
        WriteFile(path, QStringLiteral("old contents"));
        QVERIFY(grid.SaveConfig(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Only Callsign's width is set here. The others are read back from the grid because their
        // default widths depend on the style and font. The widths section lists visible fields
        // only, which is why ID has no entry.
        const int w = grid.columnWidth(record.indexOf(QStringLiteral("Name")));
        const int d = grid.columnWidth(record.indexOf(QStringLiteral("QsoDate")));
        const int c = grid.columnWidth(record.indexOf(QStringLiteral("Confirmed")));
        QCOMPARE(text, QStringLiteral("[TvDBGrid1.Config]\nID=0;False\nConfirmed=1;True\nCallsign=2;True\n"
                                      "Name=3;True\nQsoDate=4;True\n\n[TvDBGrid1.Widths]\nConfirmed=%1\n"
                                      "Callsign=97\nName=%2\nQsoDate=%3\n").arg(c).arg(w).arg(d));

        // The new model shares the database connection but has no layout applied. Anything the
        // second grid shows therefore comes from the file alone.
        QSqlTableModel fresh(nullptr, base.Db());
        fresh.setTable(QStringLiteral("log"));
        fresh.select();
        TTvDBGrid second;
        second.SetDataSet(&fresh);
        second.LoadConfig(path);
        // ID is missing because it was saved hidden, and Confirmed leads because of its stored
        // position 1.
        QCOMPARE(VisibleColumns(second), (QStringList{QStringLiteral("Confirmed"), QStringLiteral("Callsign"),
                                                      QStringLiteral("Name"), QStringLiteral("QsoDate")}));
        // Reusing the first model's record is sound because both models select the same "log"
        // table, so the column numbers match.
        QCOMPARE(second.columnWidth(record.indexOf(QStringLiteral("Callsign"))), 97);
    }

    // Descending goes case-blind through the "Tv" index it creates, or
    // through the index the field has already (no second one is made);
    // ascending orders by the field, and does nothing when the rows are
    // ordered so already: the current row stays.
    void sortAndTitleClick_data()
    {
        // ownIndex is SQL run before the grid exists (empty means none). descending is the
        // Callsign order expected after a descending sort. indexes is the full list of index names
        // in the database afterwards.
        QTest::addColumn<QString>("ownIndex");
        QTest::addColumn<QStringList>("descending");
        QTest::addColumn<QStringList>("indexes");
        // From the rows b, C, a, a case-blind descending order compares c > b > a and gives C, b,
        // a.
        QTest::newRow("no index") << QString() << QStringList{QStringLiteral("C"), QStringLiteral("b"), QStringLiteral("a")}
                                  << QStringList{QStringLiteral("TvCallsign")};
        QTest::newRow("case-blind index of the table")
            << QStringLiteral("CREATE INDEX calls ON log (Callsign COLLATE NOCASE)")
            << QStringList{QStringLiteral("C"), QStringLiteral("b"), QStringLiteral("a")} << QStringList{QStringLiteral("calls")};
        // A binary index compares bytes: 'b' (0x62) > 'a' (0x61) > 'C' (0x43), so the descending
        // order becomes b, a, C.
        QTest::newRow("binary index of the table")
            << QStringLiteral("CREATE INDEX calls ON log (Callsign)")
            << QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("C")} << QStringList{QStringLiteral("calls")};
    }

    void sortAndTitleClick()
    {
        QFETCH(QString, ownIndex);
        QFETCH(QStringList, descending);
        QFETCH(QStringList, indexes);
        // Three call signs of mixed case make case-blind and binary orders differ.
        TTestDataBase base({QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a")});
        if (!ownIndex.isEmpty())
            base.Exec(ownIndex);
        TTvDBGrid grid;
        grid.SetDataSet(base.Model.get());
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QStringList clicked;
        grid.OnTitleClick = [&](TTvDBGrid *, const QString &Field) { clicked << Field; };
        const int column = base.Model->record().indexOf(QStringLiteral("Callsign"));
        QHeaderView *header = grid.horizontalHeader();
        // The click lands 5 pixels inside the Callsign title's visible start. It must report the
        // field to OnTitleClick and make that column the grid's IndexCol.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        QCOMPARE(clicked, QStringList{QStringLiteral("Callsign")});
        QCOMPARE(grid.IndexCol, column);

        // Reads what the model currently holds in the Callsign column, not what the database file
        // holds. This lets the later checks tell a re-read apart from an unchanged model.
        const auto calls = [&] {
            QStringList shown;
            for (int row = 0; row < base.Model->rowCount(); ++row)
                shown << base.Model->index(row, column).data().toString();
            return shown;
        };
        grid.Sort(QStringLiteral("Callsign"), true, true);
        QCOMPARE(calls(), descending);
        // sqlite_master lists every index in the database. Seeing only "TvCallsign", or only the
        // table's own "calls", proves the sort created at most one index.
        QSqlQuery query(base.Db());
        QVERIFY(query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")));
        QStringList made;
        while (query.next())
            made << query.value(0).toString();
        QCOMPARE(made, indexes);
        // An ascending sort by the field compares bytes, so uppercase sorts first: C (0x43), a
        // (0x61), b (0x62).
        const QStringList ascending{QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("b")};
        grid.Sort(QStringLiteral("Callsign"), false, true);
        QCOMPARE(calls(), ascending);
        // A current cell is set before the repeated sort so the test can show that the sort does
        // not move it.
        grid.setCurrentIndex(base.Model->index(1, column));
        QCOMPARE(grid.GetActiveField(), QStringLiteral("Callsign"));
        // Ordered so already: the rows are not read again, the current row stays.
        base.Exec(QStringLiteral("UPDATE log SET Callsign = 'changed elsewhere'"));
        grid.Sort(QStringLiteral("Callsign"), false, true);
        QCOMPARE(calls(), ascending);
        QCOMPARE(grid.currentIndex(), base.Model->index(1, column));
    }

    // A column dragged by its title moves its field in the dataset's order;
    // the drag itself is no title click, the next click is.
    void movedColumn()
    {
        TTestDataBase base({QStringLiteral("UA1AAA")});
        TTvDBGrid grid;
        // Column moving is enabled before the dataset is attached.
        grid.SetAllowColumnMoved(true);
        grid.SetDataSet(base.Model.get());
        grid.resize(800, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QStringList clicked;
        grid.OnTitleClick = [&](TTvDBGrid *, const QString &Field) { clicked << Field; };
        QHeaderView *header = grid.horizontalHeader();
        const int name = base.Model->record().indexOf(QStringLiteral("Name"));
        const auto title = [&](int Column) {
            return QPoint(header->sectionViewportPosition(Column) + 5, header->height() / 2);
        };
        QWidget *titles = header->viewport();
        // The drag is a press on Name's title, moves in 10-pixel steps to the left edge, and a
        // release at x = 2. The steps give the header a sequence of moves to follow, so Name is
        // dropped into the first position.
        QTest::mousePress(titles, Qt::LeftButton, {}, title(name));
        for (int x = title(name).x(); x > 2; x -= 10)
            QTest::mouseMove(titles, QPoint(x, title(name).y()));
        QTest::mouseRelease(titles, Qt::LeftButton, {}, QPoint(2, title(name).y()));
        // A new TDataSet on the same model sees Name first. The move therefore reached the
        // dataset's field order, not only the header's visual order.
        QCOMPARE(TDataSet(base.Model.get()).FieldNames().first(), QStringLiteral("Name"));
        // The press and release of the drag must not count as a title click.
        QCOMPARE(clicked, QStringList{});
        QTest::mouseClick(titles, Qt::LeftButton, {}, title(name));
        QCOMPARE(clicked, QStringList{QStringLiteral("Name")});
        QCOMPARE(grid.IndexCol, name);

        grid.SetAllowColumnMoved(false);
        // Turning moving off must also clear the header's own movable flag.
        QVERIFY(!header->sectionsMovable());
    }

    // Truth cells toggle by mouse and space bar between the column's own two
    // values: the stored words, or SQLite's 1 and 0; letters open no text
    // editor in truth and date cells.
    void checkBoxes_data()
    {
        // stored is the SQL literal written to row 1 as its unchecked value. unchecked and checked
        // are the values the toggles must then write back, keeping their type.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("unchecked");
        QTest::addColumn<QVariant>("checked");
        QTest::newRow("words") << QStringLiteral("'False'") << QVariant(QStringLiteral("False"))
                               << QVariant(QStringLiteral("True"));
        QTest::newRow("numbers") << QStringLiteral("0") << QVariant(0) << QVariant(1);
    }

    void checkBoxes()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, unchecked);
        QFETCH(QVariant, checked);
        TTestDataBase base({QStringLiteral("UA1AAA"), QStringLiteral("UA2BBB")});
        base.Exec(QStringLiteral("UPDATE log SET Confirmed = %1 WHERE ID = 1").arg(stored));
        // Row 2 gets the checked value in the same style: 1 for the numeric row, 'True' for the
        // word row. Both UPDATEs bypass the model, so select() re-reads the rows.
        base.Exec(QStringLiteral("UPDATE log SET Confirmed = %1 WHERE ID = 2").arg(checked.toString() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("'True'")));
        base.Model->select();
        TTvDBGrid grid;
        grid.SetDataSet(base.Model.get());
        grid.resize(800, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int confirmed = base.Model->record().indexOf(QStringLiteral("Confirmed"));
        const QModelIndex cell = base.Model->index(0, confirmed);
        QVERIFY(!grid.IsTrue(cell));
        QVERIFY(grid.IsTrue(base.Model->index(1, confirmed)));
        // Returns the value stored in row ID 1 together with SQLite's typeof, for example "True
        // text" or "1 integer". This lets the test see whether a toggle kept the column's storage
        // type.
        const auto fileValue = [&] {
            QSqlQuery query(base.Db());
            query.exec(QStringLiteral("SELECT Confirmed, typeof(Confirmed) FROM log WHERE ID = 1"));
            query.next();
            return query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
        };
        // Builds the same string from the expected variant. An int variant maps to "integer" and
        // anything else to "text", so QVariant(1) gives "1 integer" and QVariant("True") gives
        // "True text".
        const auto expected = [](const QVariant &Value) {
            return Value.toString() + (Value.metaType().id() == QMetaType::Int ? QStringLiteral(" integer")
                                                                              : QStringLiteral(" text"));
        };
        grid.setCurrentIndex(cell);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        QVERIFY(grid.IsTrue(cell));
        // Edits stay in the model until submitAll writes them. Each toggle is therefore submitted
        // before the file is checked.
        base.Model->submitAll();
        QCOMPARE(fileValue(), expected(checked));
        QTest::keyClick(&grid, Qt::Key_Space);
        QVERIFY(!grid.IsTrue(cell));
        base.Model->submitAll();
        QCOMPARE(fileValue(), expected(unchecked));
        // A letter typed on the truth cell must open no editor widget.
        QTest::keyClick(&grid, Qt::Key_X);
        QVERIFY(!grid.indexWidget(grid.currentIndex()));
        grid.setCurrentIndex(base.Model->index(0, base.Model->record().indexOf(QStringLiteral("Name"))));
        // The same key on the Name cell must open a line editor. This shows the absence above
        // comes from the truth column, not from the key.
        QTest::keyClick(&grid, Qt::Key_X);
        QVERIFY(qobject_cast<QLineEdit *>(grid.indexWidget(grid.currentIndex())));
    }

    // The picker sits over the current date cell showing its date; Del
    // there clears the field to null and leaves the picker blank. A null
    // field shows blank from the start, and other cells hide the picker.
    void datePicker()
    {
        TTestDataBase base({QStringLiteral("UA1AAA"), QStringLiteral("UA2BBB")});
        // Row 2's date is made NULL so the picker can later be seen showing a blank field.
        base.Exec(QStringLiteral("UPDATE log SET QsoDate = NULL WHERE ID = 2"));
        base.Model->select();
        TTvDBGrid grid;
        grid.SetDataSet(base.Model.get());
        grid.resize(800, 300);
        grid.show();
        // The window must be active, not only exposed, before the focus checks below can hold.
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        const int date = base.Model->record().indexOf(QStringLiteral("QsoDate"));
        TTvDBDateTimePicker *picker = grid.DateTimePicker();
        grid.setFocus();
        grid.setCurrentIndex(base.Model->index(0, date));
        QVERIFY(picker->isVisible());
        // The picker must cover exactly the current cell's rectangle.
        QCOMPARE(picker->geometry(), grid.visualRect(base.Model->index(0, date)));
        QCOMPARE(picker->text(), QStringLiteral("01.03.2011"));
        // The picker is focused with the grid and gets the real keys.
        QCOMPARE(QApplication::focusWidget(), picker);
        // Delete clears only the model's value here; the file is checked after the row is left.
        QTest::keyClick(picker, Qt::Key_Delete);
        QVERIFY(base.Model->index(0, date).data(Qt::EditRole).isNull());
        QVERIFY(picker->IsNull());
        QVERIFY(picker->text().trimmed().isEmpty());
        // The cleared date reaches the file when the row is left.
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(grid.currentIndex().row(), 1);
        QSqlQuery query(base.Db());
        QVERIFY(query.exec(QStringLiteral("SELECT QsoDate FROM log WHERE ID = 1")) && query.next());
        QVERIFY(query.value(0).isNull());
        QVERIFY(picker->IsNull());
        QVERIFY(picker->text().trimmed().isEmpty());
        // A non-date current cell must hide the picker.
        grid.setCurrentIndex(base.Model->index(1, base.Model->record().indexOf(QStringLiteral("Name"))));
        QVERIFY(!picker->isVisible());

        try {
            // Column 1 of the log table is not a date field, so binding it must throw EtvnAPI.
            // Reaching QFAIL means no exception was raised. The message is compared verbatim.
            picker->SetField(base.Model->index(0, 1), false, TTvDBDateTimePicker::TMode::Date);
            QFAIL("a text field was bound");
        } catch (const EtvnAPI &Error) {
            QCOMPARE(Error.Message(), QStringLiteral("Свойство DataField не является полем даты/времени"));
        }
    }

    // F4, Alt+Down, the arrow and a click on a blank picker open the
    // calendar (on the stored date's page, or today's for a blank one) and
    // never bounce back and forth between the picker and the grid; a date
    // is typed straight into the focused picker; Enter in the calendar
    // chooses its date.
    void datePickerKeys_data()
    {
        // how selects the way the calendar is opened. blank makes every date NULL before the model
        // is selected.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("blank");
        QTest::newRow("F4 on a date") << QStringLiteral("F4") << false;
        QTest::newRow("F4 on a blank") << QStringLiteral("F4") << true;
        QTest::newRow("Alt+Down on a date") << QStringLiteral("AltDown") << false;
        QTest::newRow("click on a blank") << QStringLiteral("click") << true;
        QTest::newRow("click on the arrow") << QStringLiteral("arrow") << false;
    }

    void datePickerKeys()
    {
        QFETCH(QString, how);
        QFETCH(bool, blank);
        TTestDataBase base({QStringLiteral("UA1AAA"), QStringLiteral("UA2BBB")});
        if (blank)
            base.Exec(QStringLiteral("UPDATE log SET QsoDate = NULL"));
        base.Model->select();
        QWidget window;
        // Unlike the other tests, the grid here is a child of a plain window. Focus moving between
        // the picker, its calendar and the grid is then judged inside one top-level window.
        auto *grid = new TTvDBGrid(&window);
        grid->SetDataSet(base.Model.get());
        grid->setGeometry(0, 0, 800, 300);
        window.resize(800, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const int date = base.Model->record().indexOf(QStringLiteral("QsoDate"));
        grid->setFocus();
        grid->setCurrentIndex(base.Model->index(0, date));
        TTvDBDateTimePicker *picker = grid->DateTimePicker();
        QCOMPARE(QApplication::focusWidget(), picker);
        if (how == QLatin1String("F4"))
            QTest::keyClick(picker, Qt::Key_F4);
        else if (how == QLatin1String("AltDown"))
            QTest::keyClick(picker, Qt::Key_Down, Qt::AltModifier);
        else if (how == QLatin1String("click"))
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(10, picker->height() / 2));
        else
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 5, picker->height() / 2));
        QTRY_VERIFY(picker->CalendarShown());
        // Expected calendar page: today's month for a blank field, otherwise March 2011 from the
        // stored date.
        const QDate page = blank ? QDate::currentDate() : QDate(2011, 3, 1);
        QCOMPARE(picker->Calendar()->yearShown(), page.year());
        QCOMPARE(picker->Calendar()->monthShown(), page.month());
        // Opening chose nothing yet.
        QCOMPARE(base.Model->index(0, date).data(Qt::EditRole).isNull(), blank);
        QTRY_VERIFY(picker->Calendar()->isAncestorOf(QApplication::focusWidget()));
        // Return is sent to whatever has focus inside the calendar. It chooses the calendar's
        // current date, which is the page date: today for a blank field, 2011-03-01 otherwise.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!picker->CalendarShown());
        QCOMPARE(base.Model->index(0, date).data(Qt::EditRole).toString(), page.toString(Qt::ISODate));
        QCOMPARE(grid->currentIndex(), base.Model->index(0, date));

        // Typing the day into the focused picker edits the field.
        QTRY_COMPARE(QApplication::focusWidget(), picker);
        // Typing "07" replaces the day, so the field becomes the 7th of the page's month. For a
        // stored date that is 2011-03-07.
        QTest::keyClicks(picker, QStringLiteral("07"));
        QCOMPARE(base.Model->index(0, date).data(Qt::EditRole).toString(),
                 QDate(page.year(), page.month(), 7).toString(Qt::ISODate));
    }

    // Date-time values are shown as dates, like date values.
    void dateTimeDisplay()
    {
        TTestDataBase base;
        // A separate table holds one DATETIME and one DATE column, so the two types can be
        // compared side by side.
        base.Exec(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, Stamp DATETIME, Day DATE)"));
        base.Exec(QStringLiteral("INSERT INTO t (Stamp, Day) VALUES ('2011-04-06 11:00:00', '2011-04-07')"));
        const auto table = base.TableModel(QStringLiteral("t"));
        QSqlTableModel &model = *table;
        TTvDBGrid grid;
        // DateFormat is set before SetDataSet. Column 1 (the stamp, with 11:00) and column 2 (the
        // plain date) must both show only the date.
        grid.DateFormat = QStringLiteral("dd.MM.yyyy");
        grid.SetDataSet(&model);
        QCOMPARE(grid.DisplayText(model.index(0, 1)), QStringLiteral("06.04.2011"));
        QCOMPARE(grid.DisplayText(model.index(0, 2)), QStringLiteral("07.04.2011"));
    }

    // The current cell is filled with the gradient from its start to its end
    // colour, or with the plain selection colour; other cells keep the base.
    void selectionStyle_data()
    {
        QTest::addColumn<bool>("gradient");
        QTest::newRow("gradient") << true;
        QTest::newRow("plain colour") << false;
    }

    void selectionStyle()
    {
        QFETCH(bool, gradient);
        TTestDataBase base({QStringLiteral("UA1AAA"), QStringLiteral("UA2BBB")});
        TTvDBGrid grid;
        // The style is set before the dataset is attached. The gradient runs from blue to yellow,
        // and the plain selection colour is red, so each can be recognised in the pixels.
        grid.AdvansedStyle.Active = true;
        grid.AdvansedStyle.AllowGradiend = gradient;
        grid.AdvansedStyle.GradientStartColor = QColor(0, 0, 255);
        grid.AdvansedStyle.GradientEndColor = QColor(255, 255, 0);
        grid.AdvansedStyle.RowSelectColor = QColor(255, 0, 0);
        grid.SetDataSet(base.Model.get());
        grid.resize(800, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QModelIndex cell = base.Model->index(0, base.Model->record().indexOf(QStringLiteral("Name")));
        grid.setCurrentIndex(cell);
        const QImage image = grid.viewport()->grab().toImage();
        const QRect rect = grid.visualRect(cell);
        // Pixels are sampled 1 pixel inside the cell's left and right edges and 2 pixels above its
        // bottom. The left edge must be close to the gradient's start colour and the right edge
        // close to its end colour.
        const QColor left = image.pixelColor(rect.left() + 1, rect.bottom() - 2);
        const QColor right = image.pixelColor(rect.right() - 1, rect.bottom() - 2);
        if (gradient) {
            QVERIFY2(left.blue() > 200 && left.red() < 40, qPrintable(left.name()));
            QVERIFY2(right.red() > 200 && right.blue() < 40, qPrintable(right.name()));
        } else {
            // Without the gradient, both sides must be exactly the selection colour.
            QCOMPARE(left, QColor(255, 0, 0));
            QCOMPARE(right, QColor(255, 0, 0));
        }
        const QRect other = grid.visualRect(base.Model->index(1, cell.column()));
        // The same column in row 2 is not current, so it must keep the palette's base colour.
        QCOMPARE(image.pixelColor(other.left() + 1, other.bottom() - 2), grid.palette().color(QPalette::Base));
    }

    void cellHint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hint");
        // The long name cannot fit in a 60-pixel column, while the two-letter one can. Only text
        // wider than its cell should raise a hint.
        QTest::newRow("long text") << QStringLiteral("Очень длинное имя оператора, которое не помещается") << true;
        QTest::newRow("short text") << QStringLiteral("Ян") << false;
    }

    void cellHint()
    {
        QFETCH(QString, text);
        QFETCH(bool, hint);
        TTestDataBase base({QStringLiteral("UA1AAA")});
        base.Exec(QStringLiteral("UPDATE log SET Name = '%1'").arg(text));
        base.Model->select();
        TTvDBGrid grid;
        grid.AllowCellHint = true;
        grid.SetDataSet(base.Model.get());
        const int column = base.Model->record().indexOf(QStringLiteral("Name"));
        grid.setColumnWidth(column, 60);
        grid.resize(600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Any tooltip left over from an earlier row is hidden first, so only this event can make
        // one visible.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint at = grid.visualRect(base.Model->index(0, column)).center();
        // A ToolTip help event is sent straight to the viewport at the cell's centre, with its
        // matching global position, instead of waiting for a hover.
        QHelpEvent event(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &event);
        if (hint) {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), text);
        } else {
            // With no hint expected, the test waits briefly to allow a late tooltip to appear
            // before checking that none did.
            QTest::qWait(50);
            QVERIFY(!QToolTip::isVisible());
        }
    }

    // Rows held by rowid show what SQLite returns for the same order (ties
    // by rowid) and filter, value and type, NULLs included, across more rows
    // than are kept; given back, the model reads a batch at a time again.
    void rowsByRowid_data()
    {
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("order");
        // order is the SQL ORDER BY that reproduces each case directly. Ties and unordered rows
        // fall back to rowid, which is the order the grid must match.
        QTest::newRow("unordered") << QString() << false << QString() << QStringLiteral("ORDER BY rowid");
        QTest::newRow("ascending, ties") << QStringLiteral("Callsign") << false << QString()
                                         << QStringLiteral("ORDER BY Callsign, rowid");
        // A descending sort goes through the case-blind index, so the reference query uses COLLATE
        // NOCASE DESC. Name's NULLs then land at the end.
        QTest::newRow("descending by the index, NULLs")
            << QStringLiteral("Name") << true << QString() << QStringLiteral("ORDER BY Name COLLATE NOCASE DESC, rowid");
        QTest::newRow("caller's filter") << QStringLiteral("Callsign") << false << QStringLiteral("ID % 3 = 1")
                                         << QStringLiteral("ORDER BY Callsign, rowid");
    }

    void rowsByRowid()
    {
        QFETCH(QString, sortField);
        QFETCH(bool, descending);
        QFETCH(QString, filter);
        QFETCH(QString, order);
        // 1500 rows: call signs repeat, every 7th name is NULL, every 5th
        // truth value a number.
        TTestDataBase base;
        // i runs from 1 to 1500. Callsign 'UA' || (i % 400) repeats, so i = 1 and i = 401 both
        // give UA1 and create ties. Name is NULL for i = 7, 14, and so on. Confirmed is an integer
        // when i % 5 = 0 (i = 5 gives 1, i = 10 gives 0) and the text 'True' otherwise, so that
        // column mixes types.
        base.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                                 "INSERT INTO log (Callsign, Name, QsoDate, Confirmed) SELECT 'UA' || (i % 400), "
                                 "CASE WHEN i % 7 = 0 THEN NULL ELSE 'Имя ' || i END, '2011-03-01', "
                                 "CASE WHEN i % 5 = 0 THEN i % 2 ELSE 'True' END FROM n"));
        QSqlTableModel &model = *base.Model;
        model.select();
        if (!filter.isEmpty())
            model.setFilter(filter);
        TTvDBGrid grid;
        grid.SetDataSet(&model);
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        TDataSet data(&model);
        // Rowid mode is switched on after the grid is shown. The second check proves that sorting
        // keeps it on.
        data.SetRowidRows(true);
        QVERIFY(data.RowidRows());
        if (!sortField.isEmpty())
            grid.Sort(sortField, descending, true);
        QVERIFY(data.RowidRows());

        QSqlQuery expected(base.Db());
        // The reference rows come from the database itself, using the same filter and order.
        QVERIFY(expected.exec(QStringLiteral("SELECT * FROM log %1 %2")
                                  .arg(filter.isEmpty() ? QString() : QStringLiteral("WHERE ") + filter, order)));
        QList<QList<QVariant>> rows;
        while (expected.next()) {
            QList<QVariant> values;
            for (int column = 0; column < expected.record().count(); ++column)
                values << expected.value(column);
            rows << values;
        }
        // FetchAll must make the model hold one row for each reference row.
        data.FetchAll();
        QCOMPARE(model.rowCount(), rows.size());
        // Last row first: every block of rows is read anew, after the first
        // ones were dropped.
        for (int row = int(rows.size()) - 1; row >= 0; --row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                const QVariant shown = model.index(row, column).data(Qt::EditRole);
                const QVariant stored = rows.at(row).at(column);
                // Value, type and nullness are compared separately because QVariant equality alone
                // may accept values of different types. That would hide an integer read back as
                // text.
                if (shown != stored || shown.metaType() != stored.metaType() || shown.isNull() != stored.isNull())
                    QFAIL(qPrintable(QStringLiteral("row %1, column %2: %3 instead of %4")
                                         .arg(row).arg(column).arg(shown.toString(), stored.toString())));
            }
        }

        // Leaving rowid mode must return the model to batch reading: it holds fewer rows than the
        // table and can fetch more.
        data.SetRowidRows(false);
        QVERIFY(!data.RowidRows());
        QVERIFY(model.rowCount() < rows.size());
        QVERIFY(model.canFetchMore());
    }

    // A large table is read a screenful at a time; scrolling to the end
    // reads the rest.
    void lazyFetching()
    {
        TTestDataBase base;
        // 5000 rows, 'R1' to 'R5000', are far more than one screen shows.
        base.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                 "INSERT INTO log (Callsign) SELECT 'R' || i FROM n"));
        base.Model->select();
        TTvDBGrid grid;
        grid.SetDataSet(base.Model.get());
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Shown rows stay below 5000 while RecordCount still reports every row, so the count does
        // not depend on what has been fetched.
        QVERIFY(base.Model->rowCount() < 5000);
        QCOMPARE(TDataSet(base.Model.get()).RecordCount(), 5000);
        // Each Ctrl+End followed by event processing pulls in more rows. The loop stops once
        // nothing is left, with 100 rounds as an upper bound.
        for (int i = 0; i < 100 && base.Model->canFetchMore(); ++i) {
            QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
            QApplication::processEvents();
        }
        QCOMPARE(base.Model->rowCount(), 5000);
    }

    // A disk that fills while the layout is written keeps the old layout:
    // an emptied file would hide every column at the next open.
    void saveOnFullDiskKeepsTheLayout()
    {
        // TTmpfs provides a small mounted file system. The test is skipped with its stated reason
        // when it cannot be mounted.
        TTmpfs drive(256);
        if (!drive.Mounted())
            QSKIP(qPrintable(drive.Reason()));
        TTestDataBase base({QStringLiteral("UA1AAA")});
        TTvDBGrid grid;
        grid.SetDataSet(base.Model.get());
        const QString path = drive.File(QStringLiteral("journal.table.config"));
        const QString old = QStringLiteral("[TvDBGrid1.Config]\nName=0;True\n");
        // The old layout is written before the drive is filled, so the only write that can fail is
        // SaveConfig's.
        WriteFile(path, old);
        drive.Fill();
        // SaveConfig must report the failure, and the file must still hold the old text byte for
        // byte.
        QVERIFY(!grid.SaveConfig(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), old);
    }
};

QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
