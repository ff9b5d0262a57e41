/*
 * A dialog for editing plain text, loaded on first show from the file FPath names or else from
 * FText, and read back by the caller through Text(). The constructor builds the actions, the
 * wrapping toolbar, the editor, its context menu and the alert, and then connects them. From then
 * on the enabled states are kept by TextChanged, RefreshSelectionCommands, ClipboardChanged and
 * SearchTextChanged. FLoaded, FChange, FCp1251 and FModalResult are shared by the commands. Every
 * way of closing goes through TryClose, so unsaved changes are asked about first.
 */
#include "TNoteEditForm.h"

#include "Cp1251.h"
#include "EtvnAPI.h"
#include "FormsFrame.h"
#include "FormsHelp.h"
#include "TFlowLayout.h"
#include "TSafeFileDevice.h"
#include "TFileDialog.h"
#include "TTvAlertWindow.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringDecoder>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Results given to done(): FModalResult starts at mrCancel and becomes mrOk once Save succeeds.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

const char *const DefaultSkin = "Office 2007 Blue";

// The toolbar look of the skins this form knows; others leave the platform's look.
QString ToolBarSkin(const QString &Name)
{
    // Other skins get an empty sheet, which also drops a sheet set by an earlier show.
    if (Name != QLatin1String(DefaultSkin))
        return QString();
    return QString::fromUtf8(
        "#ToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #E3EDFA, stop:1 #C4D7EE);"
        " border-bottom: 1px solid #8DB2E3; }"
        "#ToolBar QToolButton { color: #15428B; border: 1px solid transparent; border-radius: 2px; padding: 1px 3px; }"
        "#ToolBar QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFF9DA, stop:1 #FFE38A);"
        " border-color: #DBCE99; }"
        "#ToolBar QToolButton:pressed { background: #FBB35A; border-color: #C28A30; }"
        "#ToolBar QToolButton:disabled { color: #8D9AAB; }"
        "#ToolBar QLabel { color: #15428B; }");
}

// The action is owned by Owner. An empty Key leaves it without a shortcut.
QAction *MakeAction(QObject *Owner, const QString &Caption, const char *Icon,
                    const QKeySequence &Key = {}, bool Enabled = true)
{
    auto *action = new QAction(QIcon::fromTheme(QLatin1String(Icon)), Caption, Owner);
    action->setShortcut(Key);
    action->setEnabled(Enabled);
    return action;
}

bool IsSpace(QChar C)
{
    // Only the space character counts as a word boundary here; tabs do not.
    return C == QLatin1Char(' ');
}

} // namespace

