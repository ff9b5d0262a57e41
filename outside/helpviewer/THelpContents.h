#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One entry of a book's table of contents: its caption, the link as the page
// writes it (fragment and all) and the entries of its section.
struct THelpContentsItem
{
    QString Caption;
    QString Link;
    std::vector<THelpContentsItem> Items;
};

// The table of contents of a help book: the first list after the heading of
// its Contents.html, nested as the page nests it. The viewer builds its
// contents tree from it and the book check refuses a list it cannot read.
class THelpContents
{
public:
    // Problems stay empty for a well-formed list: one that exists, is
    // closed, and whose every entry links to a page.
    static std::vector<THelpContentsItem> Parse(const QString &Html, QStringList *Problems = nullptr);
    // The language the book is written in: the lang of the page's <html>
    // ("en" of "en-GB"), in lower case; "ru" when the page names none.
    static QString Language(const QString &Html);
};
