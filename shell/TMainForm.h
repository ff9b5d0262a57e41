#pragma once

#include "KShellExport.h"
#include "TSrzForm.h"
#include "QSLTypes.h"
#include "TCardGrouping.h"

#include <QByteArray>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QIODevice;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollArea;
class QStatusBar;
class QWheelEvent;
class TDescriptionPanel;
class TDialogHost;
class TQSLCard;
class TQSLComponent;
class TQsoLog;
class TRecentList;
class TRepository;
class TRepositoryPanel;
class TRibbon;
class TRuler;
class TUndo;

// The designer window: the card in a scroll box between two rulers, the
// ribbon with every command, the description panel and the status bar.
class KSHELL_EXPORT TMainForm : public TSrzForm
{
    Q_OBJECT
    Q_PROPERTY(int _DefQSLWidth READ DefQSLWidth WRITE SetDefQSLWidth)
    Q_PROPERTY(int _DefQSLHeight READ DefQSLHeight WRITE SetDefQSLHeight)
    Q_PROPERTY(bool _DefBorder READ DefBorder WRITE SetDefBorder)
    Q_PROPERTY(bool _DefStretch READ DefStretch WRITE SetDefStretch)
    Q_PROPERTY(uint _DefColor READ DefColor WRITE SetDefColor)
    Q_PROPERTY(bool _ShowGrid READ ShowGrid WRITE SetShowGrid)
    Q_PROPERTY(int _GridSize READ GridSizeIndex WRITE SetGridSizeIndex)
    Q_PROPERTY(uint _GridColor READ GridColor WRITE SetGridColor)
    Q_PROPERTY(bool _GridAlignment READ GridAlignment WRITE SetGridAlignment)
    Q_PROPERTY(bool _AutoShowProp READ AutoShowProp WRITE SetAutoShowProp)
    Q_PROPERTY(bool _AutoCreateProject READ AutoCreateProject WRITE SetAutoCreateProject)
    Q_PROPERTY(bool _DescriptionPanel READ DescriptionPanelVisible WRITE SetDescriptionPanelVisible)
    Q_PROPERTY(bool _Ruler READ RulerVisible WRITE SetRulerVisible)
    Q_PROPERTY(int _GridStyle READ GridStyleIndex WRITE SetGridStyleIndex)
    Q_PROPERTY(bool _MemoryOptimazation READ MemoryOptimazation WRITE SetMemoryOptimazation)
    Q_PROPERTY(bool _RibbonMinimizited READ RibbonMinimizited WRITE SetRibbonMinimizited)
    Q_PROPERTY(bool _RibbonQ0 READ RibbonQ0 WRITE SetRibbonQ0)
    Q_PROPERTY(bool _RibbonQ1 READ RibbonQ1 WRITE SetRibbonQ1)
    Q_PROPERTY(bool _RibbonQ2 READ RibbonQ2 WRITE SetRibbonQ2)
    Q_PROPERTY(bool _RibbonQ3 READ RibbonQ3 WRITE SetRibbonQ3)
    Q_PROPERTY(bool _RibbonQ4 READ RibbonQ4 WRITE SetRibbonQ4)
    Q_PROPERTY(int _ExportDpi READ ExportDpi WRITE SetExportDpi)
    Q_PROPERTY(int _ExportBleed READ ExportBleedTenths WRITE SetExportBleedTenths)
    Q_PROPERTY(bool _ExportCropMarks READ ExportCropMarks WRITE SetExportCropMarks)
    Q_PROPERTY(bool _RepositoryPanel READ RepositoryPanelVisible WRITE SetRepositoryPanelVisible)
    Q_PROPERTY(QString _LogFile READ LogFile WRITE SetLogFile)
    Q_PROPERTY(QString _Language READ Language WRITE SetLanguage)

public:
    // Creation: the window, its working folder and undo stores. Settings are
    // applied when creation completes (TSrzForm::Create<TMainForm>()).
    explicit TMainForm(const QStringList &Arguments = {}, QWidget *Parent = nullptr);
    ~TMainForm() override;

