// The interface language: the "--lang" argument, the choice on the ribbon and
// its memory, the English ribbon and property dialogs, the QSO log windows,
// the about box, the repository panel and the main window's messages, and
// card files that do not depend on the language. The suite starts in Russian
// and turns English part-way, as a restart in English would; the tables of
// windows and messages go through each language in turn.

#include "KardolanApp.h"
#include "TAboutForm.h"
#include "TDescriptionPanel.h"
#include "TLogCsvForm.h"
#include "TLogImportForm.h"
#include "TLogMappingForm.h"
#include "TLogPrintForm.h"
#include "TRepositoryPanel.h"
#include "TImageOptionsForm.h"
#include "TPictureFrame.h"
#include "TPictureRegionForm.h"
#include "TPictursForm.h"
#include "TTextOptionsForm.h"
#include "TTvSpeedButton.h"
#include "MainFormFixture.h"
#include "QSLTypes.h"
#include "TQSLCard.h"
#include "TRibbon.h"
#include "../common/VisibleTexts.h"
#include "../common/Translators.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <tuple>

using namespace Qt::StringLiterals;

// Drives the designer window through everything that depends on the interface language, while the
// fixture's message hook records each message box and answers from FAnswers. FLanguage tracks
// which translators are installed. SwitchTo replaces them only when the wanted language differs,
// so slots declared before the first switch run in Russian, and the table-driven windows and
// messages rows change language only where the table does. Each slot starts its own window with
// Start. init empties the recorded messages and queued answers, and cleanup closes the window with
// a No answer so nothing is saved. ChooseLanguage, ClickCommand and ImportFile reach commands
// through real clicks and keys on the ribbon and dialogs.
class TestLanguage : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // CloseForm queues No as the answer, so a changed card is dropped rather than saved, and the
    // next slot begins without a window.
    void cleanup() { CloseForm(); }

    void languageArgument_data();
    void languageArgument();
    void choiceRemembered();
    void cardUnchangedByLanguage();
    void englishRibbon();
    void englishDialogs_data();
    void englishDialogs();
    void windows_data();
    void windows();
    void messages_data();
    void messages();

private:
    // As a restart in Language ("ru", "en"): the translators of the language
    // before go, those of Language come.
    void SwitchTo(const QString &Language);
    void SwitchToEnglish() { SwitchTo(u"en"_s); }
    // Shows the ribbon page holding Command's button with a click on its tab
    // and clicks the button.
    void ClickCommand(QAction *Command);
    // Runs "Импорт..." from the ribbon and types File into its dialog; Enter
    // takes it, as long as the dialog stays open.
    void ImportFile(const QString &File);
    // Picks an entry of the "Язык интерфейса" drop-down on the "Настройки"
    // page: by a click on the entry, or by the arrow keys and Enter.
    void ChooseLanguage(int Index, bool ByKeyboard);
    QByteArray Saved(TMainForm *Form, const QString &Name);

    // Holds the project, log and CSV files the slots write; it lives for the whole run, so a
    // project saved in one step can be opened again later in the same slot.
    QTemporaryDir FFiles;
    // Starts as Russian because initTestCase sets the application up without naming a language;
    // only SwitchTo changes it afterwards.
    QString FLanguage = u"ru"_s;
};

void TestLanguage::initTestCase()
{
    // The fixture comes first: it redirects XDG_CONFIG_HOME and installs the message hook, so
    // every window started afterwards keeps its settings in the private folder and has its message
    // boxes answered.
    InstallFixture();
    SetUpApplication(*qApp);
}

void TestLanguage::init()
{
    // Each slot counts messages from zero and answers from an empty queue, which the hook answers
    // with idOk.
    FMessages.clear();
    FMessageFlags.clear();
    FAnswers.clear();
}

void TestLanguage::SwitchTo(const QString &Language)
{
    // Asking for the language already installed does nothing, so consecutive table rows in one
    // language do not reload translators.
    if (Language == FLanguage)
        return;
    // Qt's Russian texts go with the Russian session, our English catalogs
    // with the English one.
    DropTranslators();
    // The new language's translators are installed after the old ones are dropped; FLanguage is
    // updated only once that setup has run.
    SetUpApplication(*qApp, Language);
    FLanguage = Language;
}

