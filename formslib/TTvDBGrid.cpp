/*
 * A table view over a QSqlTableModel whose column order and visibility follow TDataSet's field
 * settings. It reapplies them when the model resets and whenever the model gets a dynamic-property
 * change, which the grid sees through its event filter. A private header draws elided field names
 * and a title image on IndexCol. The delegate draws the advanced selection style and check boxes
 * for Boolean columns, creates no text editor for Boolean or date columns, and passes line-edit
 * keys through OnKeyFilter. A TTvDBDateTimePicker is laid over the current date cell and placed
 * again after every change of the current cell, geometry update and scroll. LoadConfig and
 * SaveConfig keep field indexes, visibility and widths in sections named after objectName. FKinds
 * caches each column's kind and must be refreshed by ReadKinds before the column tests mean
 * anything.
 */
#include "TTvDBGrid.h"

#include "TDataSet.h"
#include "TSafeFileDevice.h"
#include "TTvDBDateTimePicker.h"

#include <QApplication>
#include <QDate>
#include <QDynamicPropertyChangeEvent>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTextStream>
#include <QToolTip>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// Sections of a layout file: section name -> key -> value.
using TSections = std::map<QString, std::map<QString, QString>>;

// Parses a simple sectioned text file. Each line is trimmed; "[name]" starts a section, and later
// "key=value" lines are split at the first '='. Lines before any header, or with no key before the
// '=', are dropped, and a repeated key keeps its last value. A line "A = 1" gives the key "A " and
// the value " 1". A file that cannot be opened gives an empty map.
TSections ReadSections(const QString &FileName)
{
    TSections sections;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    std::map<QString, QString> *current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = &sections[line.mid(1, line.size() - 2)];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (current && equals > 0)
            (*current)[line.left(equals)] = line.mid(equals + 1);
    }
    return sections;
}

// Accepts True and False in any case, and 1 and 0, after trimming. Any other text gives nullopt,
// so callers can leave the value unchanged.
std::optional<bool> TruthValue(const QString &Text)
{
    const QString word = Text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || word == QLatin1String("1"))
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || word == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// Sections are keyed by the grid's objectName, so two grids with the same name read and write the
// same sections.
QString ConfigSection(const QObject &Grid)
{
    return Grid.objectName() + QString::fromUtf8(".Config");
}

QString WidthsSection(const QObject &Grid)
{
    return Grid.objectName() + QString::fromUtf8(".Widths");
}

// Titles: the caption 2 pixels from the left, cut with an ellipsis, and the
// title image at the right edge of column IndexCol.
class TTvDBGridHeader : public QHeaderView
{
public:
    explicit TTvDBGridHeader(TTvDBGrid *Grid) : QHeaderView(Qt::Horizontal, Grid), FGrid(Grid)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    // The style draws the section background only; the caption and image are drawn here, over it.
    void paintSection(QPainter *Painter, const QRect &Rect, int Logical) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = Rect;
        option.section = Logical;
        style()->drawControl(QStyle::CE_HeaderSection, &option, Painter, this);
        QRect text = Rect.adjusted(2, 0, -2, 0);
        const int image = FGrid->TitleImageIndex();
        // The image appears only on column IndexCol, and only when TitleImageIndex is a valid
        // position in TitleImageList. The caption then stops 2 pixels before the image.
        if (Logical == FGrid->IndexCol && image >= 0 && image < FGrid->TitleImageList.size()) {
            const QPixmap &pixmap = FGrid->TitleImageList.at(image);
            const QPoint at(Rect.right() - pixmap.width() - 1, Rect.top() + (Rect.height() - pixmap.height()) / 2 + 1);
            Painter->drawPixmap(at, pixmap);
            text.setRight(at.x() - 2);
        }
        // The caption is the model record's field name, not the model's header data.
        const QString caption = FGrid->FieldOfColumn(Logical);
        Painter->setPen(palette().color(QPalette::ButtonText));
        Painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          fontMetrics().elidedText(caption, Qt::ElideRight, text.width()));
    }

private:
    TTvDBGrid *FGrid;
};

} // namespace

