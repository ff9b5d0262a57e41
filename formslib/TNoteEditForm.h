#pragma once

#include "TSrzForm.h"

#include <QString>

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TTvAlertWindow;

// "Текстовый редактор": edits a text handed over by the caller or, when the
// caller names an existing file, that file. Save writes only to that file;
// without one the text goes back to the caller alone. The modal result is OK
// once a save succeeded, and only then does the caller take the text.
class TNoteEditForm : public TSrzForm
{
    Q_OBJECT
    Q_PROPERTY(bool _WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool _FontBold READ FontBold WRITE SetFontBold)
    Q_PROPERTY(bool _ExcatSearch READ ExcatSearch WRITE SetExcatSearch)

public:
    // SettingsFile names the settings file itself.
    explicit TNoteEditForm(const QString &SettingsFile, QWidget *Owner = nullptr);
    ~TNoteEditForm() override;

    QString FilePath() const { return FPath; }
    void SetFilePath(const QString &Value) { FPath = Value; }
    QString SkinName() const { return FSkinName; }
    void SetSkinName(const QString &Value) { FSkinName = Value; }
    // Reading gives the editor's text; writing sets the text shown when no file is loaded.
    QString Text() const;
    void SetText(const QString &Value) { FText = Value; }

    bool WordWrap() const;
    void SetWordWrap(bool Value);
    bool FontBold() const;
    void SetFontBold(bool Value);
    bool ExcatSearch() const;
    void SetExcatSearch(bool Value);

    // Loads the file at FilePath, if one exists, or shows Text; the editor
    // then counts as unchanged. Raises EtvnAPI when the file cannot be read.
    void LoadContent();

    // Whole-word, case-insensitive search of Needle in Haystack from the
    // 0-based From; the 0-based position of the match or -1. A match the
    // whole-word rule rejects ends the search.
    static qsizetype FindText(const QString &Haystack, const QString &Needle, qsizetype From,
                              bool WholeWord);

    QPlainTextEdit *MemoView;
    // Tool buttons in rows that wrap when the window is narrow.
    QWidget *ToolBar;
    QAction *mnuOpen, *mnuSave, *mnuCopy, *mnuCut, *mnuPast, *mnuUndo;
    QLineEdit *mnuSearchText;
    QAction *mnuFind, *mnuWholeWord;
    QToolButton *mnuFindButton, *mnuOptionsButton;
    QAction *mnuFontBold, *mnuWordWrap, *mnuHelp, *mnuExit, *mnuSelectAll;
    QMenu *PopupMenu;
    TTvAlertWindow *TvAlertWindow1;

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    void reject() override;

private:
    bool Save();
    void OpenCommand();
    void UndoCommand();
    void FindCommand();
    void HelpCommand();
    void TextChanged();
    void SearchTextChanged();
    void RefreshSelectionCommands();
    void ClipboardChanged();
    // Yes/No/Cancel about unsaved changes; false when the user cancelled or the save failed.
    bool MayDiscard(bool &Saved);
    // The close question, then done() with Result, or OK when the question saved.
    void TryClose(int Result);
    void LoadFile(const QString &Path);

    int FModalResult;
    bool FChange = false;
    bool FLoaded = false;
    QString FPath;
    QString FSkinName;
    QString FText;
    // The file's text was Windows-1251, so saving writes it back that way.
    bool FCp1251 = false;
};
