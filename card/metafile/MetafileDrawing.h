#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// What the decoder program does with the bytes it is given: checks every
// record against the bytes present, then draws the metafile of either kind at
// its own size. A null image and Error when the file is refused. Enhanced
// metafiles need a GUI application for their fonts.
QImage DrawMetafile(const QByteArray &Data, QString *Error);
