#include "THelpSearch.h"

#include "THelpBrowser.h"

#include <QDir>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

void THelpSearch::SetQuery(const QString &Query)
{
    FStems.clear();
    for (const THelpStemmer::TWord &word : FStemmer.Words(Query))
        FStems.insert(word.Stem);
}

QList<THelpSearch::TResult> THelpSearch::Find(const QString &Folder) const
{
    QList<TResult> results;
    if (FStems.isEmpty())
        return results;
    const QDir folder(Folder);
    for (const QString &name : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QByteArray bytes;
        if (!THelpBrowser::ReadLocal(folder.filePath(name), bytes))
            continue;
        QTextDocument page;
        page.setHtml(QString::fromUtf8(bytes));
        const QString title = page.metaInformation(QTextDocument::DocumentTitle).simplified();
        QHash<QString, int> counts;
        for (const THelpStemmer::TWord &word : FStemmer.Words(page.toPlainText())) {
            if (FStems.contains(word.Stem))
                ++counts[word.Stem];
        }
        for (const THelpStemmer::TWord &word : FStemmer.Words(title)) {
            if (FStems.contains(word.Stem))
                counts[word.Stem] += TitleWeight;
        }
        if (counts.size() < FStems.size())
            continue;
        int score = 0;
        for (const int count : std::as_const(counts))
            score += count;
        results.append({folder.filePath(name), title.isEmpty() ? name : title, score});
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const TResult &A, const TResult &B) { return A.Score > B.Score; });
    return results;
}

QList<QTextCursor> THelpSearch::Hits(QTextDocument *Document) const
{
    QList<QTextCursor> hits;
    if (FStems.isEmpty())
        return hits;
    // Block by block: a block's text is numbered as the document is.
    for (QTextBlock block = Document->begin(); block.isValid(); block = block.next()) {
        for (const THelpStemmer::TWord &word : FStemmer.Words(block.text())) {
            if (!FStems.contains(word.Stem))
                continue;
            QTextCursor hit(Document);
            hit.setPosition(block.position() + int(word.Start));
            hit.setPosition(block.position() + int(word.Start + word.Length), QTextCursor::KeepAnchor);
            hits.append(hit);
        }
    }
    return hits;
}
