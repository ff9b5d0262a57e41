// The column selector called through the library's export, over a real
// SQLite table.
#include "FormsTestSupport.h"
#include "TDataSet.h"
#include "TestDataBase.h"

#include <QDir>
#include <QLibrary>
#include <QListWidget>
#include <QToolButton>

namespace {

using FmShowFieldsEditorFn = uint16_t (*)(uintptr_t, const char16_t *, QSqlTableModel *,
                                          const QStringList *, uint16_t);

// Returns item texts in list order. With CheckedOnly set, only checked items are included, which
// shows which fields the form will make visible.
QStringList ListedNames(const QListWidget *List, bool CheckedOnly = false)
{
    QStringList names;
    for (int i = 0; i < List->count(); ++i)
        if (!CheckedOnly || List->item(i)->checkState() == Qt::Checked)
            names << List->item(i)->text();
    return names;
}

} // namespace

class TestFieldsEditor : public QObject
{
    Q_OBJECT

private:
    // The caller window whose native id is passed to the library as the form's owner. It is placed
    // once in initTestCase.
    QWidget FCaller;

    // Loads the forms library from the build's bin directory and calls its fmShowFieldsEditor
    // export. The last argument is 0xFFFF to allow moving and 0 to forbid it. If the export cannot
    // be resolved, 0x1234 is returned, which matches neither expected result, so the check fails.
    uint16_t ShowFieldsEditor(QSqlTableModel *Model, const QStringList &Explode, bool Move)
    {
        QLibrary library(QDir(QStringLiteral(KARDOLAN_BIN_DIR)).filePath(QStringLiteral("libtvnforms.so")));
        const auto show = reinterpret_cast<FmShowFieldsEditorFn>(library.resolve("fmShowFieldsEditor"));
        if (!show)
            return 0x1234;
        const uint16_t result = show(static_cast<uintptr_t>(FCaller.winId()), u"Журнал", Model, &Explode,
                                     Move ? 0xFFFF : 0);
        library.unload();
        return result;
    }

private slots:
    void initTestCase() { PlaceCaller(FCaller, QRect(200, 150, 640, 480)); }

