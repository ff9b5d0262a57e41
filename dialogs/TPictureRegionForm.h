#pragma once

#include "TPicture.h"
#include "kdialogs_export.h"

#include <QDialog>

class QPushButton;
class QScrollArea;
class TDialogHost;
class TQSLCard;
class TQSLComponent;

// "Выбор региона": the source picture as the background of a card, with a
// red rectangle the user moves and sizes over it by mouse or keyboard. The
// result is always a bitmap of exactly the rectangle, whatever the source.
class KDIALOGS_EXPORT TPictureRegionForm : public QDialog
{
    Q_OBJECT

public:
    TPictureRegionForm(TDialogHost &Host, QWidget *Owner);
    ~TPictureRegionForm() override;

    // The source picture, shown as the card's background.
    void SetPicture(const TPicture &Value);
    // The rectangle's area of the source, cut one to one into a bitmap; it
    // belongs to the form.
    const TPicture &Picture();

    // The rectangle's last bounds, in picture pixels, are kept for the next
    // region dialog of the program run. The image and card layout dialogs
    // forget them when they close.
    static QRect RememberedRegion();
    static void ResetRememberedRegion();

    QScrollArea *ScrollBox1;
    TQSLCard *QSLCard1;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    // The selection rectangle, added when the dialog is shown.
    TQSLComponent *Region() const { return FRegion; }

protected:
    void showEvent(QShowEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void done(int Result) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SizeCard();
    void RegionMoved();

    TDialogHost &FHost;
    TQSLComponent *FRegion = nullptr;
    TPicture FBitmap;
};