    // Commands, named as the actions of the window.
    QAction *mnuNew, *mnuOpen, *mnuSave, *mnuSaveAs, *mnuSaveAsPicture, *mnuSaveOld, *mnuPreView, *mnuExit;
    QAction *mnuClearMRUFiles, *mnuModelOptions;
    QAction *mnuPast, *mnuCopy, *mnuCut;
    QAction *mnuPoint, *mnuLabel, *mnuDataLabel, *mnuHorLine, *mnuVerLine, *mnuSquare, *mnuCircle, *mnuImage;
    QAction *mnuOptions, *mnuBringToFront, *mnuSendToBack, *mnuAlignToGrid, *mnuSelectAll, *mnuDelete;
    QAction *mnuAddToRepository, *mnuMoveToRepository;
    QAction *mnuFrontSide, *mnuBackSide, *mnuRemoveBack;
    QAction *mnuZoomIn, *mnuZoomOut;
    QAction *mnuGridAlignment, *mnuGrid, *mnuGridSize;
    std::array<QAction *, 4> mnuGridSz;
    QAction *mnuUndo, *mnuRedo;
    QAction *mnuRuler, *mnuDescriptionPanel, *mnuRepositoryPanel, *mnuGridColor, *Action2, *mnuGridDot, *mnuGridLines;
    QAction *mnuShowOption, *mnuAutoCreateProject, *mnuMemoryOptimazation;
    QAction *mnuLanguage;
    std::array<QAction *, 2> mnuLanguages; // "Русский", "English"
    QAction *mnuAbout, *mnuHelp, *mnuCheckUpdates;
    QAction *mnuLogOpen, *mnuLogImport, *mnuLogExport, *mnuLogEditor, *mnuLogPrint;
    QAction *mnuLogPreview, *mnuLogPrevious, *mnuLogNext, *mnuLogMapping;

    TQSLCard *Card() const { return QSLCard1; }
    TRibbon *Ribbon() const { return Ribbon1; }
    QScrollArea *ScrollBox() const { return ScrollBox1; }
    TDescriptionPanel *DescriptionPanel() const { return FDescriptionPanel; }
    TRepositoryPanel *RepositoryPanel() const { return FRepositoryPanel; }
    TRuler *HorizontalRuler() const { return FHorRuler; }
    TRuler *VerticalRuler() const { return FVerRuler; }
    QMenu *ComponentMenu() const { return FComponentMenu; }
    QMenu *CardMenu() const { return FCardMenu; }
    const TRecentList &RecentList() const { return *FRecent; }
    const TUndo &UndoStore() const { return *FUndo; }
    const TUndo &RedoStore() const { return *FRedo; }
    // Status bar item 1..5.
    QString StatusText(int Item) const;

    QString Description() const { return FDescription; }
    void SetDescription(const QString &Value) { FDescription = Value; }
    void RelayoutDescription();

    bool Changed() const { return FChange; }
    const QString &Path() const { return FPath; }
    const QString &FileName() const { return FFileName; }
    int ComponentType() const { return FComponentType; }
    bool OldVersion() const { return FOldVersion; }

    // Sides: the card on the surface is the front (0) or the back (1); a
    // project without a back shows its front.
    bool HasBack() const { return FOtherSide.has_value(); }
    int Side() const { return FSide; }
    static QString SideName(int Side);
    // "Лицевая сторона" / "Оборотная сторона": the back of a project without
    // one is added first, as an undo step.
    void ShowSide(int Side);
    void AddBack();
    void RemoveBack();

    // Window operations other parts use.
    void SetWindowTitle(int Kind);
    // Every command's enabled state and the tool check marks, worked out from
    // the document (a project is open while the card shows), the selection,
    // the undo stores, the clipboard and the recent list. Runs after every
    // command and every card event.
    void UpdateCommands();
    void TakeUndoSnapshot();
    void EditComponentProperties();
    // "Свойства макета": the card's size, look and background; false when cancelled.
    bool EditCardLayout();
    void AlignComponentToGrid(TQSLComponent *Component);
    void ShowComponentBounds(TQSLComponent *Component);

