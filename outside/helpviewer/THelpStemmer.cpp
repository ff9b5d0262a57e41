#include "THelpStemmer.h"

#include <QRegularExpression>

#include <libstemmer.h>

void THelpStemmer::TClose::operator()(sb_stemmer *Stemmer) const
{
    sb_stemmer_delete(Stemmer);
}

THelpStemmer::THelpStemmer() : FStemmer(sb_stemmer_new("russian", "UTF_8"))
{
}

THelpStemmer::~THelpStemmer() = default;

QString THelpStemmer::Stem(const QString &Word) const
{
    QString word = Word.toLower();
    word.replace(QChar(0x0451), QChar(0x0435)); // ё → е
    if (!FStemmer)
        return word;
    const QByteArray bytes = word.toUtf8();
    const sb_symbol *stem =
        sb_stemmer_stem(FStemmer.get(), reinterpret_cast<const sb_symbol *>(bytes.constData()), int(bytes.size()));
    // Only when the stemmer runs out of memory is there no stem; the word then stands for itself.
    if (!stem)
        return word;
    return QString::fromUtf8(reinterpret_cast<const char *>(stem), sb_stemmer_length(FStemmer.get()));
}

std::vector<THelpStemmer::TWord> THelpStemmer::Words(const QString &Text) const
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    std::vector<TWord> words;
    for (QRegularExpressionMatchIterator it = word.globalMatch(Text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.capturedStart(), m.capturedLength(), Stem(m.captured())});
    }
    return words;
}
