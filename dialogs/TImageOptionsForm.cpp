/*
 * Edits a picture component in a two-page options dialog: the picture with its sizing,
 * transparency and alignment, then its border and fill. Fill copies the image into the controls,
 * exec runs the dialog, and Apply writes the controls back, which EditImageOptions does only on
 * OK. The picture is held in FPicture and FMemPicture, both handed to the picture frame, and Apply
 * stores FPicture. BorderRule and PictureRule enable controls from the border box and from whether
 * FPicture holds a picture; they run on show and whenever the border box or the picture changes.
 */
#include "TImageOptionsForm.h"

#include "TPictureFrame.h"
#include "TPictureRegionForm.h"
#include "TQSLImage.h"
#include "TTvColorPicker.h"
#include "TUpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TImageOptionsForm::TImageOptionsForm(TDialogHost &Host, QWidget *Owner)
    : TOptionsForm(Owner, QSize(378, 287))
{
    QVBoxLayout *PicturePage = AddPage(tr("Рисунок"));
    auto *Columns = new QHBoxLayout;
    PicturePage->addLayout(Columns);
    // The frame is given both picture members; PictureRule and Apply read FPicture after the frame
    // has worked on it.
    PictureFrame1 = new TPictureFrame(Host, FPicture, FMemPicture, this);
    PictureFrame1->Button3->setToolTip(tr("Выбрать рисунок из коллекции"));
    PictureFrame1->Button1->setToolTip(tr("Выбрать регион рисунка"));
    Columns->addWidget(PictureFrame1, 0, Qt::AlignTop);

    auto *Right = new QVBoxLayout;
    Columns->addLayout(Right);
    CheckBox2 = new QCheckBox(tr("Авторазмер"), this);
    CheckBox4 = new QCheckBox(tr("Вписать в размер"), this);
    CheckBox1 = new QCheckBox(tr("Прозрачность"), this);
    Right->addWidget(CheckBox2);
    Right->addWidget(CheckBox4);
    Right->addWidget(CheckBox1);
    QGridLayout *Alignment = AddGroup(Right, tr("Выравнивание"));
    ComboBox1 = NewComboBox({tr("Слева"), tr("Справа"), tr("По центру")}, 0);
    ComboBox2 = NewComboBox({tr("Сверху"), tr("Снизу"), tr("По центру")}, 0);
    AddRow(Alignment, tr("По гор.:"), ComboBox1);
    AddRow(Alignment, tr("По верт.:"), ComboBox2);
    Right->addStretch();
    PicturePage->addStretch();

    QVBoxLayout *LinesPage = AddPage(tr("Цвета и линии"));
    auto *Groups = new QHBoxLayout;
    LinesPage->addLayout(Groups);
    auto *BorderGroup = new QGroupBox(tr("Рамка"));
    Groups->addWidget(BorderGroup);
    auto *Border = new QGridLayout(BorderGroup);
    Border->setColumnStretch(1, 1);
    CheckBox3 = new QCheckBox(tr("Рамка"), this);
    TvColorPicker2 = NewColorPicker(clBlack, false, false);
    UpDown1 = new TUpDown(1, 5, 1, false, this);
    ComboBox3 = NewLineStyleBox(-1);
    UpDown2 = new TUpDown(0, 50, 0, false, this);
    Border->addWidget(CheckBox3, 0, 0, 1, 2);
    AddRow(Border, tr("Цвет:"), TvColorPicker2);
    AddRow(Border, tr("Толщина:"), UpDown1);
    AddRow(Border, tr("Стиль:"), ComboBox3);
    // Corner rounding is kept as loaded but not offered for pictures.
    Label7 = AddRow(Border, tr("Скругление углов:"), UpDown2);
    Label7->setVisible(false);
    UpDown2->setVisible(false);
    Border->setRowStretch(Border->rowCount(), 1);

    AddFillGroup(Groups);
    // AddFillGroup builds the fill controls; they are kept under this form's own names so Apply
    // can read them.
    TvColorPicker1 = FFill.Color1;
    ComboBox4 = FFill.Style;
    TvColorPicker3 = FFill.Color2;
    ComboBox5 = FFill.Direction;
    LinesPage->addStretch();

    connect(CheckBox3, &QCheckBox::toggled, this, &TImageOptionsForm::BorderRule);
    // The transparency box drives the frame's preview directly, without going through Apply.
    connect(CheckBox1, &QCheckBox::toggled, PictureFrame1, &TPictureFrame::SetTransparentPreview);
    // A deleted picture clears the options that only apply to a picture before PictureRule
    // disables them.
    PictureFrame1->OnPictureChanged = [this](TPictureFrame *, bool Deleted) {
        if (Deleted) {
            CheckBox1->setChecked(false);
            CheckBox2->setChecked(false);
            CheckBox4->setChecked(false);
        }
        PictureRule();
    };
    FinishLayout();
}

