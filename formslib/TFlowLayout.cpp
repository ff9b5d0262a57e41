/*
 * Lays child items out in rows, left to right, for widgets whose width decides their height.
 * addItem takes ownership of each item, and the vector deletes whatever is still held when the
 * layout is destroyed. Arrange serves two callers: heightForWidth calls it only to measure, and
 * setGeometry calls it to place the items.
 */
#include "TFlowLayout.h"

#include <QWidget>

TFlowLayout::TFlowLayout(QWidget *Parent)
    : QLayout(Parent)
{
}

TFlowLayout::~TFlowLayout() = default;

void TFlowLayout::addItem(QLayoutItem *Item)
{
    FItems.emplace_back(Item);
}

int TFlowLayout::count() const
{
    return int(FItems.size());
}

QLayoutItem *TFlowLayout::itemAt(int Index) const
{
    // Out-of-range indexes give null, as QLayout expects when it walks the items until it gets
    // null.
    return Index >= 0 && Index < count() ? FItems[size_t(Index)].get() : nullptr;
}

QLayoutItem *TFlowLayout::takeAt(int Index)
{
    if (Index < 0 || Index >= count())
        return nullptr;
    // Ownership passes to the caller, so the item is released before its slot is erased; otherwise
    // the unique_ptr would delete it.
    QLayoutItem *item = FItems[size_t(Index)].release();
    FItems.erase(FItems.begin() + Index);
    return item;
}

QSize TFlowLayout::sizeHint() const
{
    // The preferred size is the smallest one; the real height comes from heightForWidth.
    return minimumSize();
}

QSize TFlowLayout::minimumSize() const
{
    QSize size;
    // The widest and the tallest minimum of any item, plus the margins, so that every single item
    // fits on a row of its own.
    for (const auto &item : FItems)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int TFlowLayout::heightForWidth(int Width) const
{
    return Arrange(QRect(0, 0, Width, 0), false);
}

void TFlowLayout::setGeometry(const QRect &Rect)
{
    QLayout::setGeometry(Rect);
    Arrange(Rect, true);
}

int TFlowLayout::Arrange(const QRect &Rect, bool Apply) const
{
    const QRect area = Rect.marginsRemoved(contentsMargins());
    // Items are 2 pixels apart when the layout reports no spacing.
    const int gap = spacing() < 0 ? 2 : spacing();
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (const auto &item : FItems) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // Wraps only when the row already holds an item. For example, with a 100-pixel row, items
        // 60 and 50 wide and a gap of 2: the second item would end at 62 + 50 = 112 > 100, so it
        // starts the next row. An item wider than the whole row still takes a row alone instead of
        // leaving an empty one.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + gap;
            rowHeight = 0;
        }
        if (Apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + gap;
        rowHeight = qMax(rowHeight, hint.height());
    }
    // The height is measured from Rect's top. It includes the top margin, because y started inside
    // the margins, and the bottom margin is added here.
    return y + rowHeight - Rect.y() + contentsMargins().bottom();
}
