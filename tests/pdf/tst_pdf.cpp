// The reader of a PDF's cross-reference table and the subset tags it adds,
// on documents as Qt writes them and on damaged ones.

#include "PdfFontList.h"
#include "TPdfCompactor.h"
#include "TPdfFontTags.h"
#include "TPdfXref.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

class TestPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fontsTagged_data();
    void fontsTagged();
    void damagedRefused_data();
    void damagedRefused();
    void compactedPagesLookTheSame_data();
    void compactedPagesLookTheSame();
    void compactedDocumentHoldsEachObjectOnce();
    void compactionLeavesWhatItCannotMove_data();
    void compactionLeavesWhatItCannotMove();

private:
    QTemporaryDir FDir;
};

namespace {

// Two pages of 200 x 100 points as Qt writes them, each drawn by its Draw.
QByteArray TwoPages(const std::function<void(QPainter &)> &First, const std::function<void(QPainter &)> &Second)
{
    QBuffer Document;
    Document.open(QIODevice::WriteOnly);
    QPdfWriter Writer(&Document);
    Writer.setPageSize(QPageSize(QSize(200, 100), QString(), QPageSize::ExactMatch));
    Writer.setResolution(72);
    QPainter Painter(&Writer);
    First(Painter);
    Writer.newPage();
    Second(Painter);
    Painter.end();
    return Document.data();
}

// Two pages with text in two fonts; none when Text is false.
QByteArray Written(bool Text = true)
{
    return TwoPages(
        [Text](QPainter &Painter) {
            Painter.fillRect(QRect(0, 0, 50, 50), Qt::red);
            if (!Text)
                return;
            Painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
            Painter.drawText(QPoint(10, 30), QStringLiteral("R2ABC Юрий"));
        },
        [Text](QPainter &Painter) {
            if (!Text)
                return;
            Painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 12, QFont::Bold));
            Painter.drawText(QPoint(10, 30), QStringLiteral("73 CQ DX"));
        });
}

qint64 LastXref(const QByteArray &Pdf)
{
    return Pdf.mid(Pdf.lastIndexOf("startxref") + 9).trimmed().split('\n').first().toLongLong();
}

// An empty update appended: its own table, a trailer whose /Prev is Prev
// written in ten digits (so it can be set later in place).
QByteArray WithUpdate(QByteArray Pdf, qint64 Prev)
{
    const qint64 Xref = Pdf.size();
    Pdf += "xref\n0 0\ntrailer\n<< /Size 100 /Root 2 0 R /Prev " + QByteArray::number(Prev).rightJustified(10, '0')
           + " >>\nstartxref\n" + QByteArray::number(Xref) + "\n%%EOF\n";
    return Pdf;
}

// The last "/Prev" of Pdf set to Prev.
QByteArray PrevSet(QByteArray Pdf, qint64 Prev)
{
    return Pdf.replace(Pdf.lastIndexOf("/Prev ") + 6, 10, QByteArray::number(Prev).rightJustified(10, '0'));
}

// Bytes whose last "startxref" names Offset.
QByteArray TableAt(const QByteArray &Pdf, qint64 Offset)
{
    const qsizetype At = Pdf.lastIndexOf("startxref\n") + 10;
    return Pdf.left(At) + QByteArray::number(Offset) + Pdf.mid(Pdf.indexOf('\n', At));
}

// The entry of object Number in the first table set to Entry (20 bytes).
QByteArray EntrySet(QByteArray Pdf, int Number, const QByteArray &Entry)
{
    const qsizetype Entries = Pdf.indexOf('\n', Pdf.indexOf("xref\n0 ") + 5) + 1;
    return Pdf.replace(Entries + 20 * Number, 20, Entry);
}

QString Save(const QTemporaryDir &Dir, const QString &Name, const QByteArray &Pdf);

