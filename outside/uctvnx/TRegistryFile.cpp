/*
 * Sets one value in an INI file by editing its text, so the other lines, comments and order stay
 * as written. SetValue reads the file and has QSettings parse it through a temporary file,
 * refusing a damaged one. Edited then changes or adds the one line. The result is parsed again and
 * written only when exactly that value differs. Write makes the folder and writes the bytes
 * through TSafeFile.
 */
#include "TRegistryFile.h"

#include "SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <utility>

namespace {

// A value QSettings reads back as this one text: quoted, so that ';', ','
// and '=' stay part of it, with the escapes its reader knows.
QByteArray QuotedValue(const QString &Value)
{
    QByteArray quoted("\"");
    // The UTF-8 bytes pass one by one, so multibyte characters go through untouched. Only the five
    // listed characters are escaped: a backslash is doubled, for example, and the whole value is
    // wrapped in double quotes.
    for (const char c : Value.toUtf8()) {
        switch (c) {
        case '\\': quoted += "\\\\"; break;
        case '"': quoted += "\\\""; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default: quoted += c;
        }
    }
    return quoted + '"';
}

// "[Name]" with blanks around it and after it, as QSettings reads it.
bool IsSectionLine(const QByteArray &Line, QByteArray *Name = nullptr)
{
    const QByteArray trimmed = Line.trimmed();
    if (!trimmed.startsWith('['))
        return false;
    if (Name) {
        // The name runs from after '[' up to ']', or to the end when there is none: "  [ Paths ]
        // " gives Paths.
        const qsizetype close = trimmed.indexOf(']');
        *Name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
    }
    return true;
}

bool IsKeyLine(const QByteArray &Line, const QByteArray &Key)
{
    const qsizetype equals = Line.indexOf('=');
    // A line starting with '=' has no key and never matches.
    return equals > 0 && Line.left(equals).trimmed() == Key;
}

// Every key and value QSettings finds in an INI text; false when it finds
// the text damaged.
bool ReadSettings(const QByteArray &Content, QSettings::SettingsMap &Values, QString &Error)
{
    QTemporaryFile file;
    // The text is parsed from a temporary file, which is removed when file goes out of scope.
    if (!file.open() || file.write(Content) != Content.size() || !file.flush()) {
        Error = SystemReason(file.errorString());
        return false;
    }
    QSettings settings(file.fileName(), QSettings::IniFormat);
    for (const QString &key : settings.allKeys())
        Values.insert(key, settings.value(key));
    // A text QSettings cannot parse fails, even though the keys it did find are already in Values.
    if (settings.status() == QSettings::FormatError) {
        Error = QCoreApplication::translate("TRegistryFile", "файл повреждён");
        return false;
    }
    return true;
}

} // namespace

TRegistryFile::TRegistryFile(QString FileName) : FFileName(std::move(FileName))
{
}

QByteArray TRegistryFile::Edited(const QByteArray &Content, const QString &Section, const QString &Key,
                                 const QString &Value)
{
    // New lines follow the file's own line ends: CR LF if any line has one.
    const QByteArray eol = Content.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray section = Section.toUtf8();
    const QByteArray key = Key.toUtf8();
    const QByteArray entry = key + '=' + QuotedValue(Value);

    // Splitting on LF only leaves each line of a CR LF file with its '\r', which every replaced or
    // inserted line takes over.
    QList<QByteArray> lines = Content.split('\n');
    bool inSection = false;
    bool found = false;
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray name;
        if (IsSectionLine(lines[i], &name)) {
            // A section name may repeat: the key is replaced in each section of that name,
            // duplicates included, while a new entry goes right after the first header.
            inSection = name == section;
            if (inSection && header < 0)
                header = i;
        } else if (inSection && IsKeyLine(lines[i], key)) {
            lines[i] = entry + (lines[i].endsWith('\r') ? "\r" : "");
            found = true;
        }
    }
    if (found)
        return lines.join('\n');
    if (header >= 0) {
        lines.insert(header + 1, entry + (lines[header].endsWith('\r') ? "\r" : ""));
        return lines.join('\n');
    }
    QByteArray edited = Content;
    // Appended at the end: "a=1" without a newline becomes "a=1", LF, an empty line, "[S]" and the
    // entry. Empty content gets just the section and the entry.
    if (!edited.isEmpty() && !edited.endsWith('\n'))
        edited += eol;
    if (!edited.isEmpty())
        edited += eol;
    return edited + '[' + section + ']' + eol + entry + eol;
}

bool TRegistryFile::SetValue(const QString &Section, const QString &Key, const QString &Value, QString &Error) const
{
    QByteArray content;
    // A file that does not exist yet starts as empty text and is created by Write.
    if (QFileInfo::exists(FFileName)) {
        QFile file(FFileName);
        if (!file.open(QIODevice::ReadOnly)) {
            Error = QCoreApplication::translate("TRegistryFile", "Не удалось прочитать файл %1: %2.").arg(FFileName, SystemReason(file.errorString()));
            return false;
        }
        content = file.readAll();
    }
    QSettings::SettingsMap before;
    QString reason;
    if (!ReadSettings(content, before, reason)) {
        Error = QCoreApplication::translate("TRegistryFile", "Файл %1 не изменён: %2. Исправьте или удалите его и повторите регистрацию.")
                    .arg(FFileName, reason);
        return false;
    }
    const QByteArray edited = Edited(content, Section, Key, Value);
    // The edit is checked as the readers of the file will see it: exactly
    // this one value differs.
    QSettings::SettingsMap after;
    // QSettings names a section's key "Section/Key", so before becomes exactly what the edited
    // text must read as.
    before.insert(Section + QLatin1Char('/') + Key, Value);
    if (!ReadSettings(edited, after, reason) || after != before) {
        Error = QCoreApplication::translate("TRegistryFile", "Файл %1 не изменён: не удалось записать в него путь «%2», "
                                  "не затронув остальных значений.")
                    .arg(FFileName, Value);
        return false;
    }
    return Write(edited, Error);
}

bool TRegistryFile::Write(const QByteArray &Content, QString &Error) const
{
    if (!QDir().mkpath(QFileInfo(FFileName).absolutePath())) {
        Error = QCoreApplication::translate("TRegistryFile", "Не удалось создать папку %1.").arg(QFileInfo(FFileName).absolutePath());
        return false;
    }
    // A nonzero result is an error number, which SystemErrorText turns into words.
    const int result = TSafeFile::WriteFile(QFile::encodeName(FFileName).toStdString(), Content.constData(),
                                            size_t(Content.size()));
    if (result) {
        Error = QCoreApplication::translate("TRegistryFile", "Не удалось записать файл %1: %2.").arg(FFileName, SystemErrorText(result));
        return false;
    }
    return true;
}
