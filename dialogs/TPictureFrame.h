#pragma once

#include "kdialogs_export.h"

#include <QEvent>
#include <QFrame>

#include <functional>

class QFileDialog;
class QPushButton;
class TDialogHost;
class TPicture;
class TTvSpeedButton;

// The picture panel of the image and card layout dialogs: a preview and the
// buttons to choose a file, delete, paste, pick from the gallery and cut a
// region. The host dialog owns the two pictures: Picture is what the preview
// shows and OK writes back, MemPicture the whole source a region is cut
// from. Every action but the region cut replaces both.
class KDIALOGS_EXPORT TPictureFrame : public QFrame
{
    Q_OBJECT

public:
    TPictureFrame(TDialogHost &Host, TPicture &Picture, TPicture &MemPicture, QWidget *Parent);

    // The event the main window sends to every top-level widget when the
    // clipboard changed; host dialogs refresh the paste button on it.
    static constexpr int ClipboardChangedEvent = QEvent::User + 8;

    // The filters of the open-picture dialogs, from a "|"-separated list of
    // description and pattern pairs.
    static QStringList NameFilters(const QString &Filter);
    // True when the clipboard holds a picture of any kind.
    static bool CheckClipboardFormat();

    // The preview keys out the colour of the picture's top-left pixel.
    void SetTransparentPreview(bool Value);
    // Sets the paste button from the clipboard; the host calls it when shown
    // and on every clipboard change.
    void UpdatePasteButton();

    // Actions. A failure shows its message and keeps both pictures.
    void ChoosePicture();
    bool LoadPictureFile(const QString &FileName);
    void DeletePicture();
    void PastePicture();
    // Cuts a region of MemPicture into Picture.
    void CutRegion();
    // Takes a picture from the clipart gallery into both pictures.
    void PickClipart();
    // The configuration folder of the gallery's settings and user
    // collection: by default the folder of the main window's settings file.
    QString ConfigDir() const;
    void SetConfigDir(const QString &Value) { FConfigDir = Value; }

    // After a picture arrived or was deleted; Deleted is true for a delete.
    std::function<void(TPictureFrame *Sender, bool Deleted)> OnPictureChanged;

    QFrame *Panel1;
    QWidget *PaintBox1;
    TTvSpeedButton *TvSpeedButton1;
    TTvSpeedButton *TvSpeedButton2;
    TTvSpeedButton *TvSpeedButton3;
    QPushButton *Button3;
    QPushButton *Button1;
    QFileDialog *OpenPictureDialog1;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void PaintPreview();
    void Arrived(bool Deleted);

    TDialogHost &FHost;
    TPicture &FPicture;
    TPicture &FMemPicture;
    bool FTransparentPreview = false;
    QString FConfigDir;
};