// Cells: the selection style, check boxes for truth fields, no text editor
// for truth and date fields, and the key filter of text editors.
class TTvDBGridDelegate : public QStyledItemDelegate
{
public:
    explicit TTvDBGridDelegate(TTvDBGrid *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        // The current cell counts as marked even when nothing is selected.
        const bool marked = Option.state & QStyle::State_Selected || Index == FGrid->currentIndex();
        const bool check = FGrid->IsCheckColumn(Index.column());
        // Unmarked cells, and all cells when the advanced style is off, get the default painting.
        // Check columns draw the item background with the text removed, then the box.
        if (!marked || !FGrid->AdvansedStyle.Active) {
            if (!check) {
                QStyledItemDelegate::paint(Painter, Option, Index);
                return;
            }
            QStyleOptionViewItem plain = Option;
            initStyleOption(&plain, Index);
            plain.text.clear();
            FGrid->style()->drawControl(QStyle::CE_ItemViewItem, &plain, Painter, FGrid);
            DrawCheck(Painter, Option, Index);
            return;
        }
        const TAdvansedStyle &style = FGrid->AdvansedStyle;
        const QRect rect = Option.rect;
        // The gradient runs left to right across each cell on its own.
        if (style.AllowGradiend) {
            QLinearGradient gradient(rect.topLeft(), rect.topRight());
            gradient.setColorAt(0, style.GradientStartColor);
            gradient.setColorAt(1, style.GradientEndColor);
            Painter->fillRect(rect, gradient);
        } else {
            Painter->fillRect(rect, style.RowSelectColor);
        }
        if (check) {
            DrawCheck(Painter, Option, Index);
        } else {
            Painter->setPen(style.AllowGradiend ? style.GradientTextColor : style.TextSelectColor);
            const QRect text = rect.adjusted(3, 0, -1, 0);
            Painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              Option.fontMetrics.elidedText(FGrid->DisplayText(Index), Qt::ElideRight, text.width()));
        }
        // The focus frame is drawn only when no editor is open over the cell.
        if (Index == FGrid->currentIndex() && !FGrid->Editing()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(FGrid);
            focus.rect = rect.adjusted(1, 1, -1, -1);
            FGrid->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, Painter, FGrid);
        }
    }

    void initStyleOption(QStyleOptionViewItem *Option, const QModelIndex &Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        // Every text drawn by the base class comes from DisplayText, so floats and dates use the
        // grid's formats.
        Option->text = FGrid->DisplayText(Index);
    }

    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        // A null editor means no editor: check cells toggle through editorEvent, and date cells
        // are edited by the picker.
        if (FGrid->IsCheckColumn(Index.column()) || FGrid->IsDateColumn(Index.column()))
            return nullptr;
        QWidget *editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
        // Only line editors get the grid's filter, which is where OnKeyFilter is applied.
        if (qobject_cast<QLineEdit *>(editor))
            editor->installEventFilter(FGrid);
        return editor;
    }

    bool editorEvent(QEvent *Event, QAbstractItemModel *Model, const QStyleOptionViewItem &Option,
                     const QModelIndex &Index) override
    {
        // Cells that are not check cells, and read-only check cells, use the default handling.
        if (!FGrid->IsCheckColumn(Index.column()) || !(Index.flags() & Qt::ItemIsEditable))
            return QStyledItemDelegate::editorEvent(Event, Model, Option, Index);
        bool toggle = false;
        // A mouse release toggles only when it lands inside the centred box; a key toggles only
        // when it is Space.
        if (Event->type() == QEvent::MouseButtonRelease)
            toggle = CheckRect(Option).contains(static_cast<QMouseEvent *>(Event)->position().toPoint());
        else if (Event->type() == QEvent::KeyPress)
            toggle = static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space;
        if (!toggle)
            return Event->type() == QEvent::MouseButtonDblClick;
        // The inverse value is written in the column's own storage form, as chosen by
        // TruthToStore.
        return Model->setData(Index, FGrid->TruthToStore(Index, !IsChecked(Index)));
    }

private:
    bool IsChecked(const QModelIndex &Index) const
    {
        return FGrid->IsTrue(Index);
    }

    QRect CheckRect(const QStyleOptionViewItem &Option) const
    {
        QStyleOptionButton button;
        const QRect box = FGrid->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, FGrid);
        // The box keeps the style's check-box size and is centred in the cell.
        return QStyle::alignedRect(Option.direction, Qt::AlignCenter, box.size(), Option.rect);
    }

    void DrawCheck(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const
    {
        QStyleOptionButton button;
        button.rect = CheckRect(Option);
        button.state = QStyle::State_Enabled | (IsChecked(Index) ? QStyle::State_On : QStyle::State_Off);
        FGrid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, Painter, FGrid);
    }

    TTvDBGrid *FGrid;
};

