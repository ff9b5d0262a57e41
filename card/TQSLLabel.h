#pragma once

#include "TQSLComponent.h"

// Free text, kind 1: caption (several lines separated by CR LF), font,
// alignment, frame, fill, shadow and rotation.
class QSLCARD_EXPORT TQSLLabel : public TQSLComponent
{
    Q_OBJECT

public:
    explicit TQSLLabel(QWidget *AOwner);
};