void TestLanguage::languageArgument_data()
{
    // arguments go in; language is what must come back (empty when no option is present); left is
    // what must remain once the option and its value are removed; error says whether a problem
    // must be reported.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<bool>("error");

    const QString Project = u"/cards/My card.qslproj"_s;
    QTest::newRow("none") << QStringList{Project} << QString() << QStringList{Project} << false;
    QTest::newRow("before the project") << QStringList{u"--lang"_s, u"en"_s, Project} << u"en"_s
                                        << QStringList{Project} << false;
    QTest::newRow("after the project") << QStringList{Project, u"--lang=ru"_s} << u"ru"_s << QStringList{Project}
                                       << false;
    // The option may sit between the words of a path split by the shell; only the option and its
    // value are taken out, leaving the two halves in their order.
    QTest::newRow("project split in words")
        << QStringList{u"/cards/My"_s, u"--lang"_s, u"en"_s, u"card.qslproj"_s} << u"en"_s
        << QStringList{u"/cards/My"_s, u"card.qslproj"_s} << false;
    // A value other than ru or en is an error that falls back to ru, and the value is still
    // consumed, so de does not stay behind as a file name.
    QTest::newRow("unknown") << QStringList{u"--lang"_s, u"de"_s, Project} << u"ru"_s << QStringList{Project}
                             << true;
    // Matching is case-sensitive: EN is rejected just like an unknown language.
    QTest::newRow("upper case is unknown") << QStringList{u"--lang=EN"_s} << u"ru"_s << QStringList{} << true;
    // --lang as the last argument has no value; the project before it survives and ru comes back.
    QTest::newRow("no value") << QStringList{Project, u"--lang"_s} << u"ru"_s << QStringList{Project} << true;
    QTest::newRow("empty value") << QStringList{u"--lang="_s} << u"ru"_s << QStringList{} << true;
}

void TestLanguage::languageArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(QStringList, left);
    QFETCH(bool, error);

    QString Error;
    // TakeLanguageArgument edits arguments in place, so the next comparison checks exactly what it
    // removed.
    QCOMPARE(TakeLanguageArgument(arguments, Error), language);
    QCOMPARE(arguments, left);
    QCOMPARE(!Error.isEmpty(), error);
    if (error) {
        // The message must both say the language is unknown and list the two accepted codes.
        QVERIFY2(Error.contains(u"Неизвестный язык интерфейса"_s), qPrintable(Error));
        QVERIFY2(Error.contains(u"ru и en"_s), qPrintable(Error));
    }
}

void TestLanguage::ChooseLanguage(int Index, bool ByKeyboard)
{
    TMainForm *Form = FForm.get();
    auto *Tabs = Form->Ribbon()->findChild<QTabBar *>();
    QVERIFY(Tabs);
    // The Settings tab is found by its caption in the installed language, FLanguage, because a
    // choice made in this run does not change the captions.
    const int Settings = static_cast<int>(Form->Ribbon()->PageCaptions().indexOf(
        FLanguage == u"en"_s ? u"Settings"_s : u"Настройки"_s));
    QVERIFY(Settings >= 0);
    // Clicking the tab, rather than only selecting the page, shows it the way a user would, so the
    // language button becomes visible.
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Settings).center());
    QToolButton *Button = nullptr;
    // The button is found by its action, since its text depends on the language.
    for (QToolButton *Candidate : Form->Ribbon()->findChildren<QToolButton *>())
        if (Candidate->defaultAction() == Form->mnuLanguage)
            Button = Candidate;
    QVERIFY(Button);
    QTRY_VERIFY(Button->isVisible());
    bool Picked = false;
    // The click at the end opens the menu; the entry is picked from this timer, which finds the
    // open popup. If no menu is up or Index is past its entries, it does nothing and Picked stays
    // false, so the check below fails.
    QTimer::singleShot(50, this, [&] {
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!Menu)
            return;
        QAction *Entry = Menu->actions().value(Index);
        if (!Entry)
            return;
        Picked = true;
        if (ByKeyboard) {
            // Index + 1 presses of Down: with no active entry at first, one press lands on entry
            // 0, so Index 1 takes two presses.
            for (int i = 0; i <= Index; ++i)
                QTest::keyClick(Menu, Qt::Key_Down);
            QCOMPARE(Menu->activeAction(), Entry);
            QTest::keyClick(Menu, Qt::Key_Return);
        } else {
            QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Entry).center());
        }
    });
    QTest::mouseClick(Button, Qt::LeftButton);
    // Waits until the menu has closed, whichever way the entry was picked.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(Picked);
}

