// The checks of a PDF file and the print shop's page sizes word their
// failures in English and, unchanged, in Russian; so do the export's file types.

#include "LanguageSupport.h"
#include "PictureWriter.h"
#include "TPdfPageBoxes.h"
#include "TPdfXref.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test sets the interface language first, so every message it compares is built in that
// language; cleanup then puts Russian back.
class TestPdfLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void damagedPdf_data();
    void damagedPdf();
    void exportFileTypes_data();
    void exportFileTypes();
};

namespace {

// The inner block ends the painter and the writer before the buffer is read, so Out holds the
// finished document with its trailer.
QByteArray OnePagePdf()
{
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    {
        QPdfWriter Writer(&Out);
        QPainter Painter(&Writer);
        Painter.drawRect(10, 10, 100, 50);
    }
    return Out.data();
}

// The document with its startxref offset replaced by Offset.
QByteArray WithStartXref(QByteArray Document, const QByteArray &Offset)
{
    // The 10 skips "startxref" and the line break after it, so At is where the offset's digits
    // begin and End is the line break that closes them.
    const qsizetype At = Document.lastIndexOf("startxref") + 10;
    const qsizetype End = Document.indexOf('\n', At);
    return Document.replace(At, End - At, Offset);
}

} // namespace

void TestPdfLanguage::cleanup()
{
    // Russian is restored after each test, so a row that switched to English does not change the
    // language of the rows that follow.
    UseInterfaceLanguage(u"ru"_s);
}

void TestPdfLanguage::damagedPdf_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("pageBoxes");
    QTest::addColumn<QString>("expected");

    const QByteArray Pdf = OnePagePdf();
    // Half the file's size falls inside some object rather than on "xref", so the reader finds no
    // table there; the expected message quotes the same digits.
    const QByteArray Inside = QByteArray::number(Pdf.size() / 2);
    // Each case becomes two rows on the same bytes, one per language, so the English and Russian
    // wordings are checked against one and the same failure.
    const auto Both = [](const char *Name, const QByteArray &Document, bool PageBoxes, const QString &English,
                         const QString &Russian) {
        QTest::addRow("%s, en", Name) << u"en"_s << Document << PageBoxes << English;
        QTest::addRow("%s, ru", Name) << u"ru"_s << Document << PageBoxes << Russian;
    };
    Both("table not at its offset", WithStartXref(Pdf, Inside), false,
         u"The PDF file is damaged or not built as expected: the cross-reference table is not where it is said to be "
         "(offset %1)."_s.arg(QString::fromLatin1(Inside)),
         u"Файл PDF повреждён или составлен не так, как ожидалось: таблица ссылок на объекты не найдена там, где "
         "указано (смещение %1)."_s.arg(QString::fromLatin1(Inside)));
    // 99999999 is far beyond the size of this one-page file.
    Both("startxref beyond the file", WithStartXref(Pdf, "99999999"), false,
         u"The PDF file is damaged or not built as expected: startxref points outside the file."_s,
         u"Файл PDF повреждён или составлен не так, как ожидалось: ссылка startxref указывает за пределы файла."_s);
    // The print shop's failure carries the reader's.
    Both("print shop page sizes", Pdf.left(Pdf.size() - 40), true,
         u"Cannot set the page sizes of the print shop PDF. The PDF file is damaged or not built as expected: "_s,
         u"Не удалось задать размеры страницы PDF для типографии. Файл PDF повреждён или составлен не так, как "
         "ожидалось: "_s);
}

void TestPdfLanguage::damagedPdf()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, document);
    QFETCH(bool, pageBoxes);
    QFETCH(QString, expected);
    // The language is set before the check runs, since the message is built in the language that
    // is current when the check fails.
    UseInterfaceLanguage(language);

    QString Error;
    if (pageBoxes) {
        const QRectF Card(0, 0, 400, 250);
        QByteArray Changed = document;
        // The same rectangle serves as all three boxes; the document is refused before any box
        // matters, and Changed must come back unchanged.
        QVERIFY(!TPdfPageBoxes(Card, Card, Card).Apply(Changed, Error));
        QCOMPARE(Changed, document);
        // Only the start is fixed: the rest is the reader's own reason, which depends on where the
        // cut document breaks.
        QVERIFY2(Error.startsWith(expected), qPrintable(Error));
    } else {
        TPdfXref Xref;
        QVERIFY(!Xref.Read(document, Error));
        // The reader's message is compared whole, offset included.
        QCOMPARE(Error, expected);
    }
    // Cyrillic appears exactly when the language is Russian, so an English row that got Russian
    // text fails here.
    QCOMPARE(HasCyrillic(Error), language == u"ru");
}

void TestPdfLanguage::exportFileTypes_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("first");
    QTest::newRow("en") << u"en"_s << u"Bitmaps (*.bmp)"_s;
    QTest::newRow("ru") << u"ru"_s << u"Точечные рисунки (*.bmp)"_s;
}

void TestPdfLanguage::exportFileTypes()
{
    QFETCH(QString, language);
    QFETCH(QString, first);
    UseInterfaceLanguage(language);

    // PictureFilters is built in the language set just before.
    const QStringList Filters = PictureFilters();
    QCOMPARE(Filters.first(), first);
    // The patterns the file dialog matches stay as they are.
    QVERIFY(Filters.last().endsWith(u"(*.svg)"));
    // Only the Russian list holds Cyrillic; the bracketed patterns are the same in both.
    QCOMPARE(HasCyrillic(Filters.join(u' ')), language == u"ru");
}

QTEST_MAIN(TestPdfLanguage)
#include "tst_pdflanguage.moc"