TTvDBGrid::TTvDBGrid(QWidget *Parent)
    : QTableView(Parent)
{
    setObjectName(QString::fromUtf8("TvDBGrid1"));
    // The picker is a child of the viewport, so visualRect coordinates can be used directly as its
    // geometry.
    FPicker = new TTvDBDateTimePicker(viewport());
    auto *header = new TTvDBGridHeader(this);
    setHorizontalHeader(header);
    setItemDelegate(new TTvDBGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed);
    // Rows are the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(header, &QHeaderView::sectionClicked, this, &TTvDBGrid::TitleClicked);
    connect(header, &QHeaderView::sectionMoved, this, &TTvDBGrid::SectionMoved);
    // Columns cannot be dragged until SetAllowColumnMoved(true).
    SetAllowColumnMoved(false);
}

void TTvDBGrid::SetDataSet(QSqlTableModel *Value)
{
    if (FDataSet)
        FDataSet->removeEventFilter(this);
    FDataSet = Value;
    setModel(Value);
    if (!Value)
        return;
    Value->installEventFilter(this);
    // On a reset, kinds are read before the layout and the picker, since both depend on FKinds.
    connect(Value, &QAbstractItemModel::modelReset, this, [this] {
        ReadKinds();
        ApplyFieldLayout();
        PlacePicker();
    });
    ReadKinds();
    // Text fields start 20 characters wide.
    const TDataSet data(Value);
    for (const QString &name : data.FieldNames())
        if (data.IsText(name))
            setColumnWidth(data.Column(name), fontMetrics().averageCharWidth() * TDataSet::TextDisplayWidth + 6);
    ApplyFieldLayout();
}

void TTvDBGrid::ApplyFieldLayout()
{
    if (!FDataSet)
        return;
    const TDataSet data(FDataSet);
    // FApplyingLayout makes SectionMoved ignore the moves made here, so they are not written back
    // into the dataset.
    FApplyingLayout = true;
    const QStringList names = data.FieldNames();
    for (int i = 0; i < names.size(); ++i) {
        const int column = data.Column(names.at(i));
        // Field i is moved to visual position i. With names [B, A] and logical columns A = 0, B =
        // 1, step 0 moves B from visual 1 to 0, and A is then already at 1.
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(column), i);
        setColumnHidden(column, !data.FieldVisible(names.at(i)));
    }
    FApplyingLayout = false;
}

bool TTvDBGrid::eventFilter(QObject *Watched, QEvent *Event)
{
    // Any dynamic-property change on the model is taken as a layout change. Returning false lets
    // the event continue.
    if (Watched == FDataSet && Event->type() == QEvent::DynamicPropertyChange) {
        ApplyFieldLayout();
        return false;
    }
    // The filter acts only on printable key presses in line editors, and only while a handler is
    // set.
    if (Event->type() == QEvent::KeyPress && OnKeyFilter && qobject_cast<QLineEdit *>(Watched)) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->text().isEmpty() || !key->text().at(0).isPrint())
            return false;
        QString text = key->text();
        OnKeyFilter(this, GetActiveField(), text);
        // If the handler leaves the text as it was, the editor handles the key normally.
        if (text == key->text())
            return false;
        // Changed text is sent to the editor as a new key event with key code 0, and the original
        // is consumed. Emptied text simply swallows the key. A handler turning "a" into "A" makes
        // the editor receive "A".
        if (!text.isEmpty()) {
            QKeyEvent replaced(QEvent::KeyPress, 0, key->modifiers(), text);
            static_cast<QLineEdit *>(Watched)->event(&replaced);
        }
        return true;
    }
    return QTableView::eventFilter(Watched, Event);
}

void TTvDBGrid::keyPressEvent(QKeyEvent *Event)
{
    // Typed characters open no text editor over truth and date cells; the
    // picker over a date cell has the focus and gets its keys itself.
    const int column = currentIndex().column();
    // Space is not counted as typing, so it still reaches the view and, through the delegate,
    // toggles check boxes.
    const bool typed = !Event->text().isEmpty() && Event->text().at(0).isPrint()
                       && Event->key() != Qt::Key_Space;
    if (typed && (IsCheckColumn(column) || IsDateColumn(column)))
        return;
    QTableView::keyPressEvent(Event);
}

void TTvDBGrid::focusInEvent(QFocusEvent *Event)
{
    QTableView::focusInEvent(Event);
    // The picker is focused with the grid, so a date can be typed at once.
    if (FPicker->isVisible())
        FPicker->setFocus(Event->reason());
}

