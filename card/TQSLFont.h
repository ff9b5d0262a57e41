#pragma once

#include "QSLTypes.h"

#include <QFont>
#include <QString>

// The font of text and data components: what the card file stores.
struct QSLCARD_EXPORT TQSLFont
{
    QString Name = QStringLiteral("Verdana");
    int Size = 8;          // points; held multiplied by the card's zoom
    uint8_t Style = 0;     // TFontStyleBits
    TColor Color = clBlack;

    // The drawable font. Its pixel size comes from the screen's logical
    // resolution, so every device (screen, picture, printer page) lays the
    // text out alike.
    QFont ToQFont() const;

    bool operator==(const TQSLFont &Other) const = default;
};
