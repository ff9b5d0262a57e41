/*
 * Shows the clipart gallery: a category list on the left and a thumbnail view on the right. The
 * two built-in categories read numbered JPEG resources from a library loaded on first show; the
 * user category lists the files of UserFolder(). The view's row is the only link between a
 * thumbnail and its picture: built-in row r is resource r + 1, and a user item carries its path in
 * PathRole. Picture() reloads from that source on each call. A hover handler on the view's
 * viewport places a copy button over built-in thumbnails, and CopyToUser uses that button's item.
 */
#include "TPictursForm.h"

#include "DialogButtons.h"
#include "MetafileDecoder.h"
#include "QSLTypes.h"
#include "TDialogHost.h"
#include "TPictureFrame.h"
#include "TSafeFileDevice.h"
#include "TTvSpeedButton.h"
#include "cliparts.h"
#include "tvnAPI.h"
#include "tvnlibbw.h"
#include "TFileDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLibrary>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString OpenFilter()
{
    return QCoreApplication::translate("TPictursForm",
        "Файлы рисунков (*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|"
        "*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|GIF - формат (*.gif)|*.gif|"
        "PNG - формат (*.png)|*.png|JPEG - формат (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
        "Точечные рисунки (*.bmp)|*.bmp|Иконки (*.ico)|*.ico|Метафайлы (*.emf;*.wmf)|*.emf;*.wmf");
}

// Resource numbers tried per built-in category; a listing stops early at the first one missing.
constexpr int ColorCount = 78;
constexpr int BlackWhiteCount = 71;
// Thumbnail edge in pixels, also used as the view's icon size.
constexpr int ThumbSize = 128;
// Room for five columns and three rows of thumbnails with their captions.
constexpr QSize DefaultSize(900, 620);
constexpr QSize MinimumSize(474, 313);

QString UnreadableText()
{
    return QCoreApplication::translate("TPictursForm", "Файл рисунка повреждён или имеет неизвестный формат.");
}

// Width and height converted to millimetres; sizes converting to 30 and 20 mm give "30x20"
// followed by the translated unit.
QString SizeCaption(const QSize &Size)
{
    return QString::number(PixelsToMmX(Size.width())) + QLatin1Char('x') + QString::number(PixelsToMmY(Size.height()))
           + QCoreApplication::translate("TPictursForm", "мм");
}

// The copy button's glyph: two overlapping white sheets outlined in dark blue on a magenta 16 x 16
// ground.
QImage CopyGlyph()
{
    QImage Image(16, 16, QImage::Format_RGB32);
    Image.fill(QColor(255, 0, 255));
    QPainter P(&Image);
    P.setPen(Qt::darkBlue);
    P.setBrush(Qt::white);
    P.drawRect(1, 1, 9, 10);
    P.drawRect(5, 4, 9, 10);
    return Image;
}

// Restores the cursor and the list's updates however a listing ends.
class TListingGuard
{
public:
    explicit TListingGuard(QListWidget *List)
        : FList(List)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FList->setUpdatesEnabled(false);
    }
    ~TListingGuard()
    {
        FList->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    TListingGuard(const TListingGuard &) = delete;
    TListingGuard &operator=(const TListingGuard &) = delete;

private:
    QListWidget *FList;
};

} // namespace