void TestLanguage::choiceRemembered()
{
    // No language has been stored yet at this point in the run, so the window opens in Russian
    // with the first entry checked.
    TMainForm *Form = Start();
    QVERIFY(Form);
    QCOMPARE(Form->Language(), u"ru"_s);
    QVERIFY(Form->mnuLanguages[0]->isChecked());
    QCOMPARE(Form->mnuLanguages[0]->text(), u"Русский"_s);
    QCOMPARE(Form->mnuLanguages[1]->text(), u"English"_s);

    // The current language again: nothing to say.
    ChooseLanguage(0, false);
    QVERIFY(FMessages.isEmpty());

    ChooseLanguage(1, false);
    // Exactly one notice, recorded with the information icon as its only flag.
    QCOMPARE(FMessages, QStringList{u"Язык интерфейса будет изменён при следующем запуске программы."_s});
    QCOMPARE(FMessageFlags, QList<unsigned>{mbIconInformation});
    QCOMPARE(Form->Language(), u"en"_s);
    // This run keeps its language until the restart.
    QCOMPARE(Form->Ribbon()->PageCaptions().first(), u"Главная"_s);
    // Closing stores the choice, which StoredLanguage then reads back without any window open.
    CloseForm();
    QCOMPARE(TMainForm::StoredLanguage(), u"en"_s);

    Form = Start();
    QVERIFY(Form);
    // The second start takes the stored English, so the English entry is checked, although the
    // installed translators are still Russian.
    QCOMPARE(Form->Language(), u"en"_s);
    QVERIFY(Form->mnuLanguages[1]->isChecked());
    QVERIFY(!Form->mnuLanguages[0]->isChecked());
    FMessages.clear();
    // The keyboard path this time: one Down press lands on entry 0, Russian, and Return picks it.
    ChooseLanguage(0, true);
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(Form->Language(), u"ru"_s);
    CloseForm();
    QCOMPARE(TMainForm::StoredLanguage(), u"ru"_s);

    // A settings file with a language this program does not know.
    const QString File = ConfigDir() + u'/' + TSrzForm::SettingsFileName(u"MainForm"_s);
    QFile Settings(File);
    QVERIFY(Settings.open(QIODevice::ReadOnly));
    QByteArray Text = Settings.readAll();
    Settings.close();
    // The language is stored as the text of an XML element; replacing that text in the bytes
    // plants a code the program does not know.
    QVERIFY(Text.contains("<_Language type=\"String\">ru</_Language>"));
    Text.replace("<_Language type=\"String\">ru</_Language>", "<_Language type=\"String\">xx</_Language>");
    QVERIFY(Settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(Settings.write(Text), Text.size());
    Settings.close();
    // An unknown stored code reads back as ru, and a window started with it checks the Russian
    // entry.
    QCOMPARE(TMainForm::StoredLanguage(), u"ru"_s);
    Form = Start();
    QVERIFY(Form);
    QCOMPARE(Form->Language(), u"ru"_s);
    QVERIFY(Form->mnuLanguages[0]->isChecked());
}

// Saves the form's card as a project file and returns its bytes.
QByteArray TestLanguage::Saved(TMainForm *Form, const QString &Name)
{
    const QString Path = FFiles.filePath(Name);
    // AskSaveFileName returns Path instead of asking, and it is cleared again right after the save
    // so it does not outlive this call.
    Form->AskSaveFileName = [Path](const QString &) { return Path; };
    const bool Done = Form->SaveProject(QString(), true);
    Form->AskSaveFileName = nullptr;
    QFile File(Path);
    // Returns an empty array when the save fails or the file cannot be read; callers check for
    // that.
    return Done && File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

void TestLanguage::cardUnchangedByLanguage()
{
    // A card with data fields, made and saved in Russian.
    TMainForm *Form = Start();
    QVERIFY(Form);
    TQSLCard *Card = Form->Card();
    // A new project; the field list taken below is what the English run must reproduce.
    Form->NewProject(false);
    const QStringList Fields = Card->DataFields();
    QVERIFY(Fields.contains(u"Позывной"_s));
    // Items are numbered in the order they are added: item 0 is the data field, item 1 the text.
    Card->Add(qkData, true, 10, 10, 120, 20);
    Card->Items(0)->SetCaption(u"Позывной"_s);
    Card->Add(qkText, true, 10, 40, 120, 20);
    Card->Items(1)->SetCaption(u"73!"_s);
    const QByteArray Russian = Saved(Form, u"russian.qslproj"_s);
    QVERIFY(!Russian.isEmpty());
    CloseForm();

    // The same file opened and saved again in English: not a byte differs.
    SwitchToEnglish();
    Form = Start();
    QVERIFY(Form);
    QCOMPARE(Form->Ribbon()->PageCaptions().first(), u"Home"_s);
    QVERIFY(Form->OpenProject(FFiles.filePath(u"russian.qslproj"_s)));
    Form->AfterProjectOpened();
    QCOMPARE(Form->Card()->Items(0)->Caption(), u"Позывной"_s);
    // Data field names stay Russian under English translators: both the names read from the file
    // and the defaults equal the list taken in Russian.
    QCOMPARE(Form->Card()->DataFields(), Fields);
    QCOMPARE(TQSLCard::DefaultDataFields(), Fields);
    // Any translated text written into the project would make these bytes differ from the Russian
    // save.
    QCOMPARE(Saved(Form, u"english.qslproj"_s), Russian);
}

void TestLanguage::englishRibbon()
{
    SwitchToEnglish();
    TMainForm *Form = Start();
    QVERIFY(Form);
    TRibbon *Ribbon = Form->Ribbon();
    // Page captions, and below them the Home page's group captions, in display order.
    QCOMPARE(Ribbon->PageCaptions(), (QStringList{u"Home"_s, u"Log"_s, u"Settings"_s, u"Help"_s}));
    QStringList Home;
    for (const TRibbonGroup *Group : Ribbon->Page(0)->Groups())
        Home << Group->Caption();
    QCOMPARE(Home, (QStringList{u"Clipboard"_s, u"Components"_s, u"Arrange"_s, u"Sides"_s, u"Zoom"_s, u"Grid"_s}));
    QCOMPARE(Form->mnuPast->text(), u"Paste"_s);
    QCOMPARE(Form->mnuDataLabel->text(), u"Data field component"_s);
    QVERIFY(Form->mnuLanguage->toolTip().contains(u"Interface language"_s));

    // Every text the ribbon shows or tips, its menus included; the languages
    // go by their own names.
    QStringList Texts = Ribbon->PageCaptions();
    Texts << Ribbon->Caption();
    for (const TRibbonGroup *Group : Ribbon->findChildren<TRibbonGroup *>())
        Texts << Group->Caption();
    for (const QWidget *Widget : Ribbon->findChildren<QWidget *>()) {
        Texts << Widget->toolTip();
        if (const auto *Button = qobject_cast<const QAbstractButton *>(Widget))
            Texts << Button->text();
        if (const auto *Label = qobject_cast<const QLabel *>(Widget))
            Texts << Label->text();
    }
    // Menus are gathered both from the ribbon's children and from the form's actions, since a menu
    // attached to an action need not be a child of the ribbon.
    QList<QMenu *> Menus = Ribbon->findChildren<QMenu *>();
    for (const QAction *Action : Form->actions())
        if (Action->menu())
            Menus << Action->menu();
    for (const QMenu *Menu : Menus)
        for (const QAction *Action : Menu->actions())
            if (!std::ranges::count(Form->mnuLanguages, Action))
                Texts << Action->text() << Action->toolTip();
    for (const QAction *Action : Form->actions())
        Texts << Action->text() << Action->toolTip();
    const QRegularExpression Cyrillic(u"\\p{Cyrillic}"_s);
    // More than a hundred texts make sure the collection really found the ribbon before the
    // Cyrillic check passes.
    QVERIFY(Texts.size() > 100);
    for (const QString &Text : Texts)
        QVERIFY2(!Text.contains(Cyrillic), qPrintable(Text));

    // The restart notice in English.
    ChooseLanguage(1, false);
    QCOMPARE(FMessages, QStringList{u"The interface language will change the next time the program starts."_s});
}

void TestLanguage::englishDialogs_data()
{
    QTest::addColumn<int>("Kind"); // the component selected, qkCursor for the card layout
    QTest::addColumn<QString>("Title");
    QTest::addColumn<QStringList>("Shown"); // a few of the English texts it must show

    // Each Shown list is a sample of the dialog's texts; the Cyrillic check covers the rest.
    QTest::newRow("text") << int(qkText) << u"Properties"_s
                          << QStringList{u"Text"_s, u"Edit in the editor"_s, u"Data field:"_s, u"&OK"_s};
    QTest::newRow("data field") << int(qkData) << u"Properties"_s
                                << QStringList{u"Shadow"_s, u"Vertical text"_s, u"&Cancel"_s};
    QTest::newRow("rectangle") << int(qkRectangle) << u"Properties"_s
                               << QStringList{u"Colours and lines"_s, u"Corner rounding:"_s, u"Fill"_s, u"Gradient"_s};
    QTest::newRow("line") << int(qkHLine) << u"Properties"_s << QStringList{u"Line"_s, u"Dashed 1"_s};
    QTest::newRow("image") << int(qkImage) << u"Properties"_s
                           << QStringList{u"Picture"_s, u"Auto size"_s, u"Clipart"_s, u"Region"_s};
    QTest::newRow("layout") << int(qkCursor) << u"Layout properties"_s
                            << QStringList{u"General"_s, u"Custom size"_s, u"Width, mm:"_s, u"Background picture"_s};
}

void TestLanguage::englishDialogs()
{
    QFETCH(int, Kind);
    QFETCH(QString, Title);
    QFETCH(QStringList, Shown);
    SwitchToEnglish();
    TMainForm *Form = Start();
    QVERIFY(Form);
    const QRegularExpression Cyrillic(u"\\p{Cyrillic}"_s);
    // Kept as a lambda so the same check runs on the main dialog's texts and on those of the
    // nested windows.
    const auto CheckEnglish = [&Cyrillic](const QStringList &Texts) {
        for (const QString &Text : Texts)
            QVERIFY2(!Text.contains(Cyrillic), qPrintable(Text));
    };

    QStringList Texts;
    QStringList Nested;
    // Registered before the dialog is opened; the handler collects the texts and closes the dialog
    // with Escape, so the trigger or F2 below can return.
    WhenModal<QDialog>([&](QDialog *Dialog) {
        QList<const QComboBox *> Fields;
        // Only the text dialog passes a combo box, ComboBox4, to VisibleTexts; every other dialog
        // passes an empty list.
        if (const auto *TextForm = qobject_cast<const TTextOptionsForm *>(Dialog))
            Fields << TextForm->ComboBox4;
        Texts = VisibleTexts(Dialog, Fields);
        // The image dialog's picture collection and region chooser, opened by
        // their buttons; the region needs a picture, pasted from the clipboard.
        if (auto *ImageForm = qobject_cast<TImageOptionsForm *>(Dialog)) {
            // TvSpeedButton3 is clicked before the two buttons are tried, and a button that is
            // still disabled is skipped.
            QTest::mouseClick(ImageForm->PictureFrame1->TvSpeedButton3, Qt::LeftButton);
            for (QPushButton *Button : {ImageForm->PictureFrame1->Button3, ImageForm->PictureFrame1->Button1}) {
                if (!Button->isEnabled())
                    continue;
                // The nested handler takes any modal window other than the properties dialog,
                // records its class name ahead of its texts and closes it with Escape.
                WhenModalWindow([Dialog](QWidget *Window) { return Window != Dialog; },
                                [&Nested](QWidget *Window) {
                                    Nested << QString::fromLatin1(Window->metaObject()->className()) << VisibleTexts(Window);
                                    QTest::keyClick(Window, Qt::Key_Escape);
                                });
                QTest::mouseClick(Button, Qt::LeftButton);
            }
        }
        QTest::keyClick(Dialog, Qt::Key_Escape);
    });
    // The layout dialog opens through its action; component dialogs open with F2 on a new,
    // selected component.
    if (Kind == qkCursor) {
        Form->mnuModelOptions->trigger();
    } else {
        // The red 40 by 30 picture is put on the clipboard before any dialog opens, ready for the
        // image row's paste.
        QImage Picture(40, 30, QImage::Format_RGB32);
        Picture.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(Picture);
        Form->Card()->Add(static_cast<uint8_t>(Kind), true, 100, 100, 81, 41);
        // The window is made active again so the F2 key reaches it.
        Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form));
        QTest::keyClick(Form->windowHandle(), Qt::Key_F2);
    }
    // Waits until the modal handler has run and filled Texts.
    QTRY_VERIFY(!Texts.isEmpty());
    QCOMPARE(Texts.first(), Title);
    for (const QString &Text : Shown)
        QVERIFY2(Texts.contains(Text), qPrintable(Text));
    CheckEnglish(Texts);
    if (Kind == qkImage) {
        QVERIFY(Nested.contains(u"TPictursForm"_s));
        QVERIFY(Nested.contains(u"TPictureRegionForm"_s));
        QVERIFY(Nested.contains(u"My pictures"_s));
        CheckEnglish(Nested);
    }
}

