#pragma once

#include "QslCardExport.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Metafiles are recognised here, by their headers alone, and drawn by the
// metafile decoder program: the libraries that read them are not safe on
// hostile bytes, so they never run inside the designer's own process.

// Whether the bytes start like an enhanced metafile.
QSLCARD_EXPORT bool LooksLikeEmf(const QByteArray &Data);
// Whether the bytes start like a Windows metafile, with or without the
// placeable header in front.
QSLCARD_EXPORT bool LooksLikeWmf(const QByteArray &Data);
// Whether a Windows metafile starts with the placeable header.
QSLCARD_EXPORT bool IsPlaceableWmf(const QByteArray &Data);

// Whether the records of a metafile lie within its bytes: every length and
// offset the header and the records give is checked before any library sees
// them.
QSLCARD_EXPORT bool MetafileRecordsHold(const QByteArray &Data);

// The decoder program's name; it lives in the program folder beside the
// card library.
inline constexpr char MetafileDecoderName[] = "kardolan-metafile";
// What the decoder may use: more memory or time means a hostile file.
inline constexpr qint64 MetafileDecoderMemory = 2048ll * 1024 * 1024;
inline constexpr int MetafileDecoderCpuSeconds = 20;
inline constexpr int MetafileDecoderWallMs = 30000;
// A decoder still at work after this long shows the user a busy window in
// which the reading can be cancelled (in a program with windows, on its
// user-interface thread; elsewhere the caller just waits).
inline constexpr int MetafileBusyAfterMs = 500;

// The reason given when the user cancelled a long reading. Nothing is wrong
// with the file, so callers show no message for it.
QSLCARD_EXPORT QString PictureReadingCancelled();

// Draws a metafile of either kind at its own size in the decoder program.
// A null image and Error when it cannot be drawn, whatever the decoder did,
// or when the user cancelled the reading.
QSLCARD_EXPORT QImage DecodeMetafile(const QByteArray &Data, QString *Error);
