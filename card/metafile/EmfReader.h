#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Draws an enhanced metafile at its own size (its frame at screen resolution)
// on a white picture. A null image and Error when it cannot be drawn.
QImage ReadEmf(const QByteArray &Data, QString *Error);
