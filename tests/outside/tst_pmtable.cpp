// The print manager's table jobs, called as the table editor calls it.

#include "tvnpmw.h"

#include <QProcess>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

class TestPmTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tablePrintsEveryRow();
    void nothingToPrint();

private:
    QTemporaryDir FDir;
};

void TestPmTable::initTestCase()
{
    QVERIFY(FDir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FDir.filePath(QStringLiteral("config"))));
}

void TestPmTable::tablePrintsEveryRow()
{
    // The remembered output: a PDF file, as the preview leaves it.
    const QString Pdf = FDir.filePath(QStringLiteral("table.pdf"));
    {
        QSettings Stored(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tervani"), QStringLiteral("tvnpmw"));
        Stored.setValue(QStringLiteral("Printer"), QString());
        Stored.setValue(QStringLiteral("PdfFile"), Pdf);
    }
    QStandardItemModel Model(0, 3);
    Model.setHorizontalHeaderLabels({QStringLiteral("call"), QStringLiteral("date"), QStringLiteral("Диапазон")});
    for (int i = 0; i < 120; ++i)
        Model.appendRow({new QStandardItem(QStringLiteral("R%1AA").arg(i)), new QStandardItem(QStringLiteral("2026-01-%1").arg(1 + i % 28)),
                         new QStandardItem(i == 119 ? QStringLiteral("<b>40 m</b>") : QStringLiteral("20 m"))});
    pmClearCard();
    pmSetCardFields(&Model);
    uint8_t Options[842] = {}; // the table editor's zero-filled settings block: no window
    const uint16_t Result = pmPrint(0, u"", u"", u"Журнал", Options, 0, 0, 0, 0, 0, 0, u"Позывной\nДата");
    char16_t Error[256];
    pmLastError(Error, 256);
    QVERIFY2(Result == 0xFFFF, qPrintable(QString::fromUtf16(Error)));

    QProcess Text;
    Text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    QVERIFY(Text.waitForFinished());
    const QString Out = QString::fromUtf8(Text.readAllStandardOutput());
    // The captions given replace the first headers; the rest keep the model's.
    QVERIFY(Out.contains(QStringLiteral("Позывной")));
    QVERIFY(Out.contains(QStringLiteral("Дата")));
    QVERIFY(Out.contains(QStringLiteral("Диапазон")));
    QVERIFY(!Out.contains(QStringLiteral("call")));
    // Every row, over several pages; markup in a cell is text.
    QVERIFY(Out.contains(QStringLiteral("R0AA")));
    QVERIFY(Out.contains(QStringLiteral("R119AA")));
    QVERIFY(Out.contains(QStringLiteral("<b>40 m</b>")));
    QVERIFY(Out.count(QLatin1Char('\f')) >= 2);
}

void TestPmTable::nothingToPrint()
{
    pmClearCard();
    uint8_t Options[6] = {};
    QCOMPARE(pmPrint(0, u"", u"", u"Журнал", Options, 0, 0, 0, 0, 0, 0, u""), uint16_t(0));
    char16_t Error[8];
    pmLastError(Error, 8);
    // Cut to the buffer, zero-terminated.
    QCOMPARE(QString::fromUtf16(Error), QStringLiteral("Нет ни "));
}

QTEST_MAIN(TestPmTable)
#include "tst_pmtable.moc"
