#pragma once

#include "KPdfExport.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

#include <optional>

// The cross-reference table of a finished PDF, read with every offset and
// count checked against the bytes present: the table named by the last
// "startxref", the tables of earlier updates it leads to by /Prev (a chain
// that runs in a loop is refused), and the objects they place, each found as
// "number generation obj" where its entry says, its dictionary (if it is
// one) closed. Only classic tables are
// read (the program's PDF engine writes no cross-reference streams). The
// document is not copied: it must outlive the reader.
class KPDF_EXPORT TPdfXref
{
public:
    struct TEntry
    {
        qint64 Offset = 0;
        qint64 Generation = 0;
    };

    // False with an Error when the document is not a PDF this reads.
    bool Read(const QByteArray &Document, QString &Error);

    // The objects in use, by number: the newest entry of each.
    const QMap<qint64, TEntry> &Objects() const { return FObjects; }
    // The entries of the newest trailer dictionary (between "<<" and ">>").
    QByteArrayView Trailer() const { return FTrailer; }
    // Where the newest cross-reference table begins.
    qint64 LastXref() const { return FLastXref; }
    // The trailer's /Size: one more than the highest object number.
    qint64 Size() const { return FSize; }

    // The entries of object Number's dictionary; none when the object is
    // not a dictionary or is unknown. Stream, when given, tells whether a
    // stream follows the dictionary.
    std::optional<QByteArrayView> Dictionary(qint64 Number, bool *Stream = nullptr) const;

    // The stored bytes of object Number's stream, as long as its /Length
    // (a number or an object of its own) says; none when it has no stream
    // or they do not lie within the document.
    std::optional<QByteArrayView> StreamData(qint64 Number) const;
    // Object Number whole, from "number generation obj" to past "endobj";
    // none when its end is not found.
    std::optional<QByteArrayView> ObjectText(qint64 Number) const;

    // The value of Key (a name without its slash) among the entries of a
    // dictionary, as written ("/Page", "12 0 R", "[0 0 10 10]"); none when
    // the key is missing or the entries are malformed.
    static std::optional<QByteArrayView> Value(QByteArrayView Entries, QByteArrayView Key);
    // The entries of the dictionary that begins at At ("<<", after white
    // space), nested dictionaries, arrays and strings kept whole; none when
    // it does not end within Text. End, when given, is set past its ">>".
    // The object number of a reference ("12 0 R"); none for any other value.
    static std::optional<qint64> Reference(QByteArrayView Value);
    static std::optional<QByteArrayView> DictionaryAt(QByteArrayView Text, qsizetype At, qsizetype *End = nullptr);

private:
    // Where object Number's body begins, after "obj"; -1 when it is unknown.
    qsizetype BodyAt(qint64 Number) const;
    bool ReadSection(qint64 At, QByteArrayView &Trailer, QString &Error);

    QByteArrayView FDocument;
    QMap<qint64, TEntry> FObjects;
    QByteArrayView FTrailer;
    qint64 FLastXref = -1;
    qint64 FSize = 0;
};
