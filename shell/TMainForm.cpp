// The main window: construction, commands, ribbon, layout, settings and the
// window's own beginning and end.

#include "TMainForm.h"

#include "AppUtils.h"
#include "CommandIcons.h"
#include "EQSLException.h"
#include "EtvnAPI.h"
#include "SkinStyleSheet.h"
#include "TDescriptionPanel.h"
#include "TDialogHost.h"
#include "TQSLCard.h"
#include "TQSLClipboard.h"
#include "TRecentList.h"
#include "TRibbon.h"
#include "TRuler.h"
#include "TUndo.h"
#include "tvnAPI.h"
#include "tvnlibaw.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QSessionManager>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int GridSteps[4] = {2, 4, 8, 16};

QString RecentListFile()
{
    return GetConfigDir() + QStringLiteral("/kardolan30.exe.mru.list");
}

// A check box that shows and drives a checkable command.
QCheckBox *ActionCheckBox(QAction *Action)
{
    auto *Box = new QCheckBox(Action->text());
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

int TMainForm::ClipboardChangedEventType()
{
    return QEvent::User + 8;
}

TMainForm::TMainForm(const QStringList &Arguments, QWidget *Parent)
    : TSrzForm(Parent)
    , FArguments(Arguments)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setProperty(MainFormMarker, 1);
    SetConfigPath(GetConfigDir());
    if (!tvnAPI::FsCreateTempDir(FTempDir))
        throw EQSLException(QStringLiteral("Файловая ошибка"));
    FUndo = std::make_unique<TUndo>();
    FRedo = std::make_unique<TUndo>();
    FRecent = std::make_unique<TRecentList>();

    CreateActions();
    CreateWorkArea();
    CreateRibbon();
    CreateMenus();
    WireCard();
    SetGridAlignment(true);

    resize(819, 555 + 143);
    setMinimumSize(550, 350);
    setWindowIcon(DrawnIcon(QStringLiteral("logo")));

    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::ClipboardChanged);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::OnIdle);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &Manager) {
        // Session end: ask about changes, tidy up, no settings file.
        if (!QuerySaveProject()) {
            Manager.cancel();
            return;
        }
        FDefQSLWidth = QSLCard1->width() / QSLCard1->Zoom();
        FDefQSLHeight = QSLCard1->height() / QSLCard1->Zoom();
        FRecent->Save(RecentListFile());
        tvnAPI::FsClearDir(FTempDir, true);
        laTrmp(winId());
    });
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateActions()
{
    auto Make = [this](const QString &Caption, const QString &Tip = QString(), const QKeySequence &Keys = {}) {
        auto *Action = new QAction(Caption, this);
        if (!Keys.isEmpty()) {
            Action->setShortcut(Keys);
            Action->setShortcutContext(Qt::WindowShortcut);
        }
        TRibbon::SetScreenTip(Action, Caption, Tip);
        addAction(Action);
        return Action;
    };

    mnuNew = Make(QStringLiteral("Создать новый проект"), QStringLiteral("Создать новый проект QSL-карточки или наклейки."),
                  QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuOpen = Make(QStringLiteral("Открыть проект"), QStringLiteral("Открыть существующий проект."),
                   QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSave = Make(QStringLiteral("Сохранить проект"), QStringLiteral("Сохранить текущий проект."),
                   QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveAs = Make(QStringLiteral("Сохранить под другим именем"),
                     QStringLiteral("Сохранить проект под другим именем или в другом месте."));
    mnuSaveAsPicture = Make(QStringLiteral("Сохранить в виде рисунка"), QStringLiteral("Экспортировать в графический файл."));
    mnuSaveOld = Make(QStringLiteral("Сохранить в старом формате"),
                      QStringLiteral("Сохранить проект в формате, который читают прежние версии программы."));
    mnuPreView = Make(QStringLiteral("Печать"), QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuExit = Make(QStringLiteral("Выход"), QString(), QKeySequence(Qt::ALT | Qt::Key_F4));
    mnuClearMRUFiles = Make(QStringLiteral("Очистить список файлов"));
    mnuModelOptions = Make(QStringLiteral("Свойства макета"), QString(), QKeySequence(Qt::CTRL | Qt::Key_M));

    mnuPast = Make(QStringLiteral("Вставить"), QStringLiteral("Вставить компонент из буфера обмена."),
                   QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuCopy = Make(QStringLiteral("Копировать"), QStringLiteral("Копировать выделенный компонент в буфер обмена."),
                   QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuCut = Make(QStringLiteral("Вырезать"), QStringLiteral("Вырезать выделенный компонент в буфер обмена."),
                  QKeySequence(Qt::CTRL | Qt::Key_X));

    mnuPoint = Make(QStringLiteral("Курсор"), QStringLiteral("Курсор. Служит для выделения компонентов, их перемещения."));
    mnuLabel = Make(QStringLiteral("Текстовый компонент"),
                    QStringLiteral("Текстовый компонент.\nПозволяет выводить любой текст."));
    mnuDataLabel = Make(QStringLiteral("Компонент вывода данных"),
                        QStringLiteral("Компонент вывода данных.\nВыводит выбранные данные (позывной, рапорт и т.д.) на "
                                       "печать при печати заполненной QSL-карточки (наклейки)."));
    mnuHorLine = Make(QStringLiteral("Горизонтальная линия"), QStringLiteral("Горизонтальная линия."));
    mnuVerLine = Make(QStringLiteral("Вертикальная линия"), QStringLiteral("Вертикальная линия."));
    mnuSquare = Make(QStringLiteral("Прямоугольник"), QStringLiteral("Прямоугольник."));
    mnuCircle = Make(QStringLiteral("Элипс"), QStringLiteral("Элипс, окружность."));
    mnuImage = Make(QStringLiteral("Изображение"),
                    QStringLiteral("Компонент позволяет выводить изображения, фото, картинки (клипарты)."));
    FToolGroup = new QActionGroup(this);
    const std::pair<QAction *, int> Tools[] = {{mnuPoint, 0},  {mnuLabel, 1},  {mnuDataLabel, 2}, {mnuHorLine, 3},
                                               {mnuVerLine, 4}, {mnuSquare, 5}, {mnuImage, 6},     {mnuCircle, 7}};
    for (const auto &[Action, Kind] : Tools) {
        Action->setCheckable(true);
        Action->setData(Kind);
        Action->setIcon(ToolIcon(Kind));
        FToolGroup->addAction(Action);
        connect(Action, &QAction::triggered, this, [this, Kind = Kind] { ChooseTool(Kind); });
    }

    mnuOptions = Make(QStringLiteral("Свойства"),
                      QStringLiteral("Установить свойства (цвет, текст, изображение и др.) выделенного компонента."),
                      QKeySequence(Qt::Key_F2));
    mnuBringToFront = Make(QStringLiteral("Переместить на передний план"),
                           QStringLiteral("Переместить выделенный компонент на передний план."),
                           QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuSendToBack = Make(QStringLiteral("Переместить на задний план"),
                         QStringLiteral("Переместить выделенный компонент на задний план."),
                         QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuAlignToGrid = Make(QStringLiteral("Выровнять по сетке"), QStringLiteral("Выровнять выделенные компоненты по сетке."),
                          QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuSelectAll = Make(QStringLiteral("Выделить все"), QStringLiteral("Выделить все компоненты."),
                        QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuDelete = Make(QStringLiteral("Удалить"),
                     QStringLiteral("Удалить выделенный компонент или группу выделенных компонентов."),
                     QKeySequence(Qt::Key_Delete));
    mnuAddToRepository = Make(QStringLiteral("Добавить в репозиторий"), QString(), QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuMoveToRepository =
        Make(QStringLiteral("Переместить в репозиторий"), QString(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    mnuZoomIn = Make(QStringLiteral("Увеличить"), QStringLiteral("Увеличить масштаб (+)"), QKeySequence(Qt::Key_Plus));
    mnuZoomOut = Make(QStringLiteral("Уменьшить"), QStringLiteral("Уменьшить масштаб (-)"), QKeySequence(Qt::Key_Minus));

    mnuGridAlignment = Make(QStringLiteral("Выравнивать по сетке"),
                            QStringLiteral("Выравнивать компоненты по сетке при их перемещении, изменении размеров или "
                                           "добавлении нового компонента."));
    mnuGridAlignment->setCheckable(true);
    mnuGrid = Make(QStringLiteral("Показать сетку"), QStringLiteral("Показать сетку."), QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuGrid->setCheckable(true);
    mnuGridSize = Make(QStringLiteral("Размер"), QStringLiteral("Выберите желаемый размер сетки."));
    auto *SizeGroup = new QActionGroup(this);
    const QString SizeNames[4] = {QStringLiteral("Самая мелкая"), QStringLiteral("Мелкая"), QStringLiteral("Средняя"),
                                  QStringLiteral("Крупная")};
    auto *SizeMenu = new QMenu(this);
    for (int i = 0; i < 4; ++i) {
        mnuGridSz[i] = new QAction(SizeNames[i], this);
        mnuGridSz[i]->setCheckable(true);
        SizeGroup->addAction(mnuGridSz[i]);
        SizeMenu->addAction(mnuGridSz[i]);
        connect(mnuGridSz[i], &QAction::triggered, this, [this, i] { SetGridSizeIndex(i); });
    }
    mnuGridSz[1]->setChecked(true);
    mnuGridSize->setMenu(SizeMenu);
    mnuGridSize->setIcon(DrawnIcon(QStringLiteral("grid")));

    mnuUndo = Make(QStringLiteral("Отменить"), QStringLiteral("Отменить действие."), QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = Make(QStringLiteral("Повторить"), QStringLiteral("Повторить действие."),
                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    mnuRuler = Make(QStringLiteral("Линейка"), QStringLiteral("Показать или скрыть линейки."));
    mnuRuler->setCheckable(true);
    mnuRuler->setChecked(true);
    mnuDescriptionPanel = Make(QStringLiteral("Справочная панель"), QStringLiteral("Показать или скрыть справочную панель."));
    mnuDescriptionPanel->setCheckable(true);
    mnuDescriptionPanel->setChecked(true);
    mnuGridColor = Make(QStringLiteral("Цвет сетки"), QStringLiteral("Выбрать желаемый цвет сетки."));
    Action2 = Make(QStringLiteral("Стиль сетки"), QStringLiteral("Выбрать желаемый стиль рисования сетки."));
    auto *StyleGroup = new QActionGroup(this);
    auto *StyleMenu = new QMenu(this);
    mnuGridDot = new QAction(QStringLiteral("Точки"), this);
    mnuGridLines = new QAction(QStringLiteral("Линии"), this);
    for (QAction *Style : {mnuGridDot, mnuGridLines}) {
        Style->setCheckable(true);
        StyleGroup->addAction(Style);
        StyleMenu->addAction(Style);
    }
    mnuGridDot->setChecked(true);
    Action2->setMenu(StyleMenu);
    Action2->setIcon(DrawnIcon(QStringLiteral("grid")));
    mnuShowOption = Make(QStringLiteral("Автоматическое отображение свойств"),
                         QStringLiteral("После добавления нового компонента на карточку (наклейку) будет автоматически "
                                        "открыто диалоговое окно настройки его свойств."));
    mnuAutoCreateProject = Make(QStringLiteral("При запуске создавать новый проект"),
                                QStringLiteral("При запуске приложения будет создан новый (пустой) проект."));
    mnuMemoryOptimazation = Make(QStringLiteral("Оптимизация используемой памяти"),
                                 QStringLiteral("Включение данной опции позволяет значительно экономить расходуемую "
                                                "память вашего комьютера."));
    for (QAction *Option : {mnuShowOption, mnuAutoCreateProject, mnuMemoryOptimazation}) {
        Option->setCheckable(true);
        Option->setChecked(true);
    }
    mnuAbout = Make(QStringLiteral("О программе..."));
    mnuHelp = Make(QStringLiteral("Вызов справки"), QString(), QKeySequence(Qt::Key_F1));
    mnuCheckUpdates = Make(QStringLiteral("Проверить обновления"));

    // Icons.
    const std::pair<QAction *, const char *> Themed[] = {
        {mnuNew, "document-new"},          {mnuOpen, "document-open"},     {mnuSave, "document-save"},
        {mnuSaveAs, "document-save-as"},   {mnuSaveAsPicture, "image-x-generic"},
        {mnuSaveOld, "document-save-as"},  {mnuPreView, "document-print"}, {mnuExit, "system-log-out"},
        {mnuClearMRUFiles, "edit-clear"},  {mnuPast, "edit-paste"},        {mnuCopy, "edit-copy"},
        {mnuCut, "edit-cut"},              {mnuOptions, "document-properties"},
        {mnuSelectAll, "edit-select-all"}, {mnuDelete, "edit-delete"},     {mnuAddToRepository, "list-add"},
        {mnuMoveToRepository, "go-jump"},
        {mnuUndo, "edit-undo"},            {mnuRedo, "edit-redo"},         {mnuAbout, "dialog-information"},
        {mnuHelp, "help-browser"},         {mnuCheckUpdates, "system-software-update"},
    };
    for (const auto &[Action, Name] : Themed)
        Action->setIcon(ThemeIcon(QLatin1String(Name)));
    mnuBringToFront->setIcon(DrawnIcon(QStringLiteral("bring-to-front")));
    mnuSendToBack->setIcon(DrawnIcon(QStringLiteral("send-to-back")));
    mnuAlignToGrid->setIcon(DrawnIcon(QStringLiteral("align-to-grid")));
    mnuGridColor->setIcon(DrawnIcon(QStringLiteral("grid-color")));
    mnuModelOptions->setIcon(DrawnIcon(QStringLiteral("card-layout")));
    mnuGrid->setIcon(DrawnIcon(QStringLiteral("grid")));
    mnuZoomIn->setIcon(DrawnIcon(QStringLiteral("zoom-in")));
    mnuZoomOut->setIcon(DrawnIcon(QStringLiteral("zoom-out")));

    // Starting states: document and selection commands wait for a project.
    for (QAction *Action : {mnuPoint, mnuLabel, mnuDataLabel, mnuHorLine, mnuVerLine, mnuSquare, mnuCircle, mnuImage,
                            mnuGrid, mnuSave, mnuSaveAs, mnuSaveAsPicture, mnuSaveOld, mnuModelOptions, mnuZoomIn,
                            mnuZoomOut, mnuPreView, mnuPast, mnuBringToFront, mnuSendToBack, mnuCopy,
                            mnuAddToRepository, mnuMoveToRepository, mnuCut, mnuOptions, mnuAlignToGrid, mnuSelectAll,
                            mnuDelete, mnuUndo, mnuRedo, mnuClearMRUFiles})
        Action->setEnabled(false);

    // Effects.
    connect(mnuNew, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            if (QuerySaveProject())
                NewProject(true);
        });
    });
    connect(mnuOpen, &QAction::triggered, this, [this] { RunGuarded([this] { OpenFromDialog(); }); });
    connect(mnuSave, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            if (FChange && SaveProject(FPath, false)) {
                SetWindowTitle(2);
                FChange = false;
            }
        });
    });
    connect(mnuSaveAs, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            if (SaveProject(QString(), true)) {
                FChange = false;
                SetWindowTitle(2);
            }
        });
    });
    connect(mnuSaveOld, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            if (SaveProject(QString(), true, true)) {
                FChange = false;
                SetWindowTitle(2);
            }
        });
    });
    connect(mnuModelOptions, &QAction::triggered, this, [this] { RunGuarded([this] { EditCardLayout(); }); });
    connect(mnuSaveAsPicture, &QAction::triggered, this, [this] { RunGuarded([this] { SaveAsPicture(); }); });
    connect(mnuPreView, &QAction::triggered, this, [this] {
        // The print manager is loaded for the command; its binding says when it is missing.
        RunGuarded([] {
            tvnAPI::PmLoad();
            tvnAPI::PmUnload();
        });
    });
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuClearMRUFiles, &QAction::triggered, this, [this] { ClearRecent(); });
    connect(mnuPast, &QAction::triggered, this, [this] { RunGuarded([this] { Paste(); }); });
    connect(mnuCopy, &QAction::triggered, this, [this] { RunGuarded([this] { Copy(); }); });
    connect(mnuCut, &QAction::triggered, this, [this] { RunGuarded([this] { Cut(); }); });
    connect(mnuOptions, &QAction::triggered, this, [this] { RunGuarded([this] { EditComponentProperties(); }); });
    connect(mnuBringToFront, &QAction::triggered, this, [this] {
        if (TQSLComponent *C = QSLCard1->SelectedItem())
            C->BringToFront();
    });
    connect(mnuSendToBack, &QAction::triggered, this, [this] {
        if (TQSLComponent *C = QSLCard1->SelectedItem())
            C->SendToBack();
    });
    connect(mnuAlignToGrid, &QAction::triggered, this, [this] { RunGuarded([this] { AlignSelectionToGrid(); }); });
    connect(mnuSelectAll, &QAction::triggered, this, [this] { SelectAll(); });
    connect(mnuDelete, &QAction::triggered, this, [this] { Delete(); });
    // The repository has no storage yet: adding keeps nothing, moving only deletes.
    connect(mnuMoveToRepository, &QAction::triggered, mnuDelete, &QAction::trigger);
    connect(mnuZoomIn, &QAction::triggered, this, [this] { Zoom(true); });
    connect(mnuZoomOut, &QAction::triggered, this, [this] { Zoom(false); });
    connect(mnuGridAlignment, &QAction::toggled, this, [this](bool On) { SetGridAlignment(On); });
    connect(mnuGrid, &QAction::toggled, this, [this](bool On) { SetShowGrid(On); });
    connect(mnuUndo, &QAction::triggered, this, [this] { RunGuarded([this] { Undo(false); }); });
    connect(mnuRedo, &QAction::triggered, this, [this] { RunGuarded([this] { Undo(true); }); });
    connect(mnuRuler, &QAction::toggled, this, [this](bool On) { SetRulerVisible(On); });
    connect(mnuDescriptionPanel, &QAction::toggled, this, [this](bool On) { SetDescriptionPanelVisible(On); });
    connect(mnuGridColor, &QAction::triggered, this, [this] {
        const QColor Chosen = QColorDialog::getColor(ColorToQColor(QSLCard1->GridColor()), this);
        if (Chosen.isValid())
            QSLCard1->SetGridColor(QColorToColor(Chosen));
    });
    connect(mnuGridDot, &QAction::triggered, this, [this] { SetGridStyleIndex(0); });
    connect(mnuGridLines, &QAction::triggered, this, [this] { SetGridStyleIndex(1); });
    connect(mnuHelp, &QAction::triggered, this, [this] { RunGuarded([this] { Help(); }); });
    connect(mnuCheckUpdates, &QAction::triggered, this, [this] { RunGuarded([this] { CheckUpdates(); }); });
    connect(mnuAbout, &QAction::triggered, this, [this] {
        ShowMessageBox(QStringLiteral("%1\nВизуальный конструктор QSL - карточек и наклеек.\nВерсия 3").arg(ApplicationTitle()),
                       0);
    });
}

void TMainForm::CreateRibbon()
{
    Ribbon1 = new TRibbon(this);
    Ribbon1->ApplicationButton()->setIcon(DrawnIcon(QStringLiteral("logo")));
    auto *AppTip = new QAction(this);
    TRibbon::SetScreenTip(AppTip, QStringLiteral("Кнопка \"%1\"").arg(ApplicationTitle()),
                          QStringLiteral("Щёлкните здесь для вывода списка возможных действий с проектом, включая "
                                         "открытие, сохранение и печать."));
    Ribbon1->ApplicationButton()->setToolTip(AppTip->toolTip());

    // Application menu.
    QMenu *App = Ribbon1->ApplicationMenu();
    App->setToolTipsVisible(true);
    auto *New = App->addAction(mnuNew->icon(), QStringLiteral("Новый..."), mnuNew, &QAction::trigger);
    New->setShortcut(mnuNew->shortcut());
    auto *Open = App->addAction(mnuOpen->icon(), QStringLiteral("Открыть..."), mnuOpen, &QAction::trigger);
    Open->setShortcut(mnuOpen->shortcut());
    QMenu *Save = App->addMenu(mnuSave->icon(), QStringLiteral("Сохранить..."));
    Save->setToolTipsVisible(true);
    Save->addSection(QStringLiteral("Варианты сохранения"));
    Save->addAction(mnuSave);
    Save->addAction(mnuSaveAs);
    Save->addAction(mnuSaveAsPicture);
    Save->addAction(mnuSaveOld);
    App->addAction(mnuPreView);
    App->addSeparator();
    FRecentMenu = App->addMenu(ThemeIcon(QStringLiteral("document-open")), QStringLiteral("Ранее открытые файлы"));
    App->addSeparator();
    App->addAction(mnuClearMRUFiles);
    App->addAction(mnuModelOptions);
    App->addSeparator();
    App->addAction(mnuExit);

    // Главная.
    TRibbonPage *Home = Ribbon1->AddPage(QStringLiteral("Главная"));
    TRibbonGroup *Clipboard = Home->AddGroup(QStringLiteral("Буфер обмена"));
    Clipboard->AddLarge(mnuPast);
    Clipboard->AddSmallColumn({mnuCopy, mnuCut});
    TRibbonGroup *Components = Home->AddGroup(QStringLiteral("Компоненты"));
    Components->AddSmallColumn({mnuPoint, mnuLabel, mnuDataLabel}, false);
    Components->AddSmallColumn({mnuHorLine, mnuVerLine, mnuSquare}, false);
    Components->AddSmallColumn({mnuCircle, mnuImage}, false);
    TRibbonGroup *Actions = Home->AddGroup(QStringLiteral("Действия с компонентами"));
    Actions->AddLarge(mnuOptions);
    Actions->AddSmallColumn({mnuBringToFront, mnuSendToBack, mnuAlignToGrid}, false);
    Actions->AddSmallColumn({mnuSelectAll, mnuDelete});
    TRibbonGroup *Scale = Home->AddGroup(QStringLiteral("Масштаб"));
    Scale->AddLarge(mnuZoomIn);
    Scale->AddLarge(mnuZoomOut);
    TRibbonGroup *Grid = Home->AddGroup(QStringLiteral("Сетка"));
    auto *SizeButton = new QToolButton;
    SizeButton->setDefaultAction(mnuGridSize);
    SizeButton->setPopupMode(QToolButton::InstantPopup);
    SizeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SizeButton->setObjectName(QStringLiteral("RibbonSmall"));
    Grid->AddColumn({ActionCheckBox(mnuGridAlignment), ActionCheckBox(mnuGrid), SizeButton});

    // Настройки.
    TRibbonPage *Settings = Ribbon1->AddPage(QStringLiteral("Настройки"));
    Settings->AddGroup(QStringLiteral("Вид"))->AddColumn({ActionCheckBox(mnuRuler), ActionCheckBox(mnuDescriptionPanel)});
    TRibbonGroup *GridSettings = Settings->AddGroup(QStringLiteral("Сетка"));
    auto *StyleButton = new QToolButton;
    StyleButton->setDefaultAction(Action2);
    StyleButton->setPopupMode(QToolButton::InstantPopup);
    StyleButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    StyleButton->setObjectName(QStringLiteral("RibbonSmall"));
    auto *ColorButton = new QToolButton;
    ColorButton->setDefaultAction(mnuGridColor);
    ColorButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ColorButton->setObjectName(QStringLiteral("RibbonSmall"));
    GridSettings->AddColumn({ColorButton, StyleButton});
    Settings->AddGroup(QStringLiteral("Опции"))
        ->AddColumn({ActionCheckBox(mnuShowOption), ActionCheckBox(mnuAutoCreateProject),
                     ActionCheckBox(mnuMemoryOptimazation)});

    // Справка.
    TRibbonGroup *Help = Ribbon1->AddPage(QStringLiteral("Справка"))->AddGroup(QStringLiteral("Справка"));
    Help->AddLarge(mnuAbout);
    Help->AddLarge(mnuHelp);
    Help->AddLarge(mnuCheckUpdates);

    RebuildQuickAccess();
}

void TMainForm::CreateWorkArea()
{
    auto *WorkArea = new QWidget(this);
    WorkArea->setObjectName(QStringLiteral("WorkArea"));
    WorkArea->setAutoFillBackground(true);
    QPalette WorkPalette = WorkArea->palette();
    WorkPalette.setColor(QPalette::Window, ColorToQColor(14601660));
    WorkArea->setPalette(WorkPalette);

    auto *Grid = new QGridLayout(WorkArea);
    Grid->setContentsMargins(0, 0, 0, 0);
    Grid->setSpacing(0);
    FRulerCorner = new QWidget(WorkArea);
    FRulerCorner->setFixedSize(22, 22);
    FRulerCorner->setAutoFillBackground(true);
    FHorRuler = new TRuler(Qt::Horizontal, WorkArea);
    FVerRuler = new TRuler(Qt::Vertical, WorkArea);
    ScrollBox1 = new QScrollArea(WorkArea);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(false);
    QPalette BoxPalette = ScrollBox1->palette();
    BoxPalette.setColor(QPalette::Window, ColorToQColor(13612700));
    ScrollBox1->setPalette(BoxPalette);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    ScrollBox1->viewport()->setPalette(BoxPalette);
    FCardHolder = new QWidget;
    FCardHolder->setObjectName(QStringLiteral("CardHolder"));
    FCardHolder->setPalette(BoxPalette);
    QSLCard1 = new TQSLCard(FCardHolder);
    QSLCard1->setObjectName(QStringLiteral("QSLCard1"));
    QSLCard1->move(5, 5);
    QSLCard1->resize(559, 378);
    QSLCard1->hide();
    FCardHolder->resize(QSLCard1->size() + QSize(10, 10));
    ScrollBox1->setWidget(FCardHolder);
    Grid->addWidget(FRulerCorner, 0, 0);
    Grid->addWidget(FHorRuler, 0, 1);
    Grid->addWidget(FVerRuler, 1, 0);
    Grid->addWidget(ScrollBox1, 1, 1);

    FDescriptionPanel = new TDescriptionPanel(this);
    FDescriptionPanel->OnClose = [this] { mnuDescriptionPanel->setChecked(false); };

    FStatusBar = new QStatusBar(this);
    FStatusBar->setSizeGripEnabled(true);
    for (int i = 0; i < 5; ++i) {
        FStatus[i] = new QLabel(FStatusBar);
        FStatus[i]->setObjectName(QStringLiteral("StatusItem%1").arg(i + 1));
    }
    FStatus[0]->setMinimumWidth(120);
    FStatus[1]->setMinimumWidth(240);
    FStatus[2]->setMinimumWidth(20);
    FStatus[3]->setMinimumWidth(90);
    FStatus[4]->setMinimumWidth(50);
    FStatusBar->addWidget(FStatus[0], 1);
    for (int i = 1; i < 5; ++i)
        FStatusBar->addPermanentWidget(FStatus[i]);
    FStatus[4]->setText(QStringLiteral("100%"));

    connect(ScrollBox1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TMainForm::UpdateRulers);
    connect(ScrollBox1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TMainForm::UpdateRulers);
    ScrollBox1->viewport()->installEventFilter(this);
    QSLCard1->installEventFilter(this);
    UpdateRulers();

    // The ribbon goes on top once it is built (CreateRibbon runs next).
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(WorkArea, 1);
    Layout->addWidget(FDescriptionPanel);
    Layout->addWidget(FStatusBar);
}

void TMainForm::CreateMenus()
{
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, Ribbon1);
    FComponentMenu = new QMenu(this);
    FComponentMenu->addActions({mnuOptions, mnuCopy, mnuCut, mnuBringToFront, mnuSendToBack, mnuAlignToGrid});
    FComponentMenu->addSeparator();
    FComponentMenu->addActions({mnuAddToRepository, mnuMoveToRepository});
    FComponentMenu->addSeparator();
    FComponentMenu->addAction(mnuDelete);
    FCardMenu = new QMenu(this);
    FCardMenu->addAction(mnuModelOptions);
}

void TMainForm::RunGuarded(const std::function<void()> &Command)
{
    // A command that fails shows its message; the document stays as it was.
    try {
        Command();
    } catch (const std::exception &E) {
        ShowMessageBox(ErrorMessage(E), mbIconError);
    }
}

QString TMainForm::StatusText(int Item) const
{
    return FStatus.at(static_cast<size_t>(Item - 1))->text();
}

void TMainForm::SetWindowTitle(int Kind)
{
    QString Title = ApplicationTitle();
    if (Kind == 1)
        Title = QStringLiteral("%1 (%2)").arg(ApplicationTitle(), QStringLiteral("Новый"));
    else if (Kind == 2)
        Title = QStringLiteral("%1 (%2)").arg(ApplicationTitle(), QFileInfo(FPath).fileName());
    setWindowTitle(Title);
    Ribbon1->SetCaption(Title);
}

void TMainForm::EnableDocumentCommands(bool On)
{
    for (QAction *Action : {mnuPoint, mnuLabel, mnuDataLabel, mnuVerLine, mnuHorLine, mnuSquare, mnuCircle, mnuImage,
                            mnuGrid, mnuSave, mnuSaveAs, mnuSaveAsPicture, mnuSaveOld, mnuModelOptions, mnuZoomIn})
        Action->setEnabled(On);
    if (On)
        mnuPoint->setChecked(true);
    else if (QAction *Checked = FToolGroup->checkedAction())
        Checked->setChecked(false);
    mnuPreView->setEnabled(On && !QPrinterInfo::availablePrinterNames().isEmpty());
    mnuPast->setEnabled(!TQSLClipboard::Instance().IsEmpty());
}

void TMainForm::EnableSelectionCommands(bool On)
{
    for (QAction *Action : {mnuBringToFront, mnuSendToBack, mnuCopy, mnuAddToRepository, mnuMoveToRepository, mnuCut,
                            mnuOptions, mnuAlignToGrid})
        Action->setEnabled(On);
    FStatus[3]->setText(On ? QStringLiteral("F2 - свойства") : QString());
}

void TMainForm::RelayoutDescription()
{
    if (!FDescriptionPanel->isVisible())
        return;
    FDescriptionPanel->Relayout(FDescription);
    if (QWidget *Active = QApplication::activeWindow(); Active && Active != this)
        Active->raise();
}

void TMainForm::resizeEvent(QResizeEvent *Event)
{
    TSrzForm::resizeEvent(Event);
    RelayoutDescription();
}

void TMainForm::UpdateRulers()
{
    FHorRuler->SetMargin(5 - ScrollBox1->horizontalScrollBar()->value());
    FVerRuler->SetMargin(5 - ScrollBox1->verticalScrollBar()->value());
}

void TMainForm::KeepScroll(const std::function<void()> &Work)
{
    const int H = ScrollBox1->horizontalScrollBar()->value(), V = ScrollBox1->verticalScrollBar()->value();
    struct TRestore {
        QScrollArea *Box;
        int H, V;
        ~TRestore()
        {
            Box->horizontalScrollBar()->setValue(H);
            Box->verticalScrollBar()->setValue(V);
        }
    } Restore{ScrollBox1, H, V};
    Work();
}

// Persisted options.

void TMainForm::SetShowGrid(bool Value)
{
    FShowGrid = Value;
    if (mnuGrid->isChecked() != Value)
        mnuGrid->setChecked(Value);
    QSLCard1->SetShowGrid(Value);
}

int TMainForm::GridSizeIndex() const
{
    for (int i = 1; i < 4; ++i)
        if (mnuGridSz[i]->isChecked())
            return i;
    return 0;
}

void TMainForm::SetGridSizeIndex(int Value)
{
    if (Value < 0 || Value > 3)
        return;
    KeepScroll([&] { QSLCard1->SetGridSize(GridSteps[Value]); });
    mnuGridSz[Value]->setChecked(true);
}

uint TMainForm::GridColor() const
{
    return QSLCard1->GridColor();
}

void TMainForm::SetGridColor(uint Value)
{
    QSLCard1->SetGridColor(Value);
}

bool TMainForm::GridAlignment() const
{
    return mnuGridAlignment->isChecked();
}

void TMainForm::SetGridAlignment(bool Value)
{
    if (mnuGridAlignment->isChecked() != Value)
        mnuGridAlignment->setChecked(Value);
    QSLCard1->SetAlignToGrid(Value);
    FStatus[2]->setText(Value ? QStringLiteral("#") : QString());
}

bool TMainForm::AutoShowProp() const
{
    return mnuShowOption->isChecked();
}

void TMainForm::SetAutoShowProp(bool Value)
{
    mnuShowOption->setChecked(Value);
}

bool TMainForm::AutoCreateProject() const
{
    return mnuAutoCreateProject->isChecked();
}

void TMainForm::SetAutoCreateProject(bool Value)
{
    mnuAutoCreateProject->setChecked(Value);
}

bool TMainForm::DescriptionPanelVisible() const
{
    return mnuDescriptionPanel->isChecked();
}

void TMainForm::SetDescriptionPanelVisible(bool Value)
{
    if (mnuDescriptionPanel->isChecked() != Value)
        mnuDescriptionPanel->setChecked(Value);
    FDescriptionPanel->setVisible(Value);
    RelayoutDescription();
}

bool TMainForm::RulerVisible() const
{
    return mnuRuler->isChecked();
}

void TMainForm::SetRulerVisible(bool Value)
{
    if (mnuRuler->isChecked() != Value)
        mnuRuler->setChecked(Value);
    FHorRuler->setVisible(Value);
    FVerRuler->setVisible(Value);
    FRulerCorner->setVisible(Value);
}

int TMainForm::GridStyleIndex() const
{
    return mnuGridDot->isChecked() ? 0 : 1;
}

void TMainForm::SetGridStyleIndex(int Value)
{
    (Value == 0 ? mnuGridDot : mnuGridLines)->setChecked(true);
    QSLCard1->SetGridStyle(Value == 0 ? gsDot : gsLine);
}

bool TMainForm::MemoryOptimazation() const
{
    return mnuMemoryOptimazation->isChecked();
}

void TMainForm::SetMemoryOptimazation(bool Value)
{
    mnuMemoryOptimazation->setChecked(Value);
}

bool TMainForm::RibbonMinimizited() const
{
    return Ribbon1->Minimized();
}

void TMainForm::SetRibbonMinimizited(bool Value)
{
    Ribbon1->SetMinimized(Value);
}

void TMainForm::SetRibbonQ(int Index, bool Value)
{
    FRibbonQ[static_cast<size_t>(Index)] = Value;
    RebuildQuickAccess();
}

void TMainForm::RebuildQuickAccess()
{
    Ribbon1->SetQuickAccess({mnuNew, mnuOpen, mnuSave, mnuUndo, mnuRedo},
                            {FRibbonQ[0], FRibbonQ[1], FRibbonQ[2], FRibbonQ[3], FRibbonQ[4]});
}

void TMainForm::OnIdle()
{
    if (mnuMemoryOptimazation->isChecked())
        laTrimWorkingSet();
}

void TMainForm::ClipboardChanged()
{
    // Every window hears of it; the picture dialogs refresh their paste buttons.
    for (QWidget *Window : QApplication::topLevelWidgets()) {
        QEvent Event(static_cast<QEvent::Type>(ClipboardChangedEventType()));
        QApplication::sendEvent(Window, &Event);
    }
    mnuPast->setEnabled(!TQSLClipboard::Instance().IsEmpty() && QSLCard1->isVisible());
}

// Beginning and end.

void TMainForm::ApplyDefaults()
{
    QSLCard1->Tag = 1;
    QSLCard1->SetShowGrid(FShowGrid);
    QSLCard1->resize(FDefQSLWidth, FDefQSLHeight);
    QSLCard1->SetBorder(FDefBorder);
    QSLCard1->SetStretch(FDefStretch);
    QSLCard1->SetColor(FDefColor);
    QSLCard1->Tag = 0;
}

void TMainForm::showEvent(QShowEvent *Event)
{
    TSrzForm::showEvent(Event);
    if (FDocumentLoaded)
        return;
    setStyleSheet(SkinStyleSheet(QStringLiteral("Office 2007 Blue")));
    SetWindowTitle(0);
    mnuGrid->setChecked(FShowGrid);
    ApplyDefaults();
    try {
        FRecent->Load(RecentListFile());
        RebuildRecentMenu();
        HandleCommandLine();
    } catch (const std::exception &E) {
        ShowMessageBox(ErrorMessage(E), mbIconError);
    }
    FDocumentLoaded = true;
    RelayoutDescription();
}

void TMainForm::HandleCommandLine()
{
    const QString Joined = FArguments.join(QString());
    if (!Joined.isEmpty()) {
        const QString Long = tvnAPI::FsGetLongFileName(Joined);
        if (!Long.isEmpty() && QFileInfo(Long).isFile()) {
            if (OpenProject(Long))
                AfterProjectOpened();
        }
    }
    const QString First = FArguments.value(0);
    if ((First.isEmpty() || First == QLatin1String("admin")) && mnuAutoCreateProject->isChecked())
        NewProject(false);
}

void TMainForm::closeEvent(QCloseEvent *Event)
{
    if (!QuerySaveProject()) {
        Event->ignore();
        return;
    }
    FDefQSLWidth = QSLCard1->width() / QSLCard1->Zoom();
    FDefQSLHeight = QSLCard1->height() / QSLCard1->Zoom();
    FDefBorder = QSLCard1->Border();
    FDefStretch = QSLCard1->Stretch();
    FDefColor = QSLCard1->Color();
    if (!FRecent->Save(RecentListFile()))
        ShowMessageBox(QStringLiteral("Не удалось сохранить конфигурацию."), mbIconWarning);
    try {
        tvnAPI::FsClearDir(FTempDir, true);
    } catch (...) {
        // Removing the working folder may fail; closing goes on.
    }
    TSrzForm::closeEvent(Event);
}

void TMainForm::RebuildRecentMenu()
{
    FRecentMenu->clear();
    for (const QString &Path : FRecent->Items()) {
        QAction *Entry = FRecentMenu->addAction(Path);
        connect(Entry, &QAction::triggered, this, [this, Path] {
            RunGuarded([this, Path] {
                if (QuerySaveProject() && OpenProject(Path))
                    AfterProjectOpened();
            });
        });
    }
    FRecentMenu->setEnabled(FRecent->Count() > 0);
    mnuClearMRUFiles->setEnabled(FRecent->Count() > 0);
}

void TMainForm::ClearRecent()
{
    if (ShowMessageBox(QStringLiteral("Очистить список ранее открытых проектов?"), mbYesNoQuestion) != idYes)
        return;
    FRecent->Clear();
    RebuildRecentMenu();
}

void TMainForm::Help()
{
    tvnAPI::ShowHelp(objectName());
}

void TMainForm::CheckUpdates()
{
    const QString CommandLine =
        QStringLiteral("c ") + QCoreApplication::applicationFilePath().left(260) + QStringLiteral(" ") +
        QLatin1String(MainFormMarker);
    QString Error;
    if (!tvnAPI::FsRunUPC(CommandLine, Error))
        ShowMessageBox(Error, mbIconWarning);
}
