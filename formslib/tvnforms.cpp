// The exports of the forms library. Each one runs inside a TExportFrame, so
// the caller's window owns the modal form and the library's previous owner
// comes back also when an exception leaves the export.
//
// The caller unloads the library after every call, so no text of the library
// may keep pointing into its image: strings are built on the heap
// (QString::fromUtf8), never from QStringLiteral, whose text stays in place.
#include "tvnforms.h"

#include "FormsFrame.h"
#include "TAboutForm.h"
#include "Cp1251.h"
#include "TColorForm.h"
#include "TDBEditForm.h"
#include "TTvDBGrid.h"
#include "TSrzForm.h"
#include "TNoteEditForm.h"
#include "TSelectTableFieldForm.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QDialog>

#include <memory>
#include <vector>

namespace {

constexpr uint16_t True16 = 0xFFFF;

QString FromUtf16(const char16_t *Text)
{
    return Text ? QString::fromUtf16(Text) : QString();
}

// The grid font of a font record; the title font is a copy of it.
void ApplyGridFont(TTvDBGrid &Grid, const TGridFontRecord &Record)
{
    const int length = std::min<int>(Record.NameLength, sizeof Record.Name);
    QFont font(FromCp1251(QByteArray(Record.Name, length)));
    if (Record.Size > 0)
        font.setPointSize(Record.Size);
    font.setBold(Record.Style & 1);
    font.setItalic(Record.Style & 2);
    font.setUnderline(Record.Style & 4);
    font.setStrikeOut(Record.Style & 8);
    Grid.setFont(font);
    Grid.horizontalHeader()->setFont(font);
    const QColor color = ColorToQColor(TColor(Record.Color));
    if (!color.isValid())
        return;
    QPalette palette = Grid.palette();
    palette.setColor(QPalette::Text, color);
    Grid.setPalette(palette);
    // The titles are a copy of the grid font, colour included.
    QPalette titles = Grid.horizontalHeader()->palette();
    titles.setColor(QPalette::ButtonText, color);
    Grid.horizontalHeader()->setPalette(titles);
}

} // namespace

uint16_t fmShowNoteEditor(uintptr_t owner, const char16_t *title, const char16_t *filePath,
                          const char16_t *settingsName, const char16_t *skinName, QString *text)
{
    tvnforms::TExportFrame frame(owner, FromUtf16(title));
    auto form = std::make_unique<TNoteEditForm>(tvnforms::SettingsFile(FromUtf16(settingsName)));
    form->AfterConstruction();
    frame.Adopt(*form);
    frame.Centre(*form);
    form->SetSkinName(FromUtf16(skinName));
    form->SetFilePath(FromUtf16(filePath));
    if (text)
        form->SetText(*text);
    // A file that cannot be read ends the call before anything is shown.
    form->LoadContent();
    if (form->exec() != QDialog::Accepted)
        return 0;
    if (text)
        *text = form->Text();
    return True16;
}

uint16_t fmShowFieldsEditor(uintptr_t owner, const char16_t *title, QSqlTableModel *dataSet,
                            const QStringList *explodeFields, uint16_t moveColumns)
{
    tvnforms::TExportFrame frame(owner, FromUtf16(title));
    auto form = std::make_unique<TSelectTableFieldForm>();
    frame.Adopt(*form);
    frame.Centre(*form);
    if (explodeFields)
        form->SetExplodeFields(*explodeFields);
    form->SetDataSet(dataSet);
    form->SetMoveColumnEnabled(moveColumns != 0);
    return form->exec() == QDialog::Accepted ? True16 : 0;
}

void fmShowDBEditor(uintptr_t owner, const char16_t *title, QSqlTableModel *dataSet, const TGridFontRecord *font,
                    const char16_t *skinName, const char16_t *settingsName)
{
    tvnforms::TExportFrame frame(owner, FromUtf16(title));
    QString configWord = tvnforms::SettingsFile(FromUtf16(settingsName));
    configWord.chop(int(qstrlen(".config.xml")));
    auto form = std::make_unique<TDBEditForm>(configWord);
    form->AfterConstruction();
    frame.Adopt(*form);
    form->SetSkinName(FromUtf16(skinName));
    form->SetDataSet(dataSet);
    if (font)
        ApplyGridFont(*form->TvDBGrid1, *font);
    form->exec();
}

uint16_t fmShowColorEditor(uintptr_t owner, const char16_t *title, const char16_t *colorFields,
                           TColor *const *colors, int32_t lastIndex)
{
    tvnforms::TExportFrame frame(owner, FromUtf16(title));
    // The library works on its own copy of the caller's pointers.
    const std::vector<TColor *> pointers(colors, colors + (colors && lastIndex >= 0 ? lastIndex + 1 : 0));
    const int last = int(pointers.size()) - 1;
    auto form = std::make_unique<TColorForm>();
    frame.Adopt(*form);
    frame.Centre(*form);
    form->SetColorFields(FromUtf16(colorFields));
    form->SetColors(pointers.data(), last);
    if (form->exec() != QDialog::Accepted)
        return 0;
    form->GetColors(pointers.data(), last);
    return True16;
}

void fmShowAbout(QCoreApplication *application)
{
    const auto *gui = qobject_cast<QGuiApplication *>(application);
    const QWidget *main = TSrzForm::ApplicationMainForm();
    if (!main)
        main = QApplication::activeWindow();
    // The program's title as it set it (Kardolan sets "Kardolan 2011"), else the display name.
    tvnforms::TExportFrame frame(main ? main->winId() : 0, gui ? tvnAPI::ApplicationTitle() : QString());
    auto form = std::make_unique<tvnforms::TAboutForm>();
    frame.Adopt(*form);
    form->exec();
}
