/*
 * Reads a book's table of contents out of HTML with regular expressions. After the first </h1>,
 * Parse walks the ul, li and a tags of the first list and nests THelpContentsItem vectors as the
 * lists nest, collecting problems as text for the book check. An entry's caption is the text of
 * its first link, or failing that its own text up to the next ul or li tag, made plain by
 * PlainText. Language reads the lang attribute of the html element.
 */
#include "THelpContents.h"

#include <QRegularExpression>
#include <QHash>

#include <functional>

namespace {

// The text of an entry's markup: tags dropped, character references read,
// white space run together. The contents are plain captions, so the few
// named references a caption may use are enough.
QString PlainText(const QString &Html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},         {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},       {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("laquo"), QString(QChar(0x00AB))},   {QStringLiteral("raquo"), QString(QChar(0x00BB))},
        {QStringLiteral("ndash"), QString(QChar(0x2013))},   {QStringLiteral("mdash"), QString(QChar(0x2014))},
        {QStringLiteral("hellip"), QString(QChar(0x2026))},
    };
    // Tags are removed before references are read, so an escaped &lt;b&gt; stays as visible text
    // instead of being stripped.
    QString text = QString(Html).remove(tag);
    QString plain;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        plain += QStringView(text).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString name = m.captured(1);
        bool number = false;
        // "&#x41;" gives code 0x41 and "&#65;" gives 65, both "A"; a named reference leaves number
        // false.
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&number, 16)
                          : name.startsWith(QLatin1Char('#'))                          ? name.mid(1).toUInt(&number)
                                                                                      : 0;
        // A number that is out of range or a surrogate, and a name not in the table, keep the
        // reference exactly as written.
        if (number && code > 0 && code <= 0x10FFFF && !QChar::isSurrogate(code))
            plain += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        else
            plain += named.value(name, m.captured());
    }
    plain += QStringView(text).mid(from);
    // Runs of white space, including those the removed tags leave, become single spaces and the
    // ends are trimmed.
    return plain.simplified();
}

} // namespace

std::vector<THelpContentsItem> THelpContents::Parse(const QString &Html, QStringList *Problems)
{
    QStringList problems;
    std::vector<THelpContentsItem> root;
    static const QRegularExpression heading(QStringLiteral("</h1\\s*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(
        QStringLiteral("<(/?)(ul|li|a)\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href(QStringLiteral("\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch afterHeading = heading.match(Html);
    // Without a heading, the search for the list starts at the beginning of the page.
    qsizetype from = afterHeading.hasMatch() ? afterHeading.capturedEnd() : 0;

    // The lists being read, outermost first; an entry's section is the list
    // opened while it is the last entry of its own list.
    std::vector<std::vector<THelpContentsItem> *> lists;
    qsizetype itemText = -1; // where the open entry's text starts, until its caption is known
    bool closed = false;
    // A caption is set only if the entry has none yet, so a caption taken from a link is never
    // overwritten by the entry's text.
    const auto takeCaption = [&](qsizetype End) {
        if (itemText < 0 || lists.empty() || lists.back()->empty())
            return;
        THelpContentsItem &item = lists.back()->back();
        if (item.Caption.isEmpty())
            item.Caption = PlainText(Html.mid(itemText, End - itemText));
        itemText = -1;
    };
    // Reading stops at the tag that closes the outermost list, so any later list on the page is
    // ignored.
    for (QRegularExpressionMatchIterator it = tag.globalMatch(Html, from); it.hasNext() && !closed;) {
        const QRegularExpressionMatch m = it.next();
        const bool end = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        // Tags before the first opening ul are skipped; this also guarantees that lists is not
        // empty in every branch below.
        if (lists.empty() && (name != QLatin1String("ul") || end))
            continue; // text before the list
        if (name == QLatin1String("ul") && !end) {
            takeCaption(m.capturedStart());
            if (lists.empty())
                lists.push_back(&root);
            else if (lists.back()->empty())
                lists.push_back(lists.back()); // a list with no entry to hang on: kept flat
            else
                lists.push_back(&lists.back()->back().Items);
        } else if (name == QLatin1String("ul")) {
            takeCaption(m.capturedStart());
            lists.pop_back();
            // Closing the outermost list ends the parse.
            closed = lists.empty();
        } else if (name == QLatin1String("li") && !end) {
            takeCaption(m.capturedStart());
            lists.back()->push_back({});
            // The entry's own text starts right after its li tag.
            itemText = m.capturedEnd();
        } else if (name == QLatin1String("li")) {
            takeCaption(m.capturedStart());
        } else if (name == QLatin1String("a") && !end && !lists.back()->empty()) {
            THelpContentsItem &item = lists.back()->back();
            const QRegularExpressionMatch link = href.match(m.captured(3));
            // Only an entry's first link with an href is kept; later links add nothing.
            if (!item.Link.isEmpty() || !link.hasMatch())
                continue;
            // Group 1 is null when the single-quoted form matched.
            item.Link = link.captured(1).isNull() ? link.captured(2) : link.captured(1);
            const qsizetype close = Html.indexOf(QLatin1String("</a"), m.capturedEnd(), Qt::CaseInsensitive);
            // The caption runs up to "</a"; without one, it runs to the end of the page.
            item.Caption = PlainText(Html.mid(m.capturedEnd(), close < 0 ? -1 : close - m.capturedEnd()));
            itemText = -1;
        }
    }

    // Not closed with lists empty means no ul was found; with lists open, the page ended inside
    // the list.
    if (lists.empty() && !closed)
        problems << QStringLiteral("no list of pages after the heading");
    else if (!closed)
        problems << QStringLiteral("the list of pages is not closed");
    // std::function lets the lambda call itself for nested sections.
    const std::function<void(const std::vector<THelpContentsItem> &)> check = [&](const auto &Items) {
        for (const THelpContentsItem &item : Items) {
            if (item.Link.isEmpty())
                problems << QStringLiteral("entry \"%1\" links to no page").arg(item.Caption);
            check(item.Items);
        }
    };
    check(root);
    // An empty list is reported only when it was closed; an unclosed one is already reported
    // above.
    if (closed && root.empty())
        problems << QStringLiteral("the list of pages is empty");
    if (Problems)
        *Problems = problems;
    return root;
}

QString THelpContents::Language(const QString &Html)
{
    static const QRegularExpression html(QStringLiteral("<html\\b[^>]*\\blang\\s*=\\s*[\"']?([A-Za-z]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = html.match(Html);
    // Only the letters before the first non-letter are taken, so "en-GB" gives "en".
    return m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("ru");
}