    // Listing leaves the excluded names out whatever their case and shows
    // hidden fields unchecked; "Ничего", a check by keyboard and a move up
    // reach the dataset on OK, and nothing does on Cancel.
    void listChooseAndMove_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void listChooseAndMove()
    {
        QFETCH(bool, confirm);
        TTestDataBase base({QStringLiteral("UA1AAA")});
        TDataSet data(base.Model.get());
        data.SetFieldVisible(QStringLiteral("QsoDate"), false);
        QStringList listed, checked;
        bool upAtFirst = true, downAtLast = true;
        QString title;
        // OnModal runs this callback while the form named SelectTableFieldForm is open. The
        // callback records the form's state, then acts on it and closes it with OK or Escape.
        OnModal(QStringLiteral("SelectTableFieldForm"), [&](QWidget *form) {
            title = form->windowTitle();
            auto *list = form->findChild<QListWidget *>(QStringLiteral("CheckListBox1"));
            listed = ListedNames(list);
            checked = ListedNames(list, true);
            auto *up = form->findChild<QToolButton *>(QStringLiteral("UpButton"));
            auto *down = form->findChild<QToolButton *>(QStringLiteral("DownButton"));
            // "Ничего" unchecks every field first, so only the keyboard check below decides what
            // is visible on OK.
            QTest::mouseClick(form->findChild<QToolButton *>(QStringLiteral("NoneButton")), Qt::LeftButton);
            list->setFocus();
            list->setCurrentRow(0);
            upAtFirst = up->isEnabled();
            // Down to "QsoDate" (third), check it with the space bar and move it up.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Space);
            QTest::mouseClick(up, Qt::LeftButton);
            // The Down button is checked on the last row, and Up on the first row, because neither
            // can move an item further.
            list->setCurrentRow(list->count() - 1);
            downAtLast = down->isEnabled();
            list->setCurrentRow(1);
            if (confirm)
                QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("TvButton1")), Qt::LeftButton);
            else
                QTest::keyClick(form, Qt::Key_Escape);
        });
        // The exclusion is given in lowercase ("id") and must still drop ID from the list.
        const uint16_t result = ShowFieldsEditor(base.Model.get(), {QStringLiteral("id")}, true);
        QCOMPARE(title, QStringLiteral("Управление колонками"));
        QCOMPARE(listed, (QStringList{QStringLiteral("Callsign"), QStringLiteral("Name"), QStringLiteral("QsoDate"),
                                      QStringLiteral("Confirmed")}));
        QCOMPARE(checked, (QStringList{QStringLiteral("Callsign"), QStringLiteral("Name"), QStringLiteral("Confirmed")}));
        QVERIFY(!upAtFirst);
        QVERIFY(!downAtLast);
        QCOMPARE(result, confirm ? uint16_t(0xFFFF) : uint16_t(0));
        if (confirm) {
            // On OK, QsoDate is moved above Name and is the only visible field. ID, which was
            // excluded and never listed, is placed after the listed fields.
            QCOMPARE(data.FieldNames(), (QStringList{QStringLiteral("Callsign"), QStringLiteral("QsoDate"),
                                                     QStringLiteral("Name"), QStringLiteral("Confirmed"),
                                                     QStringLiteral("ID")}));
            for (const char *name : {"Callsign", "Name", "Confirmed"})
                QVERIFY2(!data.FieldVisible(QString::fromUtf8(name)), name);
            QVERIFY(data.FieldVisible(QStringLiteral("QsoDate")));
        } else {
            // On Cancel, the field order and visibility must be exactly as they were before the
            // form opened.
            QCOMPARE(data.FieldNames().first(), QStringLiteral("ID"));
            QVERIFY(!data.FieldVisible(QStringLiteral("QsoDate")));
            QVERIFY(data.FieldVisible(QStringLiteral("Name")));
        }
        // The excluded field is left as it was.
        QVERIFY(data.FieldVisible(QStringLiteral("ID")));
    }

    // Without moving, neither move button ever enables; "Все" checks
    // everything; with every field excluded OK stays disabled.
    void movingOffAndEmptyList()
    {
        TTestDataBase base;
        bool moveEnabled = true, okEnabled = false;
        QStringList checked;
        OnModal(QStringLiteral("SelectTableFieldForm"), [&](QWidget *form) {
            auto *list = form->findChild<QListWidget *>(QStringLiteral("CheckListBox1"));
            // Item 1 is unchecked and made current, so a disabled Up and Down can only come from
            // moving being turned off.
            list->item(1)->setCheckState(Qt::Unchecked);
            list->setCurrentRow(1);
            moveEnabled = form->findChild<QToolButton *>(QStringLiteral("UpButton"))->isEnabled()
                          || form->findChild<QToolButton *>(QStringLiteral("DownButton"))->isEnabled();
            QTest::mouseClick(form->findChild<QToolButton *>(QStringLiteral("AllButton")), Qt::LeftButton);
            checked = ListedNames(list, true);
            okEnabled = form->findChild<QPushButton *>(QStringLiteral("TvButton1"))->isEnabled();
            QTest::keyClick(form, Qt::Key_Return);
        });
        QCOMPARE(ShowFieldsEditor(base.Model.get(), {}, false), uint16_t(0xFFFF));
        QVERIFY(!moveEnabled);
        QVERIFY(okEnabled);
        // "Все" must check all five fields of the log table, including the one unchecked above.
        QCOMPARE(checked.size(), 5);

        OnModal(QStringLiteral("SelectTableFieldForm"), [&](QWidget *form) {
            okEnabled = form->findChild<QPushButton *>(QStringLiteral("TvButton1"))->isEnabled();
            QTest::keyClick(form, Qt::Key_Escape);
        });
        // Every field is excluded, in mixed case, so the list is empty. OK must then stay
        // disabled, and Escape returns 0.
        const QStringList all{QStringLiteral("ID"), QStringLiteral("CALLSIGN"), QStringLiteral("name"),
                              QStringLiteral("QsoDate"), QStringLiteral("Confirmed")};
        QCOMPARE(ShowFieldsEditor(base.Model.get(), all, true), uint16_t(0));
        QVERIFY(!okEnabled);
    }
};

QTEST_MAIN(TestFieldsEditor)
#include "tst_fieldseditor.moc"
