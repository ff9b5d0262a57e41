// The interface language: the "--lang" argument, the choice on the ribbon and
// its memory, the English ribbon and property dialogs, and card files that do
// not depend on the language. The suite starts in Russian and turns English
// part-way, as a restart in English would.

#include "KardolanApp.h"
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

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

using namespace Qt::StringLiterals;

class TestLanguage : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { CloseForm(); }

    void languageArgument_data();
    void languageArgument();
    void choiceRemembered();
    void cardUnchangedByLanguage();
    void englishRibbon();
    void englishDialogs_data();
    void englishDialogs();

private:
    void SwitchToEnglish();
    // Picks an entry of the "Язык интерфейса" drop-down on the "Настройки"
    // page: by a click on the entry, or by the arrow keys and Enter.
    void ChooseLanguage(int Index, bool ByKeyboard);
    QByteArray Saved(TMainForm *Form, const QString &Name);

    QTemporaryDir FFiles;
    bool FEnglish = false;
};

void TestLanguage::initTestCase()
{
    InstallFixture();
    SetUpApplication(*qApp);
}

void TestLanguage::init()
{
    FMessages.clear();
    FAnswers.clear();
}

void TestLanguage::SwitchToEnglish()
{
    if (!FEnglish) {
        // As a start in English: Qt's Russian texts go with the Russian session.
        for (QTranslator *Translator : qApp->findChildren<QTranslator *>()) {
            qApp->removeTranslator(Translator);
            Translator->deleteLater();
        }
        SetUpApplication(*qApp, u"en"_s);
    }
    FEnglish = true;
}

void TestLanguage::languageArgument_data()
{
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
    QTest::newRow("project split in words")
        << QStringList{u"/cards/My"_s, u"--lang"_s, u"en"_s, u"card.qslproj"_s} << u"en"_s
        << QStringList{u"/cards/My"_s, u"card.qslproj"_s} << false;
    QTest::newRow("unknown") << QStringList{u"--lang"_s, u"de"_s, Project} << u"ru"_s << QStringList{Project}
                             << true;
    QTest::newRow("upper case is unknown") << QStringList{u"--lang=EN"_s} << u"ru"_s << QStringList{} << true;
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
    QCOMPARE(TakeLanguageArgument(arguments, Error), language);
    QCOMPARE(arguments, left);
    QCOMPARE(!Error.isEmpty(), error);
    if (error) {
        QVERIFY2(Error.contains(u"Неизвестный язык интерфейса"_s), qPrintable(Error));
        QVERIFY2(Error.contains(u"ru и en"_s), qPrintable(Error));
    }
}

void TestLanguage::ChooseLanguage(int Index, bool ByKeyboard)
{
    TMainForm *Form = FForm.get();
    auto *Tabs = Form->Ribbon()->findChild<QTabBar *>();
    QVERIFY(Tabs);
    const int Settings = static_cast<int>(Form->Ribbon()->PageCaptions().indexOf(
        FEnglish ? u"Settings"_s : u"Настройки"_s));
    QVERIFY(Settings >= 0);
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Settings).center());
    QToolButton *Button = nullptr;
    for (QToolButton *Candidate : Form->Ribbon()->findChildren<QToolButton *>())
        if (Candidate->defaultAction() == Form->mnuLanguage)
            Button = Candidate;
    QVERIFY(Button);
    QTRY_VERIFY(Button->isVisible());
    bool Picked = false;
    QTimer::singleShot(50, this, [&] {
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!Menu)
            return;
        QAction *Entry = Menu->actions().value(Index);
        if (!Entry)
            return;
        Picked = true;
        if (ByKeyboard) {
            for (int i = 0; i <= Index; ++i)
                QTest::keyClick(Menu, Qt::Key_Down);
            QCOMPARE(Menu->activeAction(), Entry);
            QTest::keyClick(Menu, Qt::Key_Return);
        } else {
            QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Entry).center());
        }
    });
    QTest::mouseClick(Button, Qt::LeftButton);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(Picked);
}

void TestLanguage::choiceRemembered()
{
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
    QCOMPARE(FMessages, QStringList{u"Язык интерфейса будет изменён при следующем запуске программы."_s});
    QCOMPARE(FMessageFlags, QList<unsigned>{mbIconInformation});
    QCOMPARE(Form->Language(), u"en"_s);
    // This run keeps its language until the restart.
    QCOMPARE(Form->Ribbon()->PageCaptions().first(), u"Главная"_s);
    CloseForm();
    QCOMPARE(TMainForm::StoredLanguage(), u"en"_s);

    Form = Start();
    QVERIFY(Form);
    QCOMPARE(Form->Language(), u"en"_s);
    QVERIFY(Form->mnuLanguages[1]->isChecked());
    QVERIFY(!Form->mnuLanguages[0]->isChecked());
    FMessages.clear();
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
    QVERIFY(Text.contains("<_Language type=\"String\">ru</_Language>"));
    Text.replace("<_Language type=\"String\">ru</_Language>", "<_Language type=\"String\">xx</_Language>");
    QVERIFY(Settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(Settings.write(Text), Text.size());
    Settings.close();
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
    Form->AskSaveFileName = [Path](const QString &) { return Path; };
    const bool Done = Form->SaveProject(QString(), true);
    Form->AskSaveFileName = nullptr;
    QFile File(Path);
    return Done && File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

void TestLanguage::cardUnchangedByLanguage()
{
    // A card with data fields, made and saved in Russian.
    TMainForm *Form = Start();
    QVERIFY(Form);
    TQSLCard *Card = Form->Card();
    Form->NewProject(false);
    const QStringList Fields = Card->DataFields();
    QVERIFY(Fields.contains(u"Позывной"_s));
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
    QCOMPARE(Form->Card()->DataFields(), Fields);
    QCOMPARE(TQSLCard::DefaultDataFields(), Fields);
    QCOMPARE(Saved(Form, u"english.qslproj"_s), Russian);
}

void TestLanguage::englishRibbon()
{
    SwitchToEnglish();
    TMainForm *Form = Start();
    QVERIFY(Form);
    TRibbon *Ribbon = Form->Ribbon();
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
    const auto CheckEnglish = [&Cyrillic](const QStringList &Texts) {
        for (const QString &Text : Texts)
            QVERIFY2(!Text.contains(Cyrillic), qPrintable(Text));
    };

    QStringList Texts;
    QStringList Nested;
    WhenModal<QDialog>([&](QDialog *Dialog) {
        QList<const QComboBox *> Fields;
        if (const auto *TextForm = qobject_cast<const TTextOptionsForm *>(Dialog))
            Fields << TextForm->ComboBox4;
        Texts = VisibleTexts(Dialog, Fields);
        // The image dialog's picture collection and region chooser, opened by
        // their buttons; the region needs a picture, pasted from the clipboard.
        if (auto *ImageForm = qobject_cast<TImageOptionsForm *>(Dialog)) {
            QTest::mouseClick(ImageForm->PictureFrame1->TvSpeedButton3, Qt::LeftButton);
            for (QPushButton *Button : {ImageForm->PictureFrame1->Button3, ImageForm->PictureFrame1->Button1}) {
                if (!Button->isEnabled())
                    continue;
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
    if (Kind == qkCursor) {
        Form->mnuModelOptions->trigger();
    } else {
        QImage Picture(40, 30, QImage::Format_RGB32);
        Picture.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(Picture);
        Form->Card()->Add(static_cast<uint8_t>(Kind), true, 100, 100, 81, 41);
        Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form));
        QTest::keyClick(Form->windowHandle(), Qt::Key_F2);
    }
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

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
