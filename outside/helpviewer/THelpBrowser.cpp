/*
 * Shows help pages in a text browser that takes pages and pictures only from local files of at
 * most MaxResourceBytes, and keeps pictures within the pane's width. loadResource turns a name
 * into a path with LocalFile, reads it with ReadLocal, and answers an oversized HTML page with a
 * short page that explains the limit. FitImages stores each picture's own size in two user
 * properties of its format the first time it measures it, so that later calls can shrink the
 * picture or restore it. The sourceChanged hook in the constructor and resizeEvent both rerun
 * FitImages. Print clones the document, fits the clone to the printer sheet and draws it sheet by
 * sheet, with the title and the sheet number in the margins.
 */
#include "THelpBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>

#include <memory>

namespace {

// A picture's own size, kept in its format once known: the width and height
// the page gives it, or else the picture's.
constexpr int OwnWidth = QTextFormat::UserProperty + 1;
// Both properties are always set together, so FitImages tests only OwnWidth to tell a picture it
// has already measured.
constexpr int OwnHeight = QTextFormat::UserProperty + 2;

// Two centimetres round the printed text; the title and the sheet number
// stand inside them.
constexpr qreal PrintMarginInches = 2 / 2.54;

// The size the page's width and height attributes give the picture, with a missing attribute
// filled in from the picture's proportions. For example, a 400×300 picture with only width 200
// gets a height of 200 × 300 / 400 = 150. The result is empty when the resource is not an image,
// pixmap or bytes, or when its size cannot be read.
QSizeF PictureSize(QTextDocument *Document, const QTextImageFormat &Format)
{
    const QVariant data = Document->resource(QTextDocument::ImageResource, QUrl(Format.name()));
    QSizeF size;
    if (data.userType() == QMetaType::QImage)
        size = data.value<QImage>().size();
    else if (data.userType() == QMetaType::QPixmap)
        size = data.value<QPixmap>().size();
    else if (data.userType() == QMetaType::QByteArray) {
        QByteArray bytes = data.toByteArray();
        QBuffer buffer(&bytes);
        // The bytes go through a buffer so that the reader can report the size without a QImage
        // being built.
        size = QImageReader(&buffer).size();
    }
    // A zero dimension is rejected here, which also keeps the divisions below from dividing by
    // zero.
    if (!size.isValid() || size.isEmpty())
        return {};
    if (Format.width() > 0 && Format.height() > 0)
        return {Format.width(), Format.height()};
    if (Format.width() > 0)
        return {Format.width(), Format.width() * size.height() / size.width()};
    if (Format.height() > 0)
        return {Format.height() * size.width() / size.height(), Format.height()};
    return size;
}

// The room a block's lists and margins take from the width of the page.
qreal Indent(QTextDocument *Document, const QTextBlock &Block)
{
    const QTextBlockFormat format = Block.blockFormat();
    // Only a positive first-line indent narrows the room; a negative, hanging indent is not
    // allowed to widen it.
    qreal indent = format.leftMargin() + format.rightMargin() + format.indent() * Document->indentWidth() +
                   std::max<qreal>(0, format.textIndent());
    // A list's indent is counted in indentWidth units, so list indent 2 with an indentWidth of 40
    // takes another 80.
    if (const QTextList *list = Block.textList())
        indent += list->format().indent() * Document->indentWidth();
    return indent;
}

} // namespace

THelpBrowser::THelpBrowser(QWidget *Parent) : QTextBrowser(Parent)
{
    // Every page shown, by link or history alike, comes here.
    connect(this, &QTextBrowser::sourceChanged, this, [this] { FitImages(); });
}

bool THelpBrowser::ReadLocal(const QString &File, QByteArray &Bytes)
{
    // Bytes is cleared first, so every failing path leaves it empty.
    Bytes.clear();
    // Only regular files: reading a FIFO or a device could wait for ever.
    if (!QFileInfo(File).isFile())
        return false;
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte more than allowed tells a file that grew after the check.
    Bytes = file.read(MaxResourceBytes + 1);
    // A file of exactly MaxResourceBytes passes; a larger one reads MaxResourceBytes + 1 bytes and
    // is refused.
    if (Bytes.size() > MaxResourceBytes) {
        Bytes.clear();
        return false;
    }
    return true;
}

