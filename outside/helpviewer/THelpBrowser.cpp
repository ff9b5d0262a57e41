#include "THelpBrowser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextDocument>

THelpBrowser::THelpBrowser(QWidget *Parent) : QTextBrowser(Parent)
{
}

bool THelpBrowser::ReadLocal(const QString &File, QByteArray &Bytes)
{
    Bytes.clear();
    // Only regular files: reading a FIFO or a device could wait for ever.
    if (!QFileInfo(File).isFile())
        return false;
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte more than allowed tells a file that grew after the check.
    Bytes = file.read(MaxResourceBytes + 1);
    if (Bytes.size() > MaxResourceBytes) {
        Bytes.clear();
        return false;
    }
    return true;
}

QString THelpBrowser::LocalFile(const QUrl &Name) const
{
    const QUrl url = Name.isRelative() ? source().resolved(Name) : Name;
    if (!url.isLocalFile() && !url.scheme().isEmpty())
        return {};
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (QDir::isAbsolutePath(path))
        return path;
    for (const QString &folder : searchPaths()) {
        const QString candidate = QDir(folder).filePath(path);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

QVariant THelpBrowser::loadResource(int Type, const QUrl &Name)
{
    const QString file = LocalFile(Name);
    QByteArray bytes;
    if (!file.isEmpty() && ReadLocal(file, bytes))
        return bytes;
    const QFileInfo info(file);
    if (Type != QTextDocument::HtmlResource || !info.isFile() || info.size() <= MaxResourceBytes)
        return {};
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    constexpr double Megabyte = 1024 * 1024;
    return QString::fromUtf8("<h2>Страница слишком велика</h2>"
                             "<p>Файл «%1» занимает %2 МБ, а страница справки может занимать не более %3 МБ.</p>")
        .arg(file.toHtmlEscaped(), russian.toString(double(info.size()) / Megabyte, 'f', 1),
             russian.toString(double(MaxResourceBytes) / Megabyte, 'f', 0));
}