void TestLanguage::ClickCommand(QAction *Command)
{
    TRibbon *Ribbon = FForm->Ribbon();
    auto *Tabs = Ribbon->findChild<QTabBar *>();
    QVERIFY(Tabs);
    // Every page is searched, and the tab of the first page holding a button for Command is
    // clicked before that button.
    for (int Page = 0; Page < Tabs->count(); ++Page)
        for (QToolButton *Button : Ribbon->Page(Page)->findChildren<QToolButton *>())
            if (Button->defaultAction() == Command) {
                QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Page).center());
                QTRY_VERIFY(Button->isVisible());
                QTest::mouseClick(Button, Qt::LeftButton);
                return;
            }
    // Reached only when no page has a button for Command; the message names it in whichever
    // language is installed.
    QFAIL(qPrintable(u"No ribbon button for "_s + Command->text()));
}

void TestLanguage::ImportFile(const QString &File)
{
    WhenModal<TLogImportForm>([File](TLogImportForm *Dialog) {
        // The field is found by its object name, FileName, which stays the same in either
        // language.
        auto *Name = Dialog->findChild<QLineEdit *>(u"FileName"_s);
        Name->setFocus();
        QTest::keyClicks(Name, File);
        QTest::keyClick(Name, Qt::Key_Return);
        // A name the dialog refused keeps it open.
        if (Dialog->isVisible())
            QTest::keyClick(Dialog, Qt::Key_Escape);
    });
    // The handler above is registered before this click opens the dialog.
    ClickCommand(FForm->mnuLogImport);
}

