#pragma once

#include "TQSLLabel.h"

// A data field of the QSO record, kind 2. While designing it shows its
// placeholder, the field name in braces; printing fills in the value.
class QSLCARD_EXPORT TQSLDataLabel : public TQSLLabel
{
    Q_OBJECT

public:
    explicit TQSLDataLabel(QWidget *AOwner);

    const QString &FieldName() const { return FFieldName; }
    void SetFieldName(const QString &Value);
    // Show only the first line of a multi-line value.
    bool NoGrouping() const { return FNoGrouping; }
    void SetNoGrouping(bool Value);

    static QString Placeholder(const QString &FieldName);
    // The caption is still the placeholder (letter case ignored).
    bool ShowsPlaceholder() const;

protected:
    // The card's preview value for this field while the card shows one.
    QString ShownCaption() const override;

private:
    QString FFieldName;
    bool FNoGrouping = false;
};
