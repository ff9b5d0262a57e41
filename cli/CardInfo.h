#pragma once

#include <QJsonObject>

class QIODevice;

// A card stream as JSON, as the designer holds it after loading at 100 %:
// geometry rescaled to this screen, version rules applied, components in
// file order. Throws EQSLException when the stream is damaged.
QJsonObject CardInfo(QIODevice &Stream);
