/*
 * A print preview dialog that works on its own copy of the settings and keeps three things in
 * step: the controls, FSettings and the page view. Each control change runs ReadControls to copy
 * the controls into FSettings, ShowSettings to write them back and enable only the choices that
 * apply, and Refresh to ask the job for its refusal, page count and page size and to give the view
 * a painter over FJob. FShowing is raised while code sets the controls, so their change signals do
 * not loop back. Print, the calibration page and the duplex test page all run through PrintJob.
 * Only Print accepts the dialog.
 */
#include "TPmPreviewForm.h"

#include "EQSLException.h"
#include "TPmDuplexTestJob.h"
#include "TPmLayout.h"
#include "TPmOutput.h"
#include "TPmPageView.h"
#include "TPmCalibrationJob.h"
#include "TPmSheetCatalogue.h"
#include "TPmSheetForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Compared with the job's card count in Print: a larger job shows its progress dialog without
// delay.
constexpr int ProgressAtOnce = 20; // cards

// Spin box for a length in millimetres, with one decimal and half-millimetre steps; Min is
// negative for the printer offsets.
QDoubleSpinBox *LengthBox(double Min, double Max)
{
    auto *Box = new QDoubleSpinBox;
    Box->setRange(Min, Max);
    Box->setDecimals(1);
    Box->setSingleStep(0.5);
    Box->setSuffix(TPmPreviewForm::tr(" мм"));
    return Box;
}

QToolButton *ToolButton(const QString &Text, const QString &Tip)
{
    auto *Button = new QToolButton;
    Button->setText(Text);
    Button->setToolTip(Tip);
    return Button;
}

} // namespace

