// The main window: construction, commands, ribbon, layout, settings and the
// window's own beginning and end.

#include "TMainForm.h"

#include "AppUtils.h"
#include "TAboutForm.h"
#include "CommandIcons.h"
#include "EQSLException.h"
#include "SkinStyleSheet.h"
#include "TDescriptionPanel.h"
#include "TDialogHelp.h"
#include "TDialogHost.h"
#include "TQSLCard.h"
#include "TQSLClipboard.h"
#include "TQsoLog.h"
#include "TRecentList.h"
#include "TRepository.h"
#include "TRepositoryPanel.h"
#include "TRibbon.h"
#include "TRuler.h"
#include "TUndo.h"
#include "Translations.h"
#include "tvnAPI.h"
#include "tvnlibaw.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSessionManager>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace {

// Grid steps for the four size choices, indexed by the checked item of the size menu; index 1
// gives a step of 4.
constexpr int GridSteps[4] = {2, 4, 8, 16};

QString RecentListFile()
{
    // The same path is read in showEvent and written both at close and at session end.
    return GetConfigDir() + QStringLiteral("/kardolan30.exe.mru.list");
}

} // namespace

int TMainForm::ClipboardChangedEventType()
{
    // ClipboardChanged sends an event of this fixed user type to every top-level window.
    return QEvent::User + 8;
}

TMainForm::TMainForm(const QStringList &Arguments, QWidget *Parent)
    : TSrzForm(Parent)
    , FArguments(Arguments)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // MainFormMarker is also the text that CheckUpdates appends to its command line.
    setProperty(MainFormMarker, 1);
    SetConfigPath(GetConfigDir());
    // The temporary folder is created before anything else, and a failure throws before any widget
    // is built. Both close and session end clear this folder.
    if (!tvnAPI::FsCreateTempDir(FTempDir))
        throw EQSLException(tr("Файловая ошибка"));
    FUndo = std::make_unique<TUndo>();
    FRedo = std::make_unique<TUndo>();
    FRecent = std::make_unique<TRecentList>();

    // The order matters. CreateActions makes the actions and Ribbon1. CreateWorkArea needs
    // mnuDescriptionPanel and sets the window layout. CreateRibbon fills Ribbon1, and CreateMenus
    // then inserts it into that layout.
    CreateActions();
    // Help requests from dialogs run guarded, so a failure shows a message instead of escaping.
    new TDialogHelp([this](const QString &Topic) { RunGuarded([&] { tvnAPI::ShowHelp(Topic); }); }, this);
    CreateWorkArea();
    CreateRibbon();
    CreateMenus();
    WireCard();
    // Checking the box fires its handler, which calls this method again; the equality test there
    // ends the loop. UpdateCommands stays idle until FBuilt is set.
    SetGridAlignment(true);
    // The first start has no settings: the card takes the step the menu offers.
    SetGridSizeIndex(1);

    resize(819, 555 + 143);
    setMinimumSize(550, 350);
    setWindowIcon(DrawnIcon(QStringLiteral("logo")));

    // From here on UpdateCommands does its work; calls made while building returned at once.
    FBuilt = true;
    UpdateCommands();

    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::ClipboardChanged);
    // OnIdle runs each time the event loop is about to wait for new events.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::OnIdle);
    // Mirrors closeEvent but leaves out the border, stretch and colour defaults. Cancelling the
    // manager asks the session to stay alive when the user refuses to close the project.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &Manager) {
        // Session end: ask about changes, tidy up, no settings file.
        if (!QuerySaveProject()) {
            Manager.cancel();
            return;
        }
        // Sizes are stored divided by the zoom: a card 1118 wide at zoom 2 is remembered as 559.
        FDefQSLWidth = QSLCard1->width() / QSLCard1->Zoom();
        FDefQSLHeight = QSLCard1->height() / QSLCard1->Zoom();
        FRecent->Save(RecentListFile());
        tvnAPI::FsClearDir(FTempDir, true);
        laTrmp(winId());
    });
}

