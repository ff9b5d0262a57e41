/*
 * Edits a text or data-field component of a card in a tabbed dialog with three pages: text,
 * colours and lines, and effects. Fill copies the component's values into the controls and divides
 * the font size by the card zoom. Apply writes the values back, multiplying the size again and
 * taking undo snapshots first for a changed font or colour. Between the two, the font lives in
 * FFont and changes only through the font dialog. A data label also gets its field list and
 * grouping flag. Focus on the memo or the field list shows a help text through the host, and
 * closing puts back the host's former text.
 */
#include "TTextOptionsForm.h"

#include "EtvnAPI.h"
#include "TDialogHost.h"
#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TTvColorPicker.h"
#include "TUpDown.h"
#include "tvnAPI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Message box icon code passed to the host for errors.
constexpr unsigned MessageIconError = 16;
// The only rotation the dialog offers: any other stored angle shows as unchecked and is written
// back as 0.
constexpr int VerticalAngle = 90;
// The font dialog's sample: room for a line of up to about 40 points.
constexpr int SampleHeight = 80;

// Captions keep their lines separated by CR LF; the memo by LF.
QString MemoText(const QString &Caption)
{
    // "A\r\nB" becomes "A\nB"; CaptionText below does the reverse.
    return QString(Caption).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString CaptionText(const QString &Memo)
{
    return QString(Memo).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// The field name wrapped as a data label placeholder, in TQSLDataLabel's own form.
QString Braces(const QString &FieldName)
{
    return TQSLDataLabel::Placeholder(FieldName);
}

QFont DialogQFont(const TQSLFont &Font)
{
    QFont Result(Font.Name);
    // A stored size of 0 or less is shown as 1 point, since a font needs a positive size.
    Result.setPointSize(qMax(Font.Size, 1));
    Result.setBold(Font.Style & fsBold);
    Result.setItalic(Font.Style & fsItalic);
    Result.setUnderline(Font.Style & fsUnderline);
    Result.setStrikeOut(Font.Style & fsStrikeOut);
    return Result;
}

// The font dialog offers family, size, bold and italic. Shown is the family
// the dialog showed for the stored name: a name the system draws with a
// substitute stays as stored unless the user picks another family.
void TakeFontChoice(TQSLFont &Font, const QFont &Chosen, const QString &Shown)
{
    if (Chosen.family() != Shown)
        Font.Name = Chosen.family();
    Font.Size = Chosen.pointSize();
    // Underline and strike-out come from the stored style; bold and italic come from the dialog. A
    // stored bold underline chosen as plain italic becomes italic underline.
    Font.Style = static_cast<uint8_t>((Font.Style & (fsUnderline | fsStrikeOut))
                                      | (Chosen.bold() ? fsBold : 0) | (Chosen.italic() ? fsItalic : 0));
}

} // namespace

QString TTextOptionsForm::MemoHint()
{
    return tr(
        "Введите сюда любой текст. Если это компонент вывода данных заполненной QSL-карточки или наклейки, "
        "то сюда можно ввести реальные данные (позывной, рапорт и т.д), которые будут отображены при "
        "предварительном просмотре или при сохранении проекта в виде рисунка.");
}
QString TTextOptionsForm::FieldHint()
{
    return tr(
        "Выберите нужный тип поля данного компонента (\"Поле данных\"). От этого будет зависить какие "
        "данные (позывной, рапорт и др.) будут выводиться при печати заполненной QSL-карточки или наклейки.");
}

TTextOptionsForm::TTextOptionsForm(TDialogHost &Host, QWidget *Owner)
    : TOptionsForm(Owner, QSize(365, 287))
    , FHost(Host)
{
    BuildTextPage();
    BuildLinesPage();
    BuildEffectsPage();

    FontDialog1 = new QFontDialog(this);
    // Scalable fonts only, in Qt's own dialog, whose child widgets the lines below change.
    FontDialog1->setOptions(QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    // No effects section: colour, underline and strike-out are not offered.
    for (QGroupBox *Group : FontDialog1->findChildren<QGroupBox *>())
        if (!Group->findChildren<QCheckBox *>().isEmpty())
            Group->hide();
    // The sample takes its height from the effects box beside it; without
    // that box it would be an empty strip.
    if (auto *Sample = FontDialog1->findChild<QLineEdit *>(QStringLiteral("qt_fontDialog_sampleEdit")))
        Sample->setMinimumHeight(SampleHeight);
    FinishLayout();
}

TTextOptionsForm::~TTextOptionsForm() = default;

void TTextOptionsForm::BuildTextPage()
{
    QVBoxLayout *Page = AddPage(tr("Текст"));

    QGridLayout *Text = AddGroup(Page, tr("Текст"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    const QMargins Frame = Memo1->contentsMargins();
    // Exactly two text lines tall: two line spacings plus the frame and the document margin on
    // both sides. With a spacing of 15, a frame of 1 + 1 and a margin of 4, that is 2 x 15 + 2 + 2
    // x 4 = 40 pixels.
    Memo1->setFixedHeight(2 * Memo1->fontMetrics().lineSpacing() + Frame.top() + Frame.bottom()
                          + 2 * static_cast<int>(Memo1->document()->documentMargin()));
    // Filtered so that focus on the memo shows its help text.
    Memo1->installEventFilter(this);
    Text->addWidget(Memo1, 0, 0, 1, 4);
    Button4 = new QPushButton(tr("Править в редакторе"), this);
    Button3 = new QPushButton(tr("Шрифт"), this);
    TvColorPicker1 = NewColorPicker(clBlack, false, true);
    Text->addWidget(Button4, 1, 0);
    Text->addWidget(Button3, 1, 1);
    auto *ColorLabel = new QLabel(tr("Цвет:"));
    ColorLabel->setBuddy(TvColorPicker1);
    Text->addWidget(ColorLabel, 1, 2, Qt::AlignRight);
    Text->addWidget(TvColorPicker1, 1, 3);
    Text->setColumnStretch(3, 1);
    connect(Button4, &QPushButton::clicked, this, &TTextOptionsForm::EditNote);
    connect(Button3, &QPushButton::clicked, this, &TTextOptionsForm::ChooseFont);

    auto *Field = new QHBoxLayout;
    Page->addLayout(Field);
    // Empty and disabled until Fill finds a data label. The activated signal fires only on a
    // user's choice, not on Fill's setCurrentIndex.
    ComboBox4 = NewComboBox({}, -1);
    ComboBox4->setEnabled(false);
    ComboBox4->installEventFilter(this);
    auto *FieldLabel = new QLabel(tr("Поле данных:"));
    FieldLabel->setBuddy(ComboBox4);
    CheckBox4 = new QCheckBox(tr("Не группировать"), this);
    CheckBox4->setEnabled(false);
    Field->addWidget(FieldLabel);
    Field->addWidget(ComboBox4, 1);
    Field->addWidget(CheckBox4);
    connect(ComboBox4, &QComboBox::activated, this, &TTextOptionsForm::FieldChosen);

    QGridLayout *Align = AddGroup(Page, tr("Выравнивание"));
    ComboBox1 = NewComboBox({tr("Слева"), tr("Справа"), tr("По центру")}, 0);
    ComboBox2 = NewComboBox({tr("Сверху"), tr("Снизу"), tr("По центру")}, 0);
    AddRow(Align, 0, 0, tr("По горизонтали:"), ComboBox1);
    AddRow(Align, 0, 2, tr("По вертикали:"), ComboBox2);
    Align->setColumnStretch(3, 1);
    Page->addStretch();
}

void TTextOptionsForm::BuildLinesPage()
{
    QVBoxLayout *Page = AddPage(tr("Цвета и линии"));
    auto *Columns = new QHBoxLayout;
    Page->addLayout(Columns);

    auto *Frame = new QGroupBox(tr("Рамка"));
    Columns->addWidget(Frame);
    auto *Grid = new QGridLayout(Frame);
    Grid->setColumnStretch(1, 1);
    CheckBox2 = new QCheckBox(tr("Рамка"), this);
    Grid->addWidget(CheckBox2, 0, 0, 1, 2);
    TvColorPicker2 = NewColorPicker(clBlack, false, false);
    UpDown1 = new TUpDown(1, 5, 1, false, this);
    ComboBox3 = NewLineStyleBox(0);
    UpDown2 = new TUpDown(0, 50, 0, false, this);
    AddRow(Grid, tr("Цвет:"), TvColorPicker2);
    AddRow(Grid, tr("Толщина:"), UpDown1);
    AddRow(Grid, tr("Стиль:"), ComboBox3);
    AddRow(Grid, tr("Скругление углов:"), UpDown2);
    Grid->setRowStretch(Grid->rowCount(), 1);
    connect(CheckBox2, &QCheckBox::toggled, this, &TTextOptionsForm::BorderRule);

    // The fill group's widgets are also kept under the names the rest of the form uses.
    AddFillGroup(Columns);
    TvColorPicker3 = FFill.Color1;
    ComboBox6 = FFill.Style;
    TvColorPicker5 = FFill.Color2;
    ComboBox5 = FFill.Direction;
}

void TTextOptionsForm::BuildEffectsPage()
{
    QVBoxLayout *Page = AddPage(tr("Эффекты"));

    QGridLayout *Shadow = AddGroup(Page, tr("Тень"));
    CheckBox3 = new QCheckBox(tr("Тень"), this);
    Shadow->addWidget(CheckBox3, 0, 0, 1, 2);
    TvColorPicker4 = NewColorPicker(clGray, false, false);
    UpDown3 = new TUpDown(-100, 100, 3, true, this);
    UpDown4 = new TUpDown(-100, 100, 3, true, this);
    AddRow(Shadow, tr("Цвет:"), TvColorPicker4);
    AddRow(Shadow, tr("Смещение X:"), UpDown3);
    AddRow(Shadow, tr("Смещение Y:"), UpDown4);
    Shadow->setColumnStretch(2, 1);
    connect(CheckBox3, &QCheckBox::toggled, this, &TTextOptionsForm::ShadowRule);

    QGridLayout *Other = AddGroup(Page, tr("Прочее"));
    CheckBox1 = new QCheckBox(tr("Вертикальный текст"), this);
    Other->addWidget(CheckBox1, 0, 0, 1, 2);
    // Character spacing is neither shown nor editable, but Fill loads it and Apply writes it back,
    // so the component's value passes through unchanged.
    UpDown5 = new TUpDown(0, 20, 0, false, this);
    UpDown5->setReadOnly(true);
    UpDown5->hide();
    AddRow(Other, tr("Интервал между символами:"), UpDown5)->hide();
    Page->addStretch();
}

// Border width, style and colour are editable only while the border is on. Runs from the check box
// and once at show.
void TTextOptionsForm::BorderRule()
{
    const bool On = CheckBox2->isChecked();
    ComboBox3->setEnabled(On);
    UpDown1->setEnabled(On);
    TvColorPicker2->setEnabled(On);
}

void TTextOptionsForm::ShadowRule()
{
    const bool On = CheckBox3->isChecked();
    UpDown3->setEnabled(On);
    UpDown4->setEnabled(On);
    TvColorPicker4->setEnabled(On);
}

void TTextOptionsForm::FieldChosen(int Index)
{
    // Choosing a field replaces the whole text with its placeholder. Grouping can be switched off
    // only for fields listed before UngroupableFields.
    Memo1->setPlainText(Braces(ComboBox4->itemText(Index)));
    CheckBox4->setEnabled(Index < UngroupableFields);
}

void TTextOptionsForm::EditNote()
{
    // The editor works in CR LF lines. The memo changes only when the editor reports success, and
    // an EtvnAPI error leaves it as it was.
    QString Text = CaptionText(Memo1->toPlainText());
    try {
        if (tvnAPI::FmShowNoteEditor(static_cast<uintptr_t>(winId()), QString(),
                                     QStringLiteral("texteditor"), QString(), Text))
            Memo1->setPlainText(MemoText(Text));
    } catch (const EtvnAPI &Error) {
        FHost.ShowMessageBox(Error.Message(), MessageIconError);
    }
}

void TTextOptionsForm::ChooseFont()
{
    FontDialog1->setCurrentFont(DialogQFont(FFont));
    // Read after setCurrentFont, so it is the family the dialog resolved rather than the stored
    // name; TakeFontChoice compares against it.
    const QString Shown = FontDialog1->currentFont().family();
    if (FontDialog1->exec() == QDialog::Accepted)
        TakeFontChoice(FFont, FontDialog1->selectedFont(), Shown);
}

void TTextOptionsForm::Fill(const TQSLComponent &Component, const TQSLCard &Card)
{
    // The component's font size is zoomed, while the dialog works in unzoomed sizes: at zoom 2 a
    // stored 24 shows as 12. A zoom below 1 counts as 1.
    FZoom = qMax(Card.Zoom(), 1);
    // Kept unchanged, so Apply can see whether the font or its colour changed.
    FKeptFont = Component.Font();
    FFont = FKeptFont;
    FFont.Size /= FZoom;

    Memo1->setPlainText(MemoText(Component.Caption()));
    TvColorPicker1->SetSelectedColor(Component.Font().Color);
    ComboBox1->setCurrentIndex(Component.HAligment());
    ComboBox2->setCurrentIndex(Component.VAligment());
    CheckBox2->setChecked(Component.Border());
    TvColorPicker2->SetSelectedColor(Component.BorderColor());
    UpDown1->Load(Component.BorderWidth());
    ComboBox3->setCurrentIndex(Component.LineStyle());
    UpDown2->Load(Component.BorderRoundRect());
    LoadFill(Component);
    CheckBox3->setChecked(Component.Shadow());
    TvColorPicker4->SetSelectedColor(Component.ShadowColor());
    UpDown3->Load(Component.OffsetShadowX());
    UpDown4->Load(Component.OffsetShadowY());
    CheckBox1->setChecked(Component.RotateDegree() == VerticalAngle);
    UpDown5->Load(Component.Interval());

    // Only a data label fills the field list. A field name not in the card's list leaves the list
    // with no current item.
    if (const auto *Data = qobject_cast<const TQSLDataLabel *>(&Component)) {
        ComboBox4->setEnabled(true);
        ComboBox4->clear();
        ComboBox4->addItems(Card.DataFields());
        ComboBox4->setCurrentIndex(Card.DataFields().indexOf(Data->FieldName()));
        CheckBox4->setEnabled(true);
        CheckBox4->setChecked(Data->NoGrouping());
    }
}

void TTextOptionsForm::Apply(TQSLComponent &Component)
{
    TQSLFont Font = FFont;
    // Back to the zoomed size: 12 at zoom 2 is stored as 24.
    Font.Size *= FZoom;
    // The font carries no notification of its own: both snapshots come first.
    if (Font != FKeptFont)
        FHost.TakeUndoSnapshot();
    if (TvColorPicker1->SelectedColor() != FKeptFont.Color)
        FHost.TakeUndoSnapshot();

    Component.SetBorderColor(TvColorPicker2->SelectedColor());
    Component.SetForeColor(TvColorPicker3->SelectedColor());
    // Line style and the two alignments are written only when HasChoice reports a choice in their
    // box.
    if (HasChoice(ComboBox3))
        Component.SetLineStyle(static_cast<uint8_t>(ComboBox3->currentIndex()));
    Component.SetBorder(CheckBox2->isChecked());
    Component.SetBorderWidth(UpDown1->value());
    Component.SetBorderRoundRect(UpDown2->value());
    ApplyGradient(Component);
    if (auto *Data = qobject_cast<TQSLDataLabel *>(&Component)) {
        Data->SetFieldName(ComboBox4->currentText());
        Data->SetNoGrouping(CheckBox4->isChecked());
    }
    Component.SetInterval(static_cast<uint8_t>(UpDown5->value()));
    const QString Memo = Memo1->toPlainText();
    // A blank text becomes the placeholder of the chosen field; otherwise the memo's LF lines are
    // stored as CR LF.
    Component.SetCaption(Memo.trimmed().isEmpty() ? Braces(ComboBox4->currentText()) : CaptionText(Memo));
    if (HasChoice(ComboBox1))
        Component.SetHAligment(static_cast<TQSLHAlignment>(ComboBox1->currentIndex()));
    if (HasChoice(ComboBox2))
        Component.SetVAligment(static_cast<TQSLVAlignment>(ComboBox2->currentIndex()));
    Component.SetRotateDegree(CheckBox1->isChecked() ? VerticalAngle : 0);
    Component.SetShadow(CheckBox3->isChecked());
    Component.SetShadowColor(TvColorPicker4->SelectedColor());
    Component.SetOffsetShadowX(UpDown3->value());
    Component.SetOffsetShadowY(UpDown4->value());

    // The font is written last, carrying the colour of the text picker.
    Font.Color = TvColorPicker1->SelectedColor();
    Component.SetFont(Font);
}

void TTextOptionsForm::showEvent(QShowEvent *Event)
{
    TOptionsForm::showEvent(Event);
    // Saved so done can put the host's text back.
    FOldDescription = FHost.Description();
    // Fill sets the check boxes, but toggled does not fire when a value stays the same, so the
    // dependent controls are brought in line here.
    BorderRule();
    ShadowRule();
    FillStyleRule();
    if (Memo1->isEnabled()) {
        Memo1->setFocus();
        Memo1->selectAll();
    }
    // For a data label the field list takes the focus after the memo, so it ends up focused while
    // the memo's text stays selected.
    if (ComboBox4->isEnabled())
        ComboBox4->setFocus();
    // Applies FieldChosen's rule to the field that Fill set.
    CheckBox4->setEnabled(ComboBox4->isEnabled() && ComboBox4->currentIndex() < UngroupableFields);
}

bool TTextOptionsForm::eventFilter(QObject *Watched, QEvent *Event)
{
    const bool In = Event->type() == QEvent::FocusIn;
    // Once done has begun, focus changes from closing widgets must not overwrite the restored
    // text.
    if (!FClosing && (In || Event->type() == QEvent::FocusOut)) {
        // A popup list or another window taking the keyboard is not leaving the field.
        const Qt::FocusReason Reason = static_cast<QFocusEvent *>(Event)->reason();
        if (In || (Reason != Qt::PopupFocusReason && Reason != Qt::ActiveWindowFocusReason)) {
            // Losing focus clears the help; gaining it shows the help of the memo or the field
            // list, and nothing for other widgets.
            if (!In)
                FHost.ShowDescription(QString());
            else if (Watched == Memo1)
                FHost.ShowDescription(MemoHint());
            else if (Watched == ComboBox4)
                FHost.ShowDescription(FieldHint());
        }
    }
    return TOptionsForm::eventFilter(Watched, Event);
}

void TTextOptionsForm::done(int Result)
{
    FClosing = true;
    FHost.ShowDescription(FOldDescription);
    // An emptied memo is filled before closing: with the field's placeholder for a data label, or
    // else with the default caption. Apply, which runs after exec returns, sees this text.
    if (Memo1->toPlainText().trimmed().isEmpty())
        Memo1->setPlainText(ComboBox4->isEnabled() ? Braces(ComboBox4->currentText())
                                                   : tr("Текст"));
    TOptionsForm::done(Result);
}

bool EditTextOptions(TDialogHost &Host, TQSLCard &Card, TQSLComponent &Component, QWidget *Owner)
{
    // The form lives only for this call, and the component is changed only when the user accepts.
    TTextOptionsForm Form(Host, Owner);
    Form.Fill(Component, Card);
    if (Form.exec() != QDialog::Accepted)
        return false;
    Form.Apply(Component);
    return true;
}
