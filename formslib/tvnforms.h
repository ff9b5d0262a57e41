#pragma once

// Exports of the forms library (libtvnforms.so), in their contract order.
//
// Every export borrows the caller's window (its WId) as the owner of a modal
// form: the form is a transient window of the caller, which stays blocked
// while the form is shown. The title becomes the caption of the library's
// message boxes. Texts are zero-terminated UTF-16; truth values are 16-bit,
// 0xFFFF for true. The caller and the library share one C++ runtime and one
// Qt, so the note editor's text crosses as the caller's own QString.

#include "QSLTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QCoreApplication;
class QSqlTableModel;

#define TVNFORMS_API extern "C" __attribute__((visibility("default")))

// True when the editor closed with OK; only then is Text replaced.
TVNFORMS_API uint16_t fmShowNoteEditor(uintptr_t owner, const char16_t *title,
                                       const char16_t *filePath, const char16_t *settingsName,
                                       const char16_t *skinName, QString *text);

// The column selector over the caller's dataset; fields named in
// ExplodeFields (any case) are left out. On OK the dataset's field visibility
// and order follow the list; true when closed with OK.
TVNFORMS_API uint16_t fmShowFieldsEditor(uintptr_t owner, const char16_t *title,
                                         QSqlTableModel *dataSet, const QStringList *explodeFields,
                                         uint16_t moveColumns);

// The grid font record of fmShowDBEditor, packed, 110 bytes: the name as a
// length byte and up to 100 Windows-1251 characters, the size in points, the
// style bits (bold, italic, underline, strike-out) and the colour.
#pragma pack(push, 1)
struct TGridFontRecord
{
    uint8_t NameLength;
    char Name[100];
    int32_t Size;
    uint8_t Style;
    uint32_t Color;
};
#pragma pack(pop)
static_assert(sizeof(TGridFontRecord) == 110);

// The table editor over the caller's dataset. Font may be null; SettingsName
// names the editor's settings and layout files.
TVNFORMS_API void fmShowDBEditor(uintptr_t owner, const char16_t *title, QSqlTableModel *dataSet,
                                 const TGridFontRecord *font, const char16_t *skinName,
                                 const char16_t *settingsName);

// Colors points to the first of LastIndex + 1 pointers to the caller's
// colours; on OK the edited colours are written through them.
TVNFORMS_API uint16_t fmShowColorEditor(uintptr_t owner, const char16_t *title,
                                        const char16_t *colorFields, TColor *const *colors,
                                        int32_t lastIndex);

// Owner and title come from the application object itself.
TVNFORMS_API void fmShowAbout(QCoreApplication *application);
