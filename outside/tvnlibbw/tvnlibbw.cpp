#include "tvnlibbw.h"

#include <QChar>
#include <QUuid>

#include <algorithm>

namespace {

constexpr uint16_t True16 = 0xFFFF;
constexpr uint16_t False16 = 0;

// Control codes a line edit uses for editing rather than for text.
bool IsEditingKey(int32_t c)
{
    switch (c) {
    case 0x01: // Ctrl+A, select all
    case 0x03: // Ctrl+C, copy
    case 0x08: // backspace
    case 0x16: // Ctrl+V, paste
    case 0x18: // Ctrl+X, cut
    case 0x1A: // Ctrl+Z, undo
    case 0x7F: // delete
        return true;
    default:
        return false;
    }
}

void Filter(int32_t typedChar, uint16_t *slot, bool accepted)
{
    if (slot)
        *slot = accepted ? static_cast<uint16_t>(typedChar) : 0;
}

} // namespace

void lbReplaceIntegerChar(int32_t typedChar, uint16_t *slot)
{
    Filter(typedChar, slot, (typedChar >= '0' && typedChar <= '9') || IsEditingKey(typedChar));
}

void lbReplaceChar(int32_t typedChar, uint16_t *slot)
{
    const bool inRange = typedChar >= 0 && typedChar <= 0xFFFF;
    Filter(typedChar, slot,
           inRange && (IsEditingKey(typedChar) || QChar(char16_t(typedChar)).isPrint()));
}

uint16_t lbCreateGUID(char16_t *buffer)
{
    if (!buffer)
        return False16;
    // Version 4 identifiers are drawn from the system's random generator.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const auto *text = reinterpret_cast<const char16_t *>(id.utf16());
    *std::copy(text, text + id.size(), buffer) = u'\0';
    return True16;
}