void TTvDBGrid::currentChanged(const QModelIndex &Current, const QModelIndex &Previous)
{
    QTableView::currentChanged(Current, Previous);
    PlacePicker();
}

void TTvDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    PlacePicker();
}

void TTvDBGrid::scrollContentsBy(int Dx, int Dy)
{
    QTableView::scrollContentsBy(Dx, Dy);
    PlacePicker();
}

void TTvDBGrid::PlacePicker()
{
    const QModelIndex index = currentIndex();
    const int column = index.column();
    // Focus is read before the picker is hidden or shown, because hiding it may move the focus.
    const bool focused = hasFocus() || FPicker->hasFocus();
    // The grid takes the focus back before a focused picker is hidden, so the keyboard is not left
    // with no target.
    if (!AllowDTPicker || !index.isValid() || !IsDateColumn(column) || isColumnHidden(column)) {
        if (FPicker->hasFocus())
            setFocus();
        FPicker->hide();
        return;
    }
    // The picker is bound again only when the cell changes. The old cell's value is written first,
    // so a pending edit is not lost.
    if (FPicker->Field() != index) {
        if (FPicker->isVisible())
            FPicker->WriteBack();
        // This index is within range, because IsDateColumn above has already checked the bounds.
        const TDataSet::TFieldKind kind = FKinds[column];
        // IsDateTime is true because IsDateColumn has already established a date kind, so SetField
        // does not throw here.
        FPicker->SetField(index, true,
                          kind == TDataSet::TFieldKind::Date   ? TTvDBDateTimePicker::TMode::Date
                          : kind == TDataSet::TFieldKind::Time ? TTvDBDateTimePicker::TMode::Time
                                                               : TTvDBDateTimePicker::TMode::DateTime);
    }
    // The geometry is set on every call, because scrolling and resizing move the cell.
    FPicker->setGeometry(visualRect(index));
    FPicker->show();
    // The picker takes the focus only when the grid or the picker had it before.
    if (focused && !FPicker->hasFocus())
        FPicker->setFocus();
}

bool TTvDBGrid::viewportEvent(QEvent *Event)
{
    if (Event->type() != QEvent::ToolTip || !AllowCellHint)
        return QTableView::viewportEvent(Event);
    const auto *help = static_cast<QHelpEvent *>(Event);
    const QModelIndex index = indexAt(help->pos());
    const QRect cell = visualRect(index);
    const QString text = DisplayText(index);
    const bool editing = state() == QAbstractItemView::EditingState && index == currentIndex();
    // A hint appears only when the text is wider than the cell minus 6 pixels of padding. In every
    // handled case the event is consumed, so the default item tooltip never appears.
    if (!index.isValid() || editing || text.isEmpty() || IsCheckColumn(index.column())
        || fontMetrics().horizontalAdvance(text) <= cell.width() - 6) {
        QToolTip::hideText();
        return true;
    }
    // The hint is placed 1 pixel above the cell's top-left and tied to the cell's rectangle, so it
    // goes away when the pointer leaves the cell.
    QToolTip::showText(viewport()->mapToGlobal(QPoint(cell.left(), cell.top() - 1)), text, viewport(), cell);
    return true;
}