TPictursForm::TPictursForm(TDialogHost &Host, const QString &ConfigDir, QWidget *Owner)
    : TSrzForm(Owner)
    , FHost(Host)
    , FConfigDir(ConfigDir)
{
    setObjectName(QStringLiteral("PictursForm"));
    // The base form keeps its saved placement in the configuration folder.
    SetConfigPath(ConfigDir);
    // Shown modally and owned by the caller.
    SetFreeOnClose(false);
    setWindowTitle(tr("Картинки"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Sizeable, so the saved placement brings back the size the user chose.
    setMinimumSize(MinimumSize);
    resize(DefaultSize);
    setSizeGripEnabled(true);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    auto *Body = new QHBoxLayout;
    Layout->addLayout(Body, 1);
    ListBox1 = new QListWidget(this);
    ListBox1->addItems({tr("Цветные"), tr("Чёрно-белые"), tr("Пользовательские")});
    // 113 wide, or wider where the font needs it.
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed width, so the category list never grows with the window. sizeHintForColumn gives the
    // widest caption; the frame and a small margin are added to it.
    ListBox1->setFixedWidth(qMax(113, ListBox1->sizeHintForColumn(0) + 2 * ListBox1->frameWidth() + 6));
    Body->addWidget(ListBox1);

    auto *Right = new QVBoxLayout;
    Right->setSpacing(0);
    Body->addLayout(Right, 1);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mnuAdd = ToolBar1->addAction(style()->standardIcon(QStyle::SP_FileDialogNewFolder), tr("Добавить"));
    mnuAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuDelete = ToolBar1->addAction(style()->standardIcon(QStyle::SP_TrashIcon), tr("Удалить"));
    mnuDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    // Hidden until the user category is listed; ListCategory switches it on and off.
    ToolBar1->setVisible(false);
    Right->addWidget(ToolBar1);
    ListView1 = new QListWidget(this);
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setIconSize(QSize(ThumbSize, ThumbSize));
    ListView1->setResizeMode(QListView::Adjust);
    ListView1->setMovement(QListView::Static);
    ListView1->setSpacing(4);
    // Mouse tracking makes the viewport report moves without a pressed button, and the filter
    // turns these into Hover calls.
    ListView1->viewport()->setMouseTracking(true);
    ListView1->viewport()->installEventFilter(this);
    Right->addWidget(ListView1, 1);

    // A child of the viewport, so it is placed in the same coordinates that itemAt and
    // visualItemRect use.
    SpTBXSpeedButton1 = new TTvSpeedButton(ListView1->viewport());
    SpTBXSpeedButton1->setFixedSize(25, 25);
    SpTBXSpeedButton1->SetGlyph(CopyGlyph());
    SpTBXSpeedButton1->setToolTip(tr("Копировать в \"Пользовательские\""));
    SpTBXSpeedButton1->hide();

    Layout->addWidget(NewButtonPanel(this, 42, OkButton, CancelButton));

    OpenPictureDialog1 = new TFileDialog(this);
    OpenPictureDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenPictureDialog1->setNameFilters(TPictureFrame::NameFilters(OpenFilter()));

    // The current category, reached by mouse or keyboard, is the one listed.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TPictursForm::ListCategory);
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListView1->setFocus(); });
    connect(ListView1, &QListWidget::itemSelectionChanged, this, &TPictursForm::SelectionChanged);
    // A double click accepts only when it left its item selected.
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *Item) {
        if (Item->isSelected())
            accept();
    });
    connect(SpTBXSpeedButton1, &TTvSpeedButton::clicked, this, &TPictursForm::CopyToUser);
    connect(mnuAdd, &QAction::triggered, this, [this] {
        if (OpenPictureDialog1->exec() == QDialog::Accepted && !OpenPictureDialog1->selectedFiles().isEmpty())
            AddFile(OpenPictureDialog1->selectedFiles().first());
    });
    connect(mnuDelete, &QAction::triggered, this, &TPictursForm::DeleteSelected);
    // Starts with OK and Delete disabled, since nothing is listed yet.
    SelectionChanged();
}

TPictursForm::~TPictursForm()
{
    // The library is held only while the window lives; no picture keeps
    // pointing into it, every one is decoded into its own memory.
    if (FRes)
        FRes->unload();
}

QString TPictursForm::UserFolder() const
{
    // Without a configuration folder there is no user collection.
    return FConfigDir.isEmpty() ? QString() : FConfigDir + QStringLiteral("/Clipart");
}

int TPictursForm::Category() const
{
    // What is listed is always the current row: every change of it lists anew.
    return ListBox1->currentRow();
}

