/*
 * Implements a grid editor over a caller's QSqlTableModel, with a command toolbar, a search bar
 * and a record count. SetDataSet switches the model to manual submit and rowid rows. ReturnDataSet
 * gives back the caller's strategy when the model is replaced or the editor ends. A pending row is
 * posted when the user leaves it and before sorting, searching, printing, adding or closing; a
 * refused row keeps the user on it. The LibrarySearching object carries search state between Find
 * presses, and Prepare runs once, on the first show.
 */
#include "TDBEditForm.h"

#include "EtvnAPI.h"
#include "FormsFrame.h"
#include "FormsHelp.h"
#include "MessageBox.h"
#include "TDataSet.h"
#include "TSearching.h"
#include "TSelectTableFieldForm.h"
#include "TTvAlertWindow.h"
#include "TTvDBGrid.h"
#include "tvnAPI.h"
#include "tvnlibbw.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QPolygon>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Title images of the sort directions in the editor's image list.
constexpr int AscendingImage = 7;
constexpr int DescendingImage = 8;

const char *const DefaultSkin = "Office 2007 Blue";

// The toolbars' look under the default skin; other names keep the platform's look.
QString ToolBarSkin(const QString &Name)
{
    // Any other name gives an empty style sheet, which clears any style the bars had.
    if (Name != QLatin1String(DefaultSkin))
        return QString();
    return QString::fromUtf8(
        "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #E3EDFA, stop:1 #C4D7EE);"
        " border-bottom: 1px solid #8DB2E3; spacing: 2px; }"
        "QToolBar QToolButton { color: #15428B; }"
        "QToolBar QToolButton:disabled { color: #8D9AAB; }"
        "QToolBar QLabel { color: #15428B; padding: 0 3px; }");
}

// A small triangle pointing up or down, the title image of a sorted column.
QPixmap SortArrow(bool Down)
{
    QPixmap pixmap(9, 6);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x15, 0x42, 0x8B));
    // A 9x6 triangle with its apex at the bottom centre when Down, at the top centre otherwise.
    painter.drawPolygon(Down ? QPolygon({QPoint(0, 0), QPoint(9, 0), QPoint(4, 6)})
                             : QPolygon({QPoint(0, 6), QPoint(9, 6), QPoint(4, 0)}));
    return pixmap;
}

QAction *MakeAction(QWidget *Owner, const QString &Caption, const QKeySequence &Key, bool Enabled)
{
    auto *action = new QAction(Caption, Owner);
    action->setShortcut(Key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(Enabled);
    Owner->addAction(action);
    return action;
}

bool IsCallsignField(const QString &Name)
{
    return Name == QLatin1String("Callsign") || Name == QString::fromUtf8("Позывной");
}

// A typed character through the family's key filter; empty when it is dropped.
QString ReplaceChar(const QString &Typed)
{
    uint16_t slot = 0;
    // Only the first character is passed, so Typed must not be empty; a zero slot after the call
    // means the character is dropped.
    lbReplaceChar(Typed.at(0).unicode(), &slot);
    return slot ? QString(QChar(slot)) : QString();
}

} // namespace

