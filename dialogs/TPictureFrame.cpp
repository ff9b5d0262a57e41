/*
 * Provides the picture box that the dialogs embed: a preview, buttons to open, delete and paste a
 * picture, and buttons for clipart and a region cut. It edits two pictures owned by the enclosing
 * dialog through references: FPicture is the one shown and kept, and FMemPicture is the full
 * picture that a region is cut from. Opening, pasting, clipart and deleting set both pictures and
 * call Arrived, which repaints and fires OnPictureChanged; a region cut replaces only FPicture.
 */
#include "TPictureFrame.h"

#include "MetafileDecoder.h"
#include "TCanvas.h"
#include "TDialogHost.h"
#include "TPicture.h"
#include "TPictureRegionForm.h"
#include "TPictursForm.h"
#include "TSrzForm.h"
#include "TTvSpeedButton.h"
#include "TFileDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// One translatable string made of caption and pattern pairs joined by '|', turned into Qt filters
// by NameFilters.
QString OpenFilter()
{
    return QCoreApplication::translate("TPictureFrame",
        "Файлы рисунков (*.png;*.pcx;*.gif;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf)|"
        "*.png;*.pcx;*.gif;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf|"
        "PCX - формат (*.pcx)|*.pcx|GIF - формат (*.gif)|*.gif|PNG - формат (*.png)|*.png|"
        "JPEG - формат (*.jpg;*.jpeg)|*.jpg;*.jpeg|Точечные рисунки (*.bmp)|*.bmp|"
        "TIFF - формат (*.tif;*.tiff)|*.tif;*.tiff|Иконки (*.ico)|*.ico|"
        "Метафайлы (*.emf;*.wmf)|*.emf;*.wmf");
}

// Glyphs on a magenta ground, which the speed button keys out.
QImage Glyph(const std::function<void(QPainter &)> &Draw)
{
    QImage Image(16, 16, QImage::Format_RGB32);
    Image.fill(QColor(255, 0, 255));
    QPainter Painter(&Image);
    Draw(Painter);
    return Image;
}

QImage OpenGlyph()
{
    return Glyph([](QPainter &P) {
        P.setPen(QColor(128, 96, 0));
        P.setBrush(QColor(240, 200, 80));
        P.drawRect(1, 4, 13, 10);
        P.drawRect(1, 2, 5, 2);
    });
}

QImage DeleteGlyph()
{
    return Glyph([](QPainter &P) {
        P.setPen(QPen(QColor(200, 0, 0), 2));
        P.drawLine(3, 3, 12, 12);
        P.drawLine(12, 3, 3, 12);
    });
}

QImage PasteGlyph()
{
    return Glyph([](QPainter &P) {
        P.setPen(QColor(96, 64, 0));
        P.setBrush(QColor(200, 150, 80));
        P.drawRect(1, 2, 10, 12);
        P.setPen(Qt::darkGray);
        P.setBrush(Qt::white);
        P.drawRect(6, 6, 8, 9);
    });
}

TTvSpeedButton *NewSpeedButton(const QImage &Glyph, const QString &Hint, QWidget *Parent)
{
    auto *Button = new TTvSpeedButton(Parent);
    Button->SetFlat(true);
    Button->SetGlyph(Glyph);
    Button->setToolTip(Hint);
    Button->setFixedSize(25, 25);
    // Reached with Tab and pressed with Space, as the dialog's other buttons.
    Button->setFocusPolicy(Qt::StrongFocus);
    return Button;
}

} // namespace