void TTvDBGrid::LoadConfig(const QString &FileName)
{
    TDataSet data(FDataSet);
    if (!QFile::exists(FileName) || !data.IsOpen())
        return;
    const TSections sections = ReadSections(FileName);
    const auto section = [&](const QString &Name) {
        const auto found = sections.find(Name);
        return found == sections.end() ? std::map<QString, QString>() : found->second;
    };
    // A file without this grid's fields says nothing about them: an emptied
    // file must not hide every column.
    const auto config = section(ConfigSection(*this));
    if (config.empty())
        return;
    // The final order is the stored indexes; fields without one keep theirs.
    struct TPlace { QString Name; int Index; int Old; };
    std::vector<TPlace> places;
    const QStringList names = data.FieldNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        TPlace place{name, i, i};
        const auto value = config.find(name);
        // A field missing from the section, or with an empty value, is hidden. A value that does
        // not have exactly two ';' parts leaves both visibility and index unchanged.
        if (value == config.end() || value->second.trimmed().isEmpty()) {
            data.SetFieldVisible(name, false);
        } else if (const QStringList parts = value->second.split(QLatin1Char(';')); parts.size() == 2) {
            bool number = false;
            // "2;False" gives index 2 and hides the field. "3;yes" sets index 3 and leaves
            // visibility as it was, since TruthValue rejects "yes".
            const int index = parts.at(0).trimmed().toInt(&number);
            if (number)
                place.Index = index;
            if (const std::optional<bool> visible = TruthValue(parts.at(1)))
                data.SetFieldVisible(name, *visible);
        }
        places.push_back(place);
    }
    // The sort is by stored index, with ties kept in the old order. With A=2, B unlisted and C=0,
    // B keeps 1, so the order is C, B, A. With A=1 and B=1, A stays before B.
    std::stable_sort(places.begin(), places.end(), [](const TPlace &A, const TPlace &B) {
        return A.Index != B.Index ? A.Index < B.Index : A.Old < B.Old;
    });
    // The fields are renumbered from 0, so gaps and duplicates in the file disappear.
    for (int i = 0; i < int(places.size()); ++i)
        data.SetFieldIndex(places[i].Name, i);

    const auto widths = section(WidthsSection(*this));
    for (const QString &name : data.FieldNames()) {
        const auto value = widths.find(name);
        // Columns hidden in the view keep their width.
        if (value == widths.end() || isColumnHidden(data.Column(name)))
            continue;
        bool number = false;
        const int width = value->second.trimmed().toInt(&number);
        // Values that are not numbers, or are negative, are ignored.
        if (number && width >= 0)
            setColumnWidth(data.Column(name), width);
    }
}

bool TTvDBGrid::SaveConfig(const QString &FileName) const
{
    const TDataSet data(FDataSet);
    if (!data.IsOpen())
        return false;
    TSafeFileDevice file;
    if (!file.Open(FileName))
        return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    const QStringList names = data.FieldNames();
    out << '[' << ConfigSection(*this) << "]\n";
    for (const QString &name : names)
        out << name << '=' << QString::fromUtf8("%1;%2").arg(data.FieldIndex(name))
            .arg(QString::fromUtf8(data.FieldVisible(name) ? "True" : "False")) << '\n';
    out << "\n[" << WidthsSection(*this) << "]\n";
    // Widths are written only for visible columns, matching LoadConfig, which skips hidden ones.
    for (const QString &name : names)
        if (!isColumnHidden(data.Column(name)))
            out << name << '=' << columnWidth(data.Column(name)) << '\n';
    out.flush();
    // Commit is reached only when the stream reports no error, since && stops at the first false.
    return out.status() == QTextStream::Ok && file.Commit();
}

void TTvDBGrid::Sort(const QString &FieldName, bool Descending, bool CreateIndexes)
{
    TDataSet(FDataSet).Sort(FieldName, Descending, CreateIndexes);
}