// Turns a resource name into a path on disk, or an empty string when there is none. A relative
// name is resolved against the page being shown, and any scheme other than file is refused. A
// relative path that is still left is looked for in each search path in turn, and the first one
// that exists wins.
QString THelpBrowser::LocalFile(const QUrl &Name) const
{
    const QUrl url = Name.isRelative() ? source().resolved(Name) : Name;
    if (!url.isLocalFile() && !url.scheme().isEmpty())
        return {};
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (QDir::isAbsolutePath(path))
        return path;
    for (const QString &folder : searchPaths()) {
        const QString candidate = QDir(folder).filePath(path);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

QVariant THelpBrowser::loadResource(int Type, const QUrl &Name)
{
    const QString file = LocalFile(Name);
    QByteArray bytes;
    // Only a file that exists, is regular and is small enough gets past this point as content.
    if (!file.isEmpty() && ReadLocal(file, bytes))
        return bytes;
    const QFileInfo info(file);
    // An empty path gives a QFileInfo that is no file, so names that could not be resolved end
    // here with nothing as well.
    if (Type != QTextDocument::HtmlResource || !info.isFile() || info.size() <= MaxResourceBytes)
        return {};
    const QLocale locale;
    constexpr double Megabyte = 1024 * 1024;
    // Sizes are shown in megabytes in the user's locale. For example, a file of 3,145,728 bytes
    // shows as 3.0 and the limit as 2.
    return tr("<h2>Страница слишком велика</h2>"
              "<p>Файл «%1» занимает %2 МБ, а страница справки может занимать не более %3 МБ.</p>")
        .arg(file.toHtmlEscaped(), locale.toString(double(info.size()) / Megabyte, 'f', 1),
             locale.toString(double(MaxResourceBytes) / Megabyte, 'f', 0));
}

void THelpBrowser::FitImages(QTextDocument *Document, qreal Width)
{
    struct TChange
    {
        int Start;
        int Length;
        QTextImageFormat Format;
    };
    // All changes are gathered before any is applied, because setting formats during the walk
    // could merge or split the fragments being iterated.
    std::vector<TChange> changes;
    for (QTextBlock block = Document->begin(); block.isValid(); block = block.next()) {
        // The room is at least 16, so a deeply indented block never gets a zero or negative width;
        // a width of 600 with an indent of 80 leaves 520.
        const qreal room = std::max<qreal>(16, Width - Indent(Document, block));
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            // A picture that could not be read stays unknown and is measured again on the next
            // call.
            const bool known = format.hasProperty(OwnWidth);
            if (!known) {
                const QSizeF own = PictureSize(Document, format);
                if (own.isEmpty())
                    continue; // a picture that cannot be read is left as the page has it
                format.setProperty(OwnWidth, own.width());
                format.setProperty(OwnHeight, own.height());
            }
            const qreal ownWidth = format.doubleProperty(OwnWidth);
            const qreal ownHeight = format.doubleProperty(OwnHeight);
            // A picture is never made wider than its own width, so a pane that grows lets it grow
            // back. For example, an 800×600 picture in a room of 400 becomes 400×300, and returns
            // to 800×600 once the room reaches 800.
            const qreal width = std::min(ownWidth, room);
            // An unknown picture is always recorded, even when its width is unchanged, so that its
            // own size gets stored in the document.
            if (known && format.width() == width)
                continue;
            format.setWidth(width);
            format.setHeight(ownHeight * width / ownWidth);
            changes.push_back({fragment.position(), fragment.length(), format});
        }
    }
    if (changes.empty())
        return;
    // Sizes are not edits the reader could undo.
    const bool undo = Document->isUndoRedoEnabled();
    Document->setUndoRedoEnabled(false);
    for (const TChange &change : changes) {
        QTextCursor cursor(Document);
        cursor.setPosition(change.Start);
        cursor.setPosition(change.Start + change.Length, QTextCursor::KeepAnchor);
        // Formats do not change the text's length, so the positions recorded earlier still point
        // at the same fragments.
        cursor.setCharFormat(change.Format);
    }
    // The earlier undo setting is restored rather than simply switched back on.
    Document->setUndoRedoEnabled(undo);
}

void THelpBrowser::FitImages()
{
    // The room is the viewport's width less the document margin on both sides.
    FitImages(document(), viewport()->width() - 2 * document()->documentMargin());
}

void THelpBrowser::resizeEvent(QResizeEvent *Event)
{
    QTextBrowser::resizeEvent(Event);
    // Each change of size refits the pictures, shrinking them or letting them grow back.
    FitImages();
}

bool THelpBrowser::Print(QPrinter *Printer, const QString &Title)
{
    QPainter painter;
    if (!painter.begin(Printer))
        return false;
    // The clone is changed and laid out for the printer, so the document on screen keeps its
    // layout and picture sizes; unique_ptr deletes it on every return.
    const std::unique_ptr<QTextDocument> page(document()->clone(this));
    QAbstractTextDocumentLayout *layout = page->documentLayout();
    layout->setPaintDevice(Printer);
    // The page's lengths are in screen pixels, which the layout scales to the
    // printer; the sheet is in the printer's.
    const qreal screenDpi = logicalDpiX();
    // For example, a 600 dpi printer and a 96 dpi screen give a scale of 6.25.
    const qreal scale = Printer->logicalDpiX() / screenDpi;
    QTextFrameFormat frame = page->rootFrame()->frameFormat();
    // The margin is set in screen pixels because the layout scales it to the printer; 2 cm is
    // about 75.6 screen pixels at 96 dpi.
    frame.setMargin(PrintMarginInches * screenDpi);
    page->rootFrame()->setFrameFormat(frame);
    const QRectF sheet(0, 0, Printer->width(), Printer->height());
    page->setPageSize(sheet.size());
    // The room is the sheet's width converted to screen pixels, less the frame's margin, padding
    // and border on each side.
    FitImages(page.get(), sheet.width() / scale - 2 * frame.margin() - 2 * frame.padding() - 2 * frame.border());

    // The title and number bands are drawn straight on the printer, so they use printer pixels,
    // measured on each axis separately.
    const qreal marginX = PrintMarginInches * Printer->logicalDpiX();
    const qreal marginY = PrintMarginInches * Printer->logicalDpiY();
    const QRectF top(marginX, 0, sheet.width() - 2 * marginX, marginY);
    const QRectF bottom(marginX, sheet.height() - marginY, sheet.width() - 2 * marginX, marginY);
    const int sheets = page->pageCount();
    const QPageRanges ranges = Printer->pageRanges();
    bool first = true;
    for (int number = 1; number <= sheets; ++number) {
        // Sheets are numbered from 1, and an empty range list prints them all.
        if (!ranges.isEmpty() && !ranges.contains(number))
            continue;
        // A new page is started only between printed sheets, because the first printed sheet uses
        // the page that begin already opened.
        if (!first && !Printer->newPage())
            return false;
        first = false;
        // Sheet n shows the laid-out page from y = (n - 1) × sheet height downwards.
        const QRectF view(0, (number - 1) * sheet.height(), sheet.width(), sheet.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // Text is printed in black whatever the screen palette is.
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        // Restoring before the title and number keeps the translation and the clip away from the
        // margins.
        painter.restore();

        painter.setFont(page->defaultFont());
        painter.setPen(Qt::black);
        painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(Title, Qt::ElideRight, int(top.width())));
        painter.drawText(bottom, Qt::AlignRight | Qt::AlignVCenter,
                         tr("Страница %1 из %2").arg(number).arg(sheets));
    }
    // The result of end is returned, so a failure to finish the job also shows as false.
    return painter.end();
}