    // Projects.
    void NewProject(bool WithLayoutDialog);
    bool OpenProject(const QString &FileName);
    void AfterProjectOpened();
    // Writes one side as a card file: the shown card, or the other side's
    // stream. Empty when that side does not exist.
    QString WriteSideFile(int Side, const QString &FileName, bool OldFormat);
    // The look after a failed open: no document, nothing to save, undo or paste into.
    void CloseDocument();
    bool SaveProject(const QString &Target, bool SaveAs, bool OldFormat = false);
    bool QuerySaveProject();
    // The save dialog; tests replace it.
    std::function<QString(const QString &Suggested)> AskSaveFileName;
    std::function<QString()> AskOpenFileName;
    // The export dialog: the chosen file and the filter index (1 BMP, 3 JPEG, 4 PNG, 5 GIF).
    std::function<std::pair<QString, int>(const QString &Suggested)> AskExportFileName;
    // "Сохранить в виде рисунка": the card at zoom 1 as a picture file.
    bool SaveAsPicture();
    // "Добавить в репозиторий" and, with Move, "Переместить в репозиторий":
    // the selection is stored as a new entry; moving deletes it only once it
    // is stored. A failure says why and changes nothing.
    void AddToRepository(bool Move);
    // A repository entry onto the card as one undo step: at At (a drop), or
    // where its components were on the card they came from.
    bool PlaceRepositoryEntry(const QString &FileName, std::optional<QPoint> At = std::nullopt);
    // "Печать": hands the card to the print manager as a card file in a
    // private folder, which is removed afterwards.
    void PrintCard();
    // A system printer or the print manager's PDF output is there.
    static bool PrinterInstalled();

    // The QSO log of the "Журнал" page: the one opened last, else the log in
    // the settings folder, opened when a command first needs it. False, with
    // the reason shown, when it cannot be opened; the log open before stays.
    bool OpenLog(const QString &FileName);
    TQsoLog *Log() const { return FLog.get(); }
    // The interface language by its code, "ru" (the source texts, the default)
    // or "en"; a new choice takes effect at the next start.
    QString Language() const { return FLanguage; }
    void SetLanguage(const QString &Value);
    // The language the settings of the window hold, read before it exists.
    static QString StoredLanguage();

    QString LogFile() const { return FLogFile; }
    void SetLogFile(const QString &Value) { FLogFile = Value; }
    // The log file dialogs (Save for the ADIF export); tests replace them.
    std::function<QString(bool Save)> AskLogFileName;

