#pragma once

#include <QCoreApplication>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A sheet of labels or cards as it comes from the shop: the paper, the size
// of its labels, how many across and down, where the first one begins and how
// far from one label's corner the next one's is. Millimetres, the page upright
// as it goes into the printer, labels counted row by row.
struct TPmSheet
{
    // Bounds of a sheet a user may define: anything beyond is a typing error.
    static constexpr double MaxPage = 1000;
    static constexpr int MaxLabels = 100; // across or down

    QString Name;        // how it is chosen: --sheet-type NAME, the window's list
    // What it is, in the lists: a built-in sheet's text as written in the
    // source (Caption gives it in the interface language); may be empty.
    QString Description;
    QSizeF Page;
    QSizeF Label;
    int Columns = 1;
    int Rows = 1;
    QPointF First; // the first label's top left corner
    double PitchX = 0;
    double PitchY = 0;
    double Radius = 0; // of the labels' corners

    int Count() const { return Columns * Rows; }
    QRectF LabelRect(int Index) const;
    // Why the geometry is no sheet, empty when it is one: labels
    // that overlap, run off the page or have corners rounder than they are.
    QString Problem() const;
    // "3 × 7 этикеток 63,5 × 38,1 мм на листе 210 × 297 мм".
    QString Summary() const;
    // What the lists show of it: the description, or the summary without one.
    QString Caption() const;

    Q_DECLARE_TR_FUNCTIONS(TPmSheet)
};
