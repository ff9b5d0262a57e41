// A forms library whose note editor appends to the caller's text and says OK.
#include "FakeLog.h"

#include <cstdint>

FAKE_EXPORT uint16_t fmShowNoteEditor(uintptr_t owner, const char16_t *title,
                                      const char16_t *path, const char16_t *settingsName,
                                      const char16_t *skinName, QString *text)
{
    FakeLog(QStringLiteral("fmShowNoteEditor %1|%2|%3|%4|%5")
                .arg(owner)
                .arg(FakeText(title), FakeText(path), FakeText(settingsName), FakeText(skinName)));
    *text += QStringLiteral(" edited");
    return 0xFFFF;
}
