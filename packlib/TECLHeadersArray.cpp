// TECLHeadersArray is header-only; this unit keeps one unit per class of the library.
#include "TECLHeadersArray.h"