TPictureFrame::TPictureFrame(TDialogHost &Host, TPicture &Picture, TPicture &MemPicture, QWidget *Parent)
    : QFrame(Parent)
    , FHost(Host)
    , FPicture(Picture)
    , FMemPicture(MemPicture)
{
    // Fixed geometry: the preview panel on the left, the speed buttons in a column at x 160, and
    // the two push buttons below the panel.
    setFixedSize(192, 178);
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(0, 0, 153, 145);
    PaintBox1 = new QWidget(Panel1);
    PaintBox1->setGeometry(1, 1, 152, 143);
    PaintBox1->installEventFilter(this);

    TvSpeedButton1 = NewSpeedButton(OpenGlyph(), tr("Выбрать рисунок"), this);
    TvSpeedButton2 = NewSpeedButton(DeleteGlyph(), tr("Удалить рисунок"), this);
    TvSpeedButton3 = NewSpeedButton(PasteGlyph(), tr("Вставить из буфера обмена"), this);
    TvSpeedButton1->move(160, 0);
    TvSpeedButton2->move(160, 28);
    TvSpeedButton3->move(160, 56);

    Button3 = new QPushButton(tr("Картинки"), this);
    Button1 = new QPushButton(tr("Регион"), this);
    Button3->setGeometry(0, 151, 75, 25);
    Button1->setGeometry(78, 151, 75, 25);

    OpenPictureDialog1 = new TFileDialog(this);
    OpenPictureDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenPictureDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenPictureDialog1->setNameFilters(NameFilters(OpenFilter()));

    connect(TvSpeedButton1, &TTvSpeedButton::clicked, this, &TPictureFrame::ChoosePicture);
    connect(TvSpeedButton2, &TTvSpeedButton::clicked, this, &TPictureFrame::DeletePicture);
    connect(TvSpeedButton3, &TTvSpeedButton::clicked, this, &TPictureFrame::PastePicture);
    connect(Button1, &QPushButton::clicked, this, &TPictureFrame::CutRegion);
    connect(Button3, &QPushButton::clicked, this, &TPictureFrame::PickClipart);
}

QStringList TPictureFrame::NameFilters(const QString &Filter)
{
    // Qt separates patterns with blanks where the list uses ';'.
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    QStringList Result;
    // Walks the list two entries at a time and drops a trailing caption with no patterns. For
    // example, "PCX - формат (*.pcx)" with "*.pcx" keeps its caption once, while "Files" with
    // "*.a;*.b" becomes "Files (*.a *.b)".
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
        QString Caption = Parts.at(I);
        const QString Patterns = Parts.at(I + 1);
        const QString Shown = QLatin1Char('(') + Patterns + QLatin1Char(')');
        if (Caption.endsWith(Shown))
            Caption.chop(Shown.size());
        else
            Caption += QLatin1Char(' ');
        QString Blanked = Patterns;
        Blanked.replace(QLatin1Char(';'), QLatin1Char(' '));
        Result << Caption + QLatin1Char('(') + Blanked + QLatin1Char(')');
    }
    return Result;
}

bool TPictureFrame::CheckClipboardFormat()
{
    const QMimeData *Data = QApplication::clipboard()->mimeData();
    if (!Data)
        return false;
    // Accepts decoded image data or any format whose name starts with image/.
    if (Data->hasImage())
        return true;
    const QStringList Formats = Data->formats();
    return std::any_of(Formats.cbegin(), Formats.cend(),
                       [](const QString &F) { return F.startsWith(QLatin1String("image/")); });
}

void TPictureFrame::SetTransparentPreview(bool Value)
{
    FTransparentPreview = Value;
    PaintBox1->update();
}

void TPictureFrame::UpdatePasteButton()
{
    // TModelOptionsForm calls this on show and on each clipboard-change event it receives.
    TvSpeedButton3->setEnabled(CheckClipboardFormat());
}

