#include "TPmSides.h"

TPmSides::TPage TPmSides::Page(int Page) const
{
    if (!FTwoSided)
        return {Page, false};
    if (FDuplex == TPmSettings::dxTwoPass)
        return {Page % FSheets, Page >= FSheets};
    return {Page / 2, Page % 2 == 1};
}

QRectF TPmSides::BackPlace(const QRectF &Front, const QSizeF &PageSize, const QPointF &Offset) const
{
    const QRectF Plain = Front.translated(-Offset);
    const bool Portrait = PageSize.width() <= PageSize.height();
    // The long edges of a portrait page are its sides: turning over one of
    // them mirrors left and right.
    const bool MirrorX = (FDuplex == TPmSettings::dxShort) != Portrait;
    QRectF Back = Plain;
    if (MirrorX)
        Back.moveLeft(PageSize.width() - Plain.right());
    else
        Back.moveTop(PageSize.height() - Plain.bottom());
    return Back.translated(Offset);
}