TMainForm::~TMainForm()
{
    // A window closed before its event loop ran still has polish requests
    // waiting. The cards deliver the queue's waiting events as they go; done
    // here, while the window is whole, none reaches a half-destroyed parent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void TMainForm::CreateActions()
{
    // Every command of the window: its field, caption, screen tip text, keys,
    // image, starting state, place on the ribbon and what it does. Check boxes hear every change of
    // their check; the other commands run when triggered.
    enum TStart : unsigned {
        csEnabled = 0,
        csDisabled = 1,   // waits for a project, a selection or the clipboard
        csCheckBox = 2,   // checkable; the handler gets each new check state
        csChecked = 4,
        csTool = 8,       // a placement tool: one of the radio group of tools
    };
    using TKeys = QList<QKeySequence>;
    struct TCommand
    {
        // The member that the created action is written into, through this pointer-to-member.
        QAction *TMainForm::*Field;
        QString Caption;
        QString Tip;
        TKeys Keys;
        QIcon Icon;
        // A combination of TStart bits; csTool | csDisabled gives a checkable action that starts
        // disabled and belongs to the tool group.
        unsigned Start;
        struct
        {
            const char *Group = nullptr; // "page/group", untranslated
            // riNone keeps the command off the ribbon; it then appears only where a menu adds it.
            TRibbonItem Item = riNone;
        } Place;
        // Left empty for the drop-down owners and for plain options that are read only through
        // their getters; no signal is connected for those.
        std::function<void(bool Checked)> Run;
    };
    const auto Key = [](QKeyCombination Combination) { return TKeys{QKeySequence(Combination)}; };
    // Each tool handler ignores the check state and chooses the kind that was fixed when the table
    // was made.
    const auto Tool = [this](int Kind) { return [this, Kind](bool) { ChooseTool(Kind); }; };
    // Save runs only when FChange is set and writes to FPath, while Save As always runs and passes
    // no path. After a successful write the flag is cleared and the title switches to showing the
    // file name.
    const auto Saved = [this](bool SaveAs, bool OldFormat) {
        return [this, SaveAs, OldFormat](bool) {
            if ((SaveAs || FChange) && SaveProject(SaveAs ? QString() : FPath, SaveAs, OldFormat)) {
                FChange = false;
                SetWindowTitle(2);
            }
        };
    };
    // The handler does nothing unless exactly one component is selected.
    const auto OnSelected = [this](void (TQSLComponent::*Operation)()) {
        return [this, Operation](bool) {
            if (TQSLComponent *C = QSLCard1->SelectedItem())
                (C->*Operation)();
        };
    };

    const TCommand Commands[] = {
        // The application menu.
        {&TMainForm::mnuNew, tr("Создать новый проект"), tr("Создать новый проект QSL-карточки или наклейки."),
         Key(Qt::CTRL | Qt::Key_N), ThemeIcon(u"document-new"_s), csEnabled, {},
         [this](bool) {
             if (QuerySaveProject())
                 NewProject(true);
         }},
        {&TMainForm::mnuOpen, tr("Открыть проект"), tr("Открыть существующий проект."), Key(Qt::CTRL | Qt::Key_O),
         ThemeIcon(u"document-open"_s), csEnabled, {}, [this](bool) { OpenFromDialog(); }},
        {&TMainForm::mnuSave, tr("Сохранить проект"), tr("Сохранить текущий проект."), Key(Qt::CTRL | Qt::Key_S),
         ThemeIcon(u"document-save"_s), csDisabled, {}, Saved(false, false)},
        {&TMainForm::mnuSaveAs, tr("Сохранить под другим именем"),
         tr("Сохранить проект под другим именем или в другом месте."), {}, ThemeIcon(u"document-save-as"_s),
         csDisabled, {}, Saved(true, false)},
        {&TMainForm::mnuSaveAsPicture, tr("Сохранить в виде рисунка"), tr("Экспортировать в графический файл."), {},
         ThemeIcon(u"image-x-generic"_s), csDisabled, {}, [this](bool) { SaveAsPicture(); }},
        {&TMainForm::mnuSaveOld, tr("Сохранить в старом формате"),
         tr("Сохранить проект в формате, который читают прежние версии программы."), {},
         ThemeIcon(u"document-save-as"_s), csDisabled, {}, Saved(true, true)},
        {&TMainForm::mnuPreView, tr("Печать"), {}, Key(Qt::CTRL | Qt::Key_P), ThemeIcon(u"document-print"_s),
         csDisabled, {}, [this](bool) { PrintCard(); }},
        {&TMainForm::mnuExit, tr("Выход"), {}, Key(Qt::ALT | Qt::Key_F4), ThemeIcon(u"system-log-out"_s), csEnabled, {},
         [this](bool) { close(); }},
        {&TMainForm::mnuClearMRUFiles, tr("Очистить список файлов"), {}, {}, ThemeIcon(u"edit-clear"_s), csDisabled, {},
         [this](bool) { ClearRecent(); }},
        {&TMainForm::mnuModelOptions, tr("Свойства макета"), {}, Key(Qt::CTRL | Qt::Key_M),
         DrawnIcon(u"card-layout"_s), csDisabled, {}, [this](bool) { EditCardLayout(); }},

        // Главная: the clipboard.
        {&TMainForm::mnuPast, tr("Вставить"), tr("Вставить компонент из буфера обмена."), Key(Qt::CTRL | Qt::Key_V),
         ThemeIcon(u"edit-paste"_s), csDisabled, {QT_TR_NOOP("Главная/Буфер обмена"), riLarge},
         [this](bool) { Paste(); }},
        {&TMainForm::mnuCopy, tr("Копировать"), tr("Копировать выделенный компонент в буфер обмена."),
         Key(Qt::CTRL | Qt::Key_C), ThemeIcon(u"edit-copy"_s), csDisabled,
         {QT_TR_NOOP("Главная/Буфер обмена"), riSmall},
         [this](bool) { Copy(); }},
        {&TMainForm::mnuCut, tr("Вырезать"), tr("Вырезать выделенный компонент в буфер обмена."),
         Key(Qt::CTRL | Qt::Key_X), ThemeIcon(u"edit-cut"_s), csDisabled, {QT_TR_NOOP("Главная/Буфер обмена"), riSmall},
         [this](bool) { Cut(); }},

        // Главная: the placement tools, tagged with the component kind they place.
        {&TMainForm::mnuPoint, tr("Курсор"), tr("Курсор. Служит для выделения компонентов, их перемещения."), {},
         ToolIcon(0), csTool | csDisabled, {QT_TR_NOOP("Главная/Компоненты"), riImage}, Tool(0)},
        {&TMainForm::mnuLabel, tr("Текстовый компонент"), tr("Текстовый компонент.\nПозволяет выводить любой текст."),
         {}, ToolIcon(1), csTool | csDisabled, {QT_TR_NOOP("Главная/Компоненты"), riImage}, Tool(1)},
        {&TMainForm::mnuDataLabel, tr("Компонент вывода данных"),
         tr("Компонент вывода данных.\nВыводит выбранные данные (позывной, рапорт и т.д.) на печать при печати "
            "заполненной QSL-карточки (наклейки)."),
         {}, ToolIcon(2), csTool | csDisabled, {QT_TR_NOOP("Главная/Компоненты"), riImage}, Tool(2)},
        {&TMainForm::mnuHorLine, tr("Горизонтальная линия"), tr("Горизонтальная линия."), {}, ToolIcon(3),
         csTool | csDisabled, {QT_TR_NOOP("Главная/Компоненты"), riImage}, Tool(3)},
        {&TMainForm::mnuVerLine, tr("Вертикальная линия"), tr("Вертикальная линия."), {}, ToolIcon(4),
         csTool | csDisabled, {QT_TR_NOOP("Главная/Компоненты"), riImage}, Tool(4)},
        {&TMainForm::mnuSquare, tr("Прямоугольник"), tr("Прямоугольник."), {}, ToolIcon(5), csTool | csDisabled,
         {QT_TR_NOOP("Главная/Компоненты"), riImage}, Tool(5)},
        {&TMainForm::mnuImage, tr("Изображение"),
         tr("Компонент позволяет выводить изображения, фото, картинки (клипарты)."), {}, ToolIcon(6),
         csTool | csDisabled, {QT_TR_NOOP("Главная/Компоненты"), riImage}, Tool(6)},
        {&TMainForm::mnuCircle, tr("Элипс"), tr("Элипс, окружность."), {}, ToolIcon(7), csTool | csDisabled,
         {QT_TR_NOOP("Главная/Компоненты"), riImage}, Tool(7)},

        // Главная: actions on components.
        {&TMainForm::mnuOptions, tr("Свойства"),
         tr("Установить свойства (цвет, текст, изображение и др.) выделенного компонента."), Key(Qt::Key_F2),
         ThemeIcon(u"document-properties"_s), csDisabled, {QT_TR_NOOP("Главная/Действия с компонентами"), riLarge},
         [this](bool) { EditComponentProperties(); }},
        {&TMainForm::mnuBringToFront, tr("Переместить на передний план"),
         tr("Переместить выделенный компонент на передний план."), Key(Qt::CTRL | Qt::Key_F),
         DrawnIcon(u"bring-to-front"_s), csDisabled, {QT_TR_NOOP("Главная/Действия с компонентами"), riImage},
         OnSelected(&TQSLComponent::BringToFront)},
        {&TMainForm::mnuSendToBack, tr("Переместить на задний план"),
         tr("Переместить выделенный компонент на задний план."), Key(Qt::CTRL | Qt::Key_B),
         DrawnIcon(u"send-to-back"_s), csDisabled, {QT_TR_NOOP("Главная/Действия с компонентами"), riImage},
         OnSelected(&TQSLComponent::SendToBack)},
        {&TMainForm::mnuAlignToGrid, tr("Выровнять по сетке"), tr("Выровнять выделенные компоненты по сетке."),
         Key(Qt::CTRL | Qt::Key_H), DrawnIcon(u"align-to-grid"_s), csDisabled,
         {QT_TR_NOOP("Главная/Действия с компонентами"), riImage}, [this](bool) { AlignSelectionToGrid(); }},
        {&TMainForm::mnuSelectAll, tr("Выделить все"), tr("Выделить все компоненты."), Key(Qt::CTRL | Qt::Key_A),
         ThemeIcon(u"edit-select-all"_s), csDisabled, {QT_TR_NOOP("Главная/Действия с компонентами"), riSmall},
         [this](bool) { SelectAll(); }},
        {&TMainForm::mnuDelete, tr("Удалить"), tr("Удалить выделенный компонент или группу выделенных компонентов."),
         Key(Qt::Key_Delete), ThemeIcon(u"edit-delete"_s), csDisabled,
         {QT_TR_NOOP("Главная/Действия с компонентами"), riSmall}, [this](bool) { Delete(); }},
        {&TMainForm::mnuAddToRepository, tr("Добавить в репозиторий"), {}, Key(Qt::CTRL | Qt::Key_R),
         ThemeIcon(u"list-add"_s), csDisabled, {}, [this](bool) { AddToRepository(false); }},
        {&TMainForm::mnuMoveToRepository, tr("Переместить в репозиторий"), {}, Key(Qt::CTRL | Qt::ALT | Qt::Key_R),
         ThemeIcon(u"go-jump"_s), csDisabled, {}, [this](bool) { AddToRepository(true); }},

        // Главная: the two sides of the card.
        {&TMainForm::mnuFrontSide, tr("Лицевая сторона"), tr("Показать лицевую сторону карточки."),
         Key(Qt::CTRL | Qt::Key_1), DrawnIcon(u"card-front"_s), csDisabled, {QT_TR_NOOP("Главная/Стороны"), riSmall},
         [this](bool) { ShowSide(0); }},
        {&TMainForm::mnuBackSide, tr("Оборотная сторона"),
         tr("Показать оборотную сторону карточки. У проекта без неё оборотная сторона того же размера "
            "добавляется."),
         Key(Qt::CTRL | Qt::Key_2), DrawnIcon(u"card-back"_s), csDisabled,
         {QT_TR_NOOP("Главная/Стороны"), riSmall}, [this](bool) { ShowSide(1); }},
        {&TMainForm::mnuRemoveBack, tr("Удалить оборотную сторону"),
         tr("Сделать карточку односторонней: оборотная сторона удаляется (это можно отменить)."), {},
         ThemeIcon(u"edit-delete"_s), csDisabled, {}, [this](bool) { RemoveBack(); }},

        // Главная: zoom and grid.
        {&TMainForm::mnuZoomIn, tr("Увеличить"), tr("Увеличить масштаб (+)"), Key(Qt::Key_Plus),
         DrawnIcon(u"zoom-in"_s), csDisabled, {QT_TR_NOOP("Главная/Масштаб"), riLarge}, [this](bool) { Zoom(true); }},
        {&TMainForm::mnuZoomOut, tr("Уменьшить"), tr("Уменьшить масштаб (-)"), Key(Qt::Key_Minus),
         DrawnIcon(u"zoom-out"_s), csDisabled, {QT_TR_NOOP("Главная/Масштаб"), riLarge}, [this](bool) { Zoom(false); }},
        {&TMainForm::mnuGridAlignment, tr("Выравнивать по сетке"),
         tr("Выравнивать компоненты по сетке при их перемещении, изменении размеров или добавлении нового "
            "компонента."),
         {}, {}, csCheckBox, {QT_TR_NOOP("Главная/Сетка"), riCheckBox}, [this](bool On) { SetGridAlignment(On); }},
        {&TMainForm::mnuGrid, tr("Показать сетку"), tr("Показать сетку."), Key(Qt::CTRL | Qt::Key_G),
         DrawnIcon(u"grid"_s), csCheckBox | csDisabled, {QT_TR_NOOP("Главная/Сетка"), riCheckBox},
         [this](bool On) { SetShowGrid(On); }},
        {&TMainForm::mnuGridSize, tr("Размер"), tr("Выберите желаемый размер сетки."), {}, DrawnIcon(u"grid"_s),
         csEnabled, {QT_TR_NOOP("Главная/Сетка"), riSmall}, {}},

        // Журнал: the QSO log and the filled-in cards printed from it.
        {&TMainForm::mnuLogOpen, tr("Открыть журнал..."), tr("Открыть другой журнал QSO."), {},
         ThemeIcon(u"document-open"_s), csEnabled, {QT_TR_NOOP("Журнал/Журнал"), riSmall},
         [this](bool) { OpenLogFromDialog(); }},
        {&TMainForm::mnuLogEditor, tr("Редактор журнала"), tr("Просмотреть и исправить QSO журнала в таблице."), {},
         ThemeIcon(u"x-office-spreadsheet"_s), csEnabled, {QT_TR_NOOP("Журнал/Журнал"), riSmall},
         [this](bool) { ShowLogEditor(); }},
        {&TMainForm::mnuLogImport, tr("Импорт..."), tr("Добавить в журнал QSO из файла ADIF, ADX или CSV."), {},
         ThemeIcon(u"document-import"_s), csEnabled, {QT_TR_NOOP("Журнал/Обмен"), riSmall},
         [this](bool) { ImportLog(); }},
        {&TMainForm::mnuLogExport, tr("Экспорт ADIF..."), tr("Записать журнал в файл ADIF."), {},
         ThemeIcon(u"document-export"_s), csEnabled, {QT_TR_NOOP("Журнал/Обмен"), riSmall},
         [this](bool) { ExportLog(); }},
        {&TMainForm::mnuLogPrint, tr("Печать карточек..."),
         tr("Напечатать заполненные карточки (наклейки) для выбранных QSO журнала."), {},
         ThemeIcon(u"document-print"_s), csDisabled, {QT_TR_NOOP("Журнал/Печать"), riLarge},
         [this](bool) { PrintLogCards(); }},
        {&TMainForm::mnuLogMapping, tr("Поля и профиль станции..."),
         tr("Какие поля журнала выводятся в поля карточки, и свои значения для полей, которых в журнале нет."), {},
         ThemeIcon(u"document-properties"_s), csEnabled, {QT_TR_NOOP("Журнал/Печать"), riSmall},
         [this](bool) { EditLogMapping(); }},
        {&TMainForm::mnuLogPreview, tr("QSO на карточке"),
         tr("Показать на карточке данные QSO журнала вместо названий полей, чтобы проверить, как они поместятся. "
            "В проект это не сохраняется."),
         {}, ThemeIcon(u"document-print-preview"_s), csCheckBox | csDisabled, {QT_TR_NOOP("Журнал/Просмотр"), riLarge},
         [this](bool On) { SetLogPreview(On); }},
        {&TMainForm::mnuLogPrevious, tr("Предыдущая"), tr("Показать QSO предыдущей карточки."),
         Key(Qt::CTRL | Qt::Key_PageUp), ThemeIcon(u"go-previous"_s), csDisabled,
         {QT_TR_NOOP("Журнал/Просмотр"), riSmall},
         [this](bool) { ShowPreviewCard(FPreviewIndex - 1); }},
        {&TMainForm::mnuLogNext, tr("Следующая"), tr("Показать QSO следующей карточки."),
         Key(Qt::CTRL | Qt::Key_PageDown), ThemeIcon(u"go-next"_s), csDisabled,
         {QT_TR_NOOP("Журнал/Просмотр"), riSmall},
         [this](bool) { ShowPreviewCard(FPreviewIndex + 1); }},

        // Quick access: undo and redo. Redo also answers the keys desktop users expect.
        {&TMainForm::mnuUndo, tr("Отменить"), tr("Отменить действие."), Key(Qt::CTRL | Qt::Key_Z),
         ThemeIcon(u"edit-undo"_s), csDisabled, {}, [this](bool) { Undo(false); }},
        {&TMainForm::mnuRedo, tr("Повторить"), tr("Повторить действие."),
         {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         ThemeIcon(u"edit-redo"_s), csDisabled, {}, [this](bool) { Undo(true); }},

        // Настройки.
        {&TMainForm::mnuRuler, tr("Линейка"), tr("Показать или скрыть линейки."), {}, {}, csCheckBox | csChecked,
         {QT_TR_NOOP("Настройки/Вид"), riCheckBox}, [this](bool On) { SetRulerVisible(On); }},
        {&TMainForm::mnuDescriptionPanel, tr("Справочная панель"), tr("Показать или скрыть справочную панель."), {}, {},
         csCheckBox | csChecked, {QT_TR_NOOP("Настройки/Вид"), riCheckBox},
         [this](bool On) { SetDescriptionPanelVisible(On); }},
        {&TMainForm::mnuRepositoryPanel, tr("Репозиторий"), tr("Показать или скрыть панель репозитория компонентов."),
         {}, {}, csCheckBox, {QT_TR_NOOP("Настройки/Вид"), riCheckBox},
         [this](bool On) { SetRepositoryPanelVisible(On); }},
        {&TMainForm::mnuGridColor, tr("Цвет сетки"), tr("Выбрать желаемый цвет сетки."), {},
         DrawnIcon(u"grid-color"_s), csEnabled, {QT_TR_NOOP("Настройки/Сетка"), riSmall},
         [this](bool) {
             QColorDialog Dialog(ColorToQColor(QSLCard1->GridColor()), this);
             Dialog.setObjectName(u"GridColorDialog"_s); // its help topic
             Dialog.setOption(QColorDialog::DontUseNativeDialog);
             // A cancelled dialog leaves the grid colour unchanged.
             if (Dialog.exec() == QDialog::Accepted)
                 QSLCard1->SetGridColor(QColorToColor(Dialog.selectedColor()));
         }},
        {&TMainForm::Action2, tr("Стиль сетки"), tr("Выбрать желаемый стиль рисования сетки."), {},
         DrawnIcon(u"grid"_s), csEnabled, {QT_TR_NOOP("Настройки/Сетка"), riSmall}, {}},
        {&TMainForm::mnuShowOption, tr("Автоматическое отображение свойств"),
         tr("После добавления нового компонента на карточку (наклейку) будет автоматически открыто диалоговое окно "
            "настройки его свойств."),
         {}, {}, csCheckBox | csChecked, {QT_TR_NOOP("Настройки/Опции"), riCheckBox}, {}},
        {&TMainForm::mnuAutoCreateProject, tr("При запуске создавать новый проект"),
         tr("При запуске приложения будет создан новый (пустой) проект."), {}, {}, csCheckBox | csChecked,
         {QT_TR_NOOP("Настройки/Опции"), riCheckBox}, {}},
        {&TMainForm::mnuMemoryOptimazation, tr("Оптимизация используемой памяти"),
         tr("Включение данной опции позволяет значительно экономить расходуемую память вашего комьютера."), {}, {},
         csCheckBox | csChecked, {QT_TR_NOOP("Настройки/Опции"), riCheckBox}, {}},

        {&TMainForm::mnuLanguage, tr("Язык интерфейса"),
         tr("Выбрать язык интерфейса программы. Новый язык действует со следующего запуска."), {},
         ThemeIcon(u"preferences-desktop-locale"_s), csEnabled, {QT_TR_NOOP("Настройки/Язык"), riSmall}, {}},

        // Справка.
        {&TMainForm::mnuAbout, tr("О программе..."), {}, {}, ThemeIcon(u"dialog-information"_s), csEnabled,
         {QT_TR_NOOP("Справка/Справка"), riLarge},
         [this](bool) {
             // The versions are filled in just before the modal dialog opens.
             TAboutForm About(this);
             About.FillVersions();
             About.exec();
         }},
        {&TMainForm::mnuHelp, tr("Вызов справки"), {}, Key(Qt::Key_F1), ThemeIcon(u"help-browser"_s), csEnabled,
         {QT_TR_NOOP("Справка/Справка"), riLarge}, [this](bool) { Help(); }},
        {&TMainForm::mnuCheckUpdates, tr("Проверить обновления"), {}, {}, ThemeIcon(u"system-software-update"_s),
         csEnabled, {QT_TR_NOOP("Справка/Справка"), riLarge}, [this](bool) { CheckUpdates(); }},
    };

    // A QActionGroup is exclusive by default, so only one tool is checked at a time.
    FToolGroup = new QActionGroup(this);
    int ToolKind = 0; // the tools are listed in the order of the kinds they place
    for (const TCommand &Command : Commands) {
        auto *Action = new QAction(Command.Icon, Command.Caption, this);
        // Writes the new action into its named member, for example mnuNew.
        this->*Command.Field = Action;
        Action->setShortcuts(Command.Keys);
        Action->setShortcutContext(Qt::WindowShortcut);
        TRibbon::SetScreenTip(Action, Command.Caption, Command.Tip);
        // Maps the start flags onto the action: csDisabled turns it off, csCheckBox or csTool
        // makes it checkable, and csChecked sets its first check.
        Action->setEnabled(!(Command.Start & csDisabled));
        Action->setCheckable(Command.Start & (csCheckBox | csTool));
        Action->setChecked(Command.Start & csChecked);
        if (Command.Start & csTool) {
            // Numbers the tools from 0 for the cursor to 7 for the ellipse, matching their Tool(n)
            // handlers. UpdateCommands checks the tool whose number equals FComponentType.
            Action->setData(ToolKind++);
            FToolGroup->addAction(Action);
        }
        // Check boxes listen to toggled, so a setChecked from code also runs their handler. Other
        // commands listen to triggered, which setChecked does not emit.
        if (Command.Run)
            connect(Action, (Command.Start & csCheckBox) ? &QAction::toggled : &QAction::triggered, this,
                    [this, Run = Command.Run](bool Checked) { RunGuarded([&] { Run(Checked); }); });
        // The action is added to the window so that its window-context keys work even when no menu
        // shows it.
        addAction(Action);
    }

    // The side buttons show which side is on the card; UpdateCommands sets the marks.
    mnuFrontSide->setCheckable(true);
    // These are made checkable only after the loop, so they stay on triggered. The check marks
    // that UpdateCommands sets therefore never run ShowSide.
    mnuBackSide->setCheckable(true);

    // The radio groups behind the two drop-downs of the grid.
    const auto RadioMenu = [this](QAction *Owner, const QStringList &Names, const std::function<void(int)> &Choose) {
        auto *Group = new QActionGroup(this);
        auto *Menu = new QMenu(this);
        QList<QAction *> Items;
        for (int i = 0; i < Names.size(); ++i) {
            QAction *Item = Menu->addAction(Names[i]);
            Item->setCheckable(true);
            Group->addAction(Item);
            // The lambda captures the item's position by value, so each item reports its own
            // index.
            connect(Item, &QAction::triggered, this, [Choose, i] { Choose(i); });
            Items << Item;
        }
        Owner->setMenu(Menu);
        return Items;
    };
    const QList<QAction *> Sizes =
        RadioMenu(mnuGridSize, {tr("Самая мелкая"), tr("Мелкая"), tr("Средняя"), tr("Крупная")},
                  [this](int Index) { SetGridSizeIndex(Index); });
    // mnuGridSz takes the four size items in order; GridSizeIndex and SetGridSizeIndex use the
    // same indices.
    std::copy(Sizes.begin(), Sizes.end(), mnuGridSz.begin());
    const QList<QAction *> Styles =
        RadioMenu(Action2, {tr("Точки"), tr("Линии")}, [this](int Index) { SetGridStyleIndex(Index); });
    mnuGridDot = Styles[0];
    mnuGridLines = Styles[1];
    // Dots are checked until a stored style is applied.
    mnuGridDot->setChecked(true);
    // The languages go by their own names, whatever the interface language.
    const QList<QAction *> LanguageItems = RadioMenu(mnuLanguage, {u"Русский"_s, u"English"_s}, [this](int Index) {
        // Choosing the language already in use does nothing and shows no message.
        if (Index == InterfaceLanguages().indexOf(FLanguage))
            return;
        // The menu index is used as a position in InterfaceLanguages, so that list must follow the
        // order of the two names above.
        SetLanguage(InterfaceLanguages().at(Index));
        ShowMessageBox(tr("Язык интерфейса будет изменён при следующем запуске программы."), mbIconInformation);
    });
    std::copy(LanguageItems.begin(), LanguageItems.end(), mnuLanguages.begin());
    mnuLanguages[0]->setChecked(true);

    // The ribbon's pages and groups come in the order of the table.
    Ribbon1 = new TRibbon(this);
    for (const TCommand &Command : Commands)
        if (Command.Place.Item != riNone) {
            // The whole "page/group" text is translated first and then split at the first slash:
            // "Главная/Буфер обмена" gives page "Главная" and group "Буфер обмена".
            const QString Group = tr(Command.Place.Group);
            Ribbon1->Group(Group.section(u'/', 0, 0), Group.section(u'/', 1))
                ->AddItem(this->*Command.Field, Command.Place.Item);
        }
}

void TMainForm::CreateRibbon()
{
    Ribbon1->ApplicationButton()->setIcon(DrawnIcon(QStringLiteral("logo")));
    auto *AppTip = new QAction(this);
    TRibbon::SetScreenTip(AppTip, tr("Кнопка \"%1\"").arg(ApplicationTitle()),
                          tr("Щёлкните здесь для вывода списка возможных действий с проектом, включая "
                             "открытие, сохранение и печать."));
    // The application button shows the same tooltip text that SetScreenTip built for the helper
    // action.
    Ribbon1->ApplicationButton()->setToolTip(AppTip->toolTip());

    // Application menu.
    QMenu *App = Ribbon1->ApplicationMenu();
    App->setToolTipsVisible(true);
    // The menu's copies show the keys after a tab but do not own them: one key
    // on two actions of a window is ambiguous and does nothing.
    for (QAction *Command : {mnuNew, mnuOpen}) {
        const QString Caption = Command == mnuNew ? tr("Новый...") : tr("Открыть...");
        // The key appears after a tab in the platform's notation, and choosing the entry triggers
        // the original action.
        App->addAction(Command->icon(), Caption + u'\t' + Command->shortcut().toString(QKeySequence::NativeText),
                       Command, &QAction::trigger);
    }
    QMenu *Save = App->addMenu(mnuSave->icon(), tr("Сохранить..."));
    Save->setToolTipsVisible(true);
    // A heading of its own: the style draws a menu section as a bare line.
    auto *Heading = new QLabel(tr("Варианты сохранения"), Save);
    Heading->setObjectName(QStringLiteral("MenuHeading"));
    QFont Bold = Heading->font();
    Bold.setBold(true);
    Heading->setFont(Bold);
    Heading->setContentsMargins(8, 4, 8, 4);
    auto *HeadingAction = new QWidgetAction(Save);
    HeadingAction->setDefaultWidget(Heading);
    // Disabled so that the heading cannot be highlighted or chosen.
    HeadingAction->setEnabled(false);
    Save->addAction(HeadingAction);
    Save->addAction(mnuSave);
    Save->addAction(mnuSaveAs);
    Save->addAction(mnuSaveAsPicture);
    Save->addAction(mnuSaveOld);
    App->addAction(mnuPreView);
    App->addSeparator();
    // Stays empty until showEvent loads the list and RebuildRecentMenu fills it.
    FRecentMenu = App->addMenu(ThemeIcon(QStringLiteral("document-open")), tr("Ранее открытые файлы"));
    App->addSeparator();
    App->addAction(mnuClearMRUFiles);
    App->addAction(mnuModelOptions);
    App->addSeparator();
    App->addAction(mnuExit);

    // Shows or hides the quick access buttons according to the current FRibbonQ flags.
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
    // Not resizable, so the holder keeps the size given to it, and the card's size decides how far
    // the view scrolls.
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
    // The card sits 5 pixels inside a holder that is 10 pixels larger: a 559×378 card gets a
    // 569×388 holder. UpdateRulers uses the same 5.
    QSLCard1->move(5, 5);
    QSLCard1->resize(559, 378);
    // The card is hidden until a project exists; UpdateCommands treats a visible card as an open
    // document.
    QSLCard1->hide();
    FCardHolder->resize(QSLCard1->size() + QSize(10, 10));
    ScrollBox1->setWidget(FCardHolder);
    Grid->addWidget(FRulerCorner, 0, 0);
    Grid->addWidget(FHorRuler, 0, 1);
    Grid->addWidget(FVerRuler, 1, 0);
    Grid->addWidget(ScrollBox1, 1, 1);
    // The repository panel spans both rows in a third column, beside the rulers and the scroll
    // area.
    Grid->addWidget(CreateRepositoryPanel(WorkArea), 0, 2, 2, 1);

    FDescriptionPanel = new TDescriptionPanel(this);
    // Unchecking the menu item fires its toggled handler, which hides the panel and keeps the menu
    // and the panel in step.
    FDescriptionPanel->OnClose = [this] { mnuDescriptionPanel->setChecked(false); };

    FStatusBar = new QStatusBar(this);
    FStatusBar->setSizeGripEnabled(true);
    // Five status items; StatusText counts them from 1, so StatusText(1) reads FStatus[0].
    for (int i = 0; i < 5; ++i) {
        FStatus[i] = new QLabel(FStatusBar);
        FStatus[i]->setObjectName(QStringLiteral("StatusItem%1").arg(i + 1));
    }
    FStatus[0]->setMinimumWidth(120);
    FStatus[1]->setMinimumWidth(240);
    FStatus[2]->setMinimumWidth(20);
    FStatus[3]->setMinimumWidth(90);
    FStatus[4]->setMinimumWidth(50);
    // Only the first item stretches. The side label and the other four stay at the right edge.
    FStatusBar->addWidget(FStatus[0], 1);
    FSideStatus = new QLabel(FStatusBar);
    FSideStatus->setObjectName(QStringLiteral("SideStatus"));
    FSideStatus->hide();
    FStatusBar->addPermanentWidget(FSideStatus);
    for (int i = 1; i < 5; ++i)
        FStatusBar->addPermanentWidget(FStatus[i]);
    FStatus[4]->setText(QStringLiteral("100%"));

    connect(ScrollBox1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TMainForm::UpdateRulers);
    connect(ScrollBox1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TMainForm::UpdateRulers);
    ScrollBox1->viewport()->installEventFilter(this);
    QSLCard1->installEventFilter(this);
    // Sets the ruler margins once before any scrolling happens.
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
    // Relies on layout() being the QVBoxLayout made in CreateWorkArea; index 0 puts the ribbon
    // above the work area.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, Ribbon1);
    FComponentMenu = new QMenu(this);
    FComponentMenu->addActions({mnuOptions, mnuCopy, mnuCut, mnuBringToFront, mnuSendToBack, mnuAlignToGrid});
    FComponentMenu->addSeparator();
    FComponentMenu->addActions({mnuAddToRepository, mnuMoveToRepository});
    FComponentMenu->addSeparator();
    FComponentMenu->addAction(mnuDelete);
    FCardMenu = new QMenu(this);
    FCardMenu->addAction(mnuModelOptions);
    FCardMenu->addSeparator();
    FCardMenu->addActions({mnuFrontSide, mnuBackSide, mnuRemoveBack});
}

void TMainForm::RunGuarded(const std::function<void()> &Command)
{
    // A command that fails shows its message; the document stays as it was.
    try {
        // Only std::exception is caught here; any other exception passes on to the caller.
        Command();
    } catch (const std::exception &E) {
        ShowMessageBox(ErrorMessage(E), mbIconError);
    }
    // Runs after success and after failure alike, so the command states follow whatever the
    // command did change.
    UpdateCommands();
}

QString TMainForm::StatusText(int Item) const
{
    // at() throws for an item outside 1 to 5 instead of reading past the array.
    return FStatus.at(static_cast<size_t>(Item - 1))->text();
}

void TMainForm::SetWindowTitle(int Kind)
{
    QString Title = ApplicationTitle();
    // Kind 0 shows the bare title, 1 adds "(Новый)", and 2 adds the file name of FPath, so a path
    // ending in card.qsl shows as "Title (card.qsl)".
    if (Kind == 1)
        Title = QStringLiteral("%1 (%2)").arg(ApplicationTitle(), tr("Новый"));
    else if (Kind == 2)
        Title = QStringLiteral("%1 (%2)").arg(ApplicationTitle(), QFileInfo(FPath).fileName());
    setWindowTitle(Title);
    Ribbon1->SetCaption(Title);
}

void TMainForm::UpdateCommands()
{
    // Options applied while the window is being built run as commands too.
    if (!FBuilt)
        return;
    // An open document is judged only by whether the card is shown.
    const bool Document = !QSLCard1->isHidden();
    // An empty card can be "all selected" without a member: that selects nothing.
    const bool Multi = Document && QSLCard1->IsMultiSelect() && QSLCard1->SelectedCount() > 0;
    // Single excludes a multi-selection, even when that selection reports a selected item.
    const bool Single = Document && !Multi && QSLCard1->SelectedItem() != nullptr;
    const int Zoom = QSLCard1->Zoom();

    for (QAction *Action : {mnuPoint, mnuLabel, mnuDataLabel, mnuVerLine, mnuHorLine, mnuSquare, mnuCircle, mnuImage,
                            mnuGrid, mnuSave, mnuSaveAs, mnuSaveAsPicture, mnuSaveOld, mnuModelOptions})
        Action->setEnabled(Document);
    // With no document every tool is unchecked, whatever FComponentType holds.
    for (QAction *Tool : FToolGroup->actions())
        Tool->setChecked(Document && Tool->data().toInt() == FComponentType);
    // Printing also needs FPrinterInstalled, for both the card and the log cards.
    mnuPreView->setEnabled(Document && FPrinterInstalled);
    mnuPast->setEnabled(Document && !TQSLClipboard::Instance().IsEmpty());
    FRepositoryPanel->SetPlacingEnabled(Document);
    mnuLogPrint->setEnabled(Document && FPrinterInstalled);
    mnuLogPreview->setEnabled(Document);
    if (!Document && mnuLogPreview->isChecked())
        mnuLogPreview->setChecked(false); // the preview ends with the document
    // With three preview cards at index 2, Next is disabled while Previous stays enabled.
    const bool Previewing = Document && !FPreviewCards.empty();
    mnuLogPrevious->setEnabled(Previewing && FPreviewIndex > 0);
    mnuLogNext->setEnabled(Previewing && FPreviewIndex + 1 < int(FPreviewCards.size()));

    for (QAction *Action : {mnuBringToFront, mnuSendToBack, mnuCopy, mnuCut, mnuOptions})
        Action->setEnabled(Single);
    // A group goes to the repository as one entry.
    for (QAction *Action : {mnuAlignToGrid, mnuDelete, mnuAddToRepository, mnuMoveToRepository})
        Action->setEnabled(Single || Multi);
    // Select all needs at least one component on the current card.
    mnuSelectAll->setEnabled(Document && QSLCard1->ItemCount() > 0);
    FStatus[3]->setText(Single ? tr("F2 - свойства") : QString());

    mnuFrontSide->setEnabled(Document);
    mnuBackSide->setEnabled(Document);
    mnuFrontSide->setChecked(Document && FSide == 0);
    mnuBackSide->setChecked(Document && FSide == 1);
    mnuRemoveBack->setEnabled(Document && HasBack());
    ShowSideStatus();

    // Zoom runs from 1 to 5; at 5 only zooming out stays available, and at 1 only zooming in.
    mnuZoomIn->setEnabled(Document && Zoom < 5);
    mnuZoomOut->setEnabled(Document && Zoom > 1);
    // Redo is a second TUndo stack, so its CanUndo means that something can be redone.
    mnuUndo->setEnabled(FUndo->CanUndo());
    mnuRedo->setEnabled(FRedo->CanUndo());
    FRecentMenu->setEnabled(FRecent->Count() > 0);
    mnuClearMRUFiles->setEnabled(FRecent->Count() > 0);
}

void TMainForm::RelayoutDescription()
{
    if (!FDescriptionPanel->isVisible())
        return;
    // Only the panel changes: a text change never re-stacks windows, which
    // would put an opening drop-down behind its dialog.
    FDescriptionPanel->Relayout(FDescription);
}

void TMainForm::resizeEvent(QResizeEvent *Event)
{
    TSrzForm::resizeEvent(Event);
    // The description panel is laid out again for the new width.
    RelayoutDescription();
}

void TMainForm::UpdateRulers()
{
    // The ruler origin follows the card's left edge: 5 pixels in, minus the scroll. Scrolled by
    // 30, the margin is -25.
    FHorRuler->SetMargin(5 - ScrollBox1->horizontalScrollBar()->value());
    FVerRuler->SetMargin(5 - ScrollBox1->verticalScrollBar()->value());
}

void TMainForm::KeepScroll(const std::function<void()> &Work)
{
    // Both positions are read before Work so that Restore can set them back afterwards; a grid
    // change therefore does not move the view.
    const int H = ScrollBox1->horizontalScrollBar()->value(), V = ScrollBox1->verticalScrollBar()->value();
    const TScopeGuard Restore([this, H, V] {
        ScrollBox1->horizontalScrollBar()->setValue(H);
        ScrollBox1->verticalScrollBar()->setValue(V);
    });
    Work();
}

// Persisted options.

void TMainForm::SetShowGrid(bool Value)
{
    // FShowGrid is also what ApplyDefaults and the first show apply to the card.
    FShowGrid = Value;
    // The test stops the loop formed with the check box's toggled handler, which calls this
    // method.
    if (mnuGrid->isChecked() != Value)
        mnuGrid->setChecked(Value);
    QSLCard1->SetShowGrid(Value);
}

int TMainForm::GridSizeIndex() const
{
    // Item 0 is never tested: it is the answer when none of items 1 to 3 is checked.
    for (int i = 1; i < 4; ++i)
        if (mnuGridSz[i]->isChecked())
            return i;
    return 0;
}

void TMainForm::SetGridSizeIndex(int Value)
{
    // An index outside 0 to 3 is ignored, leaving the grid unchanged.
    if (Value < 0 || Value > 3)
        return;
    KeepScroll([&] { QSLCard1->SetGridSize(GridSteps[Value]); });
    // setChecked emits no triggered signal, so the radio item's handler does not run again.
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
    // The "#" status item marks that grid alignment is on.
    FStatus[2]->setText(Value ? QStringLiteral("#") : QString());
}

bool TMainForm::AutoShowProp() const
{
    return mnuShowOption->isChecked();
}

void TMainForm::SetAutoShowProp(bool Value)
{
    // This option has no handler, so only the check changes; readers ask AutoShowProp.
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
    // Relayout does nothing while the panel is hidden, so it runs after setVisible.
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
    // The corner square is hidden with the rulers, so the work area leaves no empty cell.
    FRulerCorner->setVisible(Value);
}

int TMainForm::GridStyleIndex() const
{
    // Any state other than dots counts as lines.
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

void TMainForm::SetLanguage(const QString &Value)
{
    // An unknown stored code means the source language.
    FLanguage = InterfaceLanguages().contains(Value) ? Value : InterfaceLanguages().first();
    mnuLanguages[static_cast<size_t>(InterfaceLanguages().indexOf(FLanguage))]->setChecked(true);
}

QString TMainForm::StoredLanguage()
{
    // Static, so it can read the stored language before the window exists, using the same fallback
    // as SetLanguage.
    const QString File = GetConfigDir() + u'/' + SettingsFileName(u"MainForm"_s);
    const QString Value = StoredValue(File, u"_Language"_s);
    return InterfaceLanguages().contains(Value) ? Value : InterfaceLanguages().first();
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
    // Index 0 to 4 follows the order in RebuildQuickAccess: New, Open, Save, Undo, Redo.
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
    // Runs on every idle moment while the option is ticked.
    if (mnuMemoryOptimazation->isChecked())
        laTrimWorkingSet();
}

void TMainForm::ClipboardChanged()
{
    // Every window hears of it; the picture dialogs refresh their paste buttons.
    for (QWidget *Window : QApplication::topLevelWidgets()) {
        // A stack event is enough because sendEvent delivers it before returning.
        QEvent Event(static_cast<QEvent::Type>(ClipboardChangedEventType()));
        QApplication::sendEvent(Window, &Event);
    }
    UpdateCommands();
}

// Beginning and end.

void TMainForm::ApplyDefaults()
{
    // Tag is 1 only while the defaults are applied and goes back to 0 afterwards.
    QSLCard1->Tag = 1;
    QSLCard1->SetShowGrid(FShowGrid);
    // The stored size is in zoom-1 units, matching the division made at close.
    QSLCard1->resize(FDefQSLWidth, FDefQSLHeight);
    QSLCard1->SetBorder(FDefBorder);
    QSLCard1->SetStretch(FDefStretch);
    QSLCard1->SetColor(FDefColor);
    QSLCard1->Tag = 0;
}

void TMainForm::showEvent(QShowEvent *Event)
{
    TSrzForm::showEvent(Event);
    // Later shows, such as a restore from minimized, skip the start-up work.
    if (FDocumentLoaded)
        return;
    setStyleSheet(SkinStyleSheet(QStringLiteral("Office 2007 Blue")));
    SetWindowTitle(0);
    mnuGrid->setChecked(FShowGrid);
    ApplyDefaults();
    // A failure while loading the recent list or the command-line project is shown as a message,
    // and start-up goes on.
    try {
        FRecent->Load(RecentListFile());
        RebuildRecentMenu();
        HandleCommandLine();
    } catch (const std::exception &E) {
        ShowMessageBox(ErrorMessage(E), mbIconError);
    }
    FDocumentLoaded = true;
    RelayoutDescription();
    UpdateCommands();
}

void TMainForm::keyPressEvent(QKeyEvent *Event)
{
    // The window is a dialog underneath, and a dialog closes on Escape; the
    // designer's window closes only when asked to.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        Event->accept();
        return;
    }
    TSrzForm::keyPressEvent(Event);
}

void TMainForm::HandleCommandLine()
{
    // All arguments are joined with no separator and taken as one file name; only an existing file
    // is opened.
    const QString Joined = FArguments.join(QString());
    if (!Joined.isEmpty()) {
        const QString Long = tvnAPI::FsGetLongFileName(Joined);
        if (!Long.isEmpty() && QFileInfo(Long).isFile()) {
            if (OpenProject(Long))
                AfterProjectOpened();
        }
    }
    const QString First = FArguments.value(0);
    // A new project is made only when there are no arguments or the first one is "admin", and the
    // option is on. When a path was given, First is that path, so no second project is created.
    if ((First.isEmpty() || First == QLatin1String("admin")) && mnuAutoCreateProject->isChecked())
        NewProject(false);
}

void TMainForm::closeEvent(QCloseEvent *Event)
{
    // If the user refuses to give up the changes, the window stays open and nothing is saved.
    if (!QuerySaveProject()) {
        Event->ignore();
        return;
    }
    // The card's size, border, stretch and colour become the defaults that ApplyDefaults uses on
    // the next start.
    FDefQSLWidth = QSLCard1->width() / QSLCard1->Zoom();
    FDefQSLHeight = QSLCard1->height() / QSLCard1->Zoom();
    FDefBorder = QSLCard1->Border();
    FDefStretch = QSLCard1->Stretch();
    FDefColor = QSLCard1->Color();
    if (!FRecent->Save(RecentListFile()))
        ShowMessageBox(tr("Не удалось сохранить конфигурацию."), mbIconWarning);
    try {
        // Folder removal is wrapped in a catch-all, so a failure there cannot stop the window from
        // closing.
        tvnAPI::FsClearDir(FTempDir, true);
    } catch (...) {
        // Removing the working folder may fail; closing goes on.
    }
    TSrzForm::closeEvent(Event);
}

void TMainForm::RebuildRecentMenu()
{
    // Each entry captures its path by value, so clearing and refilling the menu leaves no handler
    // pointing at old data.
    FRecentMenu->clear();
    for (const QString &Path : FRecent->Items()) {
        QAction *Entry = FRecentMenu->addAction(Path);
        connect(Entry, &QAction::triggered, this, [this, Path] {
            RunGuarded([this, Path] {
                // Asks about unsaved changes before opening; AfterProjectOpened runs only when
                // OpenProject succeeds.
                if (QuerySaveProject() && OpenProject(Path))
                    AfterProjectOpened();
            });
        });
    }
    UpdateCommands();
}

void TMainForm::ClearRecent()
{
    // Anything other than "Yes" leaves the list as it was.
    if (ShowMessageBox(tr("Очистить список ранее открытых проектов?"), mbYesNoQuestion) != idYes)
        return;
    FRecent->Clear();
    RebuildRecentMenu();
}

void TMainForm::Help()
{
    // The help topic is the window's object name, "MainForm".
    tvnAPI::ShowHelp(objectName());
}

void TMainForm::CheckUpdates()
{
    // The centre speaks the program's language.
    const QString CommandLine = QStringLiteral("--lang ") + InterfaceLanguage() + QStringLiteral(" c ") +
                                QCoreApplication::applicationFilePath().left(260) + QStringLiteral(" ") +
                                QLatin1String(MainFormMarker);
    // The command line is "--lang", the interface language, "c", the program path cut to 260
    // characters, and then MainFormMarker, separated by spaces.
    QString Error;
    // If FsRunUPC fails, the Error text it returns is shown as a warning.
    if (!tvnAPI::FsRunUPC(CommandLine, Error))
        ShowMessageBox(Error, mbIconWarning);
}
