#pragma once

// Exports of the help library (libtvnhelpsysw.so). Texts are zero-terminated
// UTF-16; a null pointer reads as an empty text.

#define TVNHELPSYSW_API extern "C" __attribute__((visibility("default")))

// Shows a help topic in the viewer running under helpIdentifier, starting the
// viewer from the program folder when none runs. The topic is either the path
// of an existing page or a key of the book's Indexes.hif. Raises EtvnAPI with
// the reason when the identifier is empty or too long, or the viewer is
// missing, cannot be started or does not answer.
TVNHELPSYSW_API void hsShowHelp(const char16_t *helpIdentifier, const char16_t *helpFolder,
                                const char16_t *topic);

// Sets the title of the viewer found by the last hsShowHelp of this load of
// the library; does nothing before a viewer was found.
TVNHELPSYSW_API void hsSetTitle(const char16_t *title);
