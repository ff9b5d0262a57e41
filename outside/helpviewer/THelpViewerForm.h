#pragma once

#include "THelpBrowser.h"
#include "THelpSearch.h"

#include <QMainWindow>

#include <memory>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPrinter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The help window: the book's contents tree and search results beside the
// page, back and forward, search by word forms with its hits marked, and
// printing of the page shown.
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
    // A message of the help library: its kind and text.
    void Receive(int Kind, const QString &Text);

    QTextBrowser *Browser() const { return FBrowser; }
    QTreeWidget *Contents() const { return FContents; }
    QListWidget *Results() const { return FResults; }
    // The printer of the print command; its choices stay for the next page.
    QPrinter *Printer() const { return FPrinter.get(); }

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void LoadContents();
    void OpenContents(QTreeWidgetItem *Item);
    void OpenResult(QListWidgetItem *Item);
    void PageShown(const QUrl &Source);
    void FollowInContents();
    void MarkHits();
    void SelectHit(const QTextCursor &Hit);
    void GoToHit(bool Forward);
    void UpdateTitle();
    void Print();
    void BringToFront();

    QString FFolder;
    QString FTitle;
    // The file of the page shown; empty for a page the book does not have.
    QString FShownFile;
    QString FShownFragment;
    THelpSearch FSearch;
    QList<QTextCursor> FHits;
    THelpBrowser *FBrowser;
    QTabWidget *FSide;
    QTreeWidget *FContents;
    QListWidget *FResults;
    QLineEdit *FSearchField;
    std::unique_ptr<QPrinter> FPrinter;
};
