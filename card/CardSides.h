#pragma once

#include <QString>

// A project's card is its front; a two-sided project carries its back as a
// second card stream in the same project file, under this entry name, where
// readers that know no back pass over it.
inline QString BackEntryName()
{
    return QStringLiteral("back");
}
