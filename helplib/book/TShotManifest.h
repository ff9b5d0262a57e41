#pragma once

// The manifest of the book's pictures, shots.json beside them: for each
// picture the source files of the window it shows and a hash of their
// contents when the picture was taken. A window whose sources no longer match
// has changed since its picture was taken.

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace TShotManifest {

inline constexpr const char *FileName = "shots.json";

// SHA-256 over each source (a path from Root) as its name, a zero byte and
// its bytes; empty when one cannot be read.
inline QString SourceHash(const QString &Root, const QStringList &Sources)
{
    QCryptographicHash Hash(QCryptographicHash::Sha256);
    for (const QString &Source : Sources) {
        QFile File(Root + QLatin1Char('/') + Source);
        if (!File.open(QIODevice::ReadOnly))
            return {};
        Hash.addData(Source.toUtf8() + '\0');
        Hash.addData(File.readAll());
    }
    return QString::fromLatin1(Hash.result().toHex());
}

// The entry of one picture: {"sources": [...], "hash": "..."}.
inline QJsonObject Entry(const QString &Root, const QStringList &Sources)
{
    return {{QStringLiteral("sources"), QJsonArray::fromStringList(Sources)},
            {QStringLiteral("hash"), SourceHash(Root, Sources)}};
}

inline QStringList Sources(const QJsonObject &Entry)
{
    QStringList Result;
    for (const QJsonValue &Source : Entry.value(QStringLiteral("sources")).toArray())
        Result << Source.toString();
    return Result;
}

} // namespace TShotManifest
