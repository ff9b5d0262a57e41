#pragma once

#include "TPicture.h"
#include "TSrzForm.h"
#include "kdialogs_export.h"

#include <memory>

class QAction;
class QFileDialog;
class QLibrary;
class QListWidget;
class QPushButton;
class QToolBar;
class TDialogHost;
class TTvSpeedButton;

// "Картинки": the clipart gallery. Two built-in collections come from the
// clipart library (JPEG resources "CL1".."CL78" and "BW1".."BW71"); the
// user's own collection is the "Clipart" folder of the configuration folder,
// filled from files or by copying built-in pictures into it.
class KDIALOGS_EXPORT TPictursForm : public TSrzForm
{
    Q_OBJECT

public:
    enum TCategory { ctColor, ctBlackWhite, ctUser };

    // ConfigDir is the configuration folder: the window keeps its placement
    // there and the user collection lives in its "Clipart" folder.
    TPictursForm(TDialogHost &Host, const QString &ConfigDir, QWidget *Owner);
    ~TPictursForm() override;

    // The chosen picture, loaded on each read; it belongs to the window.
    const TPicture &Picture();
    // The picture's file path of a user collection item.
    static constexpr int PathRole = Qt::UserRole + 1;

    QString UserFolder() const;
    // Makes a category current and lists it, as a click on it does.
    void SelectCategory(int Category);
    // Stores a copy of a picture file in the user collection and lists it.
    bool AddFile(const QString &FileName);
    void DeleteSelected();
    // Copies the built-in picture under the pointer into the user collection.
    void CopyToUser();

    // A thumbnail: the picture unscaled when it fits into 128 x 128, else
    // stretched into the largest area of its proportions; centred.
    static QImage Thumbnail(const QImage &Picture);

    QListWidget *ListBox1;
    QToolBar *ToolBar1;
    QAction *mnuAdd;
    QAction *mnuDelete;
    QListWidget *ListView1;
    TTvSpeedButton *SpTBXSpeedButton1;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    QFileDialog *OpenPictureDialog1;

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QByteArray ResourceBytes(const QString &Name) const;
    bool LoadResource(const QString &Name, TPicture &Target) const;
    void ListCategory(int Category);
    void ShowListed();
    void ListBuiltIn(const QString &Prefix, int Count);
    void ListUser();
    void AddItem(const QImage &Image, const QString &Path);
    void SelectionChanged();
    void Hover(const QPoint &Pos);
    QString NewUserFileName(const QString &Suffix) const;
    int Category() const;

    TDialogHost &FHost;
    QString FConfigDir;
    // The category whose pictures the list shows.
    int FPictureIndex = -1;
    TPicture FPicture;
    std::unique_ptr<QLibrary> FRes;
    int FFocusIndex = -1;
    QRect FRect;
};