// Builds the controls, lays them out and fills them from Settings before any change signal is
// connected, so the first filling triggers no refresh of its own.
TPmPreviewForm::TPmPreviewForm(TPmJob &Job, const TPmSettings &Settings, bool Editable, const QString &Title,
                               QWidget *Parent)
    : QDialog(Parent)
    , FJob(Job)
    , FSettings(Settings)
    , FTitle(Title)
    , FEditable(Editable)
{
    setObjectName(QStringLiteral("PmPreviewForm"));
    setWindowTitle(Title.isEmpty() ? tr("Предварительный просмотр")
                                   : tr("%1 - Предварительный просмотр").arg(Title));

    FPrinter = new QComboBox;
    FPrinter->setObjectName(QStringLiteral("Printer"));
    // Each printer item carries its name as data. The PDF entry comes last and carries an empty
    // name; ShowSettings falls back to this last item when the stored printer is not listed.
    for (const QString &Name : QPrinterInfo::availablePrinterNames())
        FPrinter->addItem(Name, Name);
    FPrinter->addItem(tr("PDF файл"), QString());
    FPdfFile = new QLineEdit;
    FPdfFile->setObjectName(QStringLiteral("PdfFile"));
    FBrowse = ToolButton(QStringLiteral("..."), tr("Выбрать файл PDF"));
    FPaper = new QComboBox;
    FPaper->setObjectName(QStringLiteral("Paper"));
    // The item order matches TPmSettings::TPaper: ShowSettings and ReadControls convert between
    // index and enum directly.
    FPaper->addItems({tr("По размеру карточки"), QStringLiteral("A4"), QStringLiteral("Letter")});
    FOrientation = new QComboBox;
    FOrientation->setObjectName(QStringLiteral("Orientation"));
    FOrientation->addItems({tr("Книжная"), tr("Альбомная")});
    FLayout = new QComboBox;
    FLayout->setObjectName(QStringLiteral("Layout"));
    // Index 1 is FSettings.Sheet being true, that is, as many cards as fit on a sheet.
    FLayout->addItems({tr("Одна карточка на странице"), tr("Сколько поместится на листе")});
    FMargin = LengthBox(0, TPmSettings::MaxLength);
    FMargin->setObjectName(QStringLiteral("Margin"));
    FGapX = LengthBox(0, TPmSettings::MaxLength);
    FGapX->setObjectName(QStringLiteral("GapX"));
    FGapY = LengthBox(0, TPmSettings::MaxLength);
    FGapY->setObjectName(QStringLiteral("GapY"));
    FCentred = new QCheckBox(tr("По &центру страницы"));
    FCentred->setObjectName(QStringLiteral("Centred"));
    FSheetType = new QComboBox;
    FSheetType->setObjectName(QStringLiteral("SheetType"));
    FOwnSheet = new QPushButton(tr("Свой лист..."));
    FOwnSheet->setObjectName(QStringLiteral("OwnSheet"));
    FOwnSheet->setAutoDefault(false);
    FFitToLabel = new QCheckBox(tr("&Вписать карточку в этикетку"));
    FFitToLabel->setObjectName(QStringLiteral("FitToLabel"));
    FStart = new QSpinBox;
    FStart->setObjectName(QStringLiteral("Start"));
    FStart->setRange(1, TPmSettings::MaxCount);
    FCutMarks = new QCheckBox(tr("Метки обреза"));
    FCutMarks->setObjectName(QStringLiteral("CutMarks"));
    FOffsetX = LengthBox(-TPmSettings::MaxOffset, TPmSettings::MaxOffset);
    FOffsetX->setObjectName(QStringLiteral("OffsetX"));
    FOffsetY = LengthBox(-TPmSettings::MaxOffset, TPmSettings::MaxOffset);
    FOffsetY->setObjectName(QStringLiteral("OffsetY"));
    FCopies = new QSpinBox;
    FCopies->setObjectName(QStringLiteral("Copies"));
    FCopies->setRange(1, TPmSettings::MaxCount);
    FDuplex = new QComboBox;
    FDuplex->setObjectName(QStringLiteral("Duplex"));
    // The item order matches TPmSettings::TDuplex, for the same direct index conversion as the
    // paper.
    FDuplex->addItems({tr("Принтер переворачивает лист через длинный край"),
                       tr("Принтер переворачивает лист через короткий край"),
                       tr("В два прохода: лицевые, затем оборотные")});
    FDuplex->setToolTip(tr("Как оборотные стороны попадают на бумагу. Пробный лист со стрелками "
                           "покажет, какой способ подходит вашему принтеру."));
    FDuplexTest = new QPushButton(tr("Пробный &лист"));
    FDuplexTest->setObjectName(QStringLiteral("DuplexTest"));
    FDuplexTest->setAutoDefault(false);
    FDuplexTest->setToolTip(tr("Напечатать лист со стрелками на обеих сторонах выбранным способом"));

    auto *PdfRow = new QHBoxLayout;
    PdfRow->addWidget(FPdfFile);
    PdfRow->addWidget(FBrowse);
    auto *Form = new QFormLayout;
    Form->addRow(tr("&Принтер:"), FPrinter);
    // A row of two controls has no buddy of its own: the label's key goes to the name.
    auto *PdfLabel = new QLabel(tr("&Файл PDF:"));
    PdfLabel->setBuddy(FPdfFile);
    Form->addRow(PdfLabel, PdfRow);
    auto *SheetRow = new QHBoxLayout;
    SheetRow->addWidget(FSheetType, 1);
    SheetRow->addWidget(FOwnSheet);
    auto *SheetLabel = new QLabel(tr("&Лист этикеток:"));
    SheetLabel->setBuddy(FSheetType);
    Form->addRow(SheetLabel, SheetRow);
    Form->addRow(QString(), FFitToLabel);
    Form->addRow(tr("&Бумага:"), FPaper);
    Form->addRow(tr("&Ориентация:"), FOrientation);
    Form->addRow(tr("&Размещение:"), FLayout);
    Form->addRow(tr("Пол&я:"), FMargin);
    Form->addRow(tr("Промежуток по &горизонтали:"), FGapX);
    Form->addRow(tr("Промежуток по в&ертикали:"), FGapY);
    Form->addRow(QString(), FCentred);
    Form->addRow(tr("Начать с &позиции:"), FStart);
    Form->addRow(QString(), FCutMarks);
    Form->addRow(tr("Сдвиг принтера по &X:"), FOffsetX);
    Form->addRow(tr("Сдвиг принтера по &Y:"), FOffsetY);
    Form->addRow(tr("&Копии:"), FCopies);
    Form->addRow(tr("&Двусторонняя печать:"), FDuplex);
    Form->addRow(QString(), FDuplexTest);
    // Without Editable, the output device and the copies are fixed. ShowSettings later resets
    // FPdfFile, FBrowse and FPaper by its own rules, but FPrinter and FCopies keep this state.
    for (QWidget *W : std::initializer_list<QWidget *>{FPrinter, FPdfFile, FBrowse, FPaper, FCopies})
        W->setEnabled(Editable);
    // Offsets, duplex and the duplex test apply only to a job with a card layout; ShowSettings
    // does not change their enabled state.
    for (QWidget *W : std::initializer_list<QWidget *>{FOffsetX, FOffsetY, FDuplex, FDuplexTest})
        W->setEnabled(Editable && Job.HasCardLayout());

    FPreview = new TPmPageView(this);
    FPreview->setObjectName(QStringLiteral("Preview"));
    FPreview->setMinimumSize(420, 360);
    auto *ZoomIn = ToolButton(QStringLiteral("+"), tr("Увеличить"));
    auto *ZoomOut = ToolButton(QStringLiteral("−"), tr("Уменьшить"));
    auto *Fit = ToolButton(tr("По размеру"), tr("Страница целиком"));
    auto *Previous = ToolButton(QStringLiteral("◀"), tr("Предыдущая страница"));
    auto *Next = ToolButton(QStringLiteral("▶"), tr("Следующая страница"));
    FPageLabel = new QLabel;
    FPageLabel->setObjectName(QStringLiteral("PageLabel"));
    FRemark = new QLabel;
    FRemark->setObjectName(QStringLiteral("SheetRemark"));
    FRemark->setWordWrap(true);
    auto *Tools = new QHBoxLayout;
    for (QWidget *W : std::initializer_list<QWidget *>{ZoomOut, ZoomIn, Fit, Previous, FPageLabel, Next})
        Tools->addWidget(W);
    Tools->addStretch();

    auto *Buttons = new QDialogButtonBox;
    // Not an accepting role: the button box would make such a button the default.
    FPrint = Buttons->addButton(tr("Печать"), QDialogButtonBox::ActionRole);
    FPrint->setObjectName(QStringLiteral("PrintButton"));
    FPrint->setToolTip(tr("Печать (Ctrl+P)"));
    QPushButton *Calibration = Buttons->addButton(tr("Калибровочная страница..."), QDialogButtonBox::ActionRole);
    Calibration->setObjectName(QStringLiteral("CalibrationButton"));
    Calibration->setToolTip(tr("Сетка и линейки в миллиметрах на простой бумаге: по ней измеряется сдвиг принтера"));
    Calibration->setEnabled(Editable && Job.HasCardLayout());
    QPushButton *Close = Buttons->addButton(tr("Закрыть"), QDialogButtonBox::RejectRole);
    Close->setObjectName(QStringLiteral("CloseButton"));
    // Enter in a field only applies its value: no button is the default, and
    // a job starts from "Печать" or its shortcut alone.
    for (QPushButton *Button : {FPrint, Calibration, Close}) {
        Button->setAutoDefault(false);
        Button->setDefault(false);
    }
    // The shortcut clicks FPrint, so the key and the button run the same Print slot.
    auto *PrintKey = new QShortcut(QKeySequence::Print, this);

    auto *Right = new QVBoxLayout;
    Right->addLayout(Tools);
    Right->addWidget(FPreview, 1);
    Right->addWidget(FRemark);
    auto *Columns = new QHBoxLayout;
    Columns->addLayout(Form);
    Columns->addLayout(Right, 1);
    auto *Main = new QVBoxLayout(this);
    Main->addLayout(Columns, 1);
    Main->addWidget(Buttons);

    // The sheets are listed first so that ShowSettings can find the chosen sheet by name in
    // FSheetType.
    ListSheets();
    ShowSettings();

    connect(ZoomIn, &QToolButton::clicked, this, [this] { FPreview->ZoomIn(); });
    connect(ZoomOut, &QToolButton::clicked, this, [this] { FPreview->ZoomOut(); });
    connect(Fit, &QToolButton::clicked, this, [this] { FPreview->FitInView(); });
    connect(Previous, &QToolButton::clicked, this, [this] { GoToPage(FPreview->CurrentPage() - 1); });
    connect(Next, &QToolButton::clicked, this, [this] { GoToPage(FPreview->CurrentPage() + 1); });
    connect(FBrowse, &QToolButton::clicked, this, &TPmPreviewForm::BrowsePdf);
    connect(FPrint, &QPushButton::clicked, this, &TPmPreviewForm::Print);
    connect(Calibration, &QPushButton::clicked, this, &TPmPreviewForm::PrintCalibration);
    connect(FOwnSheet, &QPushButton::clicked, this, &TPmPreviewForm::DefineSheet);
    connect(PrintKey, &QShortcut::activated, FPrint, &QPushButton::click);
    connect(Close, &QPushButton::clicked, this, &QDialog::reject);
    // A new printer goes through PrinterChanged and not through Changed, so that the stored offset
    // of that printer is loaded.
    connect(FPrinter, &QComboBox::currentIndexChanged, this, &TPmPreviewForm::PrinterChanged);
    // Skipped while ShowSettings or ListSheets fill controls. Otherwise it reads the controls,
    // writes them back so enabling follows the new values, then redraws the preview.
    const auto Changed = [this] {
        if (FShowing)
            return;
        ReadControls();
        ShowSettings();
        Refresh();
    };
    connect(FDuplexTest, &QPushButton::clicked, this, &TPmPreviewForm::PrintDuplexTest);
    for (QComboBox *Box : {FPaper, FOrientation, FLayout, FSheetType, FDuplex})
        connect(Box, &QComboBox::currentIndexChanged, this, Changed);
    for (QDoubleSpinBox *Box : {FMargin, FGapX, FGapY, FOffsetX, FOffsetY})
        connect(Box, &QDoubleSpinBox::valueChanged, this, Changed);
    for (QSpinBox *Box : {FStart, FCopies})
        connect(Box, &QSpinBox::valueChanged, this, Changed);
    // A number applies when it is complete (Enter, Tab, arrows), not at each
    // digit typed: "9999" copies is one layout, not four.
    for (QAbstractSpinBox *Box : std::initializer_list<QAbstractSpinBox *>{FMargin, FGapX, FGapY, FOffsetX, FOffsetY,
                                                                          FStart, FCopies})
        Box->setKeyboardTracking(false);
    // First preview, from the settings just shown.
    Refresh();
    for (QCheckBox *Box : {FCutMarks, FCentred, FFitToLabel})
        connect(Box, &QCheckBox::toggled, this, Changed);
    // The file name goes into FSettings with no Refresh, since only ReadControls and printing read
    // it.
    connect(FPdfFile, &QLineEdit::textChanged, this, [this](const QString &Text) { FSettings.PdfFile = Text; });
}

