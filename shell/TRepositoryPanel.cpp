/*
 * Builds the side panel that lists repository entries as preview tiles with captions, and places,
 * renames or removes the current one. Refresh rebuilds the whole list from TRepository::Entries
 * and restores the current item by file name. Each item keeps its file name and stored caption in
 * user roles, and its editable flag marks a sound entry for UpdateCommands. Placing goes to the
 * owner through OnPlace, by command, double-click, Enter, or a drag that carries the file name
 * under MimeType. Renaming is in-place editing that Renamed writes back, and FFilling is set
 * whenever the panel itself changes item text, so itemChanged is ignored then.
 */
#include "TRepositoryPanel.h"

#include "AppUtils.h"
#include "CommandIcons.h"
#include "EQSLException.h"
#include "TQSLCard.h"
#include "TRepository.h"

#include <QAction>
#include <QBuffer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// FileRole holds the entry's file name, which is its identity. CaptionRole holds the stored
// caption, which Renamed compares an edit with and restores on failure.
constexpr int FileRole = Qt::UserRole;
constexpr int CaptionRole = Qt::UserRole + 1;
// Tile size, also used as the list's icon size. Previews are fitted into it less two pixels for
// their frame.
constexpr QSize PreviewSize(96, 64);

// The list drags its entries as their file names.
class TEntryList : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    QStringList mimeTypes() const override { return {TRepositoryPanel::MimeType()}; }
    // Only the first item's file name goes into the drag, as UTF-8 bytes. With single selection
    // this is the dragged entry. An empty item list yields null.
    QMimeData *mimeData(const QList<QListWidgetItem *> &Items) const override
    {
        if (Items.isEmpty())
            return nullptr;
        auto Mime = std::make_unique<QMimeData>();
        Mime->setData(TRepositoryPanel::MimeType(), Items.first()->data(FileRole).toString().toUtf8());
        return Mime.release(); // the drag owns it
    }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
};

// The preview centred on a fixed-size tile, so that the captions line up.
QIcon Tile(const QImage &Preview, bool Damaged)
{
    // Each tile is a transparent pixmap of one fixed size, so captions line up whatever shape the
    // preview has. A sound entry with a null preview leaves the tile empty.
    QPixmap Pixmap(PreviewSize);
    Pixmap.fill(Qt::transparent);
    QPainter Painter(&Pixmap);
    if (Damaged) {
        // The warning icon is inset 24 pixels at the sides and 8 at the top and bottom, which
        // gives a 48×48 square in the 96×64 tile.
        ThemeIcon(QStringLiteral("dialog-warning")).paint(&Painter, Pixmap.rect().adjusted(24, 8, -24, -8));
    } else if (!Preview.isNull()) {
        const QImage Fit = Preview.scaled(PreviewSize - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Centring example: a 94×40 fitted preview is drawn at (1, 12), with its frame drawn just
        // around it.
        const QPoint Corner((PreviewSize.width() - Fit.width()) / 2, (PreviewSize.height() - Fit.height()) / 2);
        Painter.drawImage(Corner, Fit);
        Painter.setPen(QColor(0x9E, 0xB6, 0xD4));
        Painter.drawRect(QRect(Corner, Fit.size()).adjusted(-1, -1, 0, 0));
    }
    return QIcon(Pixmap);
}

} // namespace

