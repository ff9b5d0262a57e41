#include "THelpViewerForm.h"

#include "TSafeSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolBar>

namespace {

const QString DefaultTitle = QString::fromUtf8("Справка");

QString ReadPage(const QString &File)
{
    QByteArray bytes;
    return THelpBrowser::ReadLocal(File, bytes) ? QString::fromUtf8(bytes) : QString();
}

QString PageTitle(const QString &Html)
{
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    return QTextDocumentFragment::fromHtml(title.match(Html).captured(1)).toPlainText().trimmed();
}

QListWidgetItem *PageItem(const QString &Caption, const QString &File)
{
    auto *item = new QListWidgetItem(Caption);
    item->setData(Qt::UserRole, File);
    return item;
}

QString PlacementFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tervani"), QStringLiteral("tvnhelp"))
        .fileName();
}

} // namespace

THelpViewerForm::THelpViewerForm(QWidget *Parent)
    : QMainWindow(Parent), FTitle(DefaultTitle), FBrowser(new THelpBrowser), FSide(new QTabWidget),
      FContents(new QListWidget), FResults(new QListWidget), FSearch(new QLineEdit),
      FPrinter(std::make_unique<QPrinter>())
{
    setObjectName(QStringLiteral("HelpViewerForm"));
    FBrowser->setOpenExternalLinks(true);
    FSide->addTab(FContents, QString::fromUtf8("Содержание"));
    FSide->addTab(FResults, QString::fromUtf8("Поиск"));

    auto *split = new QSplitter;
    split->addWidget(FSide);
    split->addWidget(FBrowser);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 640});
    setCentralWidget(split);

    QToolBar *bar = addToolBar(QString::fromUtf8("Справка"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *back = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), QString::fromUtf8("Назад"),
                                   FBrowser, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    QAction *forward = bar->addAction(QIcon::fromTheme(QStringLiteral("go-next")), QString::fromUtf8("Вперёд"),
                                      FBrowser, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(FBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    bar->addAction(QIcon::fromTheme(QStringLiteral("go-home")), QString::fromUtf8("Содержание"), this,
                   [this] { ShowPage(QString()); });
    QAction *print = bar->addAction(QIcon::fromTheme(QStringLiteral("document-print")), QString::fromUtf8("Печать"),
                                    this, &THelpViewerForm::Print);
    print->setShortcut(QKeySequence::Print);
    bar->addSeparator();
    FSearch->setPlaceholderText(QString::fromUtf8("Поиск в справке"));
    FSearch->setClearButtonEnabled(true);
    FSearch->setMaximumWidth(260);
    bar->addWidget(FSearch);
    connect(FSearch, &QLineEdit::returnPressed, this, [this] { Search(FSearch->text()); });
    QAction *find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, FSearch, [this] { FSearch->setFocus(Qt::ShortcutFocusReason); });
    addAction(find);

    // A click opens a page, as in a table of contents on paper; Enter does too.
    for (QListWidget *list : {FContents, FResults}) {
        connect(list, &QListWidget::itemClicked, this, &THelpViewerForm::Open);
        connect(list, &QListWidget::itemActivated, this, &THelpViewerForm::Open);
    }
    connect(FBrowser, &QTextBrowser::sourceChanged, this, &THelpViewerForm::UpdateTitle);

    resize(900, 640);
    restoreGeometry(QSettings(PlacementFile(), QSettings::IniFormat).value(QStringLiteral("Geometry")).toByteArray());
    UpdateTitle();
}

THelpViewerForm::~THelpViewerForm() = default;

void THelpViewerForm::SetFolder(const QString &Folder)
{
    if (Folder == FFolder)
        return;
    FFolder = Folder;
    FBrowser->setSearchPaths({Folder});
    FResults->clear();
    LoadContents();
}

void THelpViewerForm::ShowPage(const QString &Page)
{
    QString file = Page.isEmpty() ? QString(ContentsPage) : Page;
    const QDir folder(FFolder);
    if (!QFileInfo(file).isAbsolute())
        file = folder.filePath(file);
    if (!QFileInfo(file).isFile() && QFileInfo(file + QLatin1String(".html")).isFile())
        file += QLatin1String(".html");
    if (QFileInfo(file).isFile()) {
        FBrowser->setSource(QUrl::fromLocalFile(file));
    } else {
        FBrowser->setHtml(QString::fromUtf8("<h2>Страница не найдена</h2><p>В справке нет страницы «%1».</p>"
                                            "<p><a href=\"%2\">Содержание</a></p>")
                              .arg(Page.toHtmlEscaped(), QUrl::fromLocalFile(folder.filePath(ContentsPage)).toString()));
        UpdateTitle();
    }
    BringToFront();
}

void THelpViewerForm::SetTitle(const QString &Title)
{
    FTitle = Title.isEmpty() ? DefaultTitle : Title;
    UpdateTitle();
}

void THelpViewerForm::Search(const QString &Text)
{
    FQuery = Text.trimmed();
    FResults->clear();
    FSide->setCurrentWidget(FResults);
    if (FQuery.isEmpty())
        return;
    const QStringList pages = QDir(FFolder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString &name : pages) {
        const QString file = QDir(FFolder).filePath(name);
        const QString html = ReadPage(file);
        if (QTextDocumentFragment::fromHtml(html).toPlainText().contains(FQuery, Qt::CaseInsensitive))
            FResults->addItem(PageItem(PageTitle(html).isEmpty() ? name : PageTitle(html), file));
    }
    if (FResults->count() == 0)
        FResults->addItem(new QListWidgetItem(QString::fromUtf8("Ничего не найдено")));
}

void THelpViewerForm::closeEvent(QCloseEvent *Event)
{
    const QByteArray Geometry = saveGeometry();
    // A place that cannot be kept is not worth a message on closing.
    TSafeSettings::Update(PlacementFile(), [&Geometry](QSettings &Settings) {
        Settings.setValue(QStringLiteral("Geometry"), Geometry);
    });
    QMainWindow::closeEvent(Event);
}

void THelpViewerForm::LoadContents()
{
    FContents->clear();
    const QString contents = QDir::cleanPath(QDir(FFolder).filePath(ContentsPage));
    FContents->addItem(PageItem(QString::fromUtf8("Содержание"), contents));
    static const QRegularExpression link(QStringLiteral("<a\\s+href=\"([^\"#:]+)(?:#[^\"]*)?\"[^>]*>(.*?)</a>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    QStringList listed{contents};
    for (const QRegularExpressionMatch &m : link.globalMatch(ReadPage(contents))) {
        const QString file = QDir::cleanPath(QDir(FFolder).filePath(m.captured(1)));
        if (listed.contains(file))
            continue;
        listed << file;
        const QString caption = QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText().simplified();
        FContents->addItem(PageItem(QStringLiteral("    ") + caption, file));
    }
}

void THelpViewerForm::Open(QListWidgetItem *Item)
{
    const QString file = Item->data(Qt::UserRole).toString();
    if (file.isEmpty())
        return;
    ShowPage(file);
    if (Item->listWidget() == FResults && !FQuery.isEmpty())
        FBrowser->find(FQuery);
}

void THelpViewerForm::UpdateTitle()
{
    const QString page = FBrowser->documentTitle();
    setWindowTitle(page.isEmpty() ? FTitle : FTitle + QString::fromUtf8(" — ") + page);
}

void THelpViewerForm::Print()
{
    QPrintDialog dialog(FPrinter.get(), this);
    dialog.setWindowTitle(QString::fromUtf8("Печать страницы справки"));
    if (dialog.exec() == QDialog::Accepted)
        FBrowser->print(FPrinter.get());
}

void THelpViewerForm::BringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}