    // Persisted options.
    int DefQSLWidth() const { return FDefQSLWidth; }
    void SetDefQSLWidth(int Value) { FDefQSLWidth = Value; }
    int DefQSLHeight() const { return FDefQSLHeight; }
    void SetDefQSLHeight(int Value) { FDefQSLHeight = Value; }
    bool DefBorder() const { return FDefBorder; }
    void SetDefBorder(bool Value) { FDefBorder = Value; }
    bool DefStretch() const { return FDefStretch; }
    void SetDefStretch(bool Value) { FDefStretch = Value; }
    uint DefColor() const { return FDefColor; }
    void SetDefColor(uint Value) { FDefColor = Value; }
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool Value);
    int GridSizeIndex() const;
    void SetGridSizeIndex(int Value);
    uint GridColor() const;
    void SetGridColor(uint Value);
    bool GridAlignment() const;
    void SetGridAlignment(bool Value);
    bool AutoShowProp() const;
    void SetAutoShowProp(bool Value);
    bool AutoCreateProject() const;
    void SetAutoCreateProject(bool Value);
    bool DescriptionPanelVisible() const;
    void SetDescriptionPanelVisible(bool Value);
    bool RepositoryPanelVisible() const;
    void SetRepositoryPanelVisible(bool Value);
    bool RulerVisible() const;
    void SetRulerVisible(bool Value);
    int GridStyleIndex() const;
    void SetGridStyleIndex(int Value);
    bool MemoryOptimazation() const;
    void SetMemoryOptimazation(bool Value);
    bool RibbonMinimizited() const;
    void SetRibbonMinimizited(bool Value);
    bool RibbonQ0() const { return FRibbonQ[0]; }
    void SetRibbonQ0(bool Value) { SetRibbonQ(0, Value); }
    bool RibbonQ1() const { return FRibbonQ[1]; }
    void SetRibbonQ1(bool Value) { SetRibbonQ(1, Value); }
    bool RibbonQ2() const { return FRibbonQ[2]; }
    void SetRibbonQ2(bool Value) { SetRibbonQ(2, Value); }
    bool RibbonQ3() const { return FRibbonQ[3]; }
    void SetRibbonQ3(bool Value) { SetRibbonQ(3, Value); }
    bool RibbonQ4() const { return FRibbonQ[4]; }
    void SetRibbonQ4(bool Value) { SetRibbonQ(4, Value); }
    // The resolution of pictures exported as bitmaps: 0 (the screen's), 300
    // or 600 dots per inch; anything else is the screen's.
    int ExportDpi() const { return FExportDpi; }
    void SetExportDpi(int Value) { FExportDpi = Value == 300 || Value == 600 ? Value : 0; }
    // The print shop's PDF: the bleed in tenths of a millimetre (0 to 200;
    // anything else is the default 3 mm) and whether crop marks are drawn.
    int ExportBleedTenths() const { return FExportBleedTenths; }
    void SetExportBleedTenths(int Value);
    bool ExportCropMarks() const { return FExportCropMarks; }
    void SetExportCropMarks(bool Value) { FExportCropMarks = Value; }

    // The custom event sent to every window when the clipboard changes.
    static int ClipboardChangedEventType();

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void CreateActions();
    void CreateRibbon();
    void CreateWorkArea();
    void CreateMenus();
    void WireCard();
    void ApplyDefaults();
    void HandleCommandLine();
    void RunGuarded(const std::function<void()> &Command);
    void RebuildRecentMenu();
    void RebuildQuickAccess();
    void SetRibbonQ(int Index, bool Value);
    void ShowZoom();
    void UpdateRulers();
    void KeepScroll(const std::function<void()> &Work);
    // Writes a file into a new private folder (Write returns its path), moves
    // it onto Target and removes the folder whatever happens. Errors are shown
    // with "Не удалось сохранить проект."; false then.
    bool WriteThroughTempFolder(const QString &Target, const std::function<QString(const QString &Folder)> &Write);
    void ClipboardChanged();
    QWidget *CreateRepositoryPanel(QWidget *Parent);
    // A repository entry dragged over or dropped on the card; true when used up.
    bool RepositoryDragEvent(QEvent *Event);
    void OnIdle();

    // Sides.
    void SwapSides(int Side);
    void ForgetBack();
    // After the card's size changed: the hidden side takes it too.
    void FollowCardSize();
    void ShowSideStatus();
    // An undo step: the shown card's stream, or for a two-sided project both
    // sides and which one is shown.
    void WriteSnapshot(QIODevice &Stream);
    void LoadSnapshot(QIODevice &Stream);

    // Card interaction.
    void ChooseTool(int Kind);
    void CardMouseDown(Qt::MouseButton Button);
    void CardMouseUp(Qt::MouseButton Button);
    void CardMouseMove(int X, int Y);
    void ComponentPressed(int Index);
    void ComponentPlaced();
    // With a placement tool and the keyboard: a component of a set size.
    void PlaceFromKeyboard();
    // After a component is placed by mouse or keys: its description, and its
    // properties when they open by themselves.
    void AfterPlacing();
    // The arrow keys on the selected component; true when the key is used up.
    bool MoveSelection(int Key, Qt::KeyboardModifiers Modifiers, bool OnCard);
    bool PreviewKey(QObject *Watched, QEvent *Event);
    void SelectNextComponent();
    void ScrollByWheel(const QWheelEvent &Wheel);
    void Zoom(bool In);
    void Copy();
    void Cut();
    void Paste();
    void Delete();
    void SelectAll();
    void AlignSelectionToGrid();
    void Undo(bool Redo);
    void OpenFromDialog();
    // Where the file dialogs start: the open project's folder, else the
    // folder used last, else the home folder.
    QString DialogFolder() const;
    void ClearRecent();
    void Help();
    void CheckUpdates();

    // The "Журнал" page.
    bool EnsureLog();
    void OpenLogFromDialog();
    void ImportLog();
    void ExportLog();
    void ShowLogEditor();
    void PrintLogCards();
    // The filled cards to the print manager in order; true when it printed them.
    bool HandOffCards(const std::vector<TQslCardData> &Cards);
    // Saves the card for the print manager and runs Print with its file, in
    // the modal state the print manager needs.
    // A back goes too: Settings then names its card file for the print manager.
    void HandOffToPrintManager(const std::function<void(const QString &CardFile, const QString &Settings)> &Print);
    // The mapping of log fields to data fields with the station profile, as
    // the user last saved it; false (with the reason shown) when the saved
    // one cannot be read.
    bool LogMapping(TCardMapping &Mapping);
    void EditLogMapping();
    // The card shows the QSOs of one card of the log in place of its placeholders.
    void SetLogPreview(bool On);
    void ShowPreviewCard(int Index);
    // How many QSOs go on one card: both sides show the same ones, so the
    // side with the taller table decides.
    int QsoLinesPerCard();

    TRibbon *Ribbon1 = nullptr;
    TQSLCard *QSLCard1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *FCardHolder = nullptr;
    TRuler *FHorRuler = nullptr;
    TRuler *FVerRuler = nullptr;
    QWidget *FRulerCorner = nullptr;
    TDescriptionPanel *FDescriptionPanel = nullptr;
    TRepositoryPanel *FRepositoryPanel = nullptr;
    QStatusBar *FStatusBar = nullptr;
    std::array<QLabel *, 5> FStatus{};
    QLabel *FSideStatus = nullptr;
    QMenu *FComponentMenu = nullptr;
    QMenu *FCardMenu = nullptr;
    QMenu *FRecentMenu = nullptr;
    QActionGroup *FToolGroup = nullptr;

    QStringList FArguments;
    QString FTempDir;
    std::unique_ptr<TUndo> FUndo;
    std::unique_ptr<TUndo> FRedo;
    std::unique_ptr<TRecentList> FRecent;
    std::unique_ptr<TRepository> FRepository;
    std::unique_ptr<TDialogHost> FDialogHost;
    std::unique_ptr<QObject> FKeyPreview;
    bool FBuilt = false; // every command and widget exists
    std::unique_ptr<TQsoLog> FLog;
    QString FLogFile;
    QString FLanguage = QStringLiteral("ru");
    std::vector<TQslCardData> FPreviewCards;
    int FPreviewIndex = 0;
    bool FDocumentLoaded = false;
    int FDefQSLWidth = 559;
    int FDefQSLHeight = 378;
    bool FDefBorder = true;
    bool FDefStretch = false;
    uint FDefColor = 0xFFFFFF;
    bool FShowGrid = false;
    int FComponentType = 0;
    bool FChange = false;
    QString FPath;
    QString FFileName;
    QString FLastFolder; // of the file opened, saved or exported last
    QString FDescription;
    bool FMouseDown = false;
    bool FAltAlone = false; // Alt is down and no other key came with it
    bool FZoomer = false;
    bool FOldVersion = false;
    int FSide = 0;
    std::optional<QByteArray> FOtherSide; // the side not shown, as a card stream
    QPoint FWheelRest; // wheel turns not yet scrolled: eighths of a degree times the view's size
    bool FPrinterInstalled = false; // looked up when a project opens
    int FExportFilter = 1;
    int FExportDpi = 0; // raster export resolution; 0 is the screen's
    int FExportBleedTenths = 30; // 3 mm
    bool FExportCropMarks = true;
    std::array<bool, 5> FRibbonQ{true, true, true, true, true};
};