TNoteEditForm::TNoteEditForm(const QString &SettingsFile, QWidget *Owner)
    : TSrzForm(Owner)
    , MemoView(new QPlainTextEdit(this))
    , ToolBar(new QWidget(this))
    , PopupMenu(new QMenu(this))
    , TvAlertWindow1(new TTvAlertWindow(this))
    , FModalResult(mrCancel)
{
    setObjectName(QString::fromUtf8("NoteEditForm"));
    setWindowTitle(tr("Текстовый редактор"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The smallest window is 430 x 320 with its 8-pixel borders and caption.
    setMinimumSize(430 - 16, 320 - 38);
    // Starts at the minimum height, 320 - 38 = 282.
    resize(489, 282);
    SetFreeOnClose(false);
    SetConfigPath(SettingsFile);
    SetManualPath(true);

    mnuOpen = MakeAction(this, tr("Открыть"), "document-open", QKeySequence(Qt::CTRL | Qt::Key_O));
    // Save and the edit commands start disabled; the slots connected below enable them once there
    // is text, a selection or something on the clipboard.
    mnuSave = MakeAction(this, tr("Сохранить"), "document-save", QKeySequence(Qt::CTRL | Qt::Key_S), false);
    mnuCopy = MakeAction(this, tr("Копировать"), "edit-copy", QKeySequence(Qt::CTRL | Qt::Key_C), false);
    mnuCut = MakeAction(this, tr("Вырезать"), "edit-cut", QKeySequence(Qt::CTRL | Qt::Key_X), false);
    mnuPast = MakeAction(this, tr("Вставить"), "edit-paste", QKeySequence(Qt::CTRL | Qt::Key_V), false);
    mnuUndo = MakeAction(this, tr("Отменить"), "edit-undo", QKeySequence(Qt::CTRL | Qt::Key_Z), false);
    mnuFind = MakeAction(this, tr("Найти"), "edit-find", QKeySequence(Qt::Key_F3), false);
    mnuWholeWord = MakeAction(this, tr("Слово целиком"), "");
    mnuWholeWord->setCheckable(true);
    mnuFontBold = MakeAction(this, tr("Жирный шрифт"), "format-text-bold");
    mnuFontBold->setCheckable(true);
    mnuWordWrap = MakeAction(this, tr("Перенос по словам"), "format-justify-fill");
    mnuWordWrap->setCheckable(true);
    mnuHelp = MakeAction(this, tr("Справка"), "help-contents", QKeySequence(Qt::Key_F1));
    mnuExit = MakeAction(this, tr("&Закрыть"), "window-close");
    mnuSelectAll = MakeAction(this, tr("Выделить всё"), "edit-select-all",
                              QKeySequence(Qt::CTRL | Qt::Key_A), false);

    // The object names matter: the "#ToolBar" selectors in ToolBarSkin match the toolbar only by
    // its name.
    const std::pair<QObject *, const char *> names[] = {
        {mnuOpen, "mnuOpen"}, {mnuSave, "mnuSave"}, {mnuCopy, "mnuCopy"}, {mnuCut, "mnuCut"},
        {mnuPast, "mnuPast"}, {mnuUndo, "mnuUndo"}, {mnuFind, "mnuFind"},
        {mnuWholeWord, "mnuWholeWord"}, {mnuFontBold, "mnuFontBold"}, {mnuWordWrap, "mnuWordWrap"},
        {mnuHelp, "mnuHelp"}, {mnuExit, "mnuExit"}, {mnuSelectAll, "mnuSelectAll"},
        {MemoView, "MemoView"}, {ToolBar, "ToolBar"}, {PopupMenu, "PopupMenu"}};
    for (const auto &[object, name] : names)
        object->setObjectName(QLatin1String(name));

    // Without this attribute a plain QWidget does not paint the style sheet's background.
    ToolBar->setAttribute(Qt::WA_StyledBackground);
    // The flow layout moves the tools onto more rows when the window is narrowed toward its
    // minimum width.
    auto *tools = new TFlowLayout(ToolBar);
    tools->setContentsMargins(2, 2, 2, 2);
    const auto addTool = [this, tools](QAction *Action) {
        auto *button = new QToolButton(ToolBar);
        button->setDefaultAction(Action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tools->addWidget(button);
        return button;
    };
    const auto addSeparator = [this, tools] {
        auto *line = new QFrame(ToolBar);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedSize(6, 22);
        tools->addWidget(line);
    };
    for (QAction *action : {mnuOpen, mnuSave, mnuCopy, mnuCut, mnuPast, mnuUndo})
        addTool(action);
    addSeparator();
    tools->addWidget(new QLabel(tr("Поиск "), ToolBar));
    mnuSearchText = new QLineEdit(ToolBar);
    mnuSearchText->setObjectName(QString::fromUtf8("mnuSearchText"));
    mnuSearchText->setFixedWidth(100);
    tools->addWidget(mnuSearchText);

    auto *findMenu = new QMenu(this);
    findMenu->addAction(mnuWholeWord);
    // Find keeps its own button so that a menu can be added: clicking it searches, and its arrow
    // opens the whole-word option.
    mnuFindButton = addTool(mnuFind);
    mnuFindButton->setObjectName(QString::fromUtf8("mnuFindButton"));
    mnuFindButton->setMenu(findMenu);
    mnuFindButton->setPopupMode(QToolButton::MenuButtonPopup);

    auto *optionsMenu = new QMenu(this);
    optionsMenu->addAction(mnuFontBold);
    optionsMenu->addAction(mnuWordWrap);
    mnuOptionsButton = new QToolButton(ToolBar);
    mnuOptionsButton->setObjectName(QString::fromUtf8("mnuOptions"));
    mnuOptionsButton->setText(tr("Настройки"));
    mnuOptionsButton->setIcon(QIcon::fromTheme(QString::fromUtf8("preferences-system")));
    mnuOptionsButton->setMenu(optionsMenu);
    // The options button has no action of its own, so any click opens its menu.
    mnuOptionsButton->setPopupMode(QToolButton::InstantPopup);
    mnuOptionsButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mnuOptionsButton->setAutoRaise(true);
    tools->addWidget(mnuOptionsButton);
    addSeparator();
    addTool(mnuHelp);
    addTool(mnuExit);
    // Every shortcut works while the form is active, also those of menu items.
    addActions({mnuOpen, mnuSave, mnuCopy, mnuCut, mnuPast, mnuUndo, mnuFind, mnuWholeWord,
                mnuFontBold, mnuWordWrap, mnuHelp, mnuExit, mnuSelectAll});
    // actions() holds the thirteen actions just added, and their tooltips come from their
    // captions, so "&Закрыть" shows as "Закрыть".
    for (QAction *action : actions())
        action->setToolTip(action->text().remove(QLatin1Char('&')));

    QFont font(QString::fromUtf8("MS Sans Serif"), 10);
    MemoView->setFont(font);
    // Tab types a tab character instead of moving the focus.
    MemoView->setTabChangesFocus(false);
    // The editor's standard menu is replaced by PopupMenu, which customContextMenuRequested shows
    // below.
    MemoView->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu->addAction(mnuCopy);
    PopupMenu->addAction(mnuCut);
    PopupMenu->addAction(mnuPast);
    PopupMenu->addSeparator();
    PopupMenu->addAction(mnuSelectAll);
    // Wrapping starts off. The call also sets the scroll bars and unchecks the menu item, which
    // setting the mode alone would not do.
    SetWordWrap(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(MemoView);

    TAlertWnd *alert = TvAlertWindow1->AlertWindow();
    alert->Title = tr("Поиск завершён");
    alert->ShowTime = 8000;
    alert->AutoClose = true;
    alert->MinWidth = alert->MaxWidth = 170;
    alert->TextFont = QFont(QString::fromUtf8("Tahoma"), 8);
    alert->TitleFont = alert->TextFont;
    alert->TitleFont.setBold(true);
    alert->AllowGradient = true;

    connect(mnuOpen, &QAction::triggered, this, &TNoteEditForm::OpenCommand);
    connect(mnuSave, &QAction::triggered, this, &TNoteEditForm::Save);
    connect(mnuCopy, &QAction::triggered, MemoView, &QPlainTextEdit::copy);
    connect(mnuCut, &QAction::triggered, MemoView, &QPlainTextEdit::cut);
    connect(mnuPast, &QAction::triggered, MemoView, &QPlainTextEdit::paste);
    connect(mnuUndo, &QAction::triggered, this, &TNoteEditForm::UndoCommand);
    connect(mnuSelectAll, &QAction::triggered, MemoView, &QPlainTextEdit::selectAll);
    connect(mnuFind, &QAction::triggered, this, &TNoteEditForm::FindCommand);
    // Toggling the whole-word option drops the selection, so the next search starts from the top
    // instead of after the last match.
    connect(mnuWholeWord, &QAction::toggled, this, [this] {
        QTextCursor cursor = MemoView->textCursor();
        cursor.clearSelection();
        MemoView->setTextCursor(cursor);
    });
    connect(mnuFontBold, &QAction::triggered, this, &TNoteEditForm::SetFontBold);
    connect(mnuWordWrap, &QAction::triggered, this, &TNoteEditForm::SetWordWrap);
    connect(mnuHelp, &QAction::triggered, this, &TNoteEditForm::HelpCommand);
    // FModalResult carries an earlier successful save into the result of Close.
    connect(mnuExit, &QAction::triggered, this, [this] { TryClose(FModalResult); });
    connect(mnuSearchText, &QLineEdit::textChanged, this, &TNoteEditForm::SearchTextChanged);
    // Ignored until the content is loaded; see TextChanged.
    connect(MemoView, &QPlainTextEdit::textChanged, this, &TNoteEditForm::TextChanged);
    connect(MemoView, &QPlainTextEdit::selectionChanged, this,
            &TNoteEditForm::RefreshSelectionCommands);
    connect(MemoView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { PopupMenu->exec(MemoView->mapToGlobal(At)); });
    // Paste follows the clipboard while the form exists; showEvent also checks it on each show.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TNoteEditForm::ClipboardChanged);
}

TNoteEditForm::~TNoteEditForm() = default;

QString TNoteEditForm::Text() const
{
    return MemoView->toPlainText();
}

bool TNoteEditForm::WordWrap() const
{
    return MemoView->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TNoteEditForm::SetWordWrap(bool Value)
{
    // The vertical scroll bar is always shown, and the horizontal one only while lines are not
    // wrapped.
    MemoView->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    MemoView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoView->setHorizontalScrollBarPolicy(Value ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    mnuWordWrap->setChecked(Value);
}

bool TNoteEditForm::FontBold() const
{
    return MemoView->font().bold();
}

void TNoteEditForm::SetFontBold(bool Value)
{
    QFont font = MemoView->font();
    font.setBold(Value);
    MemoView->setFont(font);
    mnuFontBold->setChecked(Value);
}

bool TNoteEditForm::ExcatSearch() const
{
    return mnuWholeWord->isChecked();
}

void TNoteEditForm::SetExcatSearch(bool Value)
{
    mnuWholeWord->setChecked(Value);
}

// Throws EtvnAPI when the file cannot be opened or fully read, before the editor or FCp1251 is
// touched.
void TNoteEditForm::LoadFile(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw EtvnAPI(tr("Не удалось открыть файл."));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EtvnAPI(tr("Не удалось открыть файл."));
    // Text files are UTF-8; older ones in Windows-1251 are read and written back as such.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Any invalid UTF-8 sequence marks the file as Windows-1251, and the bytes are then decoded
    // again that way; Save uses the mark to write the file back in the same encoding.
    QString text = utf8(bytes);
    FCp1251 = utf8.hasError();
    if (FCp1251)
        text = FromCp1251(bytes);
    // Blocking the editor's signals keeps TextChanged from running, so each caller sets the change
    // state itself. setPlainText also clears the editor's undo history.
    const QSignalBlocker quiet(MemoView);
    MemoView->setUpdatesEnabled(false);
    MemoView->setPlainText(text);
    MemoView->setUpdatesEnabled(true);
}

void TNoteEditForm::LoadContent()
{
    // A path that is not an existing file falls back to the text the caller gave in FText.
    if (QFileInfo(FPath).isFile()) {
        LoadFile(FPath);
    } else {
        const QSignalBlocker quiet(MemoView);
        MemoView->setPlainText(FText);
    }
    mnuUndo->setEnabled(false);
    mnuSelectAll->setEnabled(!MemoView->document()->isEmpty());
    FChange = false;
    // FLoaded is set only after the text is in place, so loading does not count as a change.
    FLoaded = true;
}

void TNoteEditForm::showEvent(QShowEvent *Event)
{
    if (FSkinName.isEmpty())
        FSkinName = QLatin1String(DefaultSkin);
    ToolBar->setStyleSheet(ToolBarSkin(FSkinName));
    // The content is loaded only on the first show; later shows keep the edits.
    if (!FLoaded)
        LoadContent();
    ClipboardChanged();
    TSrzForm::showEvent(Event);
}

void TNoteEditForm::TextChanged()
{
    // Before the first load the editor's text is not the user's, so nothing is marked as changed.
    if (!FLoaded)
        return;
    FChange = true;
    mnuUndo->setEnabled(true);
    mnuSave->setEnabled(true);
    mnuSelectAll->setEnabled(!MemoView->document()->isEmpty());
    RefreshSelectionCommands();
}

void TNoteEditForm::RefreshSelectionCommands()
{
    // Copy and Cut need a selection.
    const bool selected = MemoView->textCursor().hasSelection();
    mnuCopy->setEnabled(selected);
    mnuCut->setEnabled(selected);
}

void TNoteEditForm::ClipboardChanged()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Paste is disabled when the clipboard has no data or no text.
    mnuPast->setEnabled(data && data->hasText());
}

bool TNoteEditForm::Save()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QFileInfo target(FPath);
    // Only an existing file is written. Otherwise nothing is stored here, and the text goes back
    // to the caller through Text() with the result mrOk.
    if (target.isFile()) {
        const QString text = MemoView->toPlainText();
        // The old encoding is kept only if the text survives the round trip. A character outside
        // Windows-1251, such as a CJK ideograph, makes the file be written as UTF-8.
        const bool asCp1251 = FCp1251 && FromCp1251(ToCp1251(text)) == text;
        QString error;
        if (!TSafeFileDevice::WriteFile(FPath, asCp1251 ? ToCp1251(text) : text.toUtf8(), &error)) {
            // On failure the cursor is restored before the message box appears, and FChange,
            // FModalResult and the commands stay as they were, so the text remains unsaved.
            QGuiApplication::restoreOverrideCursor();
            tvnforms::ShowMessageBox(tr("Не удалось сохранить текст. %1").arg(error), mbIconError);
            return false;
        }
    }
    // Clearing the undo history keeps Undo from going back past the saved text.
    MemoView->document()->clearUndoRedoStacks();
    MemoView->viewport()->update();
    QGuiApplication::restoreOverrideCursor();
    // Saved by the command or by "Да" to the question alike: nothing is left
    // to ask about, and the text goes back to the caller.
    FChange = false;
    FModalResult = mrOk;
    mnuSave->setEnabled(false);
    mnuUndo->setEnabled(false);
    return true;
}

// Returns whether the current text may be dropped. Saved tells whether "Да" saved it. Cancel, any
// other answer, or a failed save keeps the text and returns false.
bool TNoteEditForm::MayDiscard(bool &Saved)
{
    Saved = false;
    if (!FChange)
        return true;
    switch (tvnforms::ShowMessageBox(tr("Сохранить текст?"),
                                     mbYesNoCancelQuestion)) {
    case idYes:
        Saved = Save();
        return Saved;
    case idNo:
        return true;
    default:
        return false;
    }
}

void TNoteEditForm::OpenCommand()
{
    bool saved = false;
    if (!MayDiscard(saved))
        return;
    const QString path = TFileDialog::OpenFileName(
        this, tr("Текстовые файлы (*.txt);;Все файлы (*)"));
    // An empty path means the dialog was cancelled; the current text stays.
    if (path.isEmpty())
        return;
    try {
        // The loaded text counts as a change: it goes back to the caller or FilePath.
        LoadFile(path);
        mnuUndo->setEnabled(false);
        FChange = true;
        mnuSave->setEnabled(true);
        mnuSelectAll->setEnabled(!MemoView->document()->isEmpty());
    } catch (const EtvnAPI &Error) {
        tvnforms::ShowMessageBox(Error.Message(), mbIconError);
    }
}

void TNoteEditForm::UndoCommand()
{
    // undo() emits textChanged, and TextChanged enables Undo again. Disabling it afterwards gives
    // one step of undo until the next edit, which leaves FChange set.
    MemoView->undo();
    mnuUndo->setEnabled(false);
    RefreshSelectionCommands();
}

void TNoteEditForm::SearchTextChanged()
{
    // Find is enabled only while there is text to look for. The selection is dropped so that a new
    // search starts from the top.
    mnuFind->setEnabled(!mnuSearchText->text().isEmpty());
    QTextCursor cursor = MemoView->textCursor();
    cursor.clearSelection();
    MemoView->setTextCursor(cursor);
}

qsizetype TNoteEditForm::FindText(const QString &Haystack, const QString &Needle, qsizetype From,
                                  bool WholeWord)
{
    // The match ignores case and starts at From.
    const qsizetype p = Haystack.indexOf(Needle, From, Qt::CaseInsensitive);
    if (p < 0 || !WholeWord)
        return p;
    // With WholeWord, the match must be at the start of the text or follow a space.
    if (p > 0 && !IsSpace(Haystack.at(p - 1)))
        return -1;
    const qsizetype after = p + Needle.size();
    // After the match there must be the end of the text, a space, '\n' or "\r\n". For example,
    // "cat" in "a cat\n" gives 2, and in "a cats" it gives -1.
    if (after < Haystack.size() && !IsSpace(Haystack.at(after))
        && Haystack.at(after) != QLatin1Char('\n')
        && !Haystack.mid(after, 2).startsWith(QLatin1String("\r\n")))
        return -1;
    return p;
}

void TNoteEditForm::FindCommand()
{
    const QString text = MemoView->toPlainText();
    // An empty text or an empty search does nothing: no alert and no cursor change.
    if (text.isEmpty() || mnuSearchText->text().isEmpty())
        return;
    const QTextCursor current = MemoView->textCursor();
    // Go on after the current match, so that F3 walks from one match to the next.
    const qsizetype from = current.hasSelection() ? current.selectionEnd() : 0;
    const QString needle = mnuSearchText->text();
    const qsizetype at = FindText(text, needle, from, mnuWholeWord->isChecked());
    // A new cursor sits at position 0, so a failed search also moves the cursor to the start, and
    // the next F3 begins there.
    QTextCursor cursor(MemoView->document());
    if (at >= 0) {
        MemoView->setFocus();
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + needle.size()), QTextCursor::KeepAnchor);
        MemoView->setTextCursor(cursor);
    } else {
        TvAlertWindow1->Show(tr("Поиск текста завершён."));
        MemoView->setTextCursor(cursor);
    }
}

void TNoteEditForm::HelpCommand()
{
    tvnforms::FormHelpCommand(this);
}

void TNoteEditForm::TryClose(int Result)
{
    bool saved = false;
    if (!MayDiscard(saved))
        return;
    // An answer of "Да" that saved the text ends as mrOk, whatever Result was asked for.
    done(saved ? mrOk : Result);
}

void TNoteEditForm::closeEvent(QCloseEvent *Event)
{
    // Closing by the window's button runs the same question; done() ends the form.
    Event->ignore();
    TryClose(mrCancel);
}

void TNoteEditForm::reject()
{
    // Esc has no command of its own here: it closes as "Закрыть" does, so a
    // saved text still goes back and an unsaved one is asked about.
    TryClose(FModalResult);
}
