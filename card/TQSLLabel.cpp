#include "TQSLLabel.h"

TQSLLabel::TQSLLabel(QWidget *AOwner)
    : TQSLComponent(AOwner)
{
    SetCaption(QStringLiteral("Текст"));
    SetShadowColor(clSilver);
    SetOffsetShadowX(3);
    SetOffsetShadowY(3);
    SetShadow(false);
    SetHAligment(qhaLeft);
    SetVAligment(qvaTop);
    SetDescription(tr(
        "Компонент позволяет выводить любой текст заданный пользователем. Текст может быть однострочный или "
        "многострочный. Вы можете задать цвет текста, его шрифт, размер, положение, цвет заливки компонента, рамку и "
        "др."));
}
