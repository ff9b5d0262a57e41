/*
 * Wraps the Snowball libstemmer for Russian or English. The constructor picks the algorithm and
 * falls back to Russian for any language other than "en"; Stem runs a single word through it.
 * Stems lower-cases the word, folds ё into е and, for Russian, adds further stems so that more
 * forms of a word meet. Words splits text into runs of letters and digits and gives each run its
 * position and stems.
 */
#include "THelpStemmer.h"

#include <QRegularExpression>

#include <libstemmer.h>

namespace {

QString WithoutFleetingVowel(QString result)
{
    // The vowel that comes and goes before a final к ("карточек" and
    // "карточка", "настроек" and "настройка") is dropped from every stem
    // alike, so both forms meet.
    static const QString vowels = QString::fromUtf8("аеиоуыэюяй");
    // Only stems longer than four characters that end in к are changed.
    if (result.size() > 4 && result.endsWith(QChar(0x043A))) { // к
        const QChar fleeting = result.at(result.size() - 2);
        const QChar before = result.at(result.size() - 3);
        // An е or о between a consonant and the final к is removed, turning "…чек" into "…чк";
        // after a vowel, the е becomes й, so "настроек" and "настройк" match.
        if ((fleeting == QChar(0x0435) || fleeting == QChar(0x043E)) && !vowels.contains(before) &&
            before != QChar(0x044C) && before != QChar(0x044A)) // ь, ъ
            result.remove(result.size() - 2, 1);
        else if (fleeting == QChar(0x0435) && vowels.contains(before))
            result[result.size() - 2] = QChar(0x0439); // й
    }
    return result;
}

} // namespace

void THelpStemmer::TClose::operator()(sb_stemmer *Stemmer) const
{
    // The deleter that unique_ptr uses to free the stemmer with libstemmer's own function.
    sb_stemmer_delete(Stemmer);
}

THelpStemmer::THelpStemmer(const QString &Language)
    : FLanguage(Language == QLatin1String("en") ? Language : QStringLiteral("ru")),
      FStemmer(sb_stemmer_new(FLanguage == QLatin1String("en") ? "english" : "russian", "UTF_8"))
{
}

THelpStemmer::~THelpStemmer() = default;

QString THelpStemmer::Stem(const QString &Word) const
{
    // Without a stemmer, each word is its own stem.
    if (!FStemmer)
        return Word;
    const QByteArray bytes = Word.toUtf8();
    const sb_symbol *stem =
        sb_stemmer_stem(FStemmer.get(), reinterpret_cast<const sb_symbol *>(bytes.constData()), int(bytes.size()));
    // Only when the stemmer runs out of memory is there no stem; the word then stands for itself.
    if (!stem)
        return Word;
    // The stem is copied at once, because libstemmer keeps it in a buffer that the next call
    // reuses.
    const QString result = QString::fromUtf8(reinterpret_cast<const char *>(stem), sb_stemmer_length(FStemmer.get()));
    return FLanguage == QLatin1String("ru") ? WithoutFleetingVowel(result) : result;
}


QStringList THelpStemmer::Stems(const QString &Word) const
{
    QString word = Word.toLower();
    // Folding ё first lets words spelt with either letter meet.
    word.replace(QChar(0x0451), QChar(0x0435)); // ё → е
    QStringList stems{Stem(word)};
    if (FLanguage != QLatin1String("ru"))
        return stems;
    // A word over four letters ending in "ть" is also stemmed with its final ь dropped, so
    // "настроить" also yields the stem of "настроит".
    if (word.size() > 4 && word.endsWith(QString::fromUtf8("ть")))
        stems << Stem(word.chopped(1));
    for (const QString &verb : {QString::fromUtf8("ирова"), QString::fromUtf8("ирован")}) {
        // The suffix is cut only when at least four letters remain, so a first stem "форматирова"
        // (11 letters) also gives "формат".
        if (stems.first().size() >= verb.size() + 4 && stems.first().endsWith(verb))
            stems << stems.first().chopped(verb.size());
    }
    // The extra stems often equal the first one, and duplicates are removed.
    stems.removeDuplicates();
    return stems;
}

std::vector<THelpStemmer::TWord> THelpStemmer::Words(const QString &Text) const
{
    // Hyphens and apostrophes split words, so "e-mail" gives two words.
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    std::vector<TWord> words;
    for (QRegularExpressionMatchIterator it = word.globalMatch(Text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.capturedStart(), m.capturedLength(), Stems(m.captured())});
    }
    return words;
}
