// Both about boxes, built once with a version record of the test program
// (4.5.6, a test build) and once without one.
#include "FormsTestSupport.h"

#include "ProgramVersion.h"
#include "TAboutForm.h"
#include "tvnAPI.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibrary>
#include <QScreen>

namespace {

#ifdef WITH_VERSION_RECORD
// Texts expected when the build carries a version record; both tests compare the about box labels
// against them.
const QString ExpectedVersion = QStringLiteral("Версия: 4.5.6 (бета)");
const QString ExpectedCopyright = QStringLiteral("Copyright © 2011 Тест");
const QString ExpectedLink = QStringLiteral("https://example.net/qsl");
#else
const QString ExpectedVersion = QStringLiteral("Версия: 0.0.0 ");
const QString ExpectedCopyright = QStringLiteral("Copyright ");
// No address, no link.
const QString ExpectedLink = QStringLiteral("(hidden)");
#endif

// Returns the named label's text, or "(none)" if the form has no such label, so a missing label
// shows up as a mismatch in the compared list instead of a null dereference.
QString LabelText(QWidget *Form, const char *Name)
{
    const auto *label = Form->findChild<QLabel *>(QLatin1String(Name));
    return label ? label->text() : QStringLiteral("(none)");
}

} // namespace

class TestAboutBox : public QObject
{
    Q_OBJECT

private:
    // Holds the opener script for the whole test object, so the PATH entry added in initTestCase
    // stays valid for every test.
    QTemporaryDir FTools;

private slots:
    void initTestCase()
    {
        tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
        QApplication::setApplicationDisplayName(QStringLiteral("Журнал связей"));
        // The 128×128 window icon is what libraryAboutBox later expects to find on the form's icon
        // label.
        QPixmap icon(128, 128);
        icon.fill(Qt::red);
        QApplication::setWindowIcon(QIcon(icon));
        // A stand-in for the desktop's opener that notes the address it gets.
        QFile opener(QDir(FTools.path()).filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Putting the folder first on PATH makes this script found before any other xdg-open; it
        // writes its first argument to a file named "opened" beside itself.
        qputenv("PATH", QFile::encodeName(FTools.path()) + ':' + qgetenv("PATH"));
    }

#ifdef WITH_VERSION_RECORD
    void interfaceVersion_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        // The rows expect two zero-padded pairs from the last four digits and the rest as major:
        // 123456 gives 12.34.56, and 105 gives 0.01.05.
        QTest::newRow("this library") << 20101 << "2.01.01";
        QTest::newRow("round number") << 30000 << "3.00.00";
        QTest::newRow("two-digit major") << 123456 << "12.34.56";
        QTest::newRow("fewer than five digits") << 105 << "0.01.05";
    }

    void interfaceVersion()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(InterfaceVersionText(number), text);
    }
#endif

    void programAboutBox()
    {
        QWidget owner;
        PlaceCaller(owner, QRect(300, 200, 900, 700));
        TAboutForm about(&owner);
        about.FillVersions();
        QString opened;
        bool linkShown = false;
        // The script must be scheduled before exec(), because exec() blocks in its own modal loop
        // and the timer fires inside it.
        OnModal(QStringLiteral("AboutForm"), [&](QWidget *form) {
            // Without an address the box shows no link at all.
            linkShown = about.LinkLabel->isVisible();
            if (linkShown) {
                QTest::mouseClick(about.LinkLabel, Qt::LeftButton);
                const QString note = QDir(FTools.path()).filePath(QStringLiteral("opened"));
                // The opener runs as a separate process, so the note file is polled for; it is
                // then removed so the next check starts without it.
                QTRY_VERIFY(QFile::exists(note));
                QFile file(note);
                QVERIFY(file.open(QIODevice::ReadOnly));
                opened = QString::fromUtf8(file.readAll());
                QFile::remove(note);
            }
            // Return accepts the box, which is why exec() must return Accepted.
            QTest::keyClick(form, Qt::Key_Return);
        });
        QCOMPARE(about.exec(), int(QDialog::Accepted));
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе..."));
        QCOMPARE(about.VersionLabel->text(), ExpectedVersion);
        QCOMPARE(about.ApiVersionLabel->text(), QStringLiteral("2.01.01"));
        // A box with an owner is expected to be centred on the owner's frame.
        QCOMPARE(about.frameGeometry().center(), owner.frameGeometry().center());
#ifdef WITH_VERSION_RECORD
        QVERIFY(linkShown);
        QCOMPARE(opened, QStringLiteral("https://example.net/qsl"));
#else
        QVERIFY(!linkShown);
        QCOMPARE(opened, QString());
#endif
    }

    // The title is the program's: the one it set for the libraries (the
    // designer's "Kardolan 2011" beside its file name "kardolan"), else its
    // display name.
    void libraryAboutBox_data()
    {
        QTest::addColumn<QString>("programTitle");
        QTest::addColumn<QString>("shown");
        QTest::newRow("display name") << QString() << QStringLiteral("Журнал связей ");
        QTest::newRow("title set by the program") << QStringLiteral("Kardolan 2011") << QStringLiteral("Kardolan 2011 ");
    }

    void libraryAboutBox()
    {
        QFETCH(QString, programTitle);
        QFETCH(QString, shown);
        // The title is reset after the call so later rows start with no program-set title and fall
        // back to the display name.
        tvnAPI::SetApplicationTitle(programTitle);
        QLibrary library(QDir(QStringLiteral(KARDOLAN_BIN_DIR)).filePath(QStringLiteral("libtvnforms.so")));
        const auto show = reinterpret_cast<void (*)(QCoreApplication *)>(library.resolve("fmShowAbout"));
        // resolve() returns null when the library or symbol is missing, so the test fails here
        // instead of calling through a null pointer.
        QVERIFY(show);
        QStringList texts;
        QSize icon;
        QRect geometry;
        OnModal(QStringLiteral("AboutForm"), [&](QWidget *form) {
            // The texts are gathered in the same order as the expected list, with "(hidden)"
            // standing for an invisible or absent link.
            for (const char *name : {"TitleLabel", "VersionLabel", "CopyrightLabel", "ApiVersionLabel"})
                texts << LabelText(form, name);
            const auto *link = form->findChild<QLabel *>(QStringLiteral("LinkLabel"));
            texts << (link && link->isVisible() ? link->text() : QStringLiteral("(hidden)"));
            icon = form->findChild<QLabel *>(QStringLiteral("IconLabel"))->pixmap().size();
            geometry = form->geometry();
            QTest::keyClick(form, Qt::Key_Return);
        });
        // This call runs the form's modal loop and returns only after the scripted Return closes
        // it.
        show(qApp);
        library.unload();
        tvnAPI::SetApplicationTitle(QString());
        QCOMPARE(texts, (QStringList{shown, ExpectedVersion, ExpectedCopyright,
                                     QStringLiteral("2.01.01"), ExpectedLink}));
        QCOMPARE(icon, QSize(128, 128));
        // Shown without an owner, the box is expected to be centred on the primary screen.
        QCOMPARE(geometry.center(), QApplication::primaryScreen()->geometry().center());
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