// A page of 200 x 200 points drawn by Content, packed, with a standard font.
QByteArray OnePage(const QByteArray &Content)
{
    const QByteArray Packed = qCompress(Content, 6).mid(4); // without Qt's length in front
    const QByteArray Objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R\n"
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(Packed.size()) + " /Filter /FlateDecode >>\nstream\n" + Packed
            + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray Pdf = "%PDF-1.4\n";
    QList<qsizetype> Offsets;
    for (qsizetype I = 0; I < 5; ++I) {
        Offsets.append(Pdf.size());
        Pdf += QByteArray::number(I + 1) + " 0 obj\n" + Objects[I] + "\nendobj\n";
    }
    const qsizetype Xref = Pdf.size();
    Pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (const qsizetype Offset : Offsets)
        Pdf += QByteArray::number(Offset).rightJustified(10, '0') + " 00000 n \n";
    return Pdf + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(Xref) + "\n%%EOF\n";
}

// Page Page as poppler draws it at 72 dots per inch.
QImage Drawn(const QTemporaryDir &Dir, const QString &Name, const QByteArray &Pdf, int Page = 1)
{
    const QString File = Save(Dir, Name + QStringLiteral(".pdf"), Pdf);
    QProcess Raster;
    const QString Number = QString::number(Page);
    Raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), Number,
                                              QStringLiteral("-l"), Number, QStringLiteral("-singlefile"),
                                              QStringLiteral("-png"), File, Dir.filePath(Name)});
    if (!Raster.waitForFinished(30000) || Raster.exitCode() != 0)
        return {};
    return QImage(Dir.filePath(Name + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGB32);
}

QString Save(const QTemporaryDir &Dir, const QString &Name, const QByteArray &Pdf)
{
    QFile File(Dir.filePath(Name));
    if (!File.open(QIODevice::WriteOnly) || File.write(Pdf) != Pdf.size())
        return {};
    return File.fileName();
}

} // namespace

void TestPdf::initTestCase()
{
    QVERIFY(FDir.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        QSKIP("pdffonts (poppler-utils) is not installed");
}

void TestPdf::fontsTagged_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("fonts");
    const QByteArray Fresh = Written();
    QTest::newRow("as Qt writes it") << Fresh << 2;
    // After an update of its own (the print shop's page boxes come after).
    QTest::newRow("with an update") << WithUpdate(Fresh, LastXref(Fresh)) << 2;
    QTest::newRow("no text") << Written(false) << 0;
}

