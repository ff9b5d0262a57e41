#pragma once

#include "kcommon_export.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <utility>

class QDomDocument;
class QDomElement;

// The base of every window that keeps its placement and its persisted options
// in an XML settings file. Persisted options are Q_PROPERTYs whose names begin
// with '_' (`_GridSize`, read by GridSize(), written by SetGridSize()); they
// are restored when creation completes and written back when the form closes.
//
// Creation completes in AfterConstruction(), which must run once the most
// derived constructor has finished (it may set ConfigPath); Create<T>() does
// that. With FreeOnClose on, a closed non-modal form releases itself, so such
// forms must live on the heap. Derived forms that handle closing themselves
// override closeEvent() and call TSrzForm::closeEvent() when the form closes.
class KCOMMON_EXPORT TSrzForm : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(uchar _BlendValue READ BlendValue WRITE SetBlendValue)

public:
    // Carried with the value 1 by every settings-persisting window.
    static constexpr const char *FormMarker = "{C6CA4384-D3FB-4E41-BA2C-DFF64D0A0ED4}";
    // Carried by the application's main window.
    static constexpr const char *MainFormMarker = "{4678F9D7-2793-4AE2-B86E-F4FEE90ED247}";
    // The text of the closing message a released form sends to the main window.
    static constexpr const char *ClosedMessageText = "{51D535AA-7381-439F-94C6-245C770E2E20}";

    explicit TSrzForm(QWidget *Owner = nullptr);
    ~TSrzForm() override;

    template <class TForm, class... Args>
    static TForm *Create(Args &&...args)
    {
        auto *form = new TForm(std::forward<Args>(args)...);
        form->AfterConstruction();
        return form;
    }

    // Creation completion: turns ConfigPath into the settings file path,
    // restores the settings and raises OnCreated.
    void AfterConstruction();

    // The top-level widget carrying MainFormMarker, if any.
    static QWidget *ApplicationMainForm();
    // The settings file of the form of that object name, in the program's settings folder.
    static QString SettingsFileName(const QString &FormName);
    // One stored option's text from a settings file; empty when it or the file is missing.
    static QString StoredValue(const QString &File, const QString &Name);

    // Before creation completes the configuration folder, afterwards the full
    // path of the settings file.
    QString ConfigPath() const { return FConfigPath; }
    void SetConfigPath(const QString &Value) { FConfigPath = Value; }
    // Settings are read and written (the configuration path was not empty).
    bool EnabledSrz() const { return FEnabledSrz; }
    // While set, SetVisible does nothing.
    bool IsHided() const { return FIsHided; }
    void SetIsHided(bool Value) { FIsHided = Value; }
    bool ShowInfo() const { return FShowInfo; }
    void SetShowInfo(bool Value) { FShowInfo = Value; }
    // ConfigPath already names the settings file itself.
    bool ManualPath() const { return FManualPath; }
    void SetManualPath(bool Value) { FManualPath = Value; }
    // Closing does not write the settings.
    bool ManualSave() const { return FManualSave; }
    void SetManualSave(bool Value) { FManualSave = Value; }
    // A closed non-modal form other than the main window is released.
    bool FreeOnClose() const { return FFreeOnClose; }
    void SetFreeOnClose(bool Value) { FFreeOnClose = Value; }

    // The alpha-blend value; it changes the window only while AlphaBlend is on.
    uchar BlendValue() const { return FBlendValue; }
    void SetBlendValue(uchar Value);
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);

    int Tag = 0;

    // Restores the placement, Tag and the '_' properties from the settings
    // file, if it exists. A broken file is deleted without a word; the values
    // applied before the fault stay.
    void LoadSerialization();
    // Writes the settings file when its folder exists; a failed write deletes it.
    void SaveSerialization();

    // Shows or hides the window without activating it, unless IsHided.
    void SetVisible(bool Visible);

    void setVisible(bool Visible) override;
    void done(int Result) override;

    std::function<void(TSrzForm *Sender, bool Showing)> OnShowing;
    std::function<void(TSrzForm *Sender)> OnLoadSerialization;
    std::function<void(TSrzForm *Sender)> OnCreated;

private:
    QString SettingsFileName() const;
    bool ApplySettings();
    bool ApplyProperty(const QDomElement &Element);
    // A window whose inside starts there shows the start of its title bar.
    static bool TitleOnScreen(const QPoint &Inside);
    bool IsSizeable() const;
    int WindowStateValue() const;
    void AppendValue(QDomDocument &Document, const QString &Name, const QString &Type,
                     const QString &Text);
    void DeleteSettingsFile();
    void ApplyBlend();

    QString FConfigPath;
    bool FEnabledSrz = false;
    bool FIsHided = false;
    bool FShowInfo = true;
    bool FManualPath = false;
    bool FManualSave = false;
    bool FFreeOnClose = true;
    uchar FBlendValue = 255;
    bool FAlphaBlend = false;
};
