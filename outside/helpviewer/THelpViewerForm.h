#pragma once

#include "THelpBrowser.h"

#include <QMainWindow>

#include <memory>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPrinter;
class QTabWidget;

// The help window: the book's contents and search results beside the page,
// back and forward, printing of the page shown.
class THelpViewerForm : public QMainWindow
{
    Q_OBJECT

public:
    // The contents page every book has.
    static inline const QLatin1String ContentsPage{"Contents.html"};

    explicit THelpViewerForm(QWidget *Parent = nullptr);
    ~THelpViewerForm() override;

    void SetFolder(const QString &Folder);
    // A page of the book (with or without ".html"), a file by its path, or
    // the contents page when Page is empty. The window comes to the front.
    void ShowPage(const QString &Page);
    void SetTitle(const QString &Title);
    void Search(const QString &Text);

    QTextBrowser *Browser() const { return FBrowser; }
    QListWidget *Contents() const { return FContents; }
    QListWidget *Results() const { return FResults; }
    // The printer of the print command; its choices stay for the next page.
    QPrinter *Printer() const { return FPrinter.get(); }

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void LoadContents();
    void Open(QListWidgetItem *Item);
    void UpdateTitle();
    void Print();
    void BringToFront();

    QString FFolder;
    QString FTitle;
    QString FQuery;
    THelpBrowser *FBrowser;
    QTabWidget *FSide;
    QListWidget *FContents;
    QListWidget *FResults;
    QLineEdit *FSearch;
    std::unique_ptr<QPrinter> FPrinter;
};