TPmPreviewForm::~TPmPreviewForm() = default;

void TPmPreviewForm::ShowSettings()
{
    // Every control set below would emit its change signal; this flag makes Changed and
    // PrinterChanged ignore them.
    FShowing = true;
    const int Index = FPrinter->findData(FSettings.Printer);
    // A printer that is not listed (findData gives -1) selects the PDF entry, the last item.
    FPrinter->setCurrentIndex(Index >= 0 ? Index : FPrinter->count() - 1);
    if (FPrinter->currentData().toString() != FSettings.Printer) {
        // A printer that is gone falls back to the PDF file, with the PDF's
        // calibration: the offset always belongs to the printer shown.
        FSettings.Printer = FPrinter->currentData().toString();
        QSettings Stored = TPmSettings::Store();
        FSettings.LoadOffset(Stored);
    }
    FPdfFile->setText(FSettings.PdfFile);
    // The file field is usable only when the PDF entry is chosen and the printer combo is enabled,
    // that is, the dialog is editable.
    FPdfFile->setEnabled(FPrinter->isEnabled() && FSettings.IsPdf());
    FBrowse->setEnabled(FPdfFile->isEnabled());
    FPaper->setCurrentIndex(int(FSettings.Paper));
    FOrientation->setCurrentIndex(FSettings.Landscape ? 1 : 0);
    FLayout->setCurrentIndex(FSettings.Sheet ? 1 : 0);
    FMargin->setValue(FSettings.Margin);
    FGapX->setValue(FSettings.GapX);
    FGapY->setValue(FSettings.GapY);
    FCentred->setChecked(FSettings.Centred);
    // No sheet, or a sheet name no longer listed, selects item 0, the "none" entry.
    FSheetType->setCurrentIndex(qMax(0, FSheetType->findData(FSettings.LabelSheet ? FSettings.LabelSheet->Name : QString())));
    FFitToLabel->setChecked(FSettings.FitToLabel);
    FStart->setValue(FSettings.Start);
    FCutMarks->setChecked(FSettings.CutMarks);
    // Only the choices that mean something for the paper and the layout are
    // offered: a page of the card's size has no sheet to place cards on and
    // no paper around the card for marks; a table's "card" paper is A4; a
    // sheet of labels brings its own paper and places.
    const bool Cards = FEditable && FJob.HasCardLayout();
    const bool Labels = Cards && FSettings.LabelSheet;
    // Example: paper ppCard for a card job gives false, so orientation and margin are disabled.
    // The same paper for a job without a card layout gives true. A chosen label sheet always gives
    // false.
    const bool Sheet = (FSettings.Paper != TPmSettings::ppCard || !FJob.HasCardLayout()) && !Labels;
    const bool CardSheet = Cards && Sheet;
    FSheetType->setEnabled(Cards);
    FOwnSheet->setEnabled(Cards);
    FFitToLabel->setEnabled(Labels);
    FPaper->setEnabled(FEditable && !Labels);
    FOrientation->setEnabled(FEditable && Sheet);
    FMargin->setEnabled(FEditable && Sheet);
    FLayout->setEnabled(CardSheet);
    FCutMarks->setEnabled(CardSheet);
    FCentred->setEnabled(CardSheet);
    // Gaps apply only when many cards share a sheet; with one card per page they are disabled.
    FGapX->setEnabled(CardSheet && FSettings.Sheet);
    FGapY->setEnabled(CardSheet && FSettings.Sheet);
    // A start position needs places to skip: those of a many-per-sheet layout, or those of a label
    // sheet.
    FStart->setEnabled((CardSheet && FSettings.Sheet) || Labels);
    FOffsetX->setValue(FSettings.OffsetX);
    FOffsetY->setValue(FSettings.OffsetY);
    FCopies->setValue(FSettings.Copies);
    FDuplex->setCurrentIndex(int(FSettings.Duplex));
    FShowing = false;
}

