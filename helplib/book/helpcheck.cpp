// helpcheck: refuses a help book with a broken link. Usage: helpcheck BOOK
// [FILE...], the FILEs joining the book from elsewhere in the tree. Every
// link and picture of every page must name a file of the book (and a place
// on that page that exists), every page Indexes.txt names must exist, and
// Contents.html must hold the list of pages the viewer shows as its tree.
// Each problem is printed with the file, line and link; any problem fails.
#include "THelpContents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QUrl>

#include <cstdio>
#include <functional>

namespace {

struct TPage
{
    QString Html;
    QSet<QString> Places; // ids and anchor names
};

class TBookCheck
{
public:
    TBookCheck(const QString &Folder, const QStringList &Extra);
    int Run();

private:
    void Problem(const QString &File, qsizetype Offset, const QString &Text);
    void CheckLinks(const QString &Name);
    void CheckContents();
    void CheckIndex();
    // The book's file Name is known, by its exact name.
    bool Has(const QString &Name) const { return FFiles.contains(Name); }

    QDir FFolder;
    QSet<QString> FFiles;
    QHash<QString, TPage> FPages;
    int FProblems = 0;
};

TBookCheck::TBookCheck(const QString &Folder, const QStringList &Extra) : FFolder(Folder)
{
    for (const QString &name : FFolder.entryList(QDir::Files))
        FFiles.insert(name);
    // Pages, by name, and where they are read from: a page made by the build
    // joins the book like one of the folder.
    QMap<QString, QString> pages;
    for (const QString &name : FFolder.entryList({QStringLiteral("*.html")}, QDir::Files))
        pages.insert(name, FFolder.filePath(name));
    for (const QString &file : Extra) {
        const QFileInfo info(file);
        if (!info.isFile()) {
            Problem(file, -1, QStringLiteral("the file to join the book does not exist"));
            continue;
        }
        FFiles.insert(info.fileName());
        if (info.suffix() == QLatin1String("html"))
            pages.insert(info.fileName(), file);
    }
    static const QRegularExpression place(QStringLiteral("\\b(?:id|name)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        const QString &name = it.key();
        QFile file(it.value());
        if (!file.open(QIODevice::ReadOnly)) {
            Problem(name, -1, file.errorString());
            continue;
        }
        TPage page;
        page.Html = QString::fromUtf8(file.readAll());
        // A comment keeps its lines, so later lines keep their numbers.
        for (QRegularExpressionMatch m = comment.match(page.Html); m.hasMatch();
             m = comment.match(page.Html, m.capturedStart() + 1)) {
            QString blank = m.captured();
            for (QChar &c : blank) {
                if (c != QLatin1Char('\n'))
                    c = QLatin1Char(' ');
            }
            page.Html.replace(m.capturedStart(), m.capturedLength(), blank);
        }
        for (QRegularExpressionMatchIterator it = place.globalMatch(page.Html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            page.Places.insert(m.captured(1).isNull() ? m.captured(2) : m.captured(1));
        }
        FPages.insert(name, page);
    }
}

void TBookCheck::Problem(const QString &File, qsizetype Offset, const QString &Text)
{
    QString where = File;
    if (Offset >= 0 && FPages.contains(File))
        where += QLatin1Char(':') + QString::number(FPages[File].Html.left(Offset).count(QLatin1Char('\n')) + 1);
    std::fprintf(stderr, "helpcheck: %s: %s\n", qUtf8Printable(FFolder.filePath(where)), qUtf8Printable(Text));
    ++FProblems;
}

void TBookCheck::CheckLinks(const QString &Name)
{
    static const QRegularExpression link(
        QStringLiteral("\\b(href|src)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scheme(QStringLiteral("^[a-z][a-z0-9+.-]*:"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString &html = FPages[Name].Html;
    for (QRegularExpressionMatchIterator it = link.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool picture = m.captured(1).compare(QLatin1String("src"), Qt::CaseInsensitive) == 0;
        const QString target = !m.captured(2).isNull() ? m.captured(2)
                               : !m.captured(3).isNull() ? m.captured(3) : m.captured(4);
        if (scheme.match(target).hasMatch())
            continue; // an address outside the book
        const qsizetype hash = target.indexOf(QLatin1Char('#'));
        const QString path = QUrl::fromPercentEncoding(target.left(hash).toUtf8());
        const QString fragment = hash < 0 ? QString() : QUrl::fromPercentEncoding(target.mid(hash + 1).toUtf8());
        const QString what = QStringLiteral("%1 \"%2\"").arg(picture ? QStringLiteral("picture") : QStringLiteral("link"), target);
        if (path.isEmpty() && fragment.isEmpty()) {
            Problem(Name, m.capturedStart(), what + QStringLiteral(" names nothing"));
            continue;
        }
        const QString file = path.isEmpty() ? Name : path;
        // Books are flat: a page or picture is a file beside the pages.
        if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\'))) {
            Problem(Name, m.capturedStart(), what + QStringLiteral(" leaves the book's folder"));
        } else if (!Has(file)) {
            Problem(Name, m.capturedStart(),
                    what + (picture ? QStringLiteral(": no such picture in the book")
                                    : QStringLiteral(": no such page in the book")));
        } else if (!fragment.isEmpty() && FPages.contains(file) && !FPages[file].Places.contains(fragment)) {
            Problem(Name, m.capturedStart(), what + QStringLiteral(": %1 has no place \"%2\"").arg(file, fragment));
        }
    }
}

void TBookCheck::CheckContents()
{
    const QString name = QStringLiteral("Contents.html");
    if (!FPages.contains(name)) {
        Problem(name, -1, QStringLiteral("the book has no contents page"));
        return;
    }
    QStringList problems;
    const std::vector<THelpContentsItem> items = THelpContents::Parse(FPages[name].Html, &problems);
    for (const QString &problem : problems)
        Problem(name, -1, QStringLiteral("contents: ") + problem);
    if (!problems.isEmpty())
        return;
    // The viewer's tree follows the page shown: a page the tree lacks leaves
    // the reader without a place in the book.
    QSet<QString> listed{name};
    const std::function<void(const std::vector<THelpContentsItem> &)> collect =
        [&](const std::vector<THelpContentsItem> &Items) {
            for (const THelpContentsItem &item : Items) {
                listed.insert(QUrl(item.Link).path());
                collect(item.Items);
            }
        };
    collect(items);
    QStringList names = FPages.keys();
    names.sort();
    for (const QString &page : names) {
        if (!listed.contains(page))
            Problem(name, -1, QStringLiteral("contents: page \"%1\" is not in the list").arg(page));
    }
}

void TBookCheck::CheckIndex()
{
    const QString name = QStringLiteral("Indexes.txt");
    QFile file(FFolder.filePath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Problem(name, -1, file.errorString());
        return;
    }
    QTextStream in(&file);
    for (int number = 1; !in.atEnd(); ++number) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString entry = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        const qsizetype hash = entry.indexOf(QLatin1Char('#'));
        QString page = entry.left(hash);
        // The viewer takes a page with or without ".html".
        if (!FPages.contains(page))
            page += QLatin1String(".html");
        const QString where = QStringLiteral("%1:%2").arg(name).arg(number);
        if (!FPages.contains(page))
            Problem(where, -1, QStringLiteral("page \"%1\": no such page in the book").arg(entry));
        else if (hash >= 0 && !FPages[page].Places.contains(entry.mid(hash + 1)))
            Problem(where, -1, QStringLiteral("page \"%1\": %2 has no place \"%3\"").arg(entry, page, entry.mid(hash + 1)));
    }
}

int TBookCheck::Run()
{
    QStringList names = FPages.keys();
    names.sort();
    for (const QString &name : names)
        CheckLinks(name);
    CheckContents();
    CheckIndex();
    return FProblems == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: helpcheck BOOK [FILE...]\n");
        return 2;
    }
    QStringList extra;
    for (int i = 2; i < argc; ++i)
        extra << QFile::decodeName(argv[i]);
    const QString folder = QFile::decodeName(argv[1]);
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "helpcheck: %s: no such folder\n", argv[1]);
        return 2;
    }
    return TBookCheck(folder, extra).Run();
}