namespace {

// The windows of the table below, each opened by its command.
enum TWindow { wImport, wCsvColumns, wMapping, wLogPrint, wAbout, wRepository, wStatus };

} // namespace

void TestLanguage::windows_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("window");
    QTest::addColumn<QStringList>("shown"); // the title first, then a few texts it must show

    // Russian rows come before English ones, so a run of this table switches language only at its
    // first row and at the first English row.
    QTest::newRow("ru import") << u"ru"_s << int(wImport)
                               << QStringList{u"Импорт журнала"_s, u"&Файл журнала (ADIF, ADX, CSV):"_s,
                                              u"Определить по файлу"_s, u"Импорт"_s};
    QTest::newRow("ru CSV columns") << u"ru"_s << int(wCsvColumns)
                                    << QStringList{u"Столбцы файла CSV"_s, u"Табуляция"_s, u"(пропустить)"_s};
    QTest::newRow("ru mapping") << u"ru"_s << int(wMapping)
                                << QStringList{u"Поля карточки и профиль станции"_s, u"<b>Профиль станции</b>"_s};
    QTest::newRow("ru print") << u"ru"_s << int(wLogPrint)
                              << QStringList{u"Печать карточек"_s, u"&Y - уже отправлена (повторно)"_s,
                                             u"Для бюро (по странам, затем позывному)"_s, u"Маршрут"_s};
    QTest::newRow("ru about") << u"ru"_s << int(wAbout)
                              << QStringList{u"О программе..."_s, u"Версия Tervani API:"_s, u"ОК"_s};
    // The repository row expects the damaged file written by windows() to be listed beside the new
    // group of two components.
    QTest::newRow("ru repository") << u"ru"_s << int(wRepository)
                                   << QStringList{u"Kardolan 2011 (Новый)"_s, u"<b>Репозиторий</b>"_s,
                                                  u"Группа компонентов (2)"_s, u"broken.qslrep (повреждён)"_s};
    QTest::newRow("ru status") << u"ru"_s << int(wStatus)
                               << QStringList{u"Kardolan 2011 (Новый)"_s, u"Оборотная сторона"_s,
                                              u"Переместите указатель мыши в нужное место макета карточки (наклейки). "
                                              u"Нажмите левую кнопку мыши и не отпуская её двигайте указатель мыши "
                                              u"вниз и влево, вычерчивая тем самым прямоугольник нужного размера. "
                                              u"Отпустите левую кнопку мыши - новый компонент будет создан. Правая "
                                              u"кнопка - отмена."_s};

    QTest::newRow("en import") << u"en"_s << int(wImport)
                               << QStringList{u"Import log"_s, u"Log &file (ADIF, ADX, CSV):"_s,
                                              u"Detect from the file"_s, u"Browse..."_s, u"Cancel"_s};
    QTest::newRow("en CSV columns") << u"en"_s << int(wCsvColumns)
                                    << QStringList{u"CSV file columns"_s, u"&Separator:"_s, u"Semicolon ( ; )"_s,
                                                   u"First row holds column &headings"_s, u"(skip)"_s, u"Field"_s};
    QTest::newRow("en mapping") << u"en"_s << int(wMapping)
                                << QStringList{u"Card fields and station profile"_s, u"<b>Card field</b>"_s,
                                               u"<b>Log fields</b>"_s, u"OK"_s};
    // QSOs selected: 2, cards: 2 follows from the two records of two.adi that windows() imports
    // before opening this dialog.
    QTest::newRow("en print") << u"en"_s << int(wLogPrint)
                              << QStringList{u"Print cards"_s, u"QSL sent status"_s, u"&R - requested"_s,
                                             u"No s&tatus"_s, u"M - via a QSL manager"_s, u"Call sign"_s,
                                             u"QSOs selected: 2, cards: 2"_s, u"&Print..."_s};
    QTest::newRow("en about") << u"en"_s << int(wAbout)
                              << QStringList{u"About..."_s, u"Visual designer of QSL cards and stickers."_s,
                                             u"Tervani API version:"_s, u"OK"_s};
    QTest::newRow("en repository") << u"en"_s << int(wRepository)
                                   << QStringList{u"Kardolan 2011 (New)"_s, u"<b>Repository</b>"_s, u"Close the panel"_s,
                                                  u"Place on the card"_s, u"Component group (2)"_s,
                                                  u"broken.qslrep (damaged)"_s};
    QTest::newRow("en status") << u"en"_s << int(wStatus)
                               << QStringList{u"Kardolan 2011 (New)"_s, u"Back side"_s,
                                              u"Move the mouse pointer to the place you want on the card (sticker) "
                                              u"layout. Press the left mouse button and, holding it down, drag the "
                                              u"pointer diagonally to draw a rectangle of the size you need. Release "
                                              u"the left button and the new component is created. The right button "
                                              u"cancels."_s};
}