void TPmPreviewForm::ReadControls()
{
    // The inverse of ShowSettings: every control overwrites its field of FSettings. The label
    // sheet is looked up again by the selected item's name in a new catalogue, so the "none" item
    // clears it.
    FSettings.Printer = FPrinter->currentData().toString();
    FSettings.PdfFile = FPdfFile->text();
    FSettings.Paper = TPmSettings::TPaper(FPaper->currentIndex());
    FSettings.Landscape = FOrientation->currentIndex() == 1;
    FSettings.Sheet = FLayout->currentIndex() == 1;
    FSettings.Margin = FMargin->value();
    FSettings.GapX = FGapX->value();
    FSettings.GapY = FGapY->value();
    FSettings.Centred = FCentred->isChecked();
    FSettings.LabelSheet = TPmSheetCatalogue().Find(FSheetType->currentData().toString());
    FSettings.FitToLabel = FFitToLabel->isChecked();
    FSettings.Start = FStart->value();
    FSettings.CutMarks = FCutMarks->isChecked();
    FSettings.OffsetX = FOffsetX->value();
    FSettings.OffsetY = FOffsetY->value();
    FSettings.Copies = FCopies->value();
    FSettings.Duplex = TPmSettings::TDuplex(FDuplex->currentIndex());
}

// Also reached from ShowSettings setting the combo; the FShowing check stops that nested call.
void TPmPreviewForm::PrinterChanged()
{
    if (FShowing)
        return;
    // Each printer has its own calibration: show the one stored for the new printer.
    ReadControls();
    // The controls are read first, so the offset loaded is the one stored for the printer just
    // chosen; ShowSettings then puts it into the offset boxes.
    QSettings Stored = TPmSettings::Store();
    FSettings.LoadOffset(Stored);
    ShowSettings();
    Refresh();
}

