/*
 * Builds the window's ribbon from Qt widgets. TRibbon holds a top row (application button,
 * quick-access bar, caption), a tab bar, and a stacked widget whose pages are TRibbonPage objects;
 * each page is a row of TRibbonGroup frames. Groups turn actions into large buttons, small
 * buttons, image buttons or check boxes, stacking the small ones in columns of three. On every
 * resize a page raises its groups' reduction level until its layout's minimum width fits. Keyboard
 * work begins with EnterKeyboard; the caller then passes each key to HandleKey until Escape, F10
 * or a focus change outside the ribbon ends it.
 */
#include "TRibbon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// setDefaultAction makes the button take the action's text, icon, tooltip, state and triggering.
// An action with a menu opens it on any press, with no separate arrow part.
QToolButton *MakeButton(QAction *Action, Qt::ToolButtonStyle Style, int IconSize, QWidget *Parent)
{
    auto *Button = new QToolButton(Parent);
    Button->setDefaultAction(Action);
    Button->setToolButtonStyle(Style);
    Button->setIconSize(QSize(IconSize, IconSize));
    Button->setAutoRaise(true);
    if (Action->menu())
        Button->setPopupMode(QToolButton::InstantPopup);
    return Button;
}

// The box's caption and tooltip are copied once; only the checked and enabled states follow later
// changes of the action.
QCheckBox *MakeCheckBox(QAction *Action, QWidget *Parent)
{
    auto *Box = new QCheckBox(Action->text(), Parent);
    Box->setChecked(Action->isChecked());
    Box->setEnabled(Action->isEnabled());
    Box->setToolTip(Action->toolTip());
    // The action is triggered only when its state differs from the box's, so a checkable action
    // ends up matching the box without toggling twice.
    QObject::connect(Box, &QCheckBox::clicked, Action, [Action](bool Checked) {
        if (Action->isChecked() != Checked)
            Action->trigger();
    });
    QObject::connect(Action, &QAction::changed, Box, [Box, Action] {
        Box->setChecked(Action->isChecked());
        Box->setEnabled(Action->isEnabled());
    });
    return Box;
}

} // namespace

TRibbonGroup::TRibbonGroup(const QString &Caption, QWidget *Parent)
    : QFrame(Parent)
    , FCaption(Caption)
{
    setObjectName(QStringLiteral("RibbonGroup"));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(4, 3, 4, 1);
    Layout->setSpacing(1);
    FContent = new QHBoxLayout;
    FContent->setSpacing(2);
    Layout->addLayout(FContent, 1);
    auto *Label = new QLabel(Caption, this);
    Label->setObjectName(QStringLiteral("RibbonGroupCaption"));
    Label->setAlignment(Qt::AlignCenter);
    Layout->addWidget(Label);
}

void TRibbonGroup::AddItem(QAction *Action, TRibbonItem Item)
{
    if (Item == riNone)
        return;
    if (Item == riLarge) {
        QToolButton *Button = MakeButton(Action, Qt::ToolButtonTextUnderIcon, 32, this);
        Button->setObjectName(QStringLiteral("RibbonLarge"));
        Button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        FContent->addWidget(Button);
        FLarge << Button;
        // A large button closes the open column, so the next small item starts a fresh column to
        // its right.
        FColumn = nullptr;
        return;
    }
    QWidget *Widget = nullptr;
    if (Item == riCheckBox) {
        Widget = MakeCheckBox(Action, this);
    } else {
        QToolButton *Button =
            MakeButton(Action, Item == riSmall ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly, 16, this);
        Button->setObjectName(QStringLiteral("RibbonSmall"));
        // Captioned buttons fill the column; a drop-down keeps its arrow by its caption.
        if (Item == riSmall && !Action->menu())
            Button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Only captioned small buttons are listed, since SetReduction changes just these and the
        // large ones. Image-only buttons and check boxes never change.
        if (Item == riSmall)
            FSmallCaptioned << Button;
        Widget = Button;
    }
    // A new column starts when none is open, when the open one holds three items, or when the kind
    // switches between image-only and the rest. Example: small, small, image puts the image in a
    // new column although the first has only two rows.
    if (!FColumn || FColumnRows == 3 || FColumnImages != (Item == riImage)) {
        FColumn = new QVBoxLayout;
        FColumn->setSpacing(1);
        // The stretch goes in first and widgets are inserted at FColumnRows, ahead of it, so items
        // stay at the top with the spare height below.
        FColumn->addStretch(1);
        FContent->addLayout(FColumn);
        FColumnRows = 0;
        FColumnImages = Item == riImage;
    }
    FColumn->insertWidget(FColumnRows++, Widget);
}

