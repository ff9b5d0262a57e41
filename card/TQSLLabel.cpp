#include "TQSLLabel.h"

#include <QCoreApplication>

TQSLLabel::TQSLLabel(QWidget *AOwner)
    : TQSLComponent(AOwner)
{
    // A new component's first words, in the interface language; once placed
    // they are the user's text and are stored as they stand.
    SetCaption(QCoreApplication::translate("TQSLLabel", "Текст"));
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
