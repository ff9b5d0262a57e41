// Projects and undo: new, open, save, the question about changes, snapshots.

#include "TMainForm.h"

#include "AppUtils.h"
#include "CardSides.h"
#include "EQSLException.h"
#include "EtvnAPI.h"
#include "PictureWriter.h"
#include "TDialogHost.h"
#include "TFileDialog.h"
#include "TModelOptionsForm.h"
#include "TPrintShopPdf.h"
#include "TCardStream.h"
#include "TQSLCard.h"
#include "TSafeFile.h"
#include "TQSLClipboard.h"
#include "TRecentList.h"
#include "TUndo.h"
#include "tvnAPI.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include <functional>
#include <vector>

namespace {

QString OpenFilter()
{
    return TMainForm::tr("Проекты QSL - карточек (*.qslproj *.qslx)");
}

QString SaveFilter()
{
    return TMainForm::tr("Проекты QSL - карточек (*.qslproj)");
}

} // namespace

QString TMainForm::DialogFolder() const
{
    if (!FPath.isEmpty())
        return QFileInfo(FPath).absolutePath();
    return FLastFolder.isEmpty() ? QDir::homePath() : FLastFolder;
}

bool TMainForm::QuerySaveProject()
{
    if (!FChange)
        return true;
    switch (ShowMessageBox(tr("Сохранить проект?"), mbYesNoCancelQuestion)) {
    case idCancel:
        return false;
    case idNo:
        return true;
    default: {
        const bool Saved = SaveProject(FPath, false);
        FChange = !Saved;
        return Saved;
    }
    }
}

void TMainForm::NewProject(bool WithLayoutDialog)
{
    // The dialog works on the card as it is, also when no project is open. A
    // cancelled dialog leaves the project as it was, unsaved changes included.
    if (WithLayoutDialog && !::EditCardLayout(*FDialogHost, *QSLCard1, QSize(FDefQSLWidth, FDefQSLHeight), this))
        return;
    SetWindowTitle(1);
    FStatus[0]->clear();
    FPath.clear();
    FFileName = tr("Новый");
    FOldVersion = false;

    QSLCard1->hide();
    QSLCard1->Tag = 1;
    QSLCard1->DeleteAllComponents();
    ForgetBack();
    // A background picture chosen in the layout dialog belongs to the new
    // project; without the dialog the new project starts without one.
    if (!WithLayoutDialog)
        QSLCard1->SetPicture(nullptr);
    QSLCard1->show();
    QSLCard1->Tag = 0;
    QSLCard1->unsetCursor();

    FUndo->Clear();
    FRedo->Clear();
    FComponentType = 0;
    FStatus[1]->clear();
    ShowZoom();
    FChange = false;
    FPrinterInstalled = PrinterInstalled();
    UpdateCommands();
}

