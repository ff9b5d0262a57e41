#pragma once

#include "KShellExport.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QBoxLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QStackedWidget;
class QVBoxLayout;
class QTabBar;
class QToolButton;

// How a command shows in a ribbon group.
enum TRibbonItem : uint8_t {
    riNone,     // not on the ribbon
    riLarge,    // 32-pixel image over the caption
    riSmall,    // 16-pixel image, caption beside it; a command with a menu drops it down
    riImage,    // 16-pixel image alone
    riCheckBox, // a check box that shows and drives a checkable command
};

// A titled group of commands on a ribbon page. Small items stack in columns
// of three; image-only buttons keep to columns of their own.
class KSHELL_EXPORT TRibbonGroup : public QFrame
{
    Q_OBJECT

public:
    TRibbonGroup(const QString &Caption, QWidget *Parent);

    void AddItem(QAction *Action, TRibbonItem Item);
    const QString &Caption() const { return FCaption; }
    // How far the group gives up captions for room: 0 all shown, 1 the small
    // buttons show images only, 2 the large ones too. Screen tips keep them.
    void SetReduction(int Level);

private:
    QHBoxLayout *FContent;
    QList<QToolButton *> FSmallCaptioned;
    QList<QToolButton *> FLarge;
    QVBoxLayout *FColumn = nullptr;
    int FColumnRows = 0;
    bool FColumnImages = false;
    QString FCaption;
};

// One page of the ribbon: groups side by side.
class KSHELL_EXPORT TRibbonPage : public QWidget
{
    Q_OBJECT

public:
    explicit TRibbonPage(QWidget *Parent);
    TRibbonGroup *AddGroup(const QString &Caption);
    QList<TRibbonGroup *> Groups() const { return FGroups; }

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    // Narrower than its captions need, the page drops captions rather than
    // cutting them to a letter and an ellipsis.
    void Fit();

    QHBoxLayout *FLayout;
    QList<TRibbonGroup *> FGroups;
    bool FFitting = false;
};

// The window's ribbon: an application button with its menu, a quick-access
// bar, the caption, page tabs and the pages. Double-clicking a tab (or the
// arrow at the right) minimises the ribbon to its tabs.
class KSHELL_EXPORT TRibbon : public QWidget
{
    Q_OBJECT

public:
    explicit TRibbon(QWidget *Parent);

    TRibbonPage *AddPage(const QString &Caption);
    // The group of that caption on that page; both are added at the end when new.
    TRibbonGroup *Group(const QString &PageCaption, const QString &GroupCaption);
    TRibbonPage *Page(int Index) const { return FPages.value(Index); }
    int PageCount() const { return static_cast<int>(FPages.size()); }
    QStringList PageCaptions() const;

    QToolButton *ApplicationButton() const { return FAppButton; }
    QMenu *ApplicationMenu() const { return FAppMenu; }
    QWidget *QuickAccessBar() const { return FQuickBar; }
    // Rebuilds the quick-access bar from the actions whose flag is set.
    void SetQuickAccess(const QList<QAction *> &Actions, const QList<bool> &Visible);

    void SetCaption(const QString &Caption);
    QString Caption() const;

    bool Minimized() const { return FMinimized; }
    void SetMinimized(bool Value);
    std::function<void(bool Minimized)> OnMinimizedChange;

    // Keyboard work on the ribbon (F10 or a lone Alt): the focus goes to the
    // page tabs; Left and Right walk the tabs, Up reaches the application
    // button and the quick-access bar, Down the commands of the page. In the
    // page the arrows walk the commands, Enter or Space runs one, Escape
    // leaves the ribbon where the focus was before.
    void EnterKeyboard();
    void LeaveKeyboard();
    bool KeyboardActive() const { return FKeyboard; }
    // A key while the ribbon has the keyboard; true when used up.
    bool HandleKey(QWidget *Focus, const QKeyEvent &Key);

    // A screen tip: the command's caption as a bold header, then its text.
    static void SetScreenTip(QAction *Action, const QString &Header, const QString &Text = QString());

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QToolButton *FAppButton;
    QMenu *FAppMenu;
    QWidget *FQuickBar;
    QHBoxLayout *FQuickLayout;
    QLabel *FCaption;
    QTabBar *FTabs;
    QToolButton *FMinimizeButton;
    QStackedWidget *FStack;
    QList<TRibbonPage *> FPages;
    bool FMinimized = false;
    bool FKeyboard = false;
    QPointer<QWidget> FFocusBefore; // where Escape returns the focus

    // The application button and the quick-access buttons, left to right.
    QList<QWidget *> TopRow() const;
    // The commands of the shown page, in their order.
    QList<QWidget *> PageItems() const;
};
