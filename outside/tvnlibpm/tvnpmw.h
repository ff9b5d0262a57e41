#pragma once

// The print manager of the family (libtvnpmw.so): it prints card files and the
// tables of the table editor. Callers load it by full path and keep it loaded
// for one print command. Booleans are 16-bit (0xFFFF true, 0 false; any
// non-zero reads as true) or 32-bit (all bits set for true) where stated.
//
// A print job is built in three steps:
//   pmClearCard        empties the queue of cards;
//   pmAddCard          queues one card (as designed, or filled in);
//   pmSetCardFields    names the fields the queued values belong to
//                      (or hands over a table, see pmPrint);
//   pmPrint            shows the preview window and prints the queue.
// The program and the print manager share one C++ runtime and one Qt, so
// texts, lists and models cross as plain pointers to Qt objects.

#include <cstdint>

#define TVNPMW_API extern "C" __attribute__((visibility("default")))

// Empties the queue of cards and forgets the field names.
TVNPMW_API void pmClearCard();

// Queues one card for the next pmPrint.
// values: null queues the card file as designed; otherwise it points at the 51
//   values (const QString[51]) of one filled-in card, value i belonging to the
//   i-th field name (see pmSetCardFields). Several lines (CR LF) in a value
//   stand for grouped QSOs. The values are copied; one card per call.
// showPlaceholders (32-bit boolean): false leaves the text of a data field that
//   still shows its placeholder "{NAME}" out, as picture export does; true
//   prints the placeholders (a proof of the layout).
TVNPMW_API void pmAddCard(const void *values, uint32_t showPlaceholders);

// Card jobs: fields points at a QStringList with the names the values of
//   pmAddCard belong to; null means the card's own 22 names.
// Table jobs (pmPrint gets an empty card file): fields points at the
//   QAbstractItemModel (for example the table editor's QSqlTableModel) whose
//   rows are printed. The pointer is kept until pmClearCard or the next call.
TVNPMW_API void pmSetCardFields(const void *fields);

// Prints the queue; 0xFFFF when something was printed, 0 when the user closed
// the window without printing or the job failed (pmLastError says why).
//  owner    the caller's top-level window (WId), 0 for none; the preview is
//           modal to it.
//  skin     the caller's skin name; an empty text or an unknown name keeps the
//           system's look.
//  cardFile the card file (the card stream, not packed). Empty: a table job
//           (see pmSetCardFields) or the calibration page (see settings).
//  title    the caller's title, shown in the preview's caption and used as the
//           document name of the print job.
//  options  six bytes (only the first six of a longer block are read):
//           [0] reserved, 0;
//           [1] 1: show the preview window; 0: print at once with the
//               remembered settings;
//           [2] 1: the user may change printer, paper and layout; 0: the
//               preview offers only "Печать" and "Закрыть";
//           [3] 1: a card queued by pmAddCard(null, ...) is printed with its
//               placeholders whatever pmAddCard was told;
//           [4] 1: the window's placement and the choices are remembered;
//           [5] reserved, 0.
//  copies   copies of every card (arg 6); 0 keeps the remembered number.
//  start    the first position used on the first sheet, from 1 (arg 7);
//           0 keeps the remembered one.
//  reserved four zeros (args 8 to 11).
//  settings card jobs: settings that override the remembered ones for this
//           job, one "name=value" per line:
//             printer=NAME        a system printer (empty or "pdf": PDF file); the
//                                 job is handed to CUPS and fails with CUPS's
//                                 reason when the queue does not take it
//             pdf=PATH            the PDF file to write (PDF output)
//             paper=card|a4|letter
//             orientation=portrait|landscape
//             layout=single|sheet  one card per page, or as many as fit
//             margin=MM  gap=MM  start=N  cutmarks=0|1
//                                 (margins that leave no room for the card and a
//                                 start beyond the places of a sheet fail the job;
//                                 cut marks need a sheet)
//             gapx=MM gapy=MM     the gaps between columns and between rows
//                                 (gap= sets both)
//             centre=0|1          the block of cards in the middle of the page
//             sheettype=NAME|none a sheet of labels, built in or the user's own:
//                                 it gives the paper and the places of the
//                                 cards (paper, orientation, layout, margin,
//                                 gaps, centre and cut marks do not apply);
//                                 an unknown name fails the job
//             fit=0|1             a card of another size than the labels is
//                                 scaled to them, its proportions kept (else it
//                                 sits in the label's middle, cut at its edges)
//             calibration=0|1     prints the calibration page instead of the
//                                 cards (the card file may then be empty): a
//                                 grid, rulers and reference lines in mm on the
//                                 paper or sheet chosen, without the offset
//             offsetx=MM offsety=MM  the calibration offset of this printer;
//                                 without them, the one remembered for the
//                                 printer the job goes to
//             copies=N
//             back=PATH           the card file of the cards' back: every
//                                 card prints on both sides, from the same values
//             duplex=long|short|passes
//                                 how the backs reach the paper: a duplex
//                                 printer turning over the long or the short
//                                 edge (front and back pages in turns), or two
//                                 passes (all fronts, then all backs for the
//                                 stack turned over its long edge); backs are
//                                 placed mirrored so each lies behind its front
//           With options[1] = 0 and pdf= set, the job runs without a window.
//           Table jobs: the column captions, one per line; empty: the model's
//           own headers. The options are read as for cards; a table goes on
//           A4 or Letter sheets (a card-sized paper means A4) with the margin
//           as its page margin, and the card layout does not apply.
TVNPMW_API uint16_t pmPrint(uintptr_t owner, const char16_t *skin, const char16_t *cardFile,
                            const char16_t *title, uint8_t *options, int32_t copies, int32_t start,
                            int32_t reserved8, int32_t reserved9, int32_t reserved10,
                            int32_t reserved11, const char16_t *settings);

// The reason the last pmPrint returned 0 (empty after success or when the user
// closed the window), zero-terminated and cut to size characters.
TVNPMW_API void pmLastError(char16_t *buffer, int32_t size);