// Each window opened through its command, and what it shows.
void TestLanguage::windows()
{
    QFETCH(QString, language);
    QFETCH(int, window);
    QFETCH(QStringList, shown);
    // Switches first so the window started below uses this row's translators.
    SwitchTo(language);
    // Two QSOs waiting for cards, a CSV log and a damaged repository entry.
    QFile::remove(ConfigDir() + u"/log.sqlite"_s);
    // removeRecursively also returns true when the folder is already gone, so this check passes on
    // the first row too.
    QVERIFY(QDir(ConfigDir() + u"/Repository"_s).removeRecursively());
    const QString Adif = FFiles.filePath(u"two.adi"_s);
    const QString Csv = FFiles.filePath(u"log.csv"_s);
    for (const auto &[Path, Bytes] :
         {std::pair{Adif, QByteArray("<EOH>\n<CALL:6>UA3ABC <QSO_DATE:8>20240105 <TIME_ON:4>1200 <BAND:3>20m "
                                     "<MODE:3>SSB <QSL_SENT:1>R <EOR>\n<CALL:6>DL1XYZ <QSO_DATE:8>20240106 "
                                     "<TIME_ON:4>1300 <BAND:3>40m <MODE:2>CW <QSL_SENT:1>Q <EOR>\n")},
          std::pair{Csv, QByteArray("Call;Date\nUA3ABC;2024-01-05\n")},
          std::pair{ConfigDir() + u"/Repository/broken.qslrep"_s, QByteArray("KRDREPO1\x05")}}) {
        // Each file's folder is made first, since the Repository folder was just removed.
        QDir().mkpath(QFileInfo(Path).path());
        QFile File(Path);
        QVERIFY(File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size());
    }
    TMainForm *Form = Start();
    QVERIFY(Form);

    QStringList Texts;
    QStringList StoredData; // Russian names a card gave its data fields
    // Collect takes the window's texts and closes it with Escape, so the command that opened it
    // can return.
    const auto Collect = [&Texts](QWidget *Window) {
        Texts = VisibleTexts(Window);
        QTest::keyClick(Window, Qt::Key_Escape);
    };
    switch (window) {
    case wImport:
        WhenModal<TLogImportForm>(Collect);
        ClickCommand(Form->mnuLogImport);
        break;
    case wCsvColumns:
        WhenModal<TLogCsvForm>(Collect);
        // ImportFile's own handler deals with the import dialog that comes first; the column
        // dialog that follows for the CSV goes to Collect.
        ImportFile(Csv);
        break;
    case wMapping:
        // The data field names are taken now because the card keeps Russian names under English
        // translators; the check below lets exactly these through.
        StoredData = Form->Card()->DataFields();
        WhenModal<TLogMappingForm>(Collect);
        ClickCommand(Form->mnuLogMapping);
        break;
    case wLogPrint:
        ImportFile(Adif);
        // The import's summary must be the only message so far; the print dialog then lists both
        // imported QSOs.
        QCOMPARE(FMessages.size(), 1); // the import's summary
        WhenModal<TLogPrintForm>(Collect);
        ClickCommand(Form->mnuLogPrint);
        break;
    case wAbout:
        WhenModal<TAboutForm>(Collect);
        ClickCommand(Form->mnuAbout);
        break;
    case wRepository: {
        // Two components added as one entry with the keys; the panel shows.
        TQSLCard *Card = Form->Card();
        Card->Add(qkRectangle, true, 10, 10, 40, 30);
        Card->Add(qkEllipse, true, 60, 10, 40, 30);
        Card->setFocus();
        QTest::keyClick(Form->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Form->windowHandle(), Qt::Key_R, Qt::ControlModifier);
        TRepositoryPanel *Panel = Form->RepositoryPanel();
        QTRY_VERIFY(Panel->isVisible());
        // Two rows: the new group and the damaged file written above.
        QCOMPARE(Panel->List()->count(), 2);
        Texts = VisibleTexts(Panel);
        // The window title is put first, so the title expected first in shown is compared against
        // it.
        Texts.prepend(Form->windowTitle());
        for (int Row = 0; Row < Panel->List()->count(); ++Row)
            Texts << Panel->List()->item(Row)->toolTip();
        break;
    }
    case wStatus:
        // The status bar names the side shown; a chosen tool explains itself
        // in the description panel.
        ClickCommand(Form->mnuBackSide);
        ClickCommand(Form->mnuSquare);
        // Status bar and description panel texts are joined, then the title is put in front.
        Texts = VisibleTexts(Form->findChild<QStatusBar *>()) + VisibleTexts(Form->findChild<TDescriptionPanel *>());
        Texts.prepend(Form->windowTitle());
        break;
    }
    // Waits for the modal handler in the cases that open a dialog; the other cases have already
    // filled Texts.
    QTRY_VERIFY(!Texts.isEmpty());
    QCOMPARE(Texts.first(), shown.first());
    for (const QString &Text : shown)
        QVERIFY2(Texts.contains(Text), qPrintable(Text + u" not in "_s + Texts.join(u" | "_s)));
    if (language == u"en"_s) {
        QStringList Russian = CyrillicTexts(Texts);
        // The card's stored Russian field names are the only Cyrillic allowed in an English
        // window; StoredData is filled only in the mapping row.
        Russian.removeIf([&StoredData](const QString &Text) { return StoredData.contains(Text); });
        QVERIFY2(Russian.isEmpty(), qPrintable(Russian.join(u" | "_s)));
    }
}