TRepositoryPanel::TRepositoryPanel(TRepository &Repository, QWidget *Parent)
    : QWidget(Parent)
    , FRepository(Repository)
{
    setObjectName(QStringLiteral("RepositoryPanel"));
    // The fixed width makes long captions wrap inside the list instead of widening the panel.
    setFixedWidth(210);

    auto *Title = new QLabel(tr("<b>Репозиторий</b>"), this);
    auto *Close = new QToolButton(this);
    Close->setObjectName(QStringLiteral("RepositoryClose"));
    Close->setAutoRaise(true);
    Close->setText(QStringLiteral("✕"));
    Close->setToolTip(tr("Закрыть панель"));
    Close->setFixedSize(16, 16);
    // The button hides the panel before telling the owner, whose OnClose in the main window
    // unchecks the menu command.
    connect(Close, &QToolButton::clicked, this, [this] {
        hide();
        if (OnClose)
            OnClose();
    });

    FList = new TEntryList(this);
    FList->setObjectName(QStringLiteral("RepositoryList"));
    FList->setIconSize(PreviewSize);
    FList->setWordWrap(true);
    FList->setSpacing(2);
    FList->setDragEnabled(true);
    // Items can be dragged out, but nothing can be dropped on the list.
    FList->setDragDropMode(QAbstractItemView::DragOnly);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers); // F2 and the command edit explicitly
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter takes Enter, F2 and Delete for the panel's commands.
    FList->installEventFilter(this);

    FEmptyHint = new QLabel(tr("Репозиторий пуст. Выделите компоненты на карточке и выберите "
                               "«Добавить в репозиторий» (Ctrl+R)."),
                            this);
    FEmptyHint->setWordWrap(true);

    const auto Command = [this](const QString &Icon, const QString &Caption, const QString &Tip) {
        auto *Action = new QAction(ThemeIcon(Icon), Caption, this);
        Action->setToolTip(Tip);
        return Action;
    };
    FPlace = Command(QStringLiteral("go-previous"), tr("Поместить на карточку"),
                     tr("Поместить выбранный элемент на карточку (Enter). Элемент можно также "
                        "перетащить на карточку мышью."));
    FRename = Command(QStringLiteral("accessories-text-editor"), tr("Переименовать"),
                      tr("Переименовать выбранный элемент (F2)."));
    FRemove = Command(QStringLiteral("edit-delete"), tr("Удалить из репозитория"),
                      tr("Удалить выбранный элемент из репозитория (Delete)."));
    connect(FPlace, &QAction::triggered, this, &TRepositoryPanel::PlaceCurrent);
    connect(FRename, &QAction::triggered, this, &TRepositoryPanel::RenameCurrent);
    connect(FRemove, &QAction::triggered, this, &TRepositoryPanel::RemoveCurrent);

    auto *Buttons = new QHBoxLayout;
    // Each button shows its action and follows that action's enabled state.
    for (QAction *Action : {FPlace, FRename, FRemove}) {
        auto *Button = new QToolButton(this);
        Button->setDefaultAction(Action);
        Button->setAutoRaise(true);
        Buttons->addWidget(Button);
    }
    Buttons->addStretch();

    auto *Head = new QHBoxLayout;
    Head->addWidget(Title, 1);
    Head->addWidget(Close);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(4, 4, 4, 4);
    Layout->addLayout(Head);
    Layout->addWidget(FList, 1);
    Layout->addWidget(FEmptyHint);
    Layout->addLayout(Buttons);

    // Commands follow the current item; a double-click places it; an edit finished in place
    // arrives as itemChanged.
    connect(FList, &QListWidget::currentItemChanged, this, &TRepositoryPanel::UpdateCommands);
    connect(FList, &QListWidget::itemDoubleClicked, this, &TRepositoryPanel::PlaceCurrent);
    connect(FList, &QListWidget::itemChanged, this, &TRepositoryPanel::Renamed);
    // The menu appears only over an item and offers the same three actions in their current
    // enabled state.
    connect(FList, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) {
        if (!FList->itemAt(Pos))
            return;
        QMenu Menu;
        Menu.addActions({FPlace, FRename, FRemove});
        Menu.exec(FList->viewport()->mapToGlobal(Pos));
    });
    // The list is filled at construction, so an empty folder shows the hint at once.
    Refresh();
}

const QString &TRepositoryPanel::MimeType()
{
    static const QString Type = QStringLiteral("application/x-kardolan-repository-entry");
    return Type;
}

