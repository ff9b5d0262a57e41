/*
 * Runs the help window: a folder of HTML pages becomes a contents tree built from its contents
 * page, pages show in the browser, and search results fill a second tab. Requests arrive through
 * Receive, which passes them to SetFolder, ShowPage and SetTitle. The browser's sourceChanged
 * signal drives PageShown, which records the shown file and fragment, then updates the title,
 * follows the page in the tree and marks search hits. FHits, refilled by MarkHits on each page
 * change and search, is what F3 and Shift+F3 step through, going on to the next result page when a
 * page's hits run out.
 */
#include "THelpViewerForm.h"

#include "THelpContents.h"
#include "TSafeSettings.h"
#include "tvnlibaw.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {


// The page file of an entry, and the place on that page.
constexpr int FileRole = Qt::UserRole;
// Roles on column 0 of contents items and on result items (FileRole only); an item with no file,
// such as a heading without a link or the "nothing found" line, is skipped when opened or when
// stepping through results.
constexpr int FragmentRole = Qt::UserRole + 1;

// Empty when ReadLocal reports failure; the bytes are read as UTF-8.
QString ReadPage(const QString &File)
{
    QByteArray bytes;
    return THelpBrowser::ReadLocal(File, bytes) ? QString::fromUtf8(bytes) : QString();
}

// Only the path of the per-user INI file is taken, so the constructor's reader and
// TSafeSettings::Update in closeEvent open the same file by that path.
QString PlacementFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tervani"), QStringLiteral("tvnhelp"))
        .fileName();
}

// Entries of the book under Parent; a link out of the book is no entry, its
// section's entries join Parent.
void AddEntries(QTreeWidgetItem *Parent, const std::vector<THelpContentsItem> &Items, const QDir &Folder)
{
    // Walks the parsed contents depth first, so the tree keeps the order and nesting of the
    // contents page.
    for (const THelpContentsItem &entry : Items) {
        const QUrl link(entry.Link);
        // A link with a scheme points outside the book; its entry is dropped, but its children are
        // added under Parent so they stay in the tree.
        if (!link.scheme().isEmpty()) {
            AddEntries(Parent, entry.Items, Folder);
            continue;
        }
        auto *item = new QTreeWidgetItem(Parent, {entry.Caption});
        // An entry with no path in its link gets no FileRole, so clicking it opens nothing;
        // cleanPath makes the stored path comparable with FShownFile, which PageShown cleans the
        // same way.
        if (!link.path().isEmpty())
            item->setData(0, FileRole, QDir::cleanPath(Folder.filePath(link.path())));
        // Stored even when empty, so FollowInContents can match an entry for the whole page
        // against an empty shown fragment.
        item->setData(0, FragmentRole, link.fragment());
        AddEntries(item, entry.Items, Folder);
    }
}

} // namespace