void TPictursForm::showEvent(QShowEvent *Event)
{
    TSrzForm::showEvent(Event);
    // The library is loaded once, on the first show. If loading fails, FRes stays null and the
    // built-in categories list empty, while the user category still works.
    if (!FRes) {
        FRes = std::make_unique<QLibrary>(tvnAPI::ProgramDir() + QStringLiteral("/libcliparts.so"));
        if (!FRes->load())
            FRes.reset();
        // Goes through SelectCategory so the colour category is listed even when its row is
        // current already.
        SelectCategory(ctColor);
    }
}

QByteArray TPictursForm::ResourceBytes(const QString &Name) const
{
    if (!FRes)
        return {};
    // The lookup function is resolved on each call. A missing symbol or an unknown name gives
    // empty bytes, which callers treat as no picture.
    const auto Find = reinterpret_cast<decltype(&clFindResource)>(FRes->resolve("clFindResource"));
    const void *Data = nullptr;
    uint32_t Size = 0;
    if (!Find || !Find(u"JPEG", reinterpret_cast<const char16_t *>(Name.utf16()), &Data, &Size))
        return {};
    // The bytes live in the library, which outlives every use of them here.
    return QByteArray::fromRawData(static_cast<const char *>(Data), qsizetype(Size));
}

bool TPictursForm::LoadResource(const QString &Name, TPicture &Target) const
{
    const QByteArray Bytes = ResourceBytes(Name);
    // Empty bytes fail without calling the loader.
    return !Bytes.isEmpty() && Target.LoadFromData(Bytes);
}

void TPictursForm::SelectCategory(int Category)
{
    // Choosing the current category again lists it anew.
    if (ListBox1->currentRow() == Category)
        ListCategory(Category);
    else
        ListBox1->setCurrentRow(Category);
}

void TPictursForm::ListCategory(int Category)
{
    // The hovered item and its button area belong to the old listing, so they are cleared.
    SpTBXSpeedButton1->hide();
    FFocusIndex = -1;
    FRect = QRect();
    ToolBar1->setVisible(Category == ctUser);
    if (Category == ctColor)
        ListBuiltIn(QStringLiteral("CL"), ColorCount);
    else if (Category == ctBlackWhite)
        ListBuiltIn(QStringLiteral("BW"), BlackWhiteCount);
    else
        ListUser();
}

void TPictursForm::AddItem(const QImage &Image, const QString &Path)
{
    auto *Item = new QListWidgetItem(QIcon(QPixmap::fromImage(Thumbnail(Image))), SizeCaption(Image.size()));
    // Only user items carry a path; a built-in item is found by its row.
    if (!Path.isEmpty())
        Item->setData(PathRole, Path);
    ListView1->addItem(Item);
}

void TPictursForm::ListBuiltIn(const QString &Prefix, int Count)
{
    ListView1->clear();
    if (FRes) {
        TListingGuard Guard(ListView1);
        // Names count up from 1 (CL1, CL2 and so on). The first missing name ends the list, so row
        // r always holds resource r + 1; Picture and CopyToUser rely on this.
        for (int N = 1; N <= Count; ++N) {
            TPicture Picture;
            if (!LoadResource(Prefix + QString::number(N), Picture))
                break;
            AddItem(Picture.Image(), QString());
        }
    }
    ShowListed();
}

