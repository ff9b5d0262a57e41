/*
 * Gives a QSO data field a placeholder caption while designing, and the card's preview value while
 * the card shows one. The caption is the field name in braces, made by Placeholder. Picking a
 * field replaces the caption, and ShownCaption swaps in the preview value only at drawing time.
 */
#include "TQSLDataLabel.h"

#include "TQSLCard.h"

TQSLDataLabel::TQSLDataLabel(QWidget *AOwner)
    : TQSLLabel(AOwner)
{
    SetDescription(
        tr("Компонент позволяет выводить данные о QSO (дата, позывной и т.д.) во время печати заполненной карточки или "
           "наклейки. Компонент способен выводить несколько строк данных при группировке нескольких QSO на одной "
           "карточке. Данные, при этом, выводятся в столбик. Если требуется функция группировки, то устанавливайте "
           "высоту этого компонента под несколько строк данных. Вы можете задать цвет текста, его шрифт, размер, "
           "положение, цвет заливки компонента, рамку и др."));
    // On a card that offers data fields, a new label starts on the first field, so it never shows
    // an empty placeholder.
    if (const auto *Card = qobject_cast<TQSLCard *>(AOwner); Card && !Card->DataFields().isEmpty()) {
        FFieldName = Card->DataFields().first();
        SetCaption(Placeholder(FFieldName));
    }
}

QString TQSLDataLabel::Placeholder(const QString &FieldName)
{
    // A field named CALL gives "{CALL}".
    return QLatin1Char('{') + FieldName + QLatin1Char('}');
}

bool TQSLDataLabel::ShowsPlaceholder() const
{
    // Letter case is ignored, so a caption of "{call}" still counts as the placeholder of field
    // CALL.
    return Caption().compare(Placeholder(FFieldName), Qt::CaseInsensitive) == 0;
}

QString TQSLDataLabel::ShownCaption() const
{
    // Falls back to the stored caption when there is no card, no preview, or no value for this
    // field.
    if (const auto *Card = qobject_cast<const TQSLCard *>(parentWidget()); Card && Card->Preview())
        if (const std::optional<QString> Value = Card->DataLabelValue(*this, *Card->Preview()))
            return *Value;
    return Caption();
}

void TQSLDataLabel::SetFieldName(const QString &Value)
{
    if (FFieldName == Value)
        return;
    // The undo step is recorded before the field changes; the caption is then reset to the new
    // placeholder, discarding any edited text.
    DoBeforeChange();
    FFieldName = Value;
    SetCaption(Placeholder(Value));
}

void TQSLDataLabel::SetNoGrouping(bool Value)
{
    if (FNoGrouping == Value)
        return;
    DoBeforeChange();
    FNoGrouping = Value;
}
