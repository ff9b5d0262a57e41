#pragma once

#include "QslCardExport.h"

#include <QWidget>

class TQSLComponent;

// One of the eight 7 × 7 resize handles of a component. It lives on the card,
// beside its component, and routes its mouse input to the component.
class QSLCARD_EXPORT TNode : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Size = 7;

    TNode(TQSLComponent *Component, int Index, QWidget *Parent);

    int Index() const { return FIndex; }

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    TQSLComponent *FComponent;
    int FIndex;
};