namespace {

// The messages of the table below.
enum TMessage { mSaveQuestion, mMissingProject, mDamagedProject, mMissingLog, mImportSummary, mRemoveEntry };

} // namespace

void TestLanguage::messages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("message");
    // %1 stands for the file's name; none for the libraries' own wording.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<unsigned>("flags");

    // Each tuple holds the row name, the message, its Russian and English text, and the flags the
    // hook must record; the summary expects flags 0.
    const QList<std::tuple<const char *, TMessage, QString, QString, unsigned>> Rows = {
        {"save question", mSaveQuestion, u"Сохранить проект?"_s, u"Save the project?"_s, mbYesNoCancelQuestion},
        {"missing project", mMissingProject, u"%1\nФайл не найден."_s, u"%1\nFile not found."_s, mbIconWarning},
        {"damaged project", mDamagedProject, QString(), QString(), mbIconError},
        {"missing log", mMissingLog, u"Файл журнала не найден: %1"_s, u"Log file not found: %1"_s, mbIconError},
        {"import summary", mImportSummary,
         u"Импорт завершён.\nДобавлено: 2, объединено с уже записанными: 0, пропущено: 0 (кодировка UTF-8)."_s,
         u"Import finished.\nAdded: 2, merged with QSOs already in the log: 0, skipped: 0 (encoding UTF-8)."_s, 0},
        {"remove from repository", mRemoveEntry, u"Удалить «Группа компонентов (2)» из репозитория?"_s,
         u"Remove \"Component group (2)\" from the repository?"_s, mbYesNoQuestion},
    };
    // Every message becomes one row per language, named like "en missing log", with all Russian
    // rows first.
    for (const QString &Language : {u"ru"_s, u"en"_s})
        for (const auto &[Name, Message, Russian, English, Flags] : Rows)
            QTest::addRow("%s %s", qPrintable(Language), Name)
                << Language << int(Message) << (Language == u"en"_s ? English : Russian) << Flags;
}