// Runs when EditImageOptions' stack form goes out of scope, so the region remembered by
// TPictureRegionForm is reset whether the dialog was accepted or not.
TImageOptionsForm::~TImageOptionsForm()
{
    TPictureRegionForm::ResetRememberedRegion();
}

// Both members start as copies of the same picture.
void TImageOptionsForm::SetPicture(const TPicture &Value)
{
    FPicture.Assign(Value);
    FMemPicture.Assign(Value);
}

// Only loads values; enabling the dependent controls is left to the rules in showEvent.
void TImageOptionsForm::Fill(const TQSLImage &Image)
{
    SetPicture(Image.Picture());
    CheckBox1->setChecked(Image.Transparent());
    CheckBox2->setChecked(Image.AutoSize());
    CheckBox4->setChecked(Image.Stretch());
    ComboBox1->setCurrentIndex(Image.HAligment());
    ComboBox2->setCurrentIndex(Image.VAligment());
    CheckBox3->setChecked(Image.Border());
    TvColorPicker2->SetSelectedColor(Image.BorderColor());
    UpDown1->Load(Image.BorderWidth());
    ComboBox3->setCurrentIndex(Image.LineStyle());
    UpDown2->Load(Image.BorderRoundRect());
    LoadFill(Image);
}

// Line style and both alignments are written only when HasChoice accepts the box's selection,
// otherwise the image keeps its own value. Corner rounding is written from the hidden box Fill
// loaded, since the user cannot change it here.
void TImageOptionsForm::Apply(TQSLImage &Image) const
{
    Image.SetBorderColor(TvColorPicker2->SelectedColor());
    Image.SetForeColor(TvColorPicker1->SelectedColor());
    Image.SetBorder(CheckBox3->isChecked());
    Image.SetBorderWidth(UpDown1->value());
    Image.SetBorderRoundRect(UpDown2->value());
    if (HasChoice(ComboBox3))
        Image.SetLineStyle(static_cast<uint8_t>(ComboBox3->currentIndex()));
    ApplyGradient(Image);
    Image.SetPicture(FPicture);
    Image.SetTransparent(CheckBox1->isChecked());
    Image.SetAutoSize(CheckBox2->isChecked());
    Image.SetStretch(CheckBox4->isChecked());
    if (HasChoice(ComboBox1))
        Image.SetHAligment(static_cast<TQSLHAlignment>(ComboBox1->currentIndex()));
    if (HasChoice(ComboBox2))
        Image.SetVAligment(static_cast<TQSLVAlignment>(ComboBox2->currentIndex()));
}

// The rules run after the base show so enabling matches the values Fill set; the preview and paste
// button are refreshed at the same point.
void TImageOptionsForm::showEvent(QShowEvent *Event)
{
    TOptionsForm::showEvent(Event);
    BorderRule();
    FillStyleRule();
    PictureRule();
    PictureFrame1->SetTransparentPreview(CheckBox1->isChecked());
    PictureFrame1->UpdatePasteButton();
}

// A clipboard change arrives as TPictureFrame's custom event type; the paste button is refreshed
// and the event still reaches the base class.
bool TImageOptionsForm::event(QEvent *Event)
{
    if (Event->type() == TPictureFrame::ClipboardChangedEvent)
        PictureFrame1->UpdatePasteButton();
    return TOptionsForm::event(Event);
}

void TImageOptionsForm::BorderRule()
{
    const bool On = CheckBox3->isChecked();
    // UpDown2 is in the list although hidden, so it follows the border box like the visible
    // controls.
    for (QWidget *W : {static_cast<QWidget *>(ComboBox3), static_cast<QWidget *>(UpDown1),
                       static_cast<QWidget *>(TvColorPicker2), static_cast<QWidget *>(UpDown2)})
        W->setEnabled(On);
}

void TImageOptionsForm::PictureRule()
{
    const bool HasPicture = !FPicture.IsEmpty();
    // Button1 is the frame's region button, which needs a picture just as the other options do.
    for (QWidget *W : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(CheckBox2),
                       static_cast<QWidget *>(CheckBox4), static_cast<QWidget *>(ComboBox1),
                       static_cast<QWidget *>(ComboBox2), static_cast<QWidget *>(PictureFrame1->Button1)})
        W->setEnabled(HasPicture);
}

// Image is left untouched unless the dialog is accepted; the result tells the caller whether it
// changed.
bool EditImageOptions(TDialogHost &Host, TQSLImage &Image, QWidget *Owner)
{
    TImageOptionsForm Form(Host, Owner);
    Form.Fill(Image);
    if (Form.exec() != QDialog::Accepted)
        return false;
    Form.Apply(Image);
    return true;
}