void TPmPreviewForm::Refresh()
{
    // A non-empty refusal means the job cannot be laid out with these settings: the view gets no
    // pages and the page label shows the refusal.
    FRefusal = FJob.Refusal(FSettings);
    const int Pages = FRefusal.isEmpty() ? FJob.PageCount(FSettings) : 0;
    // The page size is the full paper rectangle of the job's layout, in millimetres, as
    // TPmPageView paints in millimetres.
    FPreview->SetPages(Pages, FJob.PageLayout(FSettings).fullRect(QPageLayout::Millimeter).size(),
                       [this](QPainter &Painter, int Page) {
                           FJob.PaintPage(Painter, FSettings, Page);
                           FJob.PaintGuides(Painter, FSettings, Page);
                       });
    UpdatePageLabel();
    QStringList Remarks{FJob.Remark(FSettings), FSheetsProblem};
    // Empty remarks are dropped so the label gets no blank lines.
    Remarks.removeAll(QString());
    FRemark->setText(Remarks.join(QLatin1Char('\n')));
}

void TPmPreviewForm::ListSheets()
{
    const TPmSheetCatalogue Catalogue;
    FSheetsProblem = Catalogue.Problem();
    // The old flag value is restored rather than cleared, so a call made while FShowing is raised
    // keeps its guard.
    const bool Was = FShowing;
    FShowing = true;
    // Clearing and refilling fire currentIndexChanged; with FShowing raised, Changed ignores them.
    FSheetType->clear();
    FSheetType->addItem(tr("Нет: бумага и размещение ниже"), QString());
    for (const TPmSheet &S : Catalogue.All())
        FSheetType->addItem(QStringLiteral("%1 — %2").arg(S.Name, S.Caption()),
                            S.Name);
    FShowing = Was;
}