void TRibbonGroup::SetReduction(int Level)
{
    // A button is never narrower than its caption: the page's minimum width
    // is then what it needs to show every caption whole.
    const auto Show = [](QToolButton *Button, Qt::ToolButtonStyle Style) {
        Button->setToolButtonStyle(Style);
        // Style changes alter the size hint, so the minimum width is taken again after each
        // change.
        Button->setMinimumWidth(Button->sizeHint().width());
    };
    for (QToolButton *Button : std::as_const(FSmallCaptioned))
        Show(Button, Level >= 1 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    for (QToolButton *Button : std::as_const(FLarge))
        Show(Button, Level >= 2 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    // The layouts would learn of the new sizes only with the next event loop.
    for (QLayout *Inner : findChildren<QLayout *>())
        Inner->invalidate();
    updateGeometry();
}

TRibbonPage::TRibbonPage(QWidget *Parent)
    : QWidget(Parent)
{
    // The page fits itself to the width it is given (Fit): its captions'
    // needs never set the window's smallest width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(3, 2, 3, 2);
    FLayout->setSpacing(3);
    // The trailing stretch packs the groups to the left; AddGroup inserts before it.
    FLayout->addStretch(1);
}

void TRibbonPage::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    Fit();
}

// Levels 0, 1 and 2 are tried in turn, stopping at the first whose minimum width fits. If none
// fits, the groups stay at level 2. Starting from 0 on every call lets a widened page win its
// captions back. FFitting makes a nested call return at once while levels are being set.
void TRibbonPage::Fit()
{
    if (FFitting)
        return;
    FFitting = true;
    for (int Level = 0; Level <= 2; ++Level) {
        for (TRibbonGroup *Group : std::as_const(FGroups))
            Group->SetReduction(Level);
        FLayout->invalidate();
        if (FLayout->minimumSize().width() <= width())
            break;
    }
    FFitting = false;
}

TRibbonGroup *TRibbonPage::AddGroup(const QString &Caption)
{
    auto *Group = new TRibbonGroup(Caption, this);
    // count() - 1 is the stretch's index, so groups stay in the order they were added.
    FLayout->insertWidget(FLayout->count() - 1, Group);
    FGroups << Group;
    return Group;
}

TRibbonGroup *TRibbon::Group(const QString &PageCaption, const QString &GroupCaption)
{
    // A page's tab index equals its index in FPages because AddPage appends to both together.
    const qsizetype PageIndex = PageCaptions().indexOf(PageCaption);
    TRibbonPage *Page = PageIndex >= 0 ? FPages.at(PageIndex) : AddPage(PageCaption);
    // The first group with a matching caption is returned, so repeated calls never duplicate a
    // group.
    for (TRibbonGroup *Existing : Page->Groups())
        if (Existing->Caption() == GroupCaption)
            return Existing;
    return Page->AddGroup(GroupCaption);
}

TRibbon::TRibbon(QWidget *Parent)
    : QWidget(Parent)
{
    setObjectName(QStringLiteral("Ribbon"));
    setAttribute(Qt::WA_StyledBackground);
    // The compact face of office ribbons.
    QFont Compact = font();
    // The child widgets inherit this 11-pixel font unless they set their own.
    Compact.setPixelSize(11);
    setFont(Compact);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    // Application button, quick-access bar and caption.
    auto *Top = new QHBoxLayout;
    Top->setContentsMargins(2, 2, 2, 0);
    Top->setSpacing(4);
    FAppButton = new QToolButton(this);
    FAppButton->setObjectName(QStringLiteral("RibbonAppButton"));
    FAppButton->setPopupMode(QToolButton::InstantPopup);
    FAppButton->setIconSize(QSize(24, 24));
    FAppButton->setFixedSize(38, 38);
    FAppMenu = new QMenu(FAppButton);
    FAppMenu->setObjectName(QStringLiteral("RibbonAppMenu"));
    FAppButton->setMenu(FAppMenu);
    Top->addWidget(FAppButton);
    FQuickBar = new QWidget(this);
    FQuickBar->setObjectName(QStringLiteral("RibbonQuickAccess"));
    FQuickLayout = new QHBoxLayout(FQuickBar);
    FQuickLayout->setContentsMargins(2, 0, 2, 0);
    FQuickLayout->setSpacing(1);
    Top->addWidget(FQuickBar);
    FCaption = new QLabel(this);
    FCaption->setObjectName(QStringLiteral("RibbonCaption"));
    FCaption->setAlignment(Qt::AlignCenter);
    Top->addWidget(FCaption, 1);
    Top->addSpacing(38 + 60);
    Layout->addLayout(Top);

    // Page tabs with the minimise arrow at the right.
    auto *TabRow = new QHBoxLayout;
    TabRow->setContentsMargins(44, 0, 4, 0);
    FTabs = new QTabBar(this);
    FTabs->setObjectName(QStringLiteral("RibbonTabs"));
    FTabs->setDrawBase(false);
    FTabs->setExpanding(false);
    // eventFilter watches the tab bar for double-clicks.
    FTabs->installEventFilter(this);
    TabRow->addWidget(FTabs);
    TabRow->addStretch(1);
    FMinimizeButton = new QToolButton(this);
    FMinimizeButton->setAutoRaise(true);
    FMinimizeButton->setArrowType(Qt::UpArrow);
    FMinimizeButton->setToolTip(tr("Свернуть ленту"));
    TabRow->addWidget(FMinimizeButton);
    Layout->addLayout(TabRow);

    FStack = new QStackedWidget(this);
    FStack->setObjectName(QStringLiteral("RibbonPages"));
    // Hiding this fixed-height stack in SetMinimized leaves only the top row and the tabs.
    FStack->setFixedHeight(96);
    Layout->addWidget(FStack);

    connect(FTabs, &QTabBar::currentChanged, FStack, &QStackedWidget::setCurrentIndex);
    // tabBarClicked also fires for the current tab, so any tab click restores a minimised ribbon.
    // An index of -1 means a click off the tabs.
    connect(FTabs, &QTabBar::tabBarClicked, this, [this](int Index) {
        // A minimised ribbon shows the chosen page again.
        if (FMinimized && Index >= 0)
            SetMinimized(false);
    });
    connect(FMinimizeButton, &QToolButton::clicked, this, [this] { SetMinimized(!FMinimized); });
    // A click elsewhere, or a command that moves the focus, ends the keyboard work.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *Now) {
        // A null new focus leaves the mode on; only focus landing on a widget outside the ribbon
        // ends it.
        if (FKeyboard && Now && !isAncestorOf(Now))
            FKeyboard = false;
    });
}