void TestPdf::fontsTagged()
{
    QFETCH(QByteArray, document);
    QFETCH(int, fonts);
    QByteArray Tagged = document;
    QString Error;
    QVERIFY2(TPdfFontTags::Apply(Tagged, Error), qPrintable(Error));
    QVERIFY(Error.isEmpty());
    // Appended: every byte and offset of the document stays.
    QVERIFY(Tagged.startsWith(document));
    const QString Pdf = Save(FDir, QStringLiteral("tagged.pdf"), Tagged);
    const QList<TPdfFont> Listed = ReadPdfFonts(Pdf);
    QCOMPARE(Listed.size(), fonts);
    if (fonts == 0) {
        QCOMPARE(Tagged, document);
        return;
    }
    const QString Untagged = UntaggedFonts(Pdf);
    QVERIFY2(Untagged.isEmpty(), qPrintable(Untagged));
    // The tagged objects are found where the new table says: a strict
    // reader reads the result, and tagging it again changes nothing.
    TPdfXref Xref;
    QVERIFY2(Xref.Read(Tagged, Error), qPrintable(Error));
    QByteArray Again = Tagged;
    QVERIFY(TPdfFontTags::Apply(Again, Error));
    QCOMPARE(Again, Tagged);
    // The text is still text.
    QProcess Text;
    Text.start(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
    QVERIFY(Text.waitForFinished(30000));
    const QString Extracted = QString::fromUtf8(Text.readAllStandardOutput());
    QVERIFY2(Extracted.contains(QStringLiteral("R2ABC Юрий")) && Extracted.contains(QStringLiteral("73 CQ DX")),
             qPrintable(Extracted));
}

void TestPdf::damagedRefused_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason");
    const QByteArray Good = Written();
    const qint64 Xref = LastXref(Good);
    QTest::newRow("cut short") << Good.left(Good.size() * 2 / 3) << QStringLiteral("нет ссылки startxref");
    // The table cut after a few entries, the end of the file still in place.
    QTest::newRow("table cut short") << Good.left(Xref + 60) + "\nstartxref\n" + QByteArray::number(Xref) + "\n%%EOF\n"
                                     << QStringLiteral("таблица ссылок на объекты обрывается");
    QTest::newRow("more entries than the file holds")
        << QByteArray(Good).replace(Xref, 7, "xref\n0 999") << QStringLiteral("таблица ссылок на объекты обрывается");
    QTest::newRow("table past the end") << TableAt(Good, Good.size() + 10) << QStringLiteral("startxref указывает за пределы");
    QTest::newRow("table into an object") << TableAt(Good, 15)
                                          << QStringLiteral("таблица ссылок на объекты не найдена там, где указано");
    QTest::newRow("object past the end") << EntrySet(Good, 1, "9999999999 00000 n \n")
                                         << QStringLiteral("объект 1 указан за концом файла");
    const QByteArray SecondAt = QByteArray::number(Good.indexOf("\n2 0 obj") + 1).rightJustified(10, '0');
    QTest::newRow("object at another's place") << EntrySet(Good, 1, SecondAt + " 00000 n \n")
                                               << QStringLiteral("объект 1 не найден там, где указано");
    QTest::newRow("entry of no kind") << EntrySet(Good, 1, "0000000015 00000 x \n")
                                      << QStringLiteral("запись 1 таблицы ссылок на объекты испорчена");
    QTest::newRow("trailer without a root") << QByteArray(Good).replace(Good.lastIndexOf("/Root"), 5, "/Rout")
                                            << QStringLiteral("нет /Size или /Root");
    QTest::newRow("trailer cut short") << Good.left(Good.lastIndexOf(">>")) + "\nstartxref\n" + QByteArray::number(Xref)
                                              + "\n%%EOF\n"
                                       << QStringLiteral("словарь trailer обрывается");
    QTest::newRow("/Prev past the end") << PrevSet(WithUpdate(Good, 0), 99999999) << QStringLiteral("/Prev указывает за пределы");
    const QByteArray Updated = WithUpdate(Good, Xref);
    QTest::newRow("/Prev to itself") << PrevSet(Updated, LastXref(Updated)) << QStringLiteral("замкнуты в кольцо");
    // Two updates leading to each other, neither back to the document's own table.
    const QByteArray Twice = WithUpdate(Updated, LastXref(Updated));
    const qsizetype FirstPrev = Twice.lastIndexOf("/Prev ", Twice.lastIndexOf("/Prev ") - 1) + 6;
    QTest::newRow("/Prev in a ring of two")
        << QByteArray(Twice).replace(FirstPrev, 10, QByteArray::number(LastXref(Twice)).rightJustified(10, '0'))
        << QStringLiteral("замкнуты в кольцо");
    // A table of the other kind is a stream object of its own.
    const QByteArray Stream = "99 0 obj\n<< /Type /XRef /Size 100 /W [1 2 1] /Root 2 0 R /Length 0 >>\nstream\n\nendstream\nendobj\n";
    QTest::newRow("cross-reference stream")
        << Good + Stream + "startxref\n" + QByteArray::number(Good.size()) + "\n%%EOF\n" << QStringLiteral("потоками ссылок");
}

void TestPdf::damagedRefused()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    QByteArray Bytes = document;
    QString Error;
    QVERIFY(!TPdfFontTags::Apply(Bytes, Error));
    // Refused whole, with the reason in Russian: nothing appended.
    QCOMPARE(Bytes, document);
    QVERIFY2(Error.contains(reason), qPrintable(Error));
}

