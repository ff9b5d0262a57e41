#pragma once

#include <QByteArray>
#include <QString>

// The user's registry.ini, which other programs of the family share. The
// update centre changes its own value as text, so every other line (comments,
// other programs' values, whatever their syntax) stays exactly as written.
class TRegistryFile
{
public:
    explicit TRegistryFile(QString FileName);

    // Sets Key of Section to Value and writes the file. Nothing is written,
    // and Error says why, when the file cannot be read, is damaged, or the
    // change would alter anything else the file says.
    bool SetValue(const QString &Section, const QString &Key, const QString &Value, QString &Error) const;

    // Content with Key of Section set to Value, every other byte unchanged.
    static QByteArray Edited(const QByteArray &Content, const QString &Section, const QString &Key,
                             const QString &Value);

private:
    // Writes Content in place of the file, or leaves the old file whole.
    bool Write(const QByteArray &Content, QString &Error) const;

    QString FFileName;
};