TRibbonPage *TRibbon::AddPage(const QString &Caption)
{
    auto *Page = new TRibbonPage(FStack);
    FStack->addWidget(Page);
    // The first letter is the page's mnemonic (Alt and the letter).
    FTabs->addTab(QLatin1Char('&') + Caption);
    FPages << Page;
    return Page;
}

QStringList TRibbon::PageCaptions() const
{
    QStringList Captions;
    // Every '&' is removed, so the captions compare equal to those given to AddPage.
    for (int i = 0; i < FTabs->count(); ++i)
        Captions << FTabs->tabText(i).remove(QLatin1Char('&'));
    return Captions;
}

void TRibbon::SetQuickAccess(const QList<QAction *> &Actions, const QList<bool> &Visible)
{
    // The layout drops the old buttons as they go.
    for (QToolButton *Old : FQuickBar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        // Hiding takes the old buttons off at once, though deleteLater waits for the event loop.
        // TopRow skips them in the meantime through isVisibleTo.
        Old->hide();
        Old->deleteLater();
    }
    for (int i = 0; i < Actions.size(); ++i) {
        // A missing flag counts as shown. Example: three actions with Visible {false} show the
        // second and third.
        if (!Visible.value(i, true))
            continue;
        QToolButton *Button = MakeButton(Actions.at(i), Qt::ToolButtonIconOnly, 16, FQuickBar);
        FQuickLayout->addWidget(Button);
    }
}

void TRibbon::SetCaption(const QString &Caption)
{
    FCaption->setText(Caption);
}

QString TRibbon::Caption() const
{
    return FCaption->text();
}

void TRibbon::SetMinimized(bool Value)
{
    // Returning early makes OnMinimizedChange fire only on a real change.
    if (FMinimized == Value)
        return;
    FMinimized = Value;
    FStack->setVisible(!Value);
    FMinimizeButton->setArrowType(Value ? Qt::DownArrow : Qt::UpArrow);
    FMinimizeButton->setToolTip(Value ? tr("Развернуть ленту") : tr("Свернуть ленту"));
    if (OnMinimizedChange)
        OnMinimizedChange(Value);
}