void TestPdf::compactedPagesLookTheSame_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("absent");  // gone from the shortened drawing
    QTest::addColumn<QByteArray>("present"); // in it
    const QByteArray Square = "20 20 m\n180 20 l\n180 180 l\n20 180 l\n20 20 l\nh\n";
    QTest::newRow("states that paint nothing")
        << "q 0 0 1 rg 2 w q 1 0 0 rg Q Q\n0 1 0 rg 10 10 50 50 re f\nq 0 0 1 rg 1 0 0 1 30 30 cm\nQ\n" + Square + "S\n0 0 1 rg"
        << QByteArray("0 0 1 rg") << QByteArray("0 1 0 rg");
    QTest::newRow("text state after the last text")
        << QByteArray("BT /F1 24 Tf 20 100 Td (QSL 73) Tj ET\nq BT /F1 48 Tf ET 1 0 0 rg Q BT /F1 12 Tf ET\n")
        << QByteArray("48 Tf") << QByteArray("(QSL 73) Tj");
    QTest::newRow("rectangle clip of four lines")
        << Square + "W n\n1 0 0 rg 0 0 200 200 re f\n" << QByteArray(" l\n") << QByteArray("20 20 160 160 re");
    QTest::newRow("clip drawn the other way round")
        << QByteArray("20 20 m\n20 180 l\n180 180 l\n180 20 l\n20 20 l\nh\nW* n\n0 0 1 rg 0 0 200 200 re f\n")
        << QByteArray(" l\n") << QByteArray("20 20 160 160 re");
    QTest::newRow("two clips in a row")
        << Square + "W n\n100.000000001 100 m\n250 100 l\n250 250 l\n100.000000001 250 l\n100.000000001 100 l\nh\nW* n\n"
               "1 0 0 rg 0 0 200 200 re f\n"
        << QByteArray("W*") << QByteArray("100 100 80 80 re");
    // Even-odd over two squares is a frame: the inner square is no clip of its own.
    QTest::newRow("frame of two squares, even-odd")
        << Square + "60 60 m\n140 60 l\n140 140 l\n60 140 l\n60 60 l\nh\nW* n\n1 0 0 rg 0 0 200 200 re f\n"
        << QByteArray() << QByteArray("W*");
    QTest::newRow("long numbers")
        << QByteArray("0.501960813 0.250980406 0.125490203 rg 10.1234567 10.7654321 150.000000001 99.9999999 re f\n")
        << QByteArray("0.501960813") << QByteArray("0.501961");
    QTest::newRow("clip then stroke")
        << Square + "W n\n0 0 1 RG 8 w 1 J 10 10 m 190 190 l S\n" << QByteArray() << QByteArray("190 190 l");
    // Left as written: a picture inside the drawing, a group not closed.
    QTest::newRow("inline image") << QByteArray("q 100 0 0 100 50 50 cm BI /W 2 /H 1 /CS /G /BPC 8 ID \x10\xf0 EI Q\n")
                                  << QByteArray() << QByteArray("BI");
    QTest::newRow("group not closed") << QByteArray("q 1 0 0 rg 10 10 100 100 re f\nq\n") << QByteArray()
                                      << QByteArray("re f\nq\n");
}

void TestPdf::compactedPagesLookTheSame()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, absent);
    QFETCH(QByteArray, present);
    const QByteArray Written = OnePage(content);
    QByteArray Compacted = Written;
    QString Error;
    QVERIFY2(TPdfCompactor::Apply(Compacted, Error), qPrintable(Error));
    // The shortened drawing, read back through the reader.
    TPdfXref Xref;
    QVERIFY2(Xref.Read(Compacted, Error), qPrintable(Error));
    const std::optional<QByteArrayView> Data = Xref.StreamData(4);
    QVERIFY(Data);
    // qUncompress wants the size in front: a megabyte is room enough.
    const QByteArray Drawing = qUncompress(QByteArray::fromHex("00100000") + Data->toByteArray());
    QVERIFY2(Drawing.contains(present), Drawing.constData());
    if (!absent.isEmpty())
        QVERIFY2(!Drawing.contains(absent), Drawing.constData());
    // Every dot of the page where it was.
    const QImage Before = Drawn(FDir, QStringLiteral("before"), Written);
    const QImage After = Drawn(FDir, QStringLiteral("after"), Compacted);
    QVERIFY(!Before.isNull());
    QCOMPARE(After, Before);
}