bool TMainForm::OpenProject(const QString &FileName)
{
    if (!QFileInfo(FileName).isFile()) {
        ShowMessageBox(FileMessage(FileName, tr("Файл не найден.")), mbIconWarning);
        return false;
    }
    const auto Wait = ShowWaitCursor();
    FStatus[0]->clear();
    FChange = false;

    QSLCard1->hide();
    QSLCard1->OriginZoom();
    QSLCard1->SetZoom(1);
    QSLCard1->Tag = 1;
    UpdateCommands();
    try {
        const QString Copy = FTempDir + QStringLiteral("_.tmp");
        if (TSafeFile::Copy(QFile::encodeName(FileName).toStdString(), QFile::encodeName(Copy).toStdString()))
            throw EQSLException(EQSLException::FileAccess());
        // Work files have short names of their own: the project's name may be as
        // long as its file system allows, which the temporary one may not.
        const QString Expanded = FTempDir + QStringLiteral("expanded.card");
        QString Error;
        if (!tvnAPI::CdDecompress(Copy, Expanded, Error))
            throw EQSLException(tvnAPI::PackErrorMessage(Error));
        FOldVersion = ReadSupportedCardVersion(Expanded) < CardVersionCurrent;
        // The back, when the project has one, is read before the card
        // changes: a damaged back fails the open like a damaged front.
        const QString ExpandedBack = FTempDir + QStringLiteral("expanded-back.card");
        QFile::remove(ExpandedBack);
        if (!tvnAPI::CdDecompressEntry(Copy, BackEntryName(), ExpandedBack, Error))
            throw EQSLException(tvnAPI::PackErrorMessage(Error));
        std::optional<QByteArray> Back;
        if (QFileInfo::exists(ExpandedBack)) {
            ReadSupportedCardVersion(ExpandedBack);
            TQSLCard BackCard;
            BackCard.LoadFromFile(ExpandedBack);
            QBuffer Bytes;
            Bytes.open(QIODevice::WriteOnly);
            BackCard.SaveToStream(Bytes, false);
            Back = Bytes.data();
        }
        QSLCard1->LoadFromFile(Expanded);
        FOtherSide = std::move(Back);
        FSide = 0;
        FPath = FileName;
        FFileName = QFileInfo(FileName).completeBaseName();
        FLastFolder = QFileInfo(FileName).absolutePath();
        FUndo->Clear();
        FRedo->Clear();
        FRecent->Add(FPath);
        RebuildRecentMenu();
        ShowZoom();
        return true;
    } catch (const std::exception &E) {
        CloseDocument();
        QApplication::restoreOverrideCursor();
        ShowMessageBox(FileMessage(FileName, ErrorMessage(E)), mbIconError);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return false;
}

void TMainForm::CloseDocument()
{
    // The card may hold part of the file that failed; nothing of it, and
    // nothing of the project before it, may be saved, undone or pasted into.
    QSLCard1->hide();
    QSLCard1->Tag = 1;
    QSLCard1->DeleteAllComponents();
    QSLCard1->SetPicture(nullptr);
    ForgetBack();
    FUndo->Clear();
    FRedo->Clear();
    FPath.clear();
    FFileName.clear();
    FOldVersion = false;
    FChange = false;
    FStatus[0]->clear();
    FStatus[1]->clear();
    SetWindowTitle(0);
    UpdateCommands();
}

void TMainForm::AfterProjectOpened()
{
    SetWindowTitle(2);
    FStatus[0]->setText(FPath);
    QSLCard1->show();
    QSLCard1->Tag = 0;
    QSLCard1->setFocus();
    QSLCard1->unsetCursor();
    FComponentType = 0;
    FStatus[1]->clear();
    FPrinterInstalled = PrinterInstalled();
    UpdateCommands();
}

bool TMainForm::SaveProject(const QString &Target, bool SaveAs, bool OldFormat)
{
    QString File = Target;
    if (FPath.isEmpty() || SaveAs || FOldVersion) {
        const QString Suggested = QFileInfo(FFileName).completeBaseName();
        // The file written is the one the dialog asked about; a stand-in
        // answer gets the default suffix as the dialog would add it.
        int Filter = 0;
        File = AskSaveFileName ? TFileDialog::WithDefaultSuffix(AskSaveFileName(Suggested), SaveFilter())
                               : TFileDialog::SaveFileName(this, QDir(DialogFolder()).filePath(Suggested),
                                                           {SaveFilter()}, Filter, [](TFileDialog &Dialog) {
                                                               Dialog.setObjectName(QStringLiteral("SaveProjectDialog"));
                                                           });
        activateWindow();
        if (File.isEmpty())
            return false;
    }
    activateWindow();
    QCoreApplication::processEvents();
    const bool Saved = WriteThroughTempFolder(File, [&](const QString &Folder) {
        // The front is the project's card stream as it always was; a back
        // rides along as a named entry that older readers pass over.
        const QString Stream = WriteSideFile(0, Folder + QStringLiteral("qsl.temp"), OldFormat);
        const QString Back = WriteSideFile(1, Folder + QStringLiteral("back.temp"), OldFormat);
        const QString Packed = Folder + QStringLiteral("packed.qslproj");
        QString Error;
        if (!(Back.isEmpty() ? tvnAPI::CdCompress(Stream, Packed, Error)
                             : tvnAPI::CdCompressWithEntry(Stream, BackEntryName(), Back, Packed, Error)))
            throw EQSLException(tvnAPI::PackErrorMessage(Error));
        return Packed;
    });
    if (!Saved)
        return false;
    FPath = File;
    FFileName = QFileInfo(File).fileName();
    FLastFolder = QFileInfo(File).absolutePath();
    FStatus[0]->setText(FPath);
    FOldVersion = OldFormat;
    return true;
}

void TMainForm::OpenFromDialog()
{
    if (!QuerySaveProject())
        return;
    const QString File =
        AskOpenFileName ? AskOpenFileName() : TFileDialog::OpenFileName(this, OpenFilter(), DialogFolder(),
                                                                         QStringLiteral("OpenProjectDialog"));
    if (!File.isEmpty() && OpenProject(File))
        AfterProjectOpened();
    activateWindow();
}

// Undo and redo.

void TMainForm::TakeUndoSnapshot()
{
    if (QSLCard1->Tag == 1)
        return;
    KeepScroll([this] { FUndo->Push([this](QIODevice &Stream) { WriteSnapshot(Stream); }); });
    FChange = true;
    FRedo->Clear();
    UpdateCommands();
}

void TMainForm::Undo(bool Redo)
{
    TUndo &From = Redo ? *FRedo : *FUndo;
    TUndo &To = Redo ? *FUndo : *FRedo;
    if (!From.CanUndo())
        return;
    // Each step that can fail comes before the stores change: a snapshot
    // that cannot be read or written leaves card and stores as they were.
    QIODevice &Snapshot = From.Top();
    To.Push([this](QIODevice &Stream) { WriteSnapshot(Stream); });
    QSLCard1->Tag = 1;
    const TScopeGuard Resume([this] { QSLCard1->Tag = 0; });
    try {
        LoadSnapshot(Snapshot);
    } catch (...) {
        LoadSnapshot(To.Undo());
        throw;
    }
    From.Pop();
    QSLCard1->CancelMultiSelect();
    QSLCard1->Tag = 0;
    QSLCard1->PrevZoom();

    FChange = true;
    FStatus[1]->clear();
    FDescription.clear();
    RelayoutDescription();
}

bool TMainForm::WriteThroughTempFolder(const QString &Target, const std::function<QString(const QString &)> &Write)
{
    const auto Wait = ShowWaitCursor();
    QString Folder;
    const TScopeGuard Remove([&Folder] {
        if (!Folder.isEmpty())
            tvnAPI::FsClearDir(Folder, true);
    });
    try {
        if (!tvnAPI::FsCreateTempDir(Folder))
            throw EQSLException(tr("Файловая ошибка"));
        const QString Written = Write(Folder);
        QString Error;
        if (!tvnAPI::FsMoveFrom(Written, Target, Error))
            throw EQSLException(Error);
    } catch (const std::exception &E) {
        QApplication::restoreOverrideCursor();
        ShowMessageBox(FileMessage(Target, tr("%1\nНе удалось сохранить проект.").arg(ErrorMessage(E))),
                       mbIconError);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
    return true;
}

// Export.

namespace {

// The format a filter of the export dialog stands for, counted from 1; the
// one after the picture formats is the print shop's PDF.
int FilterFormat(const QStringList &Filters, const QString &Filter)
{
    return int(Filters.indexOf(Filter)) + 1;
}

bool IsPrintShopFilter(const QStringList &Filters, const QString &Filter)
{
    return FilterFormat(Filters, Filter) == int(PictureFilters().size()) + 1;
}

// Puts rows of a label and a field (no label: the field alone) under the
// dialog's own rows, on only while the chosen file type is one Applies to.
void AddFollowingRows(TFileDialog &Dialog, const std::vector<std::pair<QWidget *, QWidget *>> &Rows,
                      const std::function<bool(const QString &Filter)> &Applies)
{
    if (auto *Grid = qobject_cast<QGridLayout *>(Dialog.layout()))
        for (const auto &[Label, Field] : Rows) {
            const int Row = Grid->rowCount();
            if (Label)
                Grid->addWidget(Label, Row, 0);
            Grid->addWidget(Field, Row, 1);
        }
    const auto Follow = [Rows, Applies](const QString &Filter) {
        const bool On = Applies(Filter);
        for (const auto &[Label, Field] : Rows) {
            if (Label)
                Label->setEnabled(On);
            Field->setEnabled(On);
        }
    };
    Follow(Dialog.selectedNameFilter());
    QObject::connect(&Dialog, &QFileDialog::filterSelected, &Dialog, Follow);
}

// A row under the file type: the resolution of bitmaps, the screen's first.
// Vector formats have no resolution, so the row is off for them. Dpi is set
// when the dialog is accepted.
void AddResolutionChoice(TFileDialog &Dialog, const QStringList &Filters, int &Dpi)
{
    auto *Label = new QLabel(TMainForm::tr("&Разрешение:"), &Dialog);
    auto *Choice = new QComboBox(&Dialog);
    Choice->setObjectName(QStringLiteral("resolutionCombo"));
    Choice->addItem(TMainForm::tr("Как на экране (%1 точек на дюйм)").arg(qRound(ScreenDpiX())), 0);
    Choice->addItem(TMainForm::tr("300 точек на дюйм"), 300);
    Choice->addItem(TMainForm::tr("600 точек на дюйм"), 600);
    Choice->setCurrentIndex(qMax(0, Choice->findData(Dpi)));
    Label->setBuddy(Choice);
    AddFollowingRows(Dialog, {{Label, Choice}}, [Filters](const QString &Filter) {
        return !IsPrintShopFilter(Filters, Filter)
               && IsRasterFormat(static_cast<TPictureFormat>(FilterFormat(Filters, Filter)));
    });
    QObject::connect(&Dialog, &QDialog::accepted, Choice, [Choice, &Dpi] { Dpi = Choice->currentData().toInt(); });
}

// Rows for the print shop's PDF: the bleed in millimetres and the crop
// marks, on only while that type is chosen. Set when the dialog is accepted.
void AddPrintShopChoice(TFileDialog &Dialog, const QStringList &Filters, int &BleedTenths, bool &CropMarks)
{
    auto *Label = new QLabel(TMainForm::tr("&Вылет за обрез:"), &Dialog);
    auto *Bleed = new QDoubleSpinBox(&Dialog);
    Bleed->setObjectName(QStringLiteral("bleedSpin"));
    Bleed->setRange(0, TPrintShopPdf::MaxBleedMm);
    Bleed->setDecimals(1);
    Bleed->setSingleStep(0.5);
    Bleed->setSuffix(TMainForm::tr(" мм"));
    Bleed->setValue(BleedTenths / 10.0);
    Label->setBuddy(Bleed);
    auto *Marks = new QCheckBox(TMainForm::tr("&Метки обреза"), &Dialog);
    Marks->setObjectName(QStringLiteral("cropMarksCheck"));
    Marks->setChecked(CropMarks);
    AddFollowingRows(Dialog, {{Label, Bleed}, {nullptr, Marks}},
                     [Filters](const QString &Filter) { return IsPrintShopFilter(Filters, Filter); });
    QObject::connect(&Dialog, &QDialog::accepted, Bleed, [Bleed, Marks, &BleedTenths, &CropMarks] {
        BleedTenths = qRound(Bleed->value() * 10);
        CropMarks = Marks->isChecked();
    });
}

} // namespace

void TMainForm::SetExportBleedTenths(int Value)
{
    const int Widest = int(TPrintShopPdf::MaxBleedMm * 10);
    FExportBleedTenths = Value >= 0 && Value <= Widest ? Value : int(TPrintShopPdf::DefaultBleedMm * 10);
}

bool TMainForm::SaveAsPicture()
{
    const QStringList Filters = PictureFilters() << TPrintShopPdf::Filter();
    // The side on the card is exported; a back is named so.
    const QString Suggested =
        FFileName.section(QLatin1Char('.'), 0, 0) + (FSide == 1 ? tr(" (оборот)") : QString());
    std::pair<QString, int> Chosen;
    if (AskExportFileName) {
        Chosen = AskExportFileName(Suggested);
        Chosen.first = TFileDialog::WithDefaultSuffix(Chosen.first, Filters.value(Chosen.second - 1));
    } else {
        int Index = FExportFilter - 1;
        int Dpi = FExportDpi;
        int BleedTenths = FExportBleedTenths;
        bool CropMarks = FExportCropMarks;
        Chosen.first = TFileDialog::SaveFileName(this, QDir(DialogFolder()).filePath(Suggested), Filters, Index,
                                                 [&](TFileDialog &Dialog) {
            Dialog.setObjectName(QStringLiteral("ExportDialog"));
            AddResolutionChoice(Dialog, Filters, Dpi);
            AddPrintShopChoice(Dialog, Filters, BleedTenths, CropMarks);
        });
        Chosen.second = Index + 1;
        if (!Chosen.first.isEmpty()) {
            FExportDpi = Dpi;
            FExportBleedTenths = BleedTenths;
            FExportCropMarks = CropMarks;
        }
    }
    activateWindow();
    if (Chosen.first.isEmpty() || Chosen.second < 1 || Chosen.second > Filters.size())
        return false;
    FExportFilter = Chosen.second;
    const QString File = Chosen.first;
    FLastFolder = QFileInfo(File).absolutePath();
    const bool PrintShop = IsPrintShopFilter(Filters, Filters.value(Chosen.second - 1));
    const auto Format = static_cast<TPictureFormat>(Chosen.second);

    return WriteThroughTempFolder(File, [&](const QString &Folder) {
        const QString Written = Folder + QStringLiteral("picture");
        QString Error;
        bool Ok = false;
        KeepScroll([&] {
            QSLCard1->OriginZoom();
            const TScopeGuard Back([this] { QSLCard1->PrevZoom(); });
            if (PrintShop)
                Ok = TPrintShopPdf(QSLCard1->size(), ScreenDpiX(), FExportBleedTenths / 10.0, FExportCropMarks)
                         .Write([this](QPainter &Painter, double Bleed) { QSLCard1->DrawToCanvas(Painter, false, false, Bleed); },
                                Written, Error);
            else
                Ok = WriteDrawing([this](QPainter &Painter) { QSLCard1->DrawToCanvas(Painter, false); },
                                  QSLCard1->size(), Format, IsRasterFormat(Format) ? FExportDpi : 0, Written, Error);
        });
        if (!Ok)
            throw EQSLException(Error);
        return Written;
    });
}
