#pragma once

#include <QScrollArea>

#include <functional>

class QLabel;
class QPainter;

// The preview's page: one page at a time, painted only when it is shown, so
// a job of thousands of pages opens as fast as one of a single page.
class TPmPageView : public QScrollArea
{
public:
    // Paints page Page (from 0) on a painter whose units are millimetres.
    using TPagePainter = std::function<void(QPainter &Painter, int Page)>;

    explicit TPmPageView(QWidget *Parent = nullptr);

    // A new set of pages; the current page stays where it can.
    void SetPages(int Count, const QSizeF &PageMm, TPagePainter Paint);
    int PageCount() const { return FCount; }
    // From 1; 0 while there are no pages.
    int CurrentPage() const { return FCount > 0 ? FCurrent + 1 : 0; }
    void SetCurrentPage(int Page);
    // Screen dots per millimetre of paper.
    double Zoom() const { return FZoom; }
    void ZoomIn();
    void ZoomOut();
    void FitInView();

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    double FitZoom() const;
    void Render();

    QLabel *FPage;
    TPagePainter FPaint;
    QSizeF FPageMm;
    int FCount = 0;
    int FCurrent = 0;
    double FZoom = 1;
    bool FFit = true;
};
