#pragma once

#include <QString>

#include <memory>
#include <vector>

struct sb_stemmer;

// The stems of Russian words, so that the forms of one word ("экспорт",
// "экспорта", "экспортом") find each other. Case and ё do not count; words
// of other scripts are kept whole, in lower case.
class THelpStemmer
{
public:
    struct TWord
    {
        qsizetype Start;
        qsizetype Length;
        QString Stem;
    };

    THelpStemmer();
    ~THelpStemmer();
    THelpStemmer(const THelpStemmer &) = delete;
    THelpStemmer &operator=(const THelpStemmer &) = delete;

    QString Stem(const QString &Word) const;
    // The words of Text (runs of letters and digits) with their places.
    std::vector<TWord> Words(const QString &Text) const;

private:
    struct TClose
    {
        void operator()(sb_stemmer *Stemmer) const;
    };
    std::unique_ptr<sb_stemmer, TClose> FStemmer;
};