TDBEditForm::TDBEditForm(const QString &ConfigWord, QWidget *Owner)
    : TSrzForm(Owner)
    , FConfigWord(ConfigWord)
{
    setObjectName(QString::fromUtf8("DBEditForm"));
    setWindowTitle(tr("Редактор данных"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFont(QFont(QString::fromUtf8("MS Sans Serif"), 8));
    // FConfigWord is the stem of both this settings file and the grid's .table.config layout.
    SetConfigPath(FConfigWord + QString::fromUtf8(".config.xml"));
    SetManualPath(true);
    SetFreeOnClose(false);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QString::fromUtf8("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Commands that need rows start disabled; SetDataSet and UpdateCommands enable them.
    mnuPrint = MakeAction(this, tr("Печать"), QKeySequence(Qt::CTRL | Qt::Key_P), false);
    mnuPropPrint = MakeAction(this, tr("Свойства документа"), {}, true);
    mnuPropPrint->setVisible(false);
    mnuColumnSelect = MakeAction(this, tr("Выбор колонок"), {}, true);
    mnuAdd = MakeAction(this, tr("Добавить"), QKeySequence(Qt::Key_Insert), false);
    mnuAdd->setToolTip(tr("Добавить новую строку"));
    mnuCancel = MakeAction(this, tr("Отменить"), QKeySequence(Qt::Key_Escape), false);
    mnuCancel->setToolTip(tr("Отменить изменения"));
    mnuDelete = MakeAction(this, tr("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_D), false);
    mnuDelete->setToolTip(tr("Удалить строку"));
    mnuGoFirst = MakeAction(this, tr("Перейти на первую запись"), QKeySequence(Qt::CTRL | Qt::Key_F), false);
    mnuGoLast = MakeAction(this, tr("Перейти на последнюю запись"), QKeySequence(Qt::CTRL | Qt::Key_L), false);
    mnuHelp1 = MakeAction(this, tr("Справка"), QKeySequence(Qt::Key_F1), true);
    mnuExit = MakeAction(this, tr("&Закрыть"), {}, true);
    for (QAction *action : {mnuPrint, mnuPropPrint, mnuColumnSelect, mnuAdd, mnuCancel, mnuDelete, mnuGoFirst,
                            mnuGoLast, mnuHelp1, mnuExit})
        ToolBar->addAction(action);

    SearchBar = new QToolBar(this);
    SearchBar->setObjectName(QString::fromUtf8("SearchBar"));
    SearchBar->addWidget(new QLabel(tr("Где искать"), SearchBar));
    mnuFields = new QComboBox(SearchBar);
    mnuFields->setObjectName(QString::fromUtf8("mnuFields"));
    mnuFields->setMinimumWidth(120);
    SearchBar->addWidget(mnuFields);
    SearchBar->addWidget(new QLabel(tr("Что искать"), SearchBar));
    mnuSearchText = new QLineEdit(SearchBar);
    mnuSearchText->setObjectName(QString::fromUtf8("mnuSearchText"));
    mnuSearchText->setFixedWidth(200);
    // Lets eventFilter rewrite characters typed into the search text.
    mnuSearchText->installEventFilter(this);
    SearchBar->addWidget(mnuSearchText);
    // Starts disabled; UpdateFind enables it only with search text and fetched rows.
    mnuFind = MakeAction(this, tr("Найти"), QKeySequence(Qt::Key_F3), false);
    mnuExcatSearch = new QAction(tr("Точный поиск"), this);
    mnuExcatSearch->setCheckable(true);
    mnuExcatSearch->setChecked(true);
    auto *findMenu = new QMenu(this);
    findMenu->addAction(mnuExcatSearch);
    mnuFindButton = new QToolButton(SearchBar);
    mnuFindButton->setObjectName(QString::fromUtf8("mnuFindButton"));
    mnuFindButton->setDefaultAction(mnuFind);
    mnuFindButton->setMenu(findMenu);
    mnuFindButton->setPopupMode(QToolButton::MenuButtonPopup);
    SearchBar->addWidget(mnuFindButton);

    TvDBGrid1 = new TTvDBGrid(this);
    TvDBGrid1->AdvansedStyle.Active = true;
    TvDBGrid1->AdvansedStyle.AllowGradiend = true;
    TvDBGrid1->AdvansedStyle.GradientEndColor = QColor(0xF5, 0xD3, 0x49);
    TvDBGrid1->AllowCellHint = true;
    TvDBGrid1->ValueChecked = QString::fromUtf8("True");
    TvDBGrid1->ValueUnchecked = QString::fromUtf8("False");
    TvDBGrid1->FloatPrecision = 5;
    TvDBGrid1->DateFormat = QString::fromUtf8("dd.MM.yyyy");
    // Sized to hold index 8, the descending image; lower slots stay empty pixmaps.
    TvDBGrid1->TitleImageList = QList<QPixmap>(DescendingImage + 1);
    TvDBGrid1->TitleImageList[AscendingImage] = SortArrow(false);
    TvDBGrid1->TitleImageList[DescendingImage] = SortArrow(true);
    TvDBGrid1->OnTitleClick = [this](TTvDBGrid *, const QString &Field) { TitleClick(Field); };
    TvDBGrid1->OnEditing = [this](TTvDBGrid *) { UpdateCommands(); };
    // Only call-sign fields are filtered: the text goes through the family filter and is
    // upper-cased, or becomes empty when dropped.
    TvDBGrid1->OnKeyFilter = [](TTvDBGrid *, const QString &Field, QString &Text) {
        if (!IsCallsignField(Field))
            return;
        Text = ReplaceChar(Text).toUpper();
    };

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(true);
    StatusText = new QLabel(status);
    StatusText->setObjectName(QString::fromUtf8("StatusText"));
    status->addWidget(StatusText, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(SearchBar);
    layout->addWidget(TvDBGrid1, 1);
    layout->addWidget(status);
    // 616 wide by design, or wider where the fonts at hand need it for every
    // command of the toolbar to show without its overflow arrow.
    resize(std::max(616, ToolBar->sizeHint().width()), 420);

    TvAlertWindow1 = new TTvAlertWindow(this);
    TAlertWnd *alert = TvAlertWindow1->AlertWindow();
    alert->Title = tr("Поиск завершён");
    alert->ShowTime = 8000;
    alert->AutoClose = true;
    alert->MinWidth = alert->MaxWidth = 250;
    alert->AllowGradient = true;

    connect(mnuPrint, &QAction::triggered, this, &TDBEditForm::PrintCommand);
    connect(mnuColumnSelect, &QAction::triggered, this, &TDBEditForm::ColumnSelectCommand);
    connect(mnuAdd, &QAction::triggered, this, &TDBEditForm::AddCommand);
    connect(mnuCancel, &QAction::triggered, this, &TDBEditForm::CancelCommand);
    connect(mnuDelete, &QAction::triggered, this, &TDBEditForm::DeleteCommand);
    connect(mnuGoFirst, &QAction::triggered, this, [this] { GoTo(0); });
    connect(mnuGoLast, &QAction::triggered, this, [this] {
        // Reads every row first, so rowCount() - 1 is the table's last row, not the last fetched
        // one.
        TDataSet(FDataSet).FetchAll();
        GoTo(FDataSet->rowCount() - 1);
    });
    connect(mnuHelp1, &QAction::triggered, this, &TDBEditForm::HelpCommand);
    connect(mnuExit, &QAction::triggered, this, &QDialog::accept);
    connect(mnuFind, &QAction::triggered, this, &TDBEditForm::FindCommand);
    connect(mnuSearchText, &QLineEdit::textChanged, this, &TDBEditForm::SearchChanged);
    connect(mnuFields, &QComboBox::currentIndexChanged, this, &TDBEditForm::SearchChanged);
    connect(mnuExcatSearch, &QAction::toggled, this, &TDBEditForm::SearchChanged);
}

TDBEditForm::~TDBEditForm()
{
    ReturnDataSet();
    // The search object is reached through LibrarySearching() and not owned here; its callbacks
    // capture this editor, so they and its model are cleared.
    LibrarySearching().OnBegin = nullptr;
    LibrarySearching().OnEnd = nullptr;
    LibrarySearching().DataSet = nullptr;
    LibrarySearching().Reset();
}

bool TDBEditForm::ExcatSearch() const
{
    return mnuExcatSearch->isChecked();
}

void TDBEditForm::SetExcatSearch(bool Value)
{
    mnuExcatSearch->setChecked(Value);
}

void TDBEditForm::ReturnDataSet()
{
    if (!FDataSet)
        return;
    // Puts back the strategy SetDataSet saved; runs before a new model is taken and from the
    // destructor.
    FDataSet->setEditStrategy(FCallerStrategy);
    // The caller's model outlives the library: it gets rows of its own driver back.
    TDataSet(FDataSet).SetRowidRows(false);
}

void TDBEditForm::SetDataSet(QSqlTableModel *Value)
{
    // The old model gets its strategy and rows back before the grid takes the new one; a null
    // Value only detaches.
    ReturnDataSet();
    FDataSet = Value;
    TvDBGrid1->SetDataSet(Value);
    if (!Value)
        return;
    // The editor alone decides when a row is written: a row stays pending
    // until it is left or a command posts it, and the view never submits it
    // on its own (the model would match a row of a keyless table on all its
    // values). The caller's strategy comes back with the editor's end.
    FCallerStrategy = Value->editStrategy();
    // Changing the strategy abandons pending changes, so the ones made under the caller's strategy
    // are submitted first.
    if (FCallerStrategy != QSqlTableModel::OnManualSubmit) {
        Value->submitAll();
        Value->setEditStrategy(QSqlTableModel::OnManualSubmit);
    }
    // A row far down is reached without reading the rows before it.
    TDataSet(Value).SetRowidRows(true);
    // Every change in the model refreshes the command and navigation states.
    connect(Value, &QAbstractItemModel::dataChanged, this, &TDBEditForm::UpdateCommands);
    connect(Value, &QAbstractItemModel::rowsInserted, this, &TDBEditForm::UpdateCommands);
    connect(Value, &QAbstractItemModel::rowsRemoved, this, &TDBEditForm::UpdateCommands);
    connect(Value, &QAbstractItemModel::modelReset, this, &TDBEditForm::UpdateCommands);
    connect(TvDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &Previous) { CurrentRowChanged(Previous.row()); });
    mnuAdd->setEnabled(true);
    // Delete is enabled only when the model already holds records.
    mnuDelete->setEnabled(TDataSet(Value).RecordCount() > 0);
    UpdateNavigation();
}

void TDBEditForm::showEvent(QShowEvent *Event)
{
    TSrzForm::showEvent(Event);
    // Waiting for the first show lets the caller set the model and skin after construction.
    if (!FPrepared) {
        FPrepared = true;
        Prepare();
    }
}

void TDBEditForm::Prepare()
{
    // An empty skin name falls back to the default, the only name with a toolbar style.
    if (FSkinName.isEmpty())
        FSkinName = QString::fromUtf8(DefaultSkin);
    const QString skin = ToolBarSkin(FSkinName);
    ToolBar->setStyleSheet(skin);
    SearchBar->setStyleSheet(skin);
    if (!FDataSet)
        return;
    TSearching &search = LibrarySearching();
    // Grid painting stops while a search runs and resumes when it ends.
    search.OnBegin = [this] { TvDBGrid1->setUpdatesEnabled(false); };
    search.OnEnd = [this] { TvDBGrid1->setUpdatesEnabled(true); };
    TDataSet data(FDataSet);
    if (!data.IsOpen())
        return;
    // Read-only fields and ID are hidden, which also leaves them out of the search fields.
    for (const QString &name : data.FieldNames())
        if (data.ReadOnly(name) || name == QLatin1String("ID"))
            data.SetFieldVisible(name, false);
    // Read once for both the Print state and the status line.
    const int count = data.RecordCount();
    mnuPrint->setEnabled(count > 0);
    ShowCount(count);
    TvDBGrid1->LoadConfig(FConfigWord + QString::fromUtf8(".table.config"));
    FillSearchFields();
    TvDBGrid1->setFocus();
    // Without a current cell, the first visible column of row 0 becomes current, giving navigation
    // a starting row.
    if (FDataSet->rowCount() > 0 && !TvDBGrid1->currentIndex().isValid()) {
        const QStringList names = data.FieldNames();
        for (const QString &name : names)
            if (data.FieldVisible(name)) {
                TvDBGrid1->setCurrentIndex(FDataSet->index(0, data.Column(name)));
                break;
            }
    }
}

void TDBEditForm::FillSearchFields()
{
    const TDataSet data(FDataSet);
    // Blocked so refilling fires no SearchChanged per item; it is called once at the end.
    const QSignalBlocker block(mnuFields);
    mnuFields->clear();
    for (const QString &name : data.FieldNames())
        if (data.FieldVisible(name) && data.IsText(name))
            mnuFields->addItem(name);
    // Only visible text fields are searchable; with none the index is -1 and currentText is empty.
    mnuFields->setCurrentIndex(mnuFields->count() > 0 ? 0 : -1);
    SearchChanged();
}

void TDBEditForm::ShowCount(int Count)
{
    StatusText->setText(tr("Количество записей: %1").arg(Count));
}

void TDBEditForm::UpdateCommands()
{
    if (!FDataSet)
        return;
    const bool records = FDataSet->rowCount() > 0;
    // Cancel is offered while a cell is being edited or the model holds unsubmitted changes.
    mnuCancel->setEnabled(TvDBGrid1->Editing() || FDataSet->isDirty());
    mnuPrint->setEnabled(records);
    mnuDelete->setEnabled(records);
    UpdateNavigation();
    UpdateFind();
}

void TDBEditForm::UpdateNavigation()
{
    const int row = TvDBGrid1->currentIndex().row();
    // Without a model, rows is 0 and both navigation commands are disabled.
    const int rows = FDataSet ? FDataSet->rowCount() : 0;
    mnuGoFirst->setEnabled(rows > 0 && row > 0);
    // Last stays enabled on the last fetched row while more rows can be fetched.
    mnuGoLast->setEnabled(rows > 0 && (row < rows - 1 || FDataSet->canFetchMore()));
}

// Example: leaving pending row 3 for row 4 queues PostLeftRow(3). Reverting and posting move the
// current row themselves, and their flags keep those moves from queueing another post.
void TDBEditForm::CurrentRowChanged(int Previous)
{
    // Leaving a pending row posts it; a row the database refuses stays
    // pending with the user's values and becomes current again.
    // The post waits until the view has finished moving: a row written by
    // rowid reads the rows again, which must not happen under its feet.
    if (!FReverting && !FPosting && TDataSet(FDataSet).RowPending(Previous))
        QMetaObject::invokeMethod(this, [this, Previous] { PostLeftRow(Previous); }, Qt::QueuedConnection);
    UpdateCommands();
}

void TDBEditForm::PostLeftRow(int Row)
{
    // The row may have been posted or reverted before the queued call ran.
    if (!FDataSet || !TDataSet(FDataSet).RowPending(Row))
        return;
    const QModelIndex wanted = TvDBGrid1->currentIndex();
    if (!PostRow(Row, wanted.row(), wanted.column())) {
        // Moving back to the refused row must not queue a post itself, so FPosting is held during
        // the move.
        const QScopedValueRollback<bool> posting(FPosting, true);
        // Falls back to column 0 when the wanted cell was invalid.
        TvDBGrid1->setCurrentIndex(FDataSet->index(Row, std::max(wanted.column(), 0)));
    }
    UpdateCommands();
}

bool TDBEditForm::PostRow(int Row, int CurrentRow, int Column)
{
    const QScopedValueRollback<bool> posting(FPosting, true);
    // Example: posting row 3 while row 4 is current rereads the rows and clears the index, and
    // GoToCell(4, column) restores it.
    const QString error = TDataSet(FDataSet).PostRow(Row);
    // A row written by rowid reads the rows again; the current row comes back.
    if (!TvDBGrid1->currentIndex().isValid() && CurrentRow >= 0)
        GoToCell(CurrentRow, Column);
    if (error.isEmpty())
        return true;
    ShowError(error);
    return false;
}

bool TDBEditForm::Post()
{
    // No model means nothing to post, which every caller takes as success.
    if (!FDataSet)
        return true;
    // Moves the open cell editor's value into the model first, so an edited current row counts as
    // pending.
    TvDBGrid1->CommitEdit();
    const QModelIndex current = TvDBGrid1->currentIndex();
    // A negative result means there is no row to post, and Post succeeds.
    const int row = TDataSet(FDataSet).PendingRow(current.row());
    if (row < 0)
        return true;
    const bool posted = PostRow(row, current.row(), current.column());
    UpdateCommands();
    return posted;
}

void TDBEditForm::GoToCell(int Row, int Column)
{
    TDataSet data(FDataSet);
    // Fetches batches until Row exists or nothing is left.
    while (Row >= FDataSet->rowCount() && FDataSet->canFetchMore())
        FDataSet->fetchMore();
    // A row past the end becomes the last row; an empty model leaves the position unchanged.
    Row = std::min(Row, FDataSet->rowCount() - 1);
    if (Row < 0)
        return;
    const QModelIndex index = FDataSet->index(Row, std::max(Column, 0));
    TvDBGrid1->setCurrentIndex(index);
    TvDBGrid1->scrollTo(index);
}

void TDBEditForm::Revert()
{
    // Rows taken back move the current row; that is no row the user left.
    const QScopedValueRollback<bool> reverting(FReverting, true);
    // The open cell edit is dropped before every pending change in the model is taken back.
    TvDBGrid1->CancelEdit();
    FDataSet->revertAll();
}

void TDBEditForm::AddCommand()
{
    // A pending row that cannot be posted stops the add and keeps the user on it.
    if (!FDataSet || !Post())
        return;
    TDataSet data(FDataSet);
    // Reads every row so the new one is appended after the true last row; RecordCount is read
    // before the insert, hence count + 1 below.
    data.FetchAll();
    const int count = data.RecordCount();
    const int row = FDataSet->rowCount();
    if (!FDataSet->insertRow(row))
        return;
    int column = 0;
    // The cursor goes to the first visible column, or column 0 when none is visible.
    for (const QString &name : data.FieldNames())
        if (data.FieldVisible(name)) {
            column = data.Column(name);
            break;
        }
    TvDBGrid1->setCurrentIndex(FDataSet->index(row, column));
    TvDBGrid1->setFocus();
    ShowCount(count + 1);
    UpdateCommands();
}

void TDBEditForm::CancelCommand()
{
    if (!FDataSet)
        return;
    Revert();
    ShowCount(TDataSet(FDataSet).RecordCount());
    UpdateCommands();
}

void TDBEditForm::DeleteCommand()
{
    if (!FDataSet || !TvDBGrid1->currentIndex().isValid())
        return;
    // No is the default button; any answer but Yes keeps the row.
    if (tvnforms::ShowMessageBox(tr("Вы действительно хотите удалить запись?"),
                                 mbYesNoQuestion | mbDefButton2)
        != idYes)
        return;
    const int row = TvDBGrid1->currentIndex().row();
    const int column = TvDBGrid1->currentIndex().column();
    QString error;
    {
        // Deleting moves rows under the grid; FReverting keeps that move from queueing a post.
        const QScopedValueRollback<bool> reverting(FReverting, true);
        TvDBGrid1->CancelEdit();
        error = TDataSet(FDataSet).DeleteRow(row);
    }
    ShowCount(TDataSet(FDataSet).RecordCount());
    // Returns to the same position, which now holds the next row, or the last row when the deleted
    // row was last.
    GoToCell(row, column);
    UpdateCommands();
    // Shown only after the count and the grid are refreshed.
    if (!error.isEmpty())
        ShowError(error);
}

void TDBEditForm::GoTo(int Row)
{
    if (!FDataSet || Row < 0)
        return;
    // Keeps the current column, or column 0 when no cell is current.
    const int column = std::max(TvDBGrid1->currentIndex().column(), 0);
    const QModelIndex index = FDataSet->index(Row, column);
    TvDBGrid1->setCurrentIndex(index);
    TvDBGrid1->scrollTo(index);
    UpdateNavigation();
}

void TDBEditForm::TitleClick(const QString &FieldName)
{
    if (!Post())
        return;
    // Clicks cycle per column through 1 (ascending), 2 (descending) and 0 (ID order); another
    // column starts again at 1.
    if (FieldName != FIndexField)
        FIncDecSort = 1;
    else
        FIncDecSort = (FIncDecSort + 1) % 3;
    FIndexField = FieldName;
    switch (FIncDecSort) {
    case 1:
        TvDBGrid1->Sort(FieldName, false, true);
        TvDBGrid1->SetTitleImageIndex(AscendingImage);
        break;
    case 2:
        TvDBGrid1->Sort(FieldName, true, true);
        TvDBGrid1->SetTitleImageIndex(DescendingImage);
        break;
    default:
        // State 0 brings back ID order and clears the title image.
        TvDBGrid1->Sort(QString::fromUtf8("ID"), false, true);
        TvDBGrid1->SetTitleImageIndex(-1);
        break;
    }
    UpdateCommands();
}

void TDBEditForm::ColumnSelectCommand()
{
    TSelectTableFieldForm form(this);
    form.setWindowModality(Qt::WindowModal);
    form.SetExplodeFields({QString::fromUtf8("ID")});
    form.SetDataSet(FDataSet);
    form.SetMoveColumnEnabled(false);
    // Centred over the editor's frame before exec, using the child form's own frame size.
    form.move(tvnforms::CentredPosition(frameGeometry(), form.frameGeometry().size()));
    if (form.exec() != QDialog::Accepted)
        return;
    // Column visibility may have changed, so the searchable fields are rebuilt.
    FillSearchFields();
}

void TDBEditForm::SearchChanged()
{
    // Any change of text, field or exactness makes the next Find start from the beginning.
    LibrarySearching().Reset();
    UpdateFind();
}

void TDBEditForm::UpdateFind()
{
    const TDataSet data(FDataSet);
    // Find needs search text, an open model and at least one fetched row.
    mnuFind->setEnabled(!mnuSearchText->text().isEmpty() && data.IsOpen() && FDataSet->rowCount() > 0);
}

void TDBEditForm::FindCommand()
{
    // A pending row is posted first; if it is refused, the search does not run.
    if (!mnuFind->isEnabled() || !Post())
        return;
    TSearching &search = LibrarySearching();
    // A new text, field or exactness has reset the search; otherwise it goes on.
    search.DataSet = FDataSet;
    search.Exact = mnuExcatSearch->isChecked();
    search.Text = mnuSearchText->text();
    search.FieldName = mnuFields->currentText();
    const int column = TDataSet(FDataSet).Column(search.FieldName);
    int row = -1;
    // Execute may set a row even when it reports nothing found; the grid moves whenever a row is
    // set.
    const bool found = search.Execute(row);
    if (row >= 0) {
        // A field with no column falls back to column 0.
        const QModelIndex index = FDataSet->index(row, column >= 0 ? column : 0);
        TvDBGrid1->setCurrentIndex(index);
        TvDBGrid1->scrollTo(index);
    }
    UpdateNavigation();
    if (!found)
        TvAlertWindow1->Show(TSearching::tr(TSearching::NotFoundMessage));
}

void TDBEditForm::PrintCommand()
{
    if (!Post())
        return;
    QApplication::processEvents();
    // The print manager reads the rows the model holds; a lazily read table
    // would lose every row past the first batch.
    TDataSet(FDataSet).FetchAll();
    try {
        tvnAPI::PmLoad();
        TvDBGrid1->setUpdatesEnabled(false);
        // A table job: an empty card file, the model in place of field names,
        // the model's own headers as captions and a zero options record.
        if (!tvnAPI::PmPrint(tvnforms::ApplicationHandle(), tvnforms::ApplicationTitle(), FSkinName, QString(),
                             tvnAPI::TPmOptions{}, static_cast<const QAbstractItemModel *>(FDataSet), QString())) {
            // Without a window nothing is printed only when the job failed.
            if (const QString reason = tvnAPI::PmLastError(); !reason.isEmpty())
                ShowError(reason);
        }
    } catch (const EtvnAPI &Error) {
        ShowError(Error.Message());
    }
    // Runs after success and after a caught EtvnAPI; any other exception skips the unload and
    // leaves grid updates off.
    tvnAPI::PmUnload();
    TvDBGrid1->setUpdatesEnabled(true);
}

void TDBEditForm::HelpCommand()
{
    tvnforms::FormHelpCommand(this);
}

void TDBEditForm::ShowError(const QString &Text)
{
    tvnforms::ShowMessageBox(Text, mbIconError);
}

void TDBEditForm::done(int Result)
{
    // A row the database refuses keeps the editor open: closing would lose it.
    if (!Post())
        return;
    // The layout is kept even when the settings folder is new; failures are ignored.
    if (TDataSet(FDataSet).IsOpen() && QDir().mkpath(QFileInfo(FConfigWord).path()))
        TvDBGrid1->SaveConfig(FConfigWord + QString::fromUtf8(".table.config"));
    TSrzForm::done(Result);
}

void TDBEditForm::keyPressEvent(QKeyEvent *Event)
{
    // Escape cancels an edit (its command); it never closes the editor.
    if (Event->key() == Qt::Key_Escape) {
        // Accepting without calling the base keeps QDialog from rejecting on Escape.
        Event->accept();
        return;
    }
    TSrzForm::keyPressEvent(Event);
}

bool TDBEditForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == mnuSearchText && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        // Search text for these three fields goes through the family key filter.
        static const QStringList filtered{QString::fromUtf8("Позывной"), QString::fromUtf8("DXCC"),
                                          QString::fromUtf8("Вид")};
        // The search ignores case; call signs alone are shown as the grid
        // stores them, in upper case.
        const QString field = mnuFields->currentText();
        // Only single printable characters are filtered; keys with no text or several characters
        // pass unchanged.
        if (key->text().size() == 1 && key->text().at(0).isPrint() && filtered.contains(field)) {
            QString replaced = ReplaceChar(key->text());
            if (IsCallsignField(field))
                replaced = replaced.toUpper();
            // An unchanged character passes through; a changed one is swallowed and, unless
            // dropped, sent again as a new key press.
            if (replaced != key->text()) {
                if (!replaced.isEmpty()) {
                    // Key code 0 with the replacement text, so the line edit inserts the text
                    // without the original key's meaning.
                    QKeyEvent copy(QEvent::KeyPress, 0, key->modifiers(), replaced);
                    mnuSearchText->event(&copy);
                }
                return true;
            }
        }
    }
    return TSrzForm::eventFilter(Watched, Event);
}
