// The shared library's messages, and those of the libraries it loads by name,
// in English and, unchanged, in Russian.

#include "LanguageSupport.h"
#include "MessageBox.h"
#include "ModalSupport.h"
#include "TSafeFileDevice.h"
#include "TTmpfs.h"
#include "VisibleTexts.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Each failure row runs in English and in Russian. The English text must be free of Cyrillic and
// the Russian text must contain it.
class TestMessageLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every row, so a row that switches to English cannot leave English on for later
    // tests.
    void cleanup();

    void messages_data();
    void messages();
    void messageBoxButtons_data();
    void messageBoxButtons();

private:
    // One folder serves every row, so the pipe made while building the table is still there when
    // the rows run.
    QTemporaryDir FFiles;
};

namespace {

// Picks the failure that a row provokes. The table stores it as an int and messages() casts it
// back.
enum TFailure { MissingLibrary, PipeAsProject, CopyOntoPipe, FullDisk };

// Makes a FIFO named "pipe" with mode 0600 only if no such file exists yet, so repeated calls all
// return the same path.
QString Pipe(const QTemporaryDir &Files)
{
    const QString Path = Files.filePath(u"pipe"_s);
    if (!QFileInfo::exists(Path))
        ::mkfifo(QFile::encodeName(Path).constData(), 0600);
    return Path;
}

} // namespace

void TestMessageLanguage::cleanup()
{
    UseInterfaceLanguage(u"ru"_s);
}

void TestMessageLanguage::messages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("failure");
    // Every text must be in the message; the values are among them.
    QTest::addColumn<QStringList>("expected");

    // The name is qualified with :: because this local variable hides the helper of the same name.
    const QString Pipe = ::Pipe(FFiles);
    QTest::newRow("missing library, en") << u"en"_s << int(MissingLibrary)
                                         << QStringList{u"Cannot load the library libtvnfsysw.so"_s};
    QTest::newRow("missing library, ru") << u"ru"_s << int(MissingLibrary)
                                         << QStringList{u"Не удалось загрузить библиотеку libtvnfsysw.so"_s};
    // The packer's own text as the reason of a system one.
    QTest::newRow("pipe as a project, en")
        << u"en"_s << int(PipeAsProject)
        << QStringList{u"Cannot open the file “%1”: not a regular file: pipes and devices are neither read nor written."_s.arg(Pipe)};
    QTest::newRow("pipe as a project, ru")
        << u"ru"_s << int(PipeAsProject)
        << QStringList{u"Не удалось открыть файл «%1»: Не обычный файл: каналы и устройства не читаются и не записываются."_s.arg(Pipe)};
    // The file functions library's catalog comes with the library.
    QTest::newRow("copy onto a pipe, en")
        << u"en"_s << int(CopyOntoPipe)
        << QStringList{u"%1 is not a regular file: pipes and devices are neither copied nor replaced."_s.arg(Pipe)};
    QTest::newRow("copy onto a pipe, ru")
        << u"ru"_s << int(CopyOntoPipe)
        << QStringList{u"%1 — не обычный файл: каналы и устройства не копируются и не заменяются."_s.arg(Pipe)};
    QTest::newRow("full disk, en") << u"en"_s << int(FullDisk) << QStringList{u"There is no free space on the disk."_s};
    QTest::newRow("full disk, ru") << u"ru"_s << int(FullDisk) << QStringList{u"На диске нет свободного места."_s};
}

void TestMessageLanguage::messages()
{
    QFETCH(QString, language);
    QFETCH(int, failure);
    QFETCH(QStringList, expected);
    UseInterfaceLanguage(language);

    QString Message;
    QTemporaryDir Empty;
    // Every row starts with the program folder set to the build's binary folder, so libraries are
    // found by name there. MissingLibrary then points it at an empty folder.
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
    switch (TFailure(failure)) {
    case MissingLibrary:
        tvnAPI::SetProgramDir(Empty.path());
        // The failed load is reported by throwing EtvnAPI. If nothing is thrown, Message stays
        // empty and the contains check fails.
        try {
            tvnAPI::FsGetVersion();
        } catch (const EtvnAPI &Error) {
            Message = Error.Message();
        }
        break;
    case PipeAsProject:
        // The decompressor gives only a reason. PackErrorMessage wraps that reason in the full
        // "cannot open the file" text.
        QVERIFY(!tvnAPI::CdDecompress(Pipe(FFiles), FFiles.filePath(u"card.qsl"_s), Message));
        Message = tvnAPI::PackErrorMessage(Message);
        break;
    case CopyOntoPipe: {
        const QString Source = FFiles.filePath(u"source"_s);
        // The source is written first, so that only the pipe as destination can make the copy
        // fail.
        QVERIFY(TSafeFileDevice::WriteFile(Source, "card"));
        QVERIFY(!tvnAPI::FsCopyFrom(Source, Pipe(FFiles), Message));
        break;
    }
    case FullDisk: {
        // If the small temporary file system cannot be mounted, the row is skipped and the stated
        // reason is reported.
        TTmpfs Drive(64);
        if (!Drive.Mounted())
            QSKIP(qPrintable(Drive.Reason()));
        Drive.Fill();
        // A 64 KiB write onto the filled drive must fail and return its text through the optional
        // message pointer.
        QVERIFY(!TSafeFileDevice::WriteFile(Drive.File(u"card.qslproj"_s), QByteArray(64 * 1024, 'c'), &Message));
        break;
    }
    }
    for (const QString &Text : expected)
        QVERIFY2(Message.contains(Text), qPrintable(Message));
    // Each expected text is present, and the message has Cyrillic exactly when the language is
    // Russian, which catches a catalog that was not applied.
    QCOMPARE(HasCyrillic(Message), language == u"ru");
}

void TestMessageLanguage::messageBoxButtons_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("en") << u"en"_s << QStringList{u"Yes"_s, u"No"_s, u"Cancel"_s};
    QTest::newRow("ru") << u"ru"_s << QStringList{u"Да"_s, u"Нет"_s, u"Отмена"_s};
}

void TestMessageLanguage::messageBoxButtons()
{
    QFETCH(QString, language);
    QFETCH(QStringList, captions);
    UseInterfaceLanguage(language);

    QStringList Shown;
    QStringList Cyrillic;
    // The handler reads the captions of the three standard buttons, collects any visible Cyrillic
    // text and clicks No, which ends the modal run.
    WhenModal<QMessageBox>([&](QMessageBox *Box) {
        for (const QMessageBox::StandardButton Button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            Shown << Box->button(Button)->text();
        Cyrillic = CyrillicTexts(VisibleTexts(Box));
        QTest::mouseClick(Box->button(QMessageBox::No), Qt::LeftButton);
    });
    // This blocks until the handler clicks No. The result must come back as idNo.
    const int Answer = RunMessageBox(nullptr, u"QSL"_s, u"Save the card?"_s, mbYesNoCancelQuestion);
    QCOMPARE(Answer, int(idNo));
    QCOMPARE(Shown, captions);
    // Only English is checked for Cyrillic, because the Russian box is expected to show it.
    if (language == u"en")
        QCOMPARE(Cyrillic, QStringList());
}

QTEST_MAIN(TestMessageLanguage)
#include "tst_messagelanguage.moc"