// FPrinter is held apart from the widget tree so the choices made in the print dialog stay for the
// next print.
THelpViewerForm::THelpViewerForm(QWidget *Parent)
    : QMainWindow(Parent), FTitle(tr("Справка")), FBrowser(new THelpBrowser), FSide(new QTabWidget),
      FContents(new QTreeWidget), FResults(new QListWidget), FSearchField(new QLineEdit),
      FPrinter(std::make_unique<QPrinter>())
{
    setObjectName(QStringLiteral("HelpViewerForm"));
    FBrowser->setOpenExternalLinks(true);
    FContents->setHeaderHidden(true);
    FContents->setColumnCount(1);
    FSide->addTab(FContents, tr("Содержание"));
    FSide->addTab(FResults, tr("Поиск"));

    auto *split = new QSplitter;
    split->addWidget(FSide);
    split->addWidget(FBrowser);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 640});
    setCentralWidget(split);
    // The first call creates the status bar, so it is there before any message is shown.
    statusBar();

    QToolBar *bar = addToolBar(tr("Справка"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *back = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), tr("Назад"),
                                   FBrowser, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    QAction *forward = bar->addAction(QIcon::fromTheme(QStringLiteral("go-next")), tr("Вперёд"),
                                      FBrowser, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    // Disabled until the browser has history; the two connections below keep them in step with it.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(FBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    bar->addAction(QIcon::fromTheme(QStringLiteral("go-home")), tr("Содержание"), this,
                   [this] { ShowPage(QString()); });
    QAction *print = bar->addAction(QIcon::fromTheme(QStringLiteral("document-print")), tr("Печать"),
                                    this, &THelpViewerForm::Print);
    print->setShortcut(QKeySequence::Print);
    bar->addSeparator();
    FSearchField->setPlaceholderText(tr("Поиск в справке"));
    FSearchField->setToolTip(
        tr("Поиск в справке (Ctrl+F). F3 — следующее совпадение, Shift+F3 — предыдущее."));
    FSearchField->setClearButtonEnabled(true);
    FSearchField->setMaximumWidth(260);
    bar->addWidget(FSearchField);
    connect(FSearchField, &QLineEdit::returnPressed, this, [this] { Search(FSearchField->text()); });
    // These actions have no button; added to the window with addAction, their shortcuts work
    // wherever the focus is inside it.
    auto *find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, FSearchField, [this] {
        FSearchField->setFocus(Qt::ShortcutFocusReason);
        FSearchField->selectAll();
    });
    addAction(find);
    auto *next = new QAction(this);
    next->setShortcut(Qt::Key_F3);
    connect(next, &QAction::triggered, this, [this] { GoToHit(true); });
    addAction(next);
    auto *previous = new QAction(this);
    previous->setShortcut(Qt::SHIFT | Qt::Key_F3);
    connect(previous, &QAction::triggered, this, [this] { GoToHit(false); });
    addAction(previous);

    // A click opens a page, as in a table of contents on paper; Enter does too.
    connect(FContents, &QTreeWidget::itemClicked, this, &THelpViewerForm::OpenContents);
    connect(FContents, &QTreeWidget::itemActivated, this, &THelpViewerForm::OpenContents);
    connect(FResults, &QListWidget::itemClicked, this, &THelpViewerForm::OpenResult);
    connect(FResults, &QListWidget::itemActivated, this, &THelpViewerForm::OpenResult);
    // Every page change, including links followed in the browser and back or forward, reaches
    // PageShown, so a successful ShowPage leaves the bookkeeping to it.
    connect(FBrowser, &QTextBrowser::sourceChanged, this, &THelpViewerForm::PageShown);

    resize(900, 640);
    // The default size comes first, so with no saved geometry the window stays at 900 by 640.
    restoreGeometry(QSettings(PlacementFile(), QSettings::IniFormat).value(QStringLiteral("Geometry")).toByteArray());
    UpdateTitle();
}

THelpViewerForm::~THelpViewerForm() = default;

void THelpViewerForm::SetFolder(const QString &Folder)
{
    // The same folder again reloads nothing, so repeated folder messages keep the tree and the
    // search results.
    if (Folder == FFolder)
        return;
    FFolder = Folder;
    // Relative links and images resolve against the book folder; the old results belong to the
    // previous book.
    FBrowser->setSearchPaths({Folder});
    FResults->clear();
    LoadContents();
}

void THelpViewerForm::ShowPage(const QString &Page)
{
    const QDir folder(FFolder);
    // A name that is no file falls back to the same name with ".html" when that exists; for
    // example "Export" becomes the folder's Export.html.
    const auto resolve = [&folder](const QString &Name) {
        QString file = QFileInfo(Name).isAbsolute() ? Name : folder.filePath(Name);
        if (!QFileInfo(file).isFile() && QFileInfo(file + QLatin1String(".html")).isFile())
            file += QLatin1String(".html");
        return file;
    };
    QString file = resolve(Page.isEmpty() ? QString(ContentsPage) : Page);
    // "Page.html#place": a place on a page, unless a file has that very name.
    QString fragment;
    // hash > 0 leaves a leading '#' unsplit. For example, "Print#margins" first tries a file of
    // exactly that name, then "Print" (or Print.html) with fragment "margins".
    const qsizetype hash = Page.lastIndexOf(QLatin1Char('#'));
    if (!QFileInfo(file).isFile() && hash > 0) {
        file = resolve(Page.left(hash));
        fragment = Page.mid(hash + 1);
    }
    // The state update on success comes through sourceChanged and PageShown.
    if (QFileInfo(file).isFile()) {
        QUrl url = QUrl::fromLocalFile(file);
        if (!fragment.isEmpty())
            url.setFragment(fragment);
        FBrowser->setSource(url);
    } else {
        // The placeholder page sets no source, so the shown file is cleared here and the steps
        // PageShown would run are run directly; its link leads back to the contents page.
        FBrowser->setHtml(tr("<h2>Страница не найдена</h2><p>В справке нет страницы «%1».</p>"
                                            "<p><a href=\"%2\">Содержание</a></p>")
                              .arg(Page.toHtmlEscaped(), QUrl::fromLocalFile(folder.filePath(ContentsPage)).toString()));
        FShownFile.clear();
        FShownFragment.clear();
        UpdateTitle();
        FollowInContents();
        MarkHits();
    }
    // Runs for both a found and a missing page, so a request from another program always brings
    // the window forward.
    BringToFront();
}