void TPictursForm::ListUser()
{
    ListView1->clear();
    QStringList Unreadable;
    if (!UserFolder().isEmpty()) {
        TListingGuard Guard(ListView1);
        // Sorted by name, with hidden and system files included; subfolders are not listed.
        const QFileInfoList Entries =
            QDir(UserFolder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        // One unreadable file costs only its own thumbnail.
        for (const QFileInfo &Entry : Entries) {
            TPicture Picture;
            QString Error;
            if (Picture.LoadFromFile(Entry.absoluteFilePath(), &Error))
                AddItem(Picture.Image(), Entry.absoluteFilePath());
            else if (Error != PictureReadingCancelled())
                Unreadable << Entry.fileName();
        }
    }
    ShowListed();
    // All unreadable names go into a single error message, shown after the list is filled.
    if (!Unreadable.isEmpty())
        FHost.ShowMessageBox(tr("Не удалось прочитать рисунки из папки \"%1\":\n%2\n%3")
                                 .arg(QDir::toNativeSeparators(UserFolder()), Unreadable.join(QLatin1Char('\n')),
                                      UnreadableText()),
                             16);
}

void TPictursForm::ShowListed()
{
    // A category chosen with the keyboard keeps the focus in the category
    // list, so the next arrow key goes on to the next category.
    if (!ListBox1->hasFocus())
        ListView1->setFocus();
    // The first thumbnail is made current, which in this view also selects it and so enables OK.
    if (ListView1->count() > 0)
        ListView1->setCurrentRow(0);
    // Called even when nothing is listed, so OK and Delete turn off for an empty category.
    SelectionChanged();
}

QImage TPictursForm::Thumbnail(const QImage &Picture)
{
    QImage Thumb(ThumbSize, ThumbSize, QImage::Format_RGB32);
    Thumb.fill(Qt::white);
    QSize Area = Picture.size();
    // Scaled only when a side exceeds 128, by the larger ratio. 256 x 128 gives Kx 2 and Ky 1, so
    // it is drawn at 128 x 64 from (0, 32); 50 x 30 stays unscaled at (39, 49).
    if (Picture.width() > ThumbSize || Picture.height() > ThumbSize) {
        const double Kx = double(Picture.width()) / ThumbSize, Ky = double(Picture.height()) / ThumbSize;
        Area = Kx > Ky ? QSize(ThumbSize, int(Picture.height() / Kx)) : QSize(int(Picture.width() / Ky), ThumbSize);
    }
    QPainter Painter(&Thumb);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawImage(QRect(QPoint((ThumbSize - Area.width()) / 2, (ThumbSize - Area.height()) / 2), Area), Picture);
    return Thumb;
}

void TPictursForm::SelectionChanged()
{
    const QList<QListWidgetItem *> Selected = ListView1->selectedItems();
    // The first selected row is remembered; -1 means none, which Picture() turns into an empty
    // picture.
    FPictureIndex = Selected.isEmpty() ? -1 : ListView1->row(Selected.first());
    OkButton->setEnabled(!Selected.isEmpty());
    mnuDelete->setEnabled(!Selected.isEmpty());
}

const TPicture &TPictursForm::Picture()
{
    // Cleared first, so a failed load below returns an empty picture rather than the previous one.
    FPicture.Clear();
    if (FPictureIndex < 0)
        return FPicture;
    switch (Category()) {
    // Rows map to resource numbers one higher, as ListBuiltIn lists them.
    case ctColor: LoadResource(QStringLiteral("CL%1").arg(FPictureIndex + 1), FPicture); break;
    case ctBlackWhite: LoadResource(QStringLiteral("BW%1").arg(FPictureIndex + 1), FPicture); break;
    default:
        if (QListWidgetItem *Item = ListView1->item(FPictureIndex))
            FPicture.LoadFromFile(Item->data(PathRole).toString());
    }
    return FPicture;
}

QString TPictursForm::NewUserFileName(const QString &Suffix) const
{
    char16_t Buffer[102] = {};
    // The file name is a fresh GUID, so copies do not overwrite each other. The result is empty
    // when there is no user folder or no GUID could be made.
    if (UserFolder().isEmpty() || !lbCreateGUID(Buffer))
        return QString();
    return UserFolder() + QLatin1Char('/') + QString::fromUtf16(Buffer) + Suffix;
}

bool TPictursForm::AddFile(const QString &FileName)
{
    const QString Suffix = QFileInfo(FileName).suffix();
    // The source's suffix is kept, so the copy is read in the same format: "sun.png" is stored as
    // the GUID followed by ".png".
    const QString Target = NewUserFileName(Suffix.isEmpty() ? QString() : QLatin1Char('.') + Suffix);
    if (Target.isEmpty())
        return false;
    QDir().mkpath(UserFolder());
    // A non-zero result is the copy's error code, turned into text for the message.
    if (const int Result = TSafeFile::Copy(QFile::encodeName(FileName).toStdString(),
                                           QFile::encodeName(Target).toStdString())) {
        FHost.ShowMessageBox(tr("Не удалось скопировать файл \"%1\" в папку \"%2\". %3")
                                 .arg(QDir::toNativeSeparators(FileName), QDir::toNativeSeparators(UserFolder()),
                                      SafeFileErrorText(Result)),
                             16);
        return false;
    }
    TPicture Picture;
    QString Error;
    // The copy is loaded, not the source, so the list shows what the folder actually holds.
    if (!Picture.LoadFromFile(Target, &Error)) {
        // A copy that cannot be shown would only spoil every later listing.
        QFile::remove(Target);
        if (Error != PictureReadingCancelled())
            FHost.ShowMessageBox(Error, 16);
        return false;
    }
    AddItem(Picture.Image(), Target);
    return true;
}

void TPictursForm::DeleteSelected()
{
    // Acts on the current item only when it is also selected, so a current but deselected item is
    // never deleted.
    QListWidgetItem *Item = ListView1->currentItem();
    if (!Item || !Item->isSelected())
        return;
    const QString Path = Item->data(PathRole).toString();
    // A symbolic link is removed itself, never what it points at.
    QFile::remove(Path);
    const QFileInfo Left(Path);
    // The item leaves the list only when the file is really gone; if the removal fails, the item
    // stays listed.
    if (!Left.exists() && !Left.isSymLink())
        delete ListView1->takeItem(ListView1->row(Item));
}

void TPictursForm::CopyToUser()
{
    // Works only in the built-in categories, and on the last hovered item rather than the
    // selection.
    if (FFocusIndex < 0 || Category() == ctUser)
        return;
    // The copied item also becomes the current one in the view.
    ListView1->setCurrentRow(FFocusIndex);
    ListView1->setFocus();
    const QString Prefix = Category() == ctColor ? QStringLiteral("CL") : QStringLiteral("BW");
    // The resource is a JPEG file already: its own bytes are stored, so the
    // copy loses nothing to a second encoding.
    const QByteArray Bytes = ResourceBytes(Prefix + QString::number(FFocusIndex + 1));
    if (Bytes.isEmpty())
        return;
    // The user category is not the one listed, so the copy only goes to disk; it appears the next
    // time the user category is listed.
    const QString Target = NewUserFileName(QStringLiteral(".jpg"));
    QDir().mkpath(UserFolder());
    QString Error;
    if (Target.isEmpty() || !TSafeFileDevice::WriteFile(Target, Bytes, &Error))
        FHost.ShowMessageBox(tr("Не удалось сохранить рисунок в \"Пользовательские\". %1").arg(Error), 16);
}

// The button area is the hovered item's rectangle less 12 pixels on the right and 15 at the
// bottom. It is kept after the pointer leaves the item, so moving into the gap between thumbnails
// hides the button. An item at (0, 0) sized 136 x 150 gives the area (0, 0) to (123, 134), with
// the button at (5, 5).
void TPictursForm::Hover(const QPoint &Pos)
{
    if (Category() == ctUser) {
        SpTBXSpeedButton1->hide();
        return;
    }
    if (QListWidgetItem *Item = ListView1->itemAt(Pos)) {
        const QRect Bounds = ListView1->visualItemRect(Item);
        FFocusIndex = ListView1->row(Item);
        SpTBXSpeedButton1->move(Bounds.topLeft() + QPoint(5, 5));
        FRect = Bounds.adjusted(0, 0, -12, -15);
    }
    SpTBXSpeedButton1->setVisible(FRect.contains(Pos));
}

bool TPictursForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == ListView1->viewport()) {
        if (Event->type() == QEvent::MouseMove)
            Hover(static_cast<QMouseEvent *>(Event)->position().toPoint());
        else if (Event->type() == QEvent::Leave
                 && !FRect.contains(ListView1->viewport()->mapFromGlobal(QCursor::pos())))
            SpTBXSpeedButton1->hide();
    }
    // The event is always passed on, so the view still gets every mouse move.
    return TSrzForm::eventFilter(Watched, Event);
}