void TTvDBGrid::CommitEdit()
{
    QWidget *editor = indexWidget(currentIndex());
    if (editor && Editing()) {
        // The editor's value reaches the model before the editor closes; closing alone would drop
        // it.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TTvDBGrid::CancelEdit()
{
    QWidget *editor = indexWidget(currentIndex());
    // Closing without commitData throws away whatever was typed.
    if (editor && Editing())
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TTvDBGrid::edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event)
{
    const bool opened = QTableView::edit(Index, Trigger, Event);
    // OnEditing fires only when an editor actually opened.
    if (opened && Editing() && OnEditing)
        OnEditing(this);
    return opened;
}

void TTvDBGrid::closeEditor(QWidget *Editor, QAbstractItemDelegate::EndEditHint Hint)
{
    // A finished cell (Enter) leaves its row pending: the row is written
    // when it is posted, by leaving it or by a command of the grid's owner.
    QTableView::closeEditor(Editor, Hint == QAbstractItemDelegate::SubmitModelCache ? QAbstractItemDelegate::NoHint
                                                                                     : Hint);
    // OnEditing also fires after closing, so the owner can see that Editing() has turned false.
    if (OnEditing)
        OnEditing(this);
}

QString TTvDBGrid::DisplayText(const QModelIndex &Index) const
{
    const QVariant value = Index.data(Qt::EditRole);
    // Null values show as empty text in every kind of column.
    if (value.isNull())
        return QString();
    const int column = Index.column();
    // The bounds check covers FKinds being empty or stale before ReadKinds has run.
    const TDataSet::TFieldKind kind = column < int(FKinds.size()) ? FKinds[column] : TDataSet::TFieldKind::Other;
    // The 'g' format keeps FloatPrecision significant digits: 3.14159 at precision 3 shows as
    // 3.14.
    if (kind == TDataSet::TFieldKind::Float && FloatPrecision > 0)
        return QString::number(value.toDouble(), 'g', FloatPrecision);
    if ((kind == TDataSet::TFieldKind::Date || kind == TDataSet::TFieldKind::DateTime) && !DateFormat.isEmpty()) {
        // SQLite keeps dates as "yyyy-MM-dd" and date-times as "yyyy-MM-dd HH:mm:ss".
        const QString text = value.toString();
        // The first 10 characters parse both date and date-time text, dropping the time part.
        // Values that are not such text fall back to toDate.
        QDate date = QDate::fromString(text.left(10), QString::fromUtf8("yyyy-MM-dd"));
        if (!date.isValid())
            date = value.toDate();
        if (date.isValid())
            return date.toString(DateFormat);
    }
    // Anything else shows the model's display text.
    return Index.data().toString();
}

bool TTvDBGrid::IsTrue(const QModelIndex &Index) const
{
    const QVariant value = Index.data(Qt::EditRole);
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        // For numbers, any non-zero value is true, 0.5 included.
        return value.toDouble() != 0;
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    // Text is true when it equals ValueChecked, ignoring case, or reads as True or 1.
    return text.compare(ValueChecked, Qt::CaseInsensitive) == 0 || TruthValue(text).value_or(false);
}

QVariant TTvDBGrid::TruthToStore(const QModelIndex &Index, bool Checked) const
{
    // A column holding numbers (SQLite's own 1 and 0) keeps numbers; a
    // column of words keeps the two words.
    const QVariant value = Index.data(Qt::EditRole);
    // For a null cell, TDataSet decides by the field. Otherwise any non-string value, a number or
    // a bool, counts as numeric.
    const bool numeric = value.isNull() ? TDataSet(FDataSet).HoldsNumbers(FieldOfColumn(Index.column()))
                                        : value.metaType().id() != QMetaType::QString;
    if (numeric)
        return Checked ? 1 : 0;
    return Checked ? ValueChecked : ValueUnchecked;
}

QString TTvDBGrid::FieldOfColumn(int Column) const
{
    // Returns empty text for a negative column or when there is no model.
    return FDataSet && Column >= 0 ? FDataSet->record().fieldName(Column) : QString();
}

QString TTvDBGrid::GetActiveField() const
{
    return FieldOfColumn(currentIndex().column());
}

void TTvDBGrid::SetAllowColumnMoved(bool Value)
{
    FAllowColumnMoved = Value;
    horizontalHeader()->setSectionsMovable(Value);
}

void TTvDBGrid::SetTitleImageIndex(int Value)
{
    FTitleImageIndex = Value;
    // Only the header is repainted to show the new image.
    horizontalHeader()->viewport()->update();
}

void TTvDBGrid::TitleClicked(int Column)
{
    // IndexCol follows the clicked column, so the title image moves to it.
    IndexCol = Column;
    if (OnTitleClick)
        OnTitleClick(this, FieldOfColumn(Column));
}

// The header's visual position becomes the field's index, keeping the dataset order equal to what
// the user sees. The guard also ignores any moves ApplyFieldLayout makes while SetFieldIndex runs.
void TTvDBGrid::SectionMoved(int Logical, int, int NewVisual)
{
    if (FApplyingLayout)
        return;
    // A column dragged by the user moves its field in the dataset's order.
    FApplyingLayout = true;
    TDataSet(FDataSet).SetFieldIndex(FieldOfColumn(Logical), NewVisual);
    FApplyingLayout = false;
}

void TTvDBGrid::ReadKinds()
{
    const TDataSet data(FDataSet);
    FKinds.clear();
    // FKinds holds one kind per model column, indexed by logical column; it is empty when there is
    // no model.
    for (int column = 0; FDataSet && column < FDataSet->columnCount(); ++column)
        FKinds.push_back(data.Kind(FieldOfColumn(column)));
}

bool TTvDBGrid::IsCheckColumn(int Column) const
{
    // Boolean columns draw as check boxes only while AllowCheckBoxes is set.
    return AllowCheckBoxes && Column >= 0 && Column < int(FKinds.size())
           && FKinds[Column] == TDataSet::TFieldKind::Boolean;
}

bool TTvDBGrid::IsDateColumn(int Column) const
{
    if (Column < 0 || Column >= int(FKinds.size()))
        return false;
    const TDataSet::TFieldKind kind = FKinds[Column];
    return kind == TDataSet::TFieldKind::Date || kind == TDataSet::TFieldKind::DateTime
           || kind == TDataSet::TFieldKind::Time;
}
