// The card library's messages and the names it shows, in English and,
// unchanged, in Russian; the metafile decoder's refusals among them, worded
// in its own process.

#include "EQSLException.h"
#include "LanguageSupport.h"
#include "MetafileLimits.h"
#include "MetafileTestSupport.h"
#include "PictureLimits.h"
#include "QSLTypes.h"
#include "TPicture.h"
#include "TQSLCard.h"
#include "TQSLLabel.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each row sets the interface language and provokes one message or name. It then checks both the
// wording and that the script matches the language.
class TestCardLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void messages_data();
    void messages();
    void storedNamesStayRussian_data();
    void storedNamesStayRussian();
};

namespace {

enum TCase { DamagedCard, MissingCard, HugePicture, HugeMetafile, ComponentKind };

// Runs Call and returns the message of the EQSLException it throws. A call that throws nothing
// yields a text that no expected message contains, so the row fails and shows it.
QString Raised(const std::function<void()> &Call)
{
    try {
        Call();
    } catch (const EQSLException &Error) {
        return Error.Message();
    }
    return u"(nothing raised)"_s;
}

} // namespace

void TestCardLanguage::cleanup()
{
    // A row may switch to English; putting Russian back keeps that from reaching the next row.
    UseInterfaceLanguage(u"ru"_s);
}

void TestCardLanguage::messages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");

    // Adds two rows per case, named after it with the language appended.
    const auto Both = [](const char *Name, TCase Kind, const QString &English, const QString &Russian) {
        QTest::addRow("%s, en", Name) << u"en"_s << int(Kind) << English;
        QTest::addRow("%s, ru", Name) << u"ru"_s << int(Kind) << Russian;
    };
    Both("damaged card file", DamagedCard, u"The file is damaged or has an unknown format."_s,
         u"Файл повреждён или имеет неизвестный формат."_s);
    Both("missing card file", MissingCard, u"The file cannot be accessed or is damaged."_s,
         u"Ошибка доступа к файлу или файл повреждён."_s);
    // The bound is written in millions of pixels, a million being 1024 × 1024.
    Both("picture too large", HugePicture,
         u"The picture is too large: 30000 × 20000 pixels, while a card holds at most %1 million pixels in one picture."_s
             .arg(MaxPicturePixels / (1024 * 1024)),
         u"Рисунок слишком велик: 30000 × 20000 точек, а карточка вмещает не более %1 млн точек в одном рисунке."_s
             .arg(MaxPicturePixels / (1024 * 1024)));
    // Refused by the decoder program, which is told the language.
    Both("metafile too large to draw", HugeMetafile, u"The metafile is too large to draw (%1 × "_s.arg(MaxMetafileSide + 1),
         u"Метафайл слишком велик для рисования (%1 × "_s.arg(MaxMetafileSide + 1));
    Both("kind of a component", ComponentKind, u"Ellipse"_s, u"Окружность"_s);
}

void TestCardLanguage::messages()
{
    QFETCH(QString, language);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    UseInterfaceLanguage(language);

    // The garbage file is made for every row, though only the damaged-card case reads it: 400
    // bytes of 'x'.
    QTemporaryDir Files;
    const QString Garbage = Files.filePath(u"garbage.qsl"_s);
    QFile File(Garbage);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(QByteArray(400, 'x'));
    File.close();

    QString Message;
    switch (TCase(kind)) {
    case DamagedCard:
        Message = Raised([&] { ReadCardFileVersion(Garbage); });
        break;
    case MissingCard: {
        TQSLCard Card;
        // This file was never created, so loading has nothing to open.
        Message = Raised([&] { Card.LoadFromFile(Files.filePath(u"missing.qsl"_s)); });
        break;
    }
    case HugePicture:
        QVERIFY(!PictureSizeAllowed(QSize(30000, 20000), &Message));
        break;
    case HugeMetafile: {
        TPicture Picture;
        // The frame is 10,000,000 hundredths of a millimetre wide, so the decoder refuses the
        // metafile.
        QVERIFY(!Picture.LoadFromData(Emf({10000000, 1323}), &Message));
        break;
    }
    case ComponentKind:
        Message = KindName(qkEllipse);
        break;
    }
    // The message is checked for containing the text rather than equalling it, because the
    // expected text may be only the start of the message.
    QVERIFY2(Message.contains(expected), qPrintable(Message));
    // The English message must have no Cyrillic and the Russian one some, so a message left in the
    // other language fails.
    QCOMPARE(HasCyrillic(Message), language == u"ru");
}

void TestCardLanguage::storedNamesStayRussian_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("firstWords");
    QTest::newRow("ru") << u"ru"_s << u"Текст"_s;
    QTest::newRow("en") << u"en"_s << u"Text"_s;
}

// The data field names are stored in card files and the cards of every
// language share them; a new text component starts with words of the
// interface language, which are then the user's own text.
void TestCardLanguage::storedNamesStayRussian()
{
    QFETCH(QString, language);
    QFETCH(QString, firstWords);
    UseInterfaceLanguage(language);
    TQSLCard Card;
    TQSLLabel Label(&Card);
    // A new label's caption comes in the interface language, while the first stored field name is
    // Russian in both.
    QCOMPARE(Label.Caption(), firstWords);
    QCOMPARE(TQSLCard::DefaultDataFields().first(), u"Дата"_s);
    QCOMPARE(HasCyrillic(Label.Description()), language == u"ru"_s);
}

QTEST_MAIN(TestCardLanguage)
#include "tst_cardlanguage.moc"