void TPmPreviewForm::DefineSheet()
{
    TPmSheetCatalogue Catalogue;
    // A new sheet starts from the one chosen, or from the first built-in one.
    const TPmSheet Start = FSettings.LabelSheet ? *FSettings.LabelSheet : TPmSheetCatalogue::BuiltIn().first();
    TPmSheetForm Form(Catalogue, Start, this);
    if (Form.exec() != QDialog::Accepted)
        return;
    // Reads the controls only after the dialog is accepted, so the choices on the form are kept
    // along with the new sheet.
    ReadControls();
    if (Form.Deleted()) {
        // The chosen sheet is cleared only when it is the deleted one, with names compared
        // case-insensitively.
        if (FSettings.LabelSheet && FSettings.LabelSheet->Name.compare(Form.Sheet().Name, Qt::CaseInsensitive) == 0)
            FSettings.LabelSheet.reset();
    } else {
        // An edited or new sheet becomes the chosen one.
        FSettings.LabelSheet = Form.Sheet();
    }
    // The list is rebuilt so added or deleted names show; ShowSettings then selects
    // FSettings.LabelSheet by name.
    ListSheets();
    ShowSettings();
    Refresh();
}

// Prints a side job with the current choices but a single copy, leaving FSettings as read. Returns
// the settings used, or nothing when the file dialog is cancelled or printing throws; any error
// has already been shown here.
std::optional<TPmSettings> TPmPreviewForm::PrintAside(TPmJob &Job, const QString &Title, const QString &FileName)
{
    // Text typed but not confirmed in a spin box is taken as its value before the controls are
    // read.
    for (QAbstractSpinBox *Box : findChildren<QAbstractSpinBox *>())
        Box->interpretText();
    ReadControls();
    TPmSettings Settings = FSettings;
    Settings.Copies = 1;
    if (Settings.IsPdf()) {
        const QFileInfo Pdf(Settings.PdfFile);
        // The file is always asked for. The suggested path puts FileName in the folder of the
        // current PDF file, or in the home folder when no file is named.
        Settings.PdfFile = QFileDialog::getSaveFileName(
            this, Title, (Settings.PdfFile.isEmpty() ? QDir::home() : Pdf.dir()).filePath(FileName),
            tr("Документы PDF (*.pdf)"));
        if (Settings.PdfFile.isEmpty())
            return std::nullopt;
    }
    try {
        // No progress is passed, and the returned flag is not checked.
        PrintJob(Job, Settings, Title);
    } catch (const EQSLException &E) {
        QMessageBox::critical(this, windowTitle(), E.Message());
        return std::nullopt;
    }
    return Settings;
}

