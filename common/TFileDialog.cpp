#include "TFileDialog.h"

#include "MessageBox.h"
#include "tvnAPI.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QListView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

namespace {

// Room for the full size and date columns and a file name of forty letters.
constexpr int NameColumnLetters = 40;

// Sizes and dates in the program's language: the file model writes them in
// the system's, whatever the program speaks.
class TLocalizedFiles : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &Index, int Role) const override
    {
        const auto *Files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (Role != Qt::DisplayRole || !Files)
            return QIdentityProxyModel::data(Index, Role);
        const QModelIndex Source = mapToSource(Index);
        if (Index.column() == 1 && !Files->isDir(Source))
            return QLocale().formattedDataSize(Files->size(Source));
        if (Index.column() == 3)
            return QLocale().toString(Files->lastModified(Source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(Index, Role);
    }
};

} // namespace

TFileDialog::TFileDialog(QWidget *Parent)
    : QFileDialog(Parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ReadOnly, false);
    setViewMode(QFileDialog::Detail);
    setSizeGripEnabled(true);
    setProxyModel(new TLocalizedFiles(this));
    // Kept between uses, the dialog would keep the completion list of a typed
    // path open after Enter: over the window, it would take the next click.
    connect(this, &QDialog::finished, this, [this] {
        const QList<QCompleter *> Completers = findChildren<QCompleter *>();
        for (QCompleter *Completer : Completers)
            Completer->popup()->hide();
    });
    // The columns are measured again once the folder's entries are known.
    if (auto *Model = findChild<QFileSystemModel *>())
        connect(Model, &QFileSystemModel::directoryLoaded, this, [this] {
            QTimer::singleShot(0, this, &TFileDialog::FitContents);
        });
}

QString TFileDialog::FilterSuffix(const QString &Filter)
{
    static const QRegularExpression FirstPattern(QStringLiteral("\\*\\.([^ ;)]+)"));
    const QRegularExpressionMatch Match = FirstPattern.match(Filter);
    return Match.hasMatch() ? Match.captured(1) : QString();
}

QString TFileDialog::WithDefaultSuffix(const QString &FileName, const QString &Filter)
{
    const QString Suffix = FilterSuffix(Filter);
    if (FileName.isEmpty() || Suffix.isEmpty() || QFileInfo(FileName).fileName().contains(QLatin1Char('.')))
        return FileName;
    return FileName + QLatin1Char('.') + Suffix;
}

QString TFileDialog::OpenFileName(QWidget *Parent, const QString &Filter, const QString &Folder, const QString &Name)
{
    TFileDialog Dialog(Parent);
    if (!Name.isEmpty())
        Dialog.setObjectName(Name);
    Dialog.setDirectory(Folder.isEmpty() ? QDir::homePath() : Folder);
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    Dialog.setNameFilter(Filter);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return QString();
    return Dialog.selectedFiles().constFirst();
}

QString TFileDialog::SaveFileName(QWidget *Parent, const QString &Suggested, const QStringList &Filters,
                                  int &FilterIndex, const std::function<void(TFileDialog &)> &Extend)
{
    TFileDialog Dialog(Parent);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setDirectory(QDir::homePath());
    Dialog.setNameFilters(Filters);
    const QString Initial = Filters.value(FilterIndex, Filters.value(0));
    Dialog.selectNameFilter(Initial);
    Dialog.setDefaultSuffix(FilterSuffix(Initial));
    // The suffix follows the filter the user picks, before the overwrite
    // question is asked.
    connect(&Dialog, &QFileDialog::filterSelected, &Dialog,
            [&Dialog](const QString &Filter) { Dialog.setDefaultSuffix(FilterSuffix(Filter)); });
    Dialog.selectFile(Suggested);
    if (Extend)
        Extend(Dialog);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return QString();
    FilterIndex = static_cast<int>(Filters.indexOf(Dialog.selectedNameFilter()));
    return Dialog.selectedFiles().constFirst();
}

void TFileDialog::accept()
{
    const QStringList Files = selectedFiles();
    if (acceptMode() == QFileDialog::AcceptSave && !Files.isEmpty()) {
        const QFileInfo Chosen(Files.constFirst());
        if (!Chosen.isDir() && !Chosen.absoluteDir().exists()) {
            RunMessageBox(this, tvnAPI::ApplicationTitle(),
                          tr("Папка \"%1\" не существует.\nВыберите существующую папку.")
                              .arg(QDir::toNativeSeparators(Chosen.absolutePath())),
                          mbIconWarning);
            return;
        }
    }
    QFileDialog::accept();
}

void TFileDialog::showEvent(QShowEvent *Event)
{
    QFileDialog::showEvent(Event);
    FitContents();
}

void TFileDialog::FitContents()
{
    auto *SideBar = findChild<QListView *>(QStringLiteral("sidebar"));
    auto *Splitter = findChild<QSplitter *>(QStringLiteral("splitter"));
    auto *Tree = findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!isVisible() || !SideBar || !Splitter || !Tree)
        return;

    // The side bar as wide as its longest place name.
    const int SideWidth = SideBar->sizeHintForColumn(0) + 2 * SideBar->frameWidth()
                          + SideBar->verticalScrollBar()->sizeHint().width();

    // Size, type and date as wide as their contents, the name column the rest.
    QHeaderView *Header = Tree->header();
    int ColumnsWidth = Header->fontMetrics().averageCharWidth() * NameColumnLetters;
    for (int Column = 1; Column < Header->count(); ++Column) {
        if (Header->isSectionHidden(Column))
            continue;
        Header->setSectionResizeMode(Column, QHeaderView::ResizeToContents);
        ColumnsWidth += qMax(Header->sectionSizeHint(Column), static_cast<QAbstractItemView *>(Tree)->sizeHintForColumn(Column));
    }
    Header->setSectionResizeMode(0, QHeaderView::Stretch);
    Header->setStretchLastSection(false);
    const int ViewWidth = ColumnsWidth + 2 * Tree->frameWidth() + Tree->verticalScrollBar()->sizeHint().width();

    // The whole dialog: the two panes, the splitter handle and the margins
    // around them, within the screen.
    const int Chrome = width() - Splitter->width() + Splitter->handleWidth();
    QSize Wanted(SideWidth + ViewWidth + Chrome, qMax(height(), 480));
    if (const QScreen *Screen = screen())
        Wanted = Wanted.boundedTo(Screen->availableGeometry().size() * 9 / 10);
    resize(Wanted.expandedTo(size()));
    // A wider window widens the file list; the side bar keeps its width.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({SideWidth, ViewWidth});
}
