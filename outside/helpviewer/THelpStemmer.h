#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct sb_stemmer;

// The stems of the words of a book's language, Russian or English, so that
// the forms of one word ("экспорт", "экспорта", "экспортом"; "print",
// "printing", "printed") find each other. Case and ё do not count; words the
// language's stemmer does not know are kept whole, in lower case. Two words
// are forms of one when their stems meet.
class THelpStemmer
{
public:
    struct TWord
    {
        qsizetype Start;
        qsizetype Length;
        QStringList Stems;
    };

    // Language is a code such as "ru" or "en"; one without a stemmer reads as Russian.
    explicit THelpStemmer(const QString &Language = QStringLiteral("ru"));
    ~THelpStemmer();
    THelpStemmer(const THelpStemmer &) = delete;
    THelpStemmer &operator=(const THelpStemmer &) = delete;

    // "ru" or "en": the language whose stems are given.
    QString Language() const { return FLanguage; }

    // Usually one stem. A Russian word in "ть" may be a verb or a noun ("печать",
    // whose other forms are "печати", "печатью"), and a verb in "-ировать"
    // also stands for its noun ("экспортировать", "экспорт"): such words have
    // a second stem.
    QStringList Stems(const QString &Word) const;
    // The words of Text (runs of letters and digits) with their places.
    std::vector<TWord> Words(const QString &Text) const;

private:
    QString Stem(const QString &Word) const;

    struct TClose
    {
        void operator()(sb_stemmer *Stemmer) const;
    };
    QString FLanguage;
    std::unique_ptr<sb_stemmer, TClose> FStemmer;
};
