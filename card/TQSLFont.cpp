#include "TQSLFont.h"

QFont TQSLFont::ToQFont() const
{
    QFont Font(Name);
    // Bounded, so that no stored size can ask the font engine for absurd glyphs.
    Font.setPixelSize(qBound(1, MulDiv(Size, BankersRound(ScreenDpiY()), 72), 4000));
    Font.setBold(Style & fsBold);
    Font.setItalic(Style & fsItalic);
    Font.setUnderline(Style & fsUnderline);
    Font.setStrikeOut(Style & fsStrikeOut);
    Font.setKerning(false);
    return Font;
}
