#include "hsMain.h"

#include "THelpSystem.h"

namespace {

// One viewer handle for the whole library, kept while it stays loaded.
THelpSystem &HelpSystem()
{
    static THelpSystem system;
    return system;
}

QString Text(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

void hsShowHelp(const char16_t *helpIdentifier, const char16_t *helpFolder, const char16_t *topic)
{
    HelpSystem().ShowHelp(Text(helpIdentifier), Text(helpFolder), Text(topic));
}

void hsSetTitle(const char16_t *title)
{
    HelpSystem().SetTitle(Text(title));
}
