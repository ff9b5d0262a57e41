#pragma once

#include "KShellExport.h"

#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class TRepository;

// The side panel of the component repository: the entries with their
// previews, placed on the card by a drag, a double click, Enter or "Поместить
// на карточку"; renamed in place (F2) and removed after a question (Delete).
class KSHELL_EXPORT TRepositoryPanel : public QWidget
{
    Q_OBJECT

public:
    TRepositoryPanel(TRepository &Repository, QWidget *Parent);

    // The drag format: the entry's file name in UTF-8.
    static const QString &MimeType();
    // A picture of the components of a card stream, fit for the list.
    static QImage Preview(const QByteArray &CardStream);

    // Reads the folder again and makes Current the current entry, if given.
    void Refresh(const QString &Current = {});
    QString CurrentEntry() const;
    // Placing needs an open card.
    void SetPlacingEnabled(bool On);

    QListWidget *List() const { return FList; }
    QAction *PlaceAction() const { return FPlace; }
    QAction *RenameAction() const { return FRename; }
    QAction *RemoveAction() const { return FRemove; }

    // The user asks to place an entry by command (not by a drag).
    std::function<void(const QString &FileName)> OnPlace;
    // The close button hid the panel.
    std::function<void()> OnClose;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void UpdateCommands();
    void PlaceCurrent();
    void RenameCurrent();
    void RemoveCurrent();
    void Renamed(QListWidgetItem *Item);

    TRepository &FRepository;
    QListWidget *FList;
    QLabel *FEmptyHint;
    QAction *FPlace;
    QAction *FRename;
    QAction *FRemove;
    bool FPlacingEnabled = false;
    bool FFilling = false;
};
