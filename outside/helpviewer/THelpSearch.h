#pragma once

#include "THelpStemmer.h"

#include <QList>
#include <QString>
#include <QTextCursor>

#include <memory>

class QTextDocument;

// Search over the pages of a book by word stems: every word of the query,
// in any of its forms, must be on a page for it to be found.
class THelpSearch
{
public:
    struct TResult
    {
        QString File;
        QString Title;
        int Score; // hits in the text, a hit in the title counting as TitleWeight
    };
    static constexpr int TitleWeight = 10;

    // The book's language, whose stems the words are compared by ("ru",
    // "en"). A new language drops the query, whose stems were of the old one.
    void SetLanguage(const QString &Language);
    QString Language() const { return FStemmer->Language(); }

    // The words the query asks for; empty when it holds no word.
    void SetQuery(const QString &Query);
    bool IsEmpty() const { return FQuery.isEmpty(); }

    // The pages of Folder that have every word, best first.
    QList<TResult> Find(const QString &Folder) const;
    // The words of Document that are forms of the query's words, in order.
    QList<QTextCursor> Hits(QTextDocument *Document) const;

private:
    // The word of the query that a word of these stems is a form of; -1 for none.
    qsizetype QueryWord(const QStringList &Stems) const;

    std::unique_ptr<THelpStemmer> FStemmer = std::make_unique<THelpStemmer>();
    QList<QStringList> FQuery; // the stems of each word of the query

};