// Qt gives every page resources of its own, alike, and every drawing its
// length as an object of its own: the resources go once, the lengths into
// the drawings, and what nothing refers to any more goes.
void TestPdf::compactedDocumentHoldsEachObjectOnce()
{
    // Both pages use the same font and colours, so their resources are alike.
    const QByteArray Fresh = TwoPages(
        [](QPainter &Painter) {
            Painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
            Painter.fillRect(QRect(0, 0, 50, 50), Qt::red);
            Painter.drawText(QPoint(10, 30), QStringLiteral("R2ABC"));
        },
        [](QPainter &Painter) {
            Painter.fillRect(QRect(0, 0, 50, 50), Qt::blue);
            Painter.drawText(QPoint(10, 30), QStringLiteral("73"));
        });
    // The pages' resources and whether any object holds no more than a number.
    const auto Resources = [](const QByteArray &Pdf, bool &Lengths) {
        TPdfXref Xref;
        QString Error;
        QList<qint64> Found;
        if (!Xref.Read(Pdf, Error))
            return Found;
        Lengths = false;
        for (auto Object = Xref.Objects().cbegin(); Object != Xref.Objects().cend(); ++Object) {
            const std::optional<QByteArrayView> Entries = Xref.Dictionary(Object.key());
            if (Entries && TPdfXref::Value(*Entries, "Type") == QByteArrayView("/Page"))
                Found.append(TPdfXref::Reference(TPdfXref::Value(*Entries, "Resources").value_or("")).value_or(-1));
            static const QRegularExpression Number(QStringLiteral("^\\d+ \\d+ obj\\s+\\d+\\s+endobj$"));
            Lengths = Lengths || Number.match(QString::fromLatin1(Xref.ObjectText(Object.key()).value_or(""))).hasMatch();
        }
        return Found;
    };
    bool Lengths = false;
    const QList<qint64> Apart = Resources(Fresh, Lengths);
    QVERIFY(Apart.size() == 2 && Apart.first() != Apart.last() && Lengths);
    QByteArray Compacted = Fresh;
    QString Error;
    QVERIFY2(TPdfCompactor::Apply(Compacted, Error), qPrintable(Error));
    QVERIFY2(Compacted.size() < Fresh.size(), qPrintable(QStringLiteral("%1 bytes, were %2").arg(Compacted.size()).arg(Fresh.size())));
    const QList<qint64> Shared = Resources(Compacted, Lengths);
    QVERIFY(Shared.size() == 2 && Shared.first() == Shared.last());
    QVERIFY(!Lengths);
    QCOMPARE(Compacted.count("/ExtGState"), Fresh.count("/ExtGState") - 1);
    for (int Page = 1; Page <= 2; ++Page) {
        const QImage Before = Drawn(FDir, QStringLiteral("fresh"), Fresh, Page);
        QVERIFY(!Before.isNull());
        QCOMPARE(Drawn(FDir, QStringLiteral("compacted"), Compacted, Page), Before);
    }
}

void TestPdf::compactionLeavesWhatItCannotMove_data()
{
    QTest::addColumn<QByteArray>("document");
    const QByteArray Page = OnePage("1 0 0 rg 10 10 100 100 re f\n");
    // The drawing's "endobj" gone: the font's own would end it.
    const qsizetype Font = Page.indexOf("5 0 obj");
    QTest::newRow("an object without its end") << QByteArray(Page).replace(Page.lastIndexOf("endobj", Font), 6, "      ");
    // The same, and a stream further on that is not the object's own.
    QByteArray Later = QByteArray(Page).replace(Page.lastIndexOf("endobj", Font), 6, "stream");
    QTest::newRow("a stream keyword past the object's stream") << Later;
}

void TestPdf::compactionLeavesWhatItCannotMove()
{
    QFETCH(QByteArray, document);
    QByteArray Bytes = document;
    QString Error;
    QVERIFY2(TPdfCompactor::Apply(Bytes, Error), qPrintable(Error));
    QCOMPARE(Bytes, document);
}

QTEST_MAIN(TestPdf)
#include "tst_pdf.moc"
