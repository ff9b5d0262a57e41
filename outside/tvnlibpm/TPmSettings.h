#pragma once

#include "PmValues.h"
#include "TPmSheet.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class QSettings;

// Everything a print job is laid out and sent with. Lengths are millimetres.
struct TPmSettings
{
    enum TPaper { ppCard, ppA4, ppLetter };
    // How a two-sided job reaches the paper: a duplex printer turning the
    // sheet over its long or its short edge, or two passes (all fronts, then
    // the user turns the stack over its long edge and feeds it again).
    enum TDuplex { dxLong, dxShort, dxTwoPass };

    // Generous bounds, the same for the settings text, the stored settings
    // and the window: a margin or gap beyond them is a typing error, not a layout.
    static constexpr double MaxLength = PmValues::MaxLength;
    static constexpr double MaxOffset = PmValues::MaxOffset;
    static constexpr int MaxCount = PmValues::MaxCount;

    QString Printer; // a system printer; empty: PDF file
    QString PdfFile;
    TPaper Paper = ppCard;
    bool Landscape = false;
    bool Sheet = false; // as many cards per sheet as fit, else one per page
    double Margin = 10;
    double GapX = 0; // between the columns
    double GapY = 0; // between the rows
    bool Centred = false; // the block of cards in the middle of the page
    // A sheet of labels: it gives the paper and the places, and the paper,
    // layout, margin and gaps above do not apply.
    std::optional<TPmSheet> LabelSheet;
    bool FitToLabel = false; // a card of another size is scaled to its label
    bool Calibration = false; // the job is the calibration page
    int Start = 1; // the first position used on the first sheet, from 1
    bool CutMarks = false;
    double OffsetX = 0; // the calibration offset of Printer
    double OffsetY = 0;
    int Copies = 1;
    TDuplex Duplex = dxLong;
    // The back's card file of this job; empty for a single-sided card. Not remembered.
    QString BackFile;

    bool IsPdf() const { return Printer.isEmpty(); }

    // Where the choices, the calibrations and the window's place are kept.
    static QSettings Store();

    // One "name=value" setting as pmPrint takes them; false with a reason
    // for an unknown name or a value out of range.
    bool Apply(const QString &Name, const QString &Value, QString &Error);
    // All lines of a settings text; stops at the first bad line.
    bool ApplyText(const QString &Text, QString &Error);

    // The remembered choices; the offset is the one stored for Printer.
    void Load(QSettings &Settings);
    void Save(QSettings &Settings) const;
    void LoadOffset(QSettings &Settings);

    Q_DECLARE_TR_FUNCTIONS(TPmSettings)
};
