// TECLBaseCompressedStream only declares its queries; this unit keeps the file set complete.
#include "TECLBaseCompressedStream.h"
