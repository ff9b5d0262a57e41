/*
 * Lets the user pick a rectangle of a source picture and returns that area as a bitmap. SetPicture
 * puts the source behind a TQSLCard inside a scroll area. The first show adds a rectangle
 * component to the card, placed at the remembered bounds if there are any. Each move of the
 * rectangle, by mouse through the card's move callback or by arrow keys through the event filter,
 * updates the title and the file-wide RegionMemory. Picture() then paints the rectangle's area of
 * the source onto a white bitmap that the form holds.
 */
#include "TPictureRegionForm.h"

#include "DialogButtons.h"
#include "TDialogHost.h"
#include "TQSLCard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Shared by every region dialog in the run. It is empty until a rectangle first moves, and
// ResetRememberedRegion empties it again.
QRect RegionMemory;

QString RegionHelp()
{
    return QCoreApplication::translate("TPictureRegionForm",
        "Выберите при помощи прямоугольника нужный регион рисунка. При помощи мыши вы можете "
        "перемещять этот прямоугольник и изменять его размеры.");
}

} // namespace

TPictureRegionForm::TPictureRegionForm(TDialogHost &Host, QWidget *Owner)
    : QDialog(Owner)
    , FHost(Host)
{
    setWindowTitle(tr("Выбор региона"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Qt sizes the client area: the outer minimum of 360 x 314 less the frame.
    setMinimumSize(352, 284);
    resize(475, 304);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    ScrollBox1 = new QScrollArea(this);
    Layout->addWidget(ScrollBox1, 1);
    QSLCard1 = new TQSLCard;
    QSLCard1->SetBorder(false);
    QSLCard1->SetAlignToGrid(false);
    QSLCard1->SetAllowMouseWork(false);
    QSLCard1->SetShowHint(false);
    // Strong focus plus this form's filter let arrow keys on the card reach eventFilter.
    QSLCard1->setFocusPolicy(Qt::StrongFocus);
    QSLCard1->installEventFilter(this);
    ScrollBox1->setWidget(QSLCard1);

    Layout->addWidget(NewButtonPanel(this, 40, OkButton, CancelButton));

    // Every move of a component on the card goes through RegionMoved, which keeps the title and
    // RegionMemory current.
    QSLCard1->OnComponentMove = [this](QObject *) { RegionMoved(); };
}

TPictureRegionForm::~TPictureRegionForm() = default;

void TPictureRegionForm::SetPicture(const TPicture &Value)
{
    QSLCard1->SetPicture(&Value);
}

QRect TPictureRegionForm::RememberedRegion()
{
    return RegionMemory;
}

void TPictureRegionForm::ResetRememberedRegion()
{
    RegionMemory = QRect();
}

void TPictureRegionForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // The rectangle is added only once per form, so showing the dialog again keeps the user's
    // rectangle. It starts 50 x 50 around the card's centre: on a 400 x 300 card it sits at (175,
    // 125).
    if (!FRegion) {
        // Read here because RegionMoved below overwrites RegionMemory with the default bounds.
        const QRect Remembered = RegionMemory;
        const int Index = QSLCard1->Add(qkRectangle, true, QSLCard1->width() / 2 - 25,
                                        QSLCard1->height() / 2 - 25, 50, 50);
        FRegion = QSLCard1->Items(Index);
        FRegion->SetBorderColor(255);
        // An empty remembered rectangle, as after a reset, keeps the centred default.
        if (!Remembered.isEmpty())
            FRegion->SetBounds(Remembered.left(), Remembered.top(), Remembered.width(), Remembered.height());
        RegionMoved();
    }
    // Run after the base show, so the scroll area has its real size.
    SizeCard();
    FHost.ShowDescription(RegionHelp());
    QSLCard1->setFocus();
}

void TPictureRegionForm::resizeEvent(QResizeEvent *Event)
{
    QDialog::resizeEvent(Event);
    SizeCard();
}

void TPictureRegionForm::done(int Result)
{
    FHost.ShowDescription(QString());
    QDialog::done(Result);
}

void TPictureRegionForm::SizeCard()
{
    const QSize Picture = QSLCard1->Picture().Size();
    // The card is at least as large as the picture, so every part can be scrolled to; otherwise it
    // fills the scroll area less 4 pixels across and 5 down.
    QSLCard1->resize(qMax(Picture.width(), ScrollBox1->width() - 4),
                     qMax(Picture.height(), ScrollBox1->height() - 5));
}

void TPictureRegionForm::RegionMoved()
{
    if (!FRegion)
        return;
    const QRect Bounds = FRegion->geometry();
    // Kept in card pixels, which SetBounds takes back on the next show.
    RegionMemory = Bounds;
    setWindowTitle(tr("Регион: ")
                   + tr("Слева: %1; Сверху: %2; Ширина: %3; Высота: %4")
                         .arg(PixelsToMmX(Bounds.left()))
                         .arg(PixelsToMmY(Bounds.top()))
                         .arg(PixelsToMmX(Bounds.width()))
                         .arg(PixelsToMmY(Bounds.height())));
}

// Arrows move the rectangle by a pixel; with Ctrl they size it, never below
// 1 x 1. The card keeps the focus, so the keys are not passed on to move it
// between the buttons.
bool TPictureRegionForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched != QSLCard1 || Event->type() != QEvent::KeyPress || !FRegion)
        return QDialog::eventFilter(Watched, Event);
    const auto *Key = static_cast<QKeyEvent *>(Event);
    QPoint Step;
    switch (Key->key()) {
    case Qt::Key_Left: Step = QPoint(-1, 0); break;
    case Qt::Key_Right: Step = QPoint(1, 0); break;
    case Qt::Key_Up: Step = QPoint(0, -1); break;
    case Qt::Key_Down: Step = QPoint(0, 1); break;
    default: return QDialog::eventFilter(Watched, Event);
    }
    const QRect R = FRegion->geometry();
    if (Key->modifiers() & Qt::ControlModifier)
        FRegion->SetBounds(R.left(), R.top(), qMax(1, R.width() + Step.x()), qMax(1, R.height() + Step.y()));
    else
        FRegion->SetBounds(R.left() + Step.x(), R.top() + Step.y(), R.width(), R.height());
    return true;
}

const TPicture &TPictureRegionForm::Picture()
{
    const TPicture &Source = QSLCard1->Picture();
    // The source is flattened to an opaque image of its own size first, so any kind of source is
    // cut as plain pixels.
    const QImage Whole = Source.OpaqueBitmap(Source.Size());
    const QRect Bounds = FRegion ? FRegion->geometry() : QRect();
    // Any part of the rectangle beyond the source stays white. With no rectangle, the bounds are
    // empty and so is the result.
    QImage Cut(Bounds.size(), QImage::Format_RGB32);
    Cut.fill(Qt::white);
    {
        QPainter Painter(&Cut);
        Painter.drawImage(QPoint(0, 0), Whole, Bounds);
    }
    // Stored in the form's own FBitmap, so the returned reference stays valid until the next call
    // or until the form is destroyed.
    FBitmap.SetImage(Cut, TGraphicKind::Bitmap);
    return FBitmap;
}