void TPictureFrame::ChoosePicture()
{
    QCoreApplication::processEvents();
    if (OpenPictureDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList Files = OpenPictureDialog1->selectedFiles();
    if (!Files.isEmpty())
        LoadPictureFile(Files.first());
}

bool TPictureFrame::LoadPictureFile(const QString &FileName)
{
    // The file is read into a local picture, so a failed read leaves FPicture and FMemPicture
    // unchanged.
    TPicture Loaded;
    QString Error;
    if (!Loaded.LoadFromFile(FileName, &Error)) {
        // The reader says why: damaged, unknown, or too large to hold; a
        // reading the user cancelled needs no word.
        if (Error != PictureReadingCancelled())
            FHost.ShowMessageBox(Error, 16);
        return false;
    }
    // Both pictures take the new one: the one shown, and the source that any later region cut
    // starts from.
    FPicture.Assign(Loaded);
    FMemPicture.Assign(Loaded);
    Arrived(false);
    return true;
}

void TPictureFrame::DeletePicture()
{
    // Arrived(true) tells the listener that the picture was removed rather than replaced.
    FPicture.Clear();
    FMemPicture.Clear();
    Arrived(true);
}

void TPictureFrame::PastePicture()
{
    // Encoded pictures go through the picture reader and its size limits;
    // what the clipboard only offers decoded is taken as it is.
    TPicture Pasted;
    const QMimeData *Data = QApplication::clipboard()->mimeData();
    bool Done = false;
    if (Data) {
        const QStringList Formats = Data->formats();
        // The first image/ format that the picture reader accepts wins, in the clipboard's own
        // format order.
        for (const QString &Format : Formats) {
            if (Format.startsWith(QLatin1String("image/")) && Pasted.LoadFromData(Data->data(Format))) {
                Done = true;
                break;
            }
        }
        // The decoded image is used only when no encoded format loads.
        if (!Done && Data->hasImage()) {
            const QImage Image = qvariant_cast<QImage>(Data->imageData());
            if (!Image.isNull()) {
                Pasted.SetImage(Image);
                Done = true;
            }
        }
    }
    // Nothing usable was found, including the case of no clipboard data; the pictures stay as they
    // were.
    if (!Done) {
        FHost.ShowMessageBox(tr("Формат вставляемого рисунка не поддерживается приложением."), 48);
        return;
    }
    // Whatever its source format, a pasted picture is a bitmap.
    Pasted.SetImage(Pasted.Image(), TGraphicKind::Bitmap);
    FPicture.Assign(Pasted);
    FMemPicture.Assign(Pasted);
    Arrived(false);
}

void TPictureFrame::CutRegion()
{
    // The region dialog is owned by the top-level window and always starts from FMemPicture, the
    // full picture, not from an earlier cut.
    TPictureRegionForm Form(FHost, window());
    Form.SetPicture(FMemPicture);
    if (Form.exec() != QDialog::Accepted)
        return;
    // Only FPicture changes and Arrived is not called, so a region cut fires no OnPictureChanged
    // and can be redone from the uncut picture.
    FPicture.Assign(Form.Picture());
    PaintBox1->update();
}

QString TPictureFrame::ConfigDir() const
{
    // A directory set in FConfigDir wins; otherwise the folder of the main form's configuration
    // file when that form exists and EnabledSrz is true, else an empty string.
    if (!FConfigDir.isEmpty())
        return FConfigDir;
    const auto *Main = qobject_cast<const TSrzForm *>(TSrzForm::ApplicationMainForm());
    return Main && Main->EnabledSrz() ? QFileInfo(Main->ConfigPath()).absolutePath() : QString();
}

void TPictureFrame::PickClipart()
{
    // The form comes from the TSrzForm factory and is held in a unique_ptr, so it is deleted on
    // either return.
    std::unique_ptr<TPictursForm> Form(TSrzForm::Create<TPictursForm>(FHost, ConfigDir(), window()));
    if (Form->exec() != QDialog::Accepted)
        return;
    const TPicture &Chosen = Form->Picture();
    // An accepted dialog can still yield an empty picture; this is reported and the current
    // picture is kept.
    if (Chosen.IsEmpty()) {
        // The file of a user picture may have gone or gone bad since it was listed.
        FHost.ShowMessageBox(tr("Файл рисунка повреждён или имеет неизвестный формат."), 16);
        return;
    }
    FPicture.Assign(Chosen);
    FMemPicture.Assign(Chosen);
    Arrived(false);
}

void TPictureFrame::Arrived(bool Deleted)
{
    PaintBox1->update();
    if (OnPictureChanged)
        OnPictureChanged(this, Deleted);
}

bool TPictureFrame::eventFilter(QObject *Watched, QEvent *Event)
{
    // Only the paint events of PaintBox1 are taken; returning true stops the widget's own
    // painting.
    if (Watched == PaintBox1 && Event->type() == QEvent::Paint) {
        PaintPreview();
        return true;
    }
    return QFrame::eventFilter(Watched, Event);
}

// Unscaled at (1, 1) when the picture fits, otherwise stretched over the
// whole box without keeping the aspect ratio.
void TPictureFrame::PaintPreview()
{
    if (FPicture.IsEmpty())
        return;
    QPainter Painter(PaintBox1);
    QImage Image = FPicture.Image();
    // With transparent preview on, the colour of the top-left pixel is the one keyed out.
    if (FTransparentPreview)
        Image = KeyTransparent(Image, Image.pixel(0, 0));
    const QRect Client = PaintBox1->rect();
    // For example, a 100 by 80 image in the 152 by 143 box is drawn as it is, while a 200 by 80
    // image is stretched to 152 by 143.
    if (Client.width() >= Image.width() && Client.height() >= Image.height())
        Painter.drawImage(1, 1, Image);
    else
        Painter.drawImage(Client, Image);
}
