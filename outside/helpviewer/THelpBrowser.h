#pragma once

#include <QTextBrowser>

// The page pane. Pages and pictures come only from local files and only up
// to a size a help page can have: a larger file is refused before it is
// read, so a stray file cannot stall the viewer or fill its memory.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    static constexpr qint64 MaxResourceBytes = 2 * 1024 * 1024;

    explicit THelpBrowser(QWidget *Parent = nullptr);

    // The bytes of a regular file no larger than MaxResourceBytes; false
    // (and Bytes empty) for anything else.
    static bool ReadLocal(const QString &File, QByteArray &Bytes);

    QVariant loadResource(int Type, const QUrl &Name) override;

private:
    QString LocalFile(const QUrl &Name) const;
};