bool TRibbon::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FTabs && Event->type() == QEvent::MouseButtonDblClick) {
        SetMinimized(!FMinimized);
        // Returning true consumes the double-click, so the tab bar never sees it.
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TRibbon::SetScreenTip(QAction *Action, const QString &Header, const QString &Text)
{
    // The header and the text are both HTML-escaped, so markup characters show literally. Example:
    // Header "Save" and Text "a\nb" give "<b>Save</b><br>a<br>b".
    QString Tip = QStringLiteral("<b>%1</b>").arg(Header.toHtmlEscaped());
    if (!Text.isEmpty())
        Tip += QStringLiteral("<br>") + Text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    Action->setToolTip(Tip);
}

QList<QWidget *> TRibbon::TopRow() const
{
    QList<QWidget *> Row{FAppButton};
    for (QToolButton *Button : FQuickBar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (Button->isVisibleTo(FQuickBar))
            Row << Button;
    return Row;
}

QList<QWidget *> TRibbon::PageItems() const
{
    QList<QWidget *> Items;
    // An empty list when minimised or with no page means Down from the tabs does nothing.
    if (FMinimized || !FStack->currentWidget())
        return Items;
    // Nested widgets at any depth count; disabled ones are left out, so the arrows skip them.
    for (QWidget *Item : FStack->currentWidget()->findChildren<QWidget *>())
        if ((qobject_cast<QToolButton *>(Item) || qobject_cast<QCheckBox *>(Item)) && Item->isEnabled())
            Items << Item;
    return Items;
}

void TRibbon::EnterKeyboard()
{
    // The earlier focus is recorded only on the first entry, so entering again while active never
    // overwrites it with a ribbon widget.
    if (!FKeyboard)
        FFocusBefore = QApplication::focusWidget();
    FKeyboard = true;
    FTabs->setFocus(Qt::ShortcutFocusReason);
}

void TRibbon::LeaveKeyboard()
{
    FKeyboard = false;
    // FFocusBefore is a QPointer and becomes null if that widget was deleted; focus inside the
    // ribbon is then cleared instead.
    if (FFocusBefore)
        FFocusBefore->setFocus(Qt::ShortcutFocusReason);
    else if (QWidget *Focus = QApplication::focusWidget(); Focus && isAncestorOf(Focus))
        Focus->clearFocus();
}

bool TRibbon::HandleKey(QWidget *Focus, const QKeyEvent &Key)
{
    // False lets the caller handle the key normally when the mode is off or the focus is outside
    // the ribbon.
    if (!FKeyboard || !Focus || !isAncestorOf(Focus))
        return false;
    const int Code = Key.key();
    if (Code == Qt::Key_Escape || Code == Qt::Key_F10) {
        LeaveKeyboard();
        return true;
    }
    // Moves the focus along a row; false at its ends.
    const auto Step = [](const QList<QWidget *> &Row, QWidget *From, int By) {
        // A widget not in the row gives indexOf -1, so stepping forward by 1 lands on the first
        // item.
        const qsizetype At = Row.indexOf(From) + By;
        if (At < 0 || At >= Row.size())
            return false;
        Row.at(At)->setFocus(Qt::TabFocusReason);
        return true;
    };
    const auto Run = [](QWidget *Item) {
        if (auto *Button = qobject_cast<QToolButton *>(Item))
            Button->animateClick();
        else if (auto *Box = qobject_cast<QCheckBox *>(Item))
            Box->click();
    };
    const bool Forward = Code == Qt::Key_Right || Code == Qt::Key_Down || Code == Qt::Key_Tab;
    const bool Back = Code == Qt::Key_Left || Code == Qt::Key_Up || Code == Qt::Key_Backtab;
    const bool Press = Code == Qt::Key_Return || Code == Qt::Key_Enter || Code == Qt::Key_Space;

    if (Focus == FTabs) {
        const QList<QWidget *> Items = PageItems();
        if (Code == Qt::Key_Left || Code == Qt::Key_Right) {
            const int Count = FTabs->count();
            // Adding Count - 1 steps back one with wraparound. Example: with four tabs at index 0,
            // Left gives (0 + 3) % 4 = 3.
            FTabs->setCurrentIndex((FTabs->currentIndex() + (Code == Qt::Key_Right ? 1 : Count - 1)) % Count);
        } else if (Code == Qt::Key_Up) {
            FAppButton->setFocus(Qt::TabFocusReason);
        } else if ((Code == Qt::Key_Down || Press || Code == Qt::Key_Tab) && !Items.isEmpty()) {
            Items.first()->setFocus(Qt::TabFocusReason);
        }
        // Every key is used up while the tabs have focus, even keys that do nothing here.
        return true;
    }
    const QList<QWidget *> Top = TopRow();
    if (Top.contains(Focus)) {
        // Down from a quick-access button returns to the tabs, while on the application button it
        // runs the button and opens its menu. Up in this row is consumed without effect.
        if (Code == Qt::Key_Down && Focus != FAppButton)
            FTabs->setFocus(Qt::TabFocusReason);
        else if (Code == Qt::Key_Down || Press)
            Run(Focus);
        else if (Code == Qt::Key_Left || Code == Qt::Key_Right)
            Step(Top, Focus, Code == Qt::Key_Right ? 1 : -1);
        return true;
    }
    const QList<QWidget *> Items = PageItems();
    // A ribbon widget outside the commands, such as the minimise button, leaves the key to the
    // caller.
    if (!Items.contains(Focus))
        return false;
    if (Press)
        Run(Focus);
    else if ((Forward || Back) && !Step(Items, Focus, Forward ? 1 : -1) && Back)
        FTabs->setFocus(Qt::TabFocusReason);
    return true;
}
