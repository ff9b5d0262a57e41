/*
 * Builds the busy cards the benchmarks time, and times and reports work on them. Populate fills a
 * given card with 200 components in a lattice. ManyComponentsStream builds its own card and
 * returns it saved to bytes, for load tests. Time calls Work once without timing it, then Runs
 * more times, and returns each of those runs in milliseconds; Report prints their median, min and
 * max.
 */
#pragma once

// The benchmarks' busy card and their timing and reporting.

#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"

#include <QBuffer>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace BusyCard {

// 200 components in a 10 × 20 lattice: every kind, gradients, shadowed and
// turned text, pictures with transparency.
inline void Populate(TQSLCard &Card)
{
    QImage Photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < Photo.height(); ++y)
        for (int x = 0; x < Photo.width(); ++x)
            Photo.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    // Eight entries, so i % 8 cycles through them and text comes up twice in each cycle. For
    // example, i = 13 gives column 3, row 1 and Kinds[5], an HLine placed at (176, 32).
    const uint8_t Kinds[] = {qkText, qkData, qkRectangle, qkEllipse, qkImage, qkHLine, qkText, qkVLine};
    for (int i = 0; i < 200; ++i) {
        const int Column = i % 10, Row = i / 10;
        const uint8_t Kind = Kinds[i % 8];
        // Rows are 24 pixels apart but components are 41 high, so neighbouring rows overlap.
        TQSLComponent *C = Card.Items(Card.Add(Kind, true, 8 + Column * 56, 8 + Row * 24, 49, 41));
        C->SetForeColor(0x30A0F0 + i * 97);
        if (i % 3 == 0) {
            C->SetFillStyle(fsGradient);
            C->SetForeColor2(0xF0F080);
        }
        C->SetBorder(i % 2 == 0);
        C->SetBorderWidth(1 + i % 3);
        C->SetBorderRoundRect(i % 4 == 0 ? 10 : 0);
        if (Kind == qkText || Kind == qkData) {
            C->SetCaption(QStringLiteral("QSL %1\r\n73!").arg(i));
            C->SetShadow(i % 2 == 1);
            // Only text and data get turned: i = 40 gives 90 degrees and i = 6 gives 30.
            C->SetRotateDegree(i % 5 == 0 ? 90 : (i % 5 == 1 ? 30 : 0));
            C->SetHAligment(TQSLHAlignment(i % 3));
            C->SetVAligment(TQSLVAlignment((i / 3) % 3));
        } else if (Kind == qkImage) {
            auto *Image = static_cast<TQSLImage *>(C);
            Image->Picture().SetImage(Photo);
            Image->SetTransparent(i % 2 == 0);
            Image->SetStretch(i % 3 == 0);
        }
    }
}

// A card stream of Count small components of every kind in a lattice.
inline QByteArray ManyComponentsStream(int Count)
{
    TQSLCard Card;
    Card.resize(2000, 2000);
    const uint8_t Kinds[] = {qkText, qkData, qkRectangle, qkEllipse, qkHLine, qkVLine, qkImage};
    for (int i = 0; i < Count; ++i)
        Card.Add(Kinds[i % 7], true, 8 + (i % 100) * 19, 8 + (i / 100 % 100) * 19, 17, 17);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Card.SaveToStream(Buffer, false);
    return Bytes;
}

inline double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    // For an even count this takes the upper middle value: four values give index 2.
    return Values[Values.size() / 2];
}

inline void Report(const char *What, const std::vector<double> &Ms)
{
    std::printf("%-46s median %8.3f ms   min %8.3f   max %8.3f   (%zu runs)\n", What, Median(Ms),
                *std::min_element(Ms.begin(), Ms.end()), *std::max_element(Ms.begin(), Ms.end()), Ms.size());
}

inline std::vector<double> Time(int Runs, const std::function<void()> &Work)
{
    // Ms holds the Runs timed calls only, each converted from nanoseconds to milliseconds.
    std::vector<double> Ms;
    Work(); // warm caches and glyphs
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer Timer;
        Timer.start();
        Work();
        Ms.push_back(Timer.nsecsElapsed() / 1e6);
    }
    return Ms;
}

} // namespace BusyCard