void TPmPreviewForm::PrintCalibration()
{
    TPmCalibrationJob Job;
    const std::optional<TPmSettings> Used =
        PrintAside(Job, tr("Калибровочная страница"), tr("калибровка.pdf"));
    if (!Used)
        return;
    // This text stays until the next Refresh replaces the remark.
    FRemark->setText(tr("Калибровочная страница %1. Измерьте, как далеко от краёв бумаги легли жирные линии, "
                        "и введите сдвиг принтера по X и Y.")
                         .arg(Used->IsPdf() ? tr("записана в файл %1").arg(QDir::toNativeSeparators(Used->PdfFile))
                                            : tr("отправлена на принтер «%1»").arg(Used->Printer)));
}

void TPmPreviewForm::UpdatePageLabel()
{
    // A refusal replaces the whole page text, since there are no pages to count.
    QString Text = FRefusal;
    if (Text.isEmpty()) {
        Text = tr("Страница %1 из %2").arg(FPreview->CurrentPage()).arg(FPreview->PageCount());
        // PageNote takes an index from 0, hence the minus one.
        if (const QString Note = FJob.PageNote(FSettings, FPreview->CurrentPage() - 1); !Note.isEmpty())
            Text += QStringLiteral(" — ") + Note;
    }
    FPageLabel->setText(Text);
}

// SetCurrentPage clamps, so "previous" on the first page stays there; the label is updated in any
// case.
void TPmPreviewForm::GoToPage(int Page)
{
    FPreview->SetCurrentPage(Page);
    UpdatePageLabel();
}

void TPmPreviewForm::BrowsePdf()
{
    const QString Name = QFileDialog::getSaveFileName(this, tr("Файл PDF"), FPdfFile->text(),
                                                      tr("Документы PDF (*.pdf)"));
    // A cancelled dialog returns an empty name, which leaves the field as it was.
    if (!Name.isEmpty())
        FPdfFile->setText(Name);
}

// Brings FSettings up to date and, when a PDF has no file name, asks for one. Returns false only
// when a PDF file is still unnamed.
bool TPmPreviewForm::ReadyToPrint()
{
    // What a field shows is what prints, Enter pressed or not.
    for (QAbstractSpinBox *Box : findChildren<QAbstractSpinBox *>())
        Box->interpretText();
    ReadControls();
    if (FSettings.IsPdf() && FSettings.PdfFile.isEmpty()) {
        BrowsePdf();
        // The file dialog changed the line edit, so the controls are read again.
        ReadControls();
    }
    return !FSettings.IsPdf() || !FSettings.PdfFile.isEmpty();
}

void TPmPreviewForm::Print()
{
    if (!ReadyToPrint())
        return;
    // The progress runs from 0 to the job's card count.
    const int Total = FJob.Count(FSettings);
    QProgressDialog Progress(tr("Печать..."), tr("Отмена"), 0, Total, this);
    Progress.setWindowTitle(windowTitle());
    Progress.setWindowModality(Qt::WindowModal);
    // A sheet or two passes quickly; beyond that the progress shows at once.
    Progress.setMinimumDuration(Total > ProgressAtOnce ? 0 : 1000);
    try {
        // The callback gets the number of cards done so far; returning false asks PrintJob to
        // stop. The second argument is not used.
        const bool Done = PrintJob(FJob, FSettings, FTitle, [&Progress](int Cards, int) {
            Progress.setValue(Cards);
            return !Progress.wasCanceled();
        });
        // A cancelled job leaves the dialog open and reports nothing.
        if (!Done)
            return;
    } catch (const EQSLException &E) {
        // The progress dialog is closed before the error box, so the two do not overlap.
        Progress.cancel();
        QMessageBox::critical(this, windowTitle(), E.Message());
        return;
    }
    // Records that a job finished before the dialog is accepted.
    FPrinted = true;
    accept();
}

void TPmPreviewForm::PrintDuplexTest()
{
    TPmDuplexTestJob Test;
    // The settings used are not needed here: a success shows nothing, and an error is already
    // reported in PrintAside.
    PrintAside(Test, tr("Пробный лист двусторонней печати"), tr("пробный лист.pdf"));
}

void TPmPreviewForm::RestorePlacement(QSettings &Settings)
{
    // The window geometry is kept under the key "Preview/Geometry"; SavePlacement writes the same
    // key.
    restoreGeometry(Settings.value(QStringLiteral("Preview/Geometry")).toByteArray());
}

void TPmPreviewForm::SavePlacement(QSettings &Settings) const
{
    Settings.setValue(QStringLiteral("Preview/Geometry"), saveGeometry());
}
