#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Draws a Windows metafile at its own size (the placeable header's box at
// screen resolution, else the extent its drawing covers) on a white picture.
// A null image and Error when it cannot be drawn.
QImage ReadWmf(const QByteArray &Data, QString *Error);