void THelpViewerForm::SetTitle(const QString &Title)
{
    // An empty title from a message falls back to the default caption.
    FTitle = Title.isEmpty() ? tr("Справка") : Title;
    UpdateTitle();
}

void THelpViewerForm::Receive(int Kind, const QString &Text)
{
    switch (Kind) {
    case laHelpFolder:
        SetFolder(Text);
        break;
    case laHelpPage:
        ShowPage(Text);
        break;
    case laHelpTitle:
        SetTitle(Text);
        break;
    default: // kinds of later libraries are not ours to handle
        break;
    }
}

void THelpViewerForm::Search(const QString &Text)
{
    // MarkHits runs before the empty check, so clearing the query also removes the old marks from
    // the page.
    FSearch.SetQuery(Text);
    FResults->clear();
    FSide->setCurrentWidget(FResults);
    MarkHits();
    if (FSearch.IsEmpty()) {
        statusBar()->clearMessage();
        return;
    }
    // Each result keeps its file in FileRole; GoToHit later walks them in list order.
    const QList<THelpSearch::TResult> found = FSearch.Find(FFolder);
    for (const THelpSearch::TResult &result : found) {
        auto *item = new QListWidgetItem(result.Title, FResults);
        item->setData(FileRole, result.File);
    }
    // This line has no FileRole, so OpenResult and GoToHit pass over it.
    if (found.isEmpty())
        FResults->addItem(new QListWidgetItem(tr("Ничего не найдено")));
    // The count is shown even when it is zero.
    statusBar()->showMessage(tr("Найдено страниц: %1").arg(found.size()));
}

void THelpViewerForm::closeEvent(QCloseEvent *Event)
{
    // Saved on every close; the constructor reads the same key back.
    const QByteArray Geometry = saveGeometry();
    // A place that cannot be kept is not worth a message on closing.
    TSafeSettings::Update(PlacementFile(), [&Geometry](QSettings &Settings) {
        Settings.setValue(QStringLiteral("Geometry"), Geometry);
    });
    QMainWindow::closeEvent(Event);
}

void THelpViewerForm::LoadContents()
{
    // The top entry for the contents page comes first; the book's entries are then added beside it
    // at root level, not under it.
    FContents->clear();
    const QDir folder(FFolder);
    const QString contents = QDir::cleanPath(folder.filePath(ContentsPage));
    auto *top = new QTreeWidgetItem(FContents, {tr("Содержание")});
    top->setData(0, FileRole, contents);
    const QString html = ReadPage(contents);
    AddEntries(FContents->invisibleRootItem(), THelpContents::Parse(html), folder);
    // Search stems words in the language the contents page declares.
    FSearch.SetLanguage(THelpContents::Language(html));
    // The page already shown is found again in the rebuilt tree.
    FollowInContents();
}

void THelpViewerForm::OpenContents(QTreeWidgetItem *Item)
{
    const QString file = Item->data(0, FileRole).toString();
    if (file.isEmpty())
        return;
    const QString fragment = Item->data(0, FragmentRole).toString();
    // The fragment is joined with '#', which ShowPage splits off again when no file has the joined
    // name.
    ShowPage(fragment.isEmpty() ? file : file + QLatin1Char('#') + fragment);
}

void THelpViewerForm::OpenResult(QListWidgetItem *Item)
{
    const QString file = Item->data(FileRole).toString();
    if (file.isEmpty())
        return;
    ShowPage(file);
    // FHits is read right after ShowPage, relying on MarkHits having run for the page just shown;
    // the reader lands on its first hit.
    if (!FHits.isEmpty())
        SelectHit(FHits.first());
}

void THelpViewerForm::PageShown(const QUrl &Source)
{
    // The browser's own source is not yet the new page while it tells of it.
    const QUrl source = FBrowser->source().resolved(Source);
    FShownFragment = source.fragment();
    // A page that is not a local file gets an empty FShownFile, which clears the tree's selection.
    FShownFile = source.isLocalFile() ? QDir::cleanPath(source.toLocalFile()) : QString();
    UpdateTitle();
    FollowInContents();
    MarkHits();
}