// The main window's questions and errors, each brought by its command or key.
void TestLanguage::messages()
{
    QFETCH(QString, language);
    QFETCH(int, message);
    QFETCH(QString, expected);
    QFETCH(unsigned, flags);
    SwitchTo(language);
    // As in windows(), the log and repository are cleared so the import counts and the single
    // repository entry come out the same in every row.
    QFile::remove(ConfigDir() + u"/log.sqlite"_s);
    QVERIFY(QDir(ConfigDir() + u"/Repository"_s).removeRecursively());
    TMainForm *Form = Start();
    QVERIFY(Form);
    TQSLCard *Card = Form->Card();
    // Reports whether the whole byte array was written.
    const auto Write = [](const QString &Path, const QByteArray &Bytes) {
        QFile File(Path);
        return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
    };

    QString File;
    switch (message) {
    case mSaveQuestion:
        // A changed card, and the window closed with Alt+F4: Cancel keeps it open.
        Card->Add(qkRectangle, true, 10, 10, 40, 30);
        QVERIFY(Form->Changed());
        // The queued Cancel answers the save question; the window staying visible shows the close
        // was stopped.
        FAnswers = {idCancel};
        QTest::keyClick(Form->windowHandle(), Qt::Key_F4, Qt::AltModifier);
        QVERIFY(Form->isVisible());
        break;
    case mMissingProject:
    case mDamagedProject:
        // Both cases go through Ctrl+O: gone.qslproj is never written, while damaged.qslproj holds
        // text that is not a project.
        File = FFiles.filePath(message == mMissingProject ? u"gone.qslproj"_s : u"damaged.qslproj"_s);
        if (message == mDamagedProject)
            QVERIFY(Write(File, QByteArray("not a project at all")));
        // AskOpenFileName returns File, so Ctrl+O opens it without a dialog.
        Form->AskOpenFileName = [File] { return File; };
        QTest::keyClick(Form->windowHandle(), Qt::Key_O, Qt::ControlModifier);
        break;
    case mMissingLog:
        File = FFiles.filePath(u"gone.adi"_s);
        // The file does not exist; ImportFile presses Escape if the dialog stays open after its
        // name is refused.
        ImportFile(File);
        break;
    case mImportSummary:
        File = FFiles.filePath(u"two.adi"_s);
        QVERIFY(Write(File, "<EOH>\n<CALL:6>UA3ABC <QSO_DATE:8>20240105 <TIME_ON:4>1200 <EOR>\n"
                            "<CALL:6>DL1XYZ <QSO_DATE:8>20240106 <TIME_ON:4>1300 <EOR>\n"));
        ImportFile(File);
        break;
    case mRemoveEntry: {
        // Two components added as one entry, removed from the panel with Delete; No keeps it.
        Card->Add(qkRectangle, true, 10, 10, 40, 30);
        Card->Add(qkEllipse, true, 60, 10, 40, 30);
        Card->setFocus();
        QTest::keyClick(Form->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Form->windowHandle(), Qt::Key_R, Qt::ControlModifier);
        QListWidget *List = Form->RepositoryPanel()->List();
        // One entry for the two components, since the repository folder was cleared above.
        QTRY_COMPARE(List->count(), 1);
        // Clicking the item gives the list focus, checked next, so the Delete below goes to the
        // panel.
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(List->item(0)).center());
        QCOMPARE(QApplication::focusWidget(), List);
        // Messages so far are cleared so that only the removal question is counted.
        FMessages.clear();
        FMessageFlags.clear();
        // No refuses the removal, so the entry is still listed.
        FAnswers = {idNo};
        QTest::keyClick(Form->windowHandle(), Qt::Key_Delete);
        QCOMPARE(List->count(), 1);
        break;
    }
    }
    // Each case must bring exactly one message, with the flags of its row.
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessageFlags.first(), flags);
    const QString Shown = FMessages.first();
    // With %1, File is put in with native separators; with no expected text, only the leading line
    // naming the file is checked.
    if (!expected.isEmpty())
        QCOMPARE(Shown, expected.contains(u"%1"_s) ? expected.arg(QDir::toNativeSeparators(File)) : expected);
    else
        QVERIFY2(Shown.startsWith(QDir::toNativeSeparators(File) + u'\n'), qPrintable(Shown));
    // English rows must show no Cyrillic and Russian rows must show some, so a message left in the
    // wrong language fails either way.
    if (language == u"en"_s)
        QVERIFY2(CyrillicTexts({Shown}).isEmpty(), qPrintable(Shown));
    else
        QVERIFY2(!CyrillicTexts({Shown}).isEmpty(), qPrintable(Shown));
}

// QTEST_MAIN rather than the GUI-less variant, since the slots open windows.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
