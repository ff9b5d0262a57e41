// An old file functions library: a version number and a temporary-folder call
// that fails after scribbling into the buffer; every other export is missing.
#include "FakeLog.h"

#include <cstdint>

FAKE_EXPORT int32_t fsGetVersion()
{
    return 20100;
}

FAKE_EXPORT uint16_t fsCreateTempDir(uintptr_t, char16_t *folder)
{
    folder[0] = u'X';
    folder[1] = u'\0';
    return 0;
}
