// TECLHeadersArray is header-only; this unit keeps the file set of the Part's classes complete.
#include "TECLHeadersArray.h"
