// Searches the program's help book by word stems, as the viewer does, and
// reports the median time of one search against a plain case-blind text
// search over the same pages (what the viewer did before it knew word
// forms); then the time to find and mark the hits of the longest page.
//   bench_helpsearch [runs] [book folder]
// Run it under an X server (scripts/bench does); the book defaults to the
// one of the build.

#include "BenchRatio.h"
#include "BusyCard.h"
#include "THelpBrowser.h"
#include "THelpSearch.h"

#include <QApplication>
#include <QDir>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The median of Runs timed runs of Work, in milliseconds.
double MedianMs(int Runs, const std::function<void()> &Work)
{
    return BusyCard::Median(BusyCard::Time(Runs, Work));
}

QStringList Pages(const QString &Folder)
{
    QStringList pages;
    const QDir folder(Folder);
    for (const QString &name : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QByteArray bytes;
        if (THelpBrowser::ReadLocal(folder.filePath(name), bytes))
            pages << QString::fromUtf8(bytes);
    }
    return pages;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(KARDOLAN_BIN_DIR "/Help");
    const QString query = QString::fromUtf8("печать карточки");
    const QStringList pages = Pages(folder);
    if (pages.isEmpty()) {
        std::fprintf(stderr, "bench_helpsearch: no pages in %s\n", qPrintable(folder));
        return 1;
    }

    THelpSearch search;
    search.SetQuery(query);
    qsizetype found = 0;
    const double stems = MedianMs(runs, [&] { found = search.Find(folder).size(); });
    qsizetype plainFound = 0;
    const double plain = MedianMs(runs, [&] {
        plainFound = 0;
        const QDir book(folder);
        for (const QString &name : book.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
            QByteArray bytes;
            if (THelpBrowser::ReadLocal(book.filePath(name), bytes) &&
                QTextDocumentFragment::fromHtml(QString::fromUtf8(bytes)).toPlainText().contains(query, Qt::CaseInsensitive))
                ++plainFound;
        }
    });
    std::printf("book: %lld pages; found by stems %lld, by plain text %lld\n", qlonglong(pages.size()),
                qlonglong(found), qlonglong(plainFound));
    PrintRatio("search of the book by word stems", stems, "plain text search", plain, "ms", 4);

    const QString longest = *std::max_element(pages.cbegin(), pages.cend(),
                                              [](const QString &A, const QString &B) { return A.size() < B.size(); });
    QTextDocument page;
    page.setHtml(longest);
    qsizetype hits = 0;
    const double marking = MedianMs(runs, [&] { hits = search.Hits(&page).size(); });
    std::printf("longest page: %lld characters, %lld hits\n", qlonglong(page.characterCount()), qlonglong(hits));
    PrintRatio("hits of the longest page", marking, "one search of the book", stems, "ms", 0.5);
    return 0;
}