QImage TRepositoryPanel::Preview(const QByteArray &CardStream)
{
    // The components drawn as the card draws them, on the card's colour,
    // cut to the room they take.
    TQSLCard Card;
    // QBuffer needs a modifiable array, so the const stream is held in a local QByteArray that is
    // only read.
    QByteArray Bytes = CardStream;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    Card.LoadFromStream(Buffer);
    QRect Box;
    for (int i = 0; i < Card.ItemCount(); ++i)
        Box |= Card.Items(i)->geometry();
    Box = Box.adjusted(-2, -2, 2, 2);
    if (Box.isEmpty())
        return {};
    // Large groups are drawn smaller straight away rather than scaled down afterwards.
    const double Scale = qMin(1.0, qMin(4.0 * PreviewSize.width() / Box.width(), 4.0 * PreviewSize.height() / Box.height()));
    // expandedTo keeps at least one pixel on each side for very thin boxes.
    QImage Image((QSizeF(Box.size()) * Scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    Image.fill(ColorToQColor(Card.Color()));
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.scale(Scale, Scale);
    // Scaling first and then translating by the box's corner puts the box's top-left at the image
    // origin in card coordinates. The border is switched off so the card's frame is not drawn into
    // the preview.
    Painter.translate(-Box.topLeft());
    Card.SetBorder(false);
    Card.DrawToCanvas(Painter, true);
    Painter.end();
    // The stored PNG is therefore at most 94×62 pixels.
    return Image.scaled(PreviewSize - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void TRepositoryPanel::Refresh(const QString &Current)
{
    // With no name given, the current entry is kept by file name across the rebuild. If that entry
    // is gone, no item is current.
    const QString Keep = Current.isEmpty() ? CurrentEntry() : Current;
    // Keeps itemChanged from reaching Renamed while items are created and their text and data are
    // set.
    FFilling = true;
    FList->clear();
    for (const TRepositoryEntry &Entry : FRepository.Entries()) {
        auto *Item = new QListWidgetItem(Tile(Entry.Preview, Entry.Damaged()), Entry.Caption, FList);
        Item->setData(FileRole, Entry.FileName);
        Item->setData(CaptionRole, Entry.Caption);
        // Damaged items are neither editable nor draggable. Because the editable flag is missing,
        // UpdateCommands disables placing and renaming for them.
        if (Entry.Damaged()) {
            Item->setText(tr("%1 (повреждён)").arg(Entry.Caption));
            Item->setToolTip(Entry.Error);
            Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            Item->setToolTip(Entry.KindText());
            Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEditable);
        }
        if (Entry.FileName == Keep)
            FList->setCurrentItem(Item);
    }
    FFilling = false;
    // The hint shows below an empty list and hides as soon as any entry, even a damaged one, is
    // listed.
    FEmptyHint->setVisible(FList->count() == 0);
    UpdateCommands();
}

QString TRepositoryPanel::CurrentEntry() const
{
    const QListWidgetItem *Item = FList->currentItem();
    return Item ? Item->data(FileRole).toString() : QString();
}

void TRepositoryPanel::SetPlacingEnabled(bool On)
{
    FPlacingEnabled = On;
    UpdateCommands();
}

void TRepositoryPanel::UpdateCommands()
{
    const QListWidgetItem *Item = FList->currentItem();
    // Removing stays enabled for damaged entries, so they can be cleared away.
    const bool Sound = Item && (Item->flags() & Qt::ItemIsEditable);
    FPlace->setEnabled(Sound && FPlacingEnabled);
    FRename->setEnabled(Sound);
    FRemove->setEnabled(Item != nullptr);
}

void TRepositoryPanel::PlaceCurrent()
{
    // Double-click and Enter also come here, so this check keeps them from placing a damaged entry
    // or placing while it is switched off.
    if (FPlace->isEnabled() && OnPlace)
        OnPlace(CurrentEntry());
}

void TRepositoryPanel::RenameCurrent()
{
    if (!FRename->isEnabled())
        return;
    // The list takes the focus first, so the editor opens there when the command comes from a
    // button or the menu.
    QListWidgetItem *Item = FList->currentItem();
    FList->setFocus(Qt::OtherFocusReason);
    FList->editItem(Item);
}

void TRepositoryPanel::Renamed(QListWidgetItem *Item)
{
    if (FFilling)
        return;
    const QString FileName = Item->data(FileRole).toString();
    const QString Old = Item->data(CaptionRole).toString();
    // Whitespace runs are collapsed, so an edit of only spaces counts as empty and keeps the old
    // caption. A failed rename shows the error and also keeps it.
    const QString New = Item->text().simplified();
    QString Caption = Old;
    if (!New.isEmpty() && New != Old) {
        try {
            FRepository.Rename(FileName, New);
            Caption = New;
        } catch (const std::exception &Error) {
            ShowMessageBox(tr("Не удалось переименовать элемент репозитория. %1").arg(ErrorMessage(Error)),
                           mbIconError);
        }
    }
    // The text is set under FFilling, so this setText does not come back into Renamed.
    FFilling = true;
    Item->setText(Caption);
    Item->setData(CaptionRole, Caption);
    FFilling = false;
    // The editor is still closing on this item: the list is rebuilt after it.
    QMetaObject::invokeMethod(this, [this, FileName] { Refresh(FileName); }, Qt::QueuedConnection);
}

void TRepositoryPanel::RemoveCurrent()
{
    const QListWidgetItem *Item = FList->currentItem();
    if (!Item)
        return;
    const QString FileName = Item->data(FileRole).toString();
    if (ShowMessageBox(tr("Удалить «%1» из репозитория?").arg(Item->data(CaptionRole).toString()),
                       mbYesNoQuestion)
        != idYes)
        return;
    try {
        // A failed removal still refreshes, so the list shows what the folder actually holds.
        FRepository.Remove(FileName);
    } catch (const std::exception &Error) {
        ShowMessageBox(tr("Не удалось удалить элемент репозитория. %1").arg(ErrorMessage(Error)),
                       mbIconError);
    }
    // The row is read before Refresh clears the list. Removing row 1 of three then selects the
    // former row 2, now row 1; removing the last row selects the new last row.
    const int Row = FList->currentRow();
    Refresh();
    // The next entry takes the place of the removed one.
    if (FList->count() > 0 && !FList->currentItem())
        FList->setCurrentRow(qMin(Row, FList->count() - 1));
}

bool TRepositoryPanel::eventFilter(QObject *Watched, QEvent *Event)
{
    // Enter, F2 and Delete belong to the list while it has the focus, not to
    // the window's commands on the same keys.
    if (Watched == FList && (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress)) {
        auto *Key = static_cast<QKeyEvent *>(Event);
        void (TRepositoryPanel::*Handler)() = nullptr;
        // Only unmodified keys, or keypad ones, are taken; Shift+Delete and similar keys go on to
        // the window.
        if (Key->modifiers() == Qt::NoModifier || Key->modifiers() == Qt::KeypadModifier) {
            switch (Key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: Handler = &TRepositoryPanel::PlaceCurrent; break;
            case Qt::Key_F2: Handler = &TRepositoryPanel::RenameCurrent; break;
            case Qt::Key_Delete: Handler = &TRepositoryPanel::RemoveCurrent; break;
            default: break;
            }
        }
        // Keys the item editor passes on to the list are the editor's.
        if (Handler && FList->hasFocus()) {
            // Accepting the ShortcutOverride stops the window's shortcut from firing, so the key
            // comes back as a KeyPress. The handler runs only on that KeyPress, so it acts once
            // per key.
            Event->accept();
            if (Event->type() == QEvent::KeyPress)
                (this->*Handler)();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
