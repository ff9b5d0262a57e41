#include "TRibbon.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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

QCheckBox *MakeCheckBox(QAction *Action, QWidget *Parent)
{
    auto *Box = new QCheckBox(Action->text(), Parent);
    Box->setChecked(Action->isChecked());
    Box->setEnabled(Action->isEnabled());
    Box->setToolTip(Action->toolTip());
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
        Button->setMinimumWidth(40);
        Button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        FContent->addWidget(Button);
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
        Widget = Button;
    }
    if (!FColumn || FColumnRows == 3 || FColumnImages != (Item == riImage)) {
        FColumn = new QVBoxLayout;
        FColumn->setSpacing(1);
        FColumn->addStretch(1);
        FContent->addLayout(FColumn);
        FColumnRows = 0;
        FColumnImages = Item == riImage;
    }
    FColumn->insertWidget(FColumnRows++, Widget);
}

TRibbonPage::TRibbonPage(QWidget *Parent)
    : QWidget(Parent)
{
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(3, 2, 3, 2);
    FLayout->setSpacing(3);
    FLayout->addStretch(1);
}

TRibbonGroup *TRibbonPage::AddGroup(const QString &Caption)
{
    auto *Group = new TRibbonGroup(Caption, this);
    FLayout->insertWidget(FLayout->count() - 1, Group);
    FGroups << Group;
    return Group;
}

TRibbonGroup *TRibbon::Group(const QString &PageCaption, const QString &GroupCaption)
{
    const qsizetype PageIndex = PageCaptions().indexOf(PageCaption);
    TRibbonPage *Page = PageIndex >= 0 ? FPages.at(PageIndex) : AddPage(PageCaption);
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
    FTabs->installEventFilter(this);
    TabRow->addWidget(FTabs);
    TabRow->addStretch(1);
    FMinimizeButton = new QToolButton(this);
    FMinimizeButton->setAutoRaise(true);
    FMinimizeButton->setArrowType(Qt::UpArrow);
    FMinimizeButton->setToolTip(QStringLiteral("Свернуть ленту"));
    TabRow->addWidget(FMinimizeButton);
    Layout->addLayout(TabRow);

    FStack = new QStackedWidget(this);
    FStack->setObjectName(QStringLiteral("RibbonPages"));
    FStack->setFixedHeight(96);
    Layout->addWidget(FStack);

    connect(FTabs, &QTabBar::currentChanged, FStack, &QStackedWidget::setCurrentIndex);
    connect(FTabs, &QTabBar::tabBarClicked, this, [this](int Index) {
        // A minimised ribbon shows the chosen page again.
        if (FMinimized && Index >= 0)
            SetMinimized(false);
    });
    connect(FMinimizeButton, &QToolButton::clicked, this, [this] { SetMinimized(!FMinimized); });
}

TRibbonPage *TRibbon::AddPage(const QString &Caption)
{
    auto *Page = new TRibbonPage(FStack);
    FStack->addWidget(Page);
    FTabs->addTab(Caption);
    FPages << Page;
    return Page;
}

QStringList TRibbon::PageCaptions() const
{
    QStringList Captions;
    for (int i = 0; i < FTabs->count(); ++i)
        Captions << FTabs->tabText(i);
    return Captions;
}

void TRibbon::SetQuickAccess(const QList<QAction *> &Actions, const QList<bool> &Visible)
{
    // The layout drops the old buttons as they go.
    for (QToolButton *Old : FQuickBar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        Old->hide();
        Old->deleteLater();
    }
    for (int i = 0; i < Actions.size(); ++i) {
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
    if (FMinimized == Value)
        return;
    FMinimized = Value;
    FStack->setVisible(!Value);
    FMinimizeButton->setArrowType(Value ? Qt::DownArrow : Qt::UpArrow);
    FMinimizeButton->setToolTip(Value ? QStringLiteral("Развернуть ленту") : QStringLiteral("Свернуть ленту"));
    if (OnMinimizedChange)
        OnMinimizedChange(Value);
}

bool TRibbon::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FTabs && Event->type() == QEvent::MouseButtonDblClick) {
        SetMinimized(!FMinimized);
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TRibbon::SetScreenTip(QAction *Action, const QString &Header, const QString &Text)
{
    QString Tip = QStringLiteral("<b>%1</b>").arg(Header.toHtmlEscaped());
    if (!Text.isEmpty())
        Tip += QStringLiteral("<br>") + Text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    Action->setToolTip(Tip);
}
