#include "TQSLFont.h"

QFont TQSLFont::ToQFont() const
{
    QFont Font(Name);
    Font.setPixelSize(qMax(1, MulDiv(Size, BankersRound(ScreenDpiY()), 72)));
    Font.setBold(Style & fsBold);
    Font.setItalic(Style & fsItalic);
    Font.setUnderline(Style & fsUnderline);
    Font.setStrikeOut(Style & fsStrikeOut);
    Font.setKerning(false);
    return Font;
}
