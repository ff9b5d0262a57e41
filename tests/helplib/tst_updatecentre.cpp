#include "MainFormFixture.h"
#include "OutsideProgramSupport.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <csignal>

// "Проверить обновления" in the real main window: the not-installed message
// without the registry entry, our update centre once it registered itself.
class TestUpdateCentre : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallFixture(); }
    void cleanup() { CloseForm(); }
    void notInstalled();
    void registeredCentreStarts();
};

namespace {

const QString Program = QStringLiteral(KARDOLAN_BIN_DIR "/uctvnx");

QString Registry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tervani/registry.ini");
}

bool CheckUpdates(QWidget *form)
{
    return ClickRibbonCommand(form, QString::fromUtf8("Справка"), QString::fromUtf8("Проверить обновления"));
}

} // namespace

void TestUpdateCentre::notInstalled()
{
    QVERIFY(!QFile::exists(Registry()));
    TMainForm *form = Start();
    QVERIFY(form);
    QVERIFY(CheckUpdates(form));
    QCOMPARE(FMessages, QStringList{QString::fromUtf8("Центр обновлений не установлен.\n"
                                                      "Скачайте его с сайта https://tervani.example/\nи установите.")});
    QCOMPARE(ProcessesOf(Program, {}), QList<qint64>{});
}

void TestUpdateCentre::registeredCentreStarts()
{
    // The install step: the centre records its own folder, keeping what else the file holds.
    QDir().mkpath(QFileInfo(Registry()).absolutePath());
    {
        QSettings other(Registry(), QSettings::IniFormat);
        other.setValue(QStringLiteral("Other/Value"), 7);
    }
    QCOMPARE(QProcess::execute(Program, {QStringLiteral("--register")}), 0);
    const QSettings registry(Registry(), QSettings::IniFormat);
    QCOMPARE(registry.value(QStringLiteral("Uctvnx/Path")).toString(), QStringLiteral(KARDOLAN_BIN_DIR));
    QCOMPARE(registry.value(QStringLiteral("Other/Value")).toInt(), 7);

    FMessages.clear();
    TMainForm *form = Start();
    QVERIFY(form);
    QVERIFY(CheckUpdates(form));
    QCOMPARE(FMessages, QStringList{});
    const QStringList arguments{QStringLiteral("c"), QCoreApplication::applicationFilePath(),
                                QStringLiteral("{4678F9D7-2793-4AE2-B86E-F4FEE90ED247}")};
    QTRY_COMPARE(ProcessesOf(Program, arguments).size(), 1);
    for (const qint64 pid : ProcessesOf(Program, arguments))
        ::kill(static_cast<pid_t>(pid), SIGTERM);
}

QTEST_MAIN(TestUpdateCentre)
#include "tst_updatecentre.moc"
