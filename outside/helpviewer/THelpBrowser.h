#pragma once

#include <QTextBrowser>

class QPrinter;

// The page pane. Pages and pictures come only from local files and only up
// to a size a help page can have: a larger file is refused before it is
// read, so a stray file cannot stall the viewer or fill its memory.
// Pictures wider than the pane are drawn narrower, and grow back to their
// own size when the pane does.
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

    // Draws every picture of Document that is wider than Width no wider than
    // that, its height in proportion; the others at their own size.
    static void FitImages(QTextDocument *Document, qreal Width);

    // Prints the page with Title at the top of every sheet and the sheet's
    // number at the bottom; false when the printer could not be started.
    bool Print(QPrinter *Printer, const QString &Title);

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    void FitImages();

    QString LocalFile(const QUrl &Name) const;
};