void THelpViewerForm::FollowInContents()
{
    const QString &fragment = FShownFragment;
    QTreeWidgetItem *shown = nullptr;
    // An empty FShownFile ends the loop at once, so a missing or outside page selects nothing.
    for (QTreeWidgetItemIterator it(FContents); *it && !FShownFile.isEmpty(); ++it) {
        if ((*it)->data(0, FileRole).toString() != FShownFile)
            continue;
        // Of several entries of one page, the one for the place shown.
        if (!shown || (*it)->data(0, FragmentRole).toString() == fragment)
            shown = *it;
        // An exact fragment match ends the search; otherwise the first entry of the file stays.
        // E.g. Print.html shown at "#margins", with entries for Print.html and Print.html#margins:
        // the first is taken, then the second replaces it and the loop stops.
        if ((*it)->data(0, FragmentRole).toString() == fragment)
            break;
    }
    if (!shown) {
        FContents->setCurrentItem(nullptr);
        FContents->clearSelection();
        return;
    }
    // Ancestors are expanded so that scrollToItem can bring the entry into view.
    for (QTreeWidgetItem *parent = shown->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    FContents->setCurrentItem(shown);
    FContents->scrollToItem(shown);
}

void THelpViewerForm::MarkHits()
{
    // GoToHit walks this list as if it is in document order.
    FHits = FSearch.Hits(FBrowser->document());
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat mark;
    mark.setBackground(QColor(255, 235, 120));
    for (const QTextCursor &hit : std::as_const(FHits))
        marks.append({hit, mark});
    FBrowser->setExtraSelections(marks);
}

void THelpViewerForm::SelectHit(const QTextCursor &Hit)
{
    // Setting the cursor selects the hit, so the next F3 starts from it.
    FBrowser->setTextCursor(Hit);
    FBrowser->ensureCursorVisible();
    statusBar()->clearMessage();
}

void THelpViewerForm::GoToHit(bool Forward)
{
    if (FSearch.IsEmpty()) {
        statusBar()->showMessage(tr("Введите, что искать"));
        FSearchField->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // From the hit selected, or from the cursor the reader placed.
    const QTextCursor at = FBrowser->textCursor();
    if (Forward) {
        for (const QTextCursor &hit : std::as_const(FHits)) {
            // Forward takes the first hit starting after the selection's start, or, with a bare
            // cursor, one starting right at it. E.g. hits at 40 and 75: a cursor at 40 selects 40,
            // while with hit 40 selected the next is 75.
            if (hit.selectionStart() > at.selectionStart() ||
                (!at.hasSelection() && hit.selectionStart() == at.position())) {
                SelectHit(hit);
                return;
            }
        }
    } else {
        for (auto hit = FHits.crbegin(); hit != FHits.crend(); ++hit) {
            // Backward takes the last hit starting strictly before the current selection.
            if (hit->selectionStart() < at.selectionStart()) {
                SelectHit(*hit);
                return;
            }
        }
    }
    // On to the next page found, in the order of the results.
    QStringList files;
    // Only result lines with a file count, so the "nothing found" line never becomes a target.
    for (int row = 0; row < FResults->count(); ++row) {
        const QString file = FResults->item(row)->data(FileRole).toString();
        if (!file.isEmpty())
            files << file;
    }
    // -1 when the shown page is not among the results: forward then starts at row 0, backward at
    // the last row.
    qsizetype row = files.indexOf(FShownFile);
    for (;;) {
        row = Forward ? row + 1 : (row < 0 ? files.size() - 1 : row - 1);
        if (row < 0 || row >= files.size()) {
            statusBar()->showMessage(Forward ? tr("Дальше совпадений нет")
                                             : tr("Выше совпадений нет"));
            return;
        }
        FResults->setCurrentRow(int(row));
        ShowPage(files[row]);
        // A result page showing no hits is passed over and the loop tries the next, ending at
        // either edge of the list.
        if (!FHits.isEmpty()) {
            // Going forward the reader lands on a page's first hit, going back on its last.
            SelectHit(Forward ? FHits.first() : FHits.last());
            return;
        }
    }
}

void THelpViewerForm::UpdateTitle()
{
    // The page's title, empty when the page has none, so the window then shows the book title
    // alone.
    const QString page = FBrowser->documentTitle();
    setWindowTitle(page.isEmpty() ? FTitle : FTitle + QStringLiteral(" — ") + page);
}

void THelpViewerForm::Print()
{
    // The same printer each time, so the dialog opens with the previous choices.
    QPrintDialog dialog(FPrinter.get(), this);
    dialog.setWindowTitle(tr("Печать страницы справки"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString page = FBrowser->documentTitle();
    // The job is named after the page, or the book title when the page has none.
    if (!FBrowser->Print(FPrinter.get(), page.isEmpty() ? FTitle : page))
        QMessageBox::warning(this, tr("Печать"),
                             tr("Не удалось напечатать страницу: принтер или файл недоступен."));
}

void THelpViewerForm::BringToFront()
{
    // A minimized window is restored first; show, raise and activateWindow then ask for it to come
    // forward and take focus.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}
