// The program's save dialog refuses a file in a folder that is not there.

#include "ModalSupport.h"
#include "TFileDialog.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

// Each row types one relative name into the save dialog, presses Enter and checks whether the
// dialog closes or shows a message box.
class TestFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void saveWantsAnExistingFolder_data();
    void saveWantsAnExistingFolder();
};

void TestFileDialog::saveWantsAnExistingFolder_data()
{
    QTest::addColumn<QString>("typed"); // relative to the dialog's folder
    QTest::addColumn<bool>("accepted");
    // Only the folder "there" is created in the test body, so both "missing" rows must be refused.
    QTest::newRow("missing folder") << QStringLiteral("missing/card") << false;
    QTest::newRow("missing folder two deep") << QStringLiteral("missing/deeper/card") << false;
    QTest::newRow("existing folder") << QStringLiteral("there/card") << true;
    QTest::newRow("the dialog's folder") << QStringLiteral("card") << true;
}

void TestFileDialog::saveWantsAnExistingFolder()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // Each row gets a new empty folder, which is removed when the row ends.
    QTemporaryDir Folder;
    QVERIFY(QDir(Folder.path()).mkdir(QStringLiteral("there")));
    TFileDialog Dialog;
    // "card" with no suffix gets the default suffix, so the accepted branch compares the base name
    // and not the whole file name.
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setNameFilter(QStringLiteral("Проекты (*.qslproj)"));
    Dialog.setDefaultSuffix(QStringLiteral("qslproj"));
    Dialog.setDirectory(Folder.path());
    Dialog.show();
    Dialog.activateWindow();
    // Key clicks only reach the dialog once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&Dialog));
    // Only the widget-based dialog has a line edit with this object name; a native dialog has none
    // and the row fails here.
    auto *Name = Dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(Name);
    // A completion list showing up late would take the Enter meant for the dialog.
    Name->setCompleter(nullptr);
    Name->setFocus();
    QTest::keyClicks(Name, typed);

    QString Message;
    // The handler is registered before the Enter that opens the box. It records the text and
    // dismisses the box with Return, so the key click below can return.
    WhenModal<QMessageBox>([&Message](QMessageBox *Box) {
        Message = Box->text();
        QTest::keyClick(Box, Qt::Key_Return);
    });
    QTest::keyClick(Name, Qt::Key_Return);
    // A refused name leaves the dialog open, and its result stays Rejected.
    QCOMPARE(Dialog.isVisible(), !accepted);
    QCOMPARE(Dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (accepted) {
        QVERIFY(Message.isEmpty());
        const QFileInfo Chosen(Dialog.selectedFiles().value(0));
        // Only the folders are compared, because the chosen file has the default suffix added.
        QCOMPARE(Chosen.absolutePath(), QFileInfo(Folder.filePath(typed)).absolutePath());
        QCOMPARE(Chosen.completeBaseName(), QStringLiteral("card"));
    } else {
        const QString Missing = Folder.filePath(QStringLiteral("missing"));
        // The message must begin with the Russian word for folder and the quoted path of
        // "missing". QVERIFY2 prints the actual message on failure.
        QVERIFY2(Message.startsWith(QStringLiteral("Папка \"%1").arg(Missing)), qPrintable(Message));
        QVERIFY(Message.contains(QStringLiteral("не существует")));
        // The refusal must not have created the folder.
        QVERIFY(!QFileInfo::exists(Missing));
    }
}

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
