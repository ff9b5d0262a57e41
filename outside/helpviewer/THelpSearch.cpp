/*
 * Matches the pages of a book against a query by word stems. SetQuery turns each query word into
 * its list of stems through the current THelpStemmer. Find reads each .html file of a folder with
 * THelpBrowser::ReadLocal, counts the hits for each query word and keeps only pages where every
 * word occurs. Hits marks the same words in a document on display. SetLanguage replaces the
 * stemmer and empties the query, so the query is set after the language.
 */
#include "THelpSearch.h"

#include "THelpBrowser.h"

#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <numeric>

void THelpSearch::SetLanguage(const QString &Language)
{
    // The same language keeps both the stemmer and the query.
    if (Language == FStemmer->Language())
        return;
    FStemmer = std::make_unique<THelpStemmer>(Language);
    FQuery.clear();
}

void THelpSearch::SetQuery(const QString &Query)
{
    FQuery.clear();
    for (const THelpStemmer::TWord &word : FStemmer->Words(Query)) {
        // A word that is a form of one already asked for is not added again, so "file files" makes
        // a single query word.
        if (QueryWord(word.Stems) < 0)
            FQuery.append(word.Stems);
    }
}

qsizetype THelpSearch::QueryWord(const QStringList &Stems) const
{
    for (qsizetype i = 0; i < FQuery.size(); ++i) {
        for (const QString &stem : Stems) {
            // Matching is by an exactly equal stem, and the first query word that shares any stem
            // wins.
            if (FQuery[i].contains(stem))
                return i;
        }
    }
    return -1;
}

QList<THelpSearch::TResult> THelpSearch::Find(const QString &Folder) const
{
    QList<TResult> results;
    if (FQuery.isEmpty())
        return results;
    const QDir folder(Folder);
    // Only the folder's own .html files are read, in name order; the stable sort below keeps that
    // order among equal scores.
    for (const QString &name : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QByteArray bytes;
        // An unreadable or oversized page is skipped as if it had no hits.
        if (!THelpBrowser::ReadLocal(folder.filePath(name), bytes))
            continue;
        QTextDocument page;
        page.setHtml(QString::fromUtf8(bytes));
        const QString title = page.metaInformation(QTextDocument::DocumentTitle).simplified();
        QList<int> counts(FQuery.size(), 0);
        for (const THelpStemmer::TWord &word : FStemmer->Words(page.toPlainText())) {
            if (const qsizetype i = QueryWord(word.Stems); i >= 0)
                ++counts[i];
        }
        for (const THelpStemmer::TWord &word : FStemmer->Words(title)) {
            if (const qsizetype i = QueryWord(word.Stems); i >= 0)
                counts[i] += TitleWeight;
        }
        // For example, a two-word query with counts 3 and 0 is skipped, while counts 3 and 1 plus
        // one title hit on the second word score 3 + 11 = 14.
        if (counts.contains(0))
            continue;
        const int score = std::accumulate(counts.cbegin(), counts.cend(), 0);
        results.append({folder.filePath(name), title.isEmpty() ? name : title, score});
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const TResult &A, const TResult &B) { return A.Score > B.Score; });
    return results;
}

QList<QTextCursor> THelpSearch::Hits(QTextDocument *Document) const
{
    QList<QTextCursor> hits;
    if (FQuery.isEmpty())
        return hits;
    // Block by block: a block's text is numbered as the document is.
    for (QTextBlock block = Document->begin(); block.isValid(); block = block.next()) {
        for (const THelpStemmer::TWord &word : FStemmer->Words(block.text())) {
            if (QueryWord(word.Stems) < 0)
                continue;
            QTextCursor hit(Document);
            // A word's offsets within the block's text become document positions once the block's
            // start is added.
            hit.setPosition(block.position() + int(word.Start));
            hit.setPosition(block.position() + int(word.Start + word.Length), QTextCursor::KeepAnchor);
            hits.append(hit);
        }
    }
    return hits;
}
