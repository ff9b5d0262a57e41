#pragma once

#include <QLayout>

#include <memory>
#include <vector>

// Lays its items out left to right and starts a new row where the next item
// does not fit, so a narrow window shows every tool on more rows.
class TFlowLayout : public QLayout
{
public:
    explicit TFlowLayout(QWidget *Parent = nullptr);
    ~TFlowLayout() override;

    void addItem(QLayoutItem *Item) override;
    int count() const override;
    QLayoutItem *itemAt(int Index) const override;
    QLayoutItem *takeAt(int Index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int Width) const override;
    void setGeometry(const QRect &Rect) override;

private:
    // Places the items in Rect (only measures unless Apply); the height used.
    int Arrange(const QRect &Rect, bool Apply) const;

    std::vector<std::unique_ptr<QLayoutItem>> FItems;
};
