// hifmake: builds a help index (Indexes.hif) from a readable source list.
// Usage: hifmake SOURCE OUTPUT. The source is UTF-8, one "key = page" a
// line; empty lines and lines starting with '#' are skipped. A key or page
// that does not fit its field in Windows-1251 stops the build.
#include "THelpIndex.h"
#include "TSafeFileDevice.h"

#include <QFile>
#include <QTextStream>
#include <QtEndian>

#include <cstdio>

namespace {

int Fail(const QString &Text)
{
    std::fprintf(stderr, "hifmake: %s\n", Text.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3)
        return Fail(QStringLiteral("usage: hifmake SOURCE OUTPUT"));
    QFile source(QFile::decodeName(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return Fail(source.fileName() + QStringLiteral(": ") + source.errorString());

    QByteArray records;
    qint32 count = 0;
    int lineNumber = 0;
    QTextStream in(&source);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const THelpIndex::TRecord record{line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
        const QByteArray bytes = equals > 0 ? THelpIndex::EncodeRecord(record) : QByteArray();
        if (bytes.isEmpty() || record.Page.isEmpty())
            return Fail(QStringLiteral("%1:%2: not a \"key = page\" line that fits the index")
                            .arg(source.fileName())
                            .arg(lineNumber));
        records += bytes;
        ++count;
    }

    QByteArray head(4, '\0');
    qToLittleEndian(count, head.data());
    QString error;
    if (!TSafeFileDevice::WriteFile(QFile::decodeName(argv[2]), head + records, &error))
        return Fail(QFile::decodeName(argv[2]) + QStringLiteral(": ") + error);
    return 0;
}
