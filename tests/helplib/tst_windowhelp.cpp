// F1 in every window the main window opens lands on that window's page: the
// windows are opened as a user opens them, F1 is pressed where the focus is,
// the topic the help library receives is looked up in the built index of the
// book, and the page it names must be about that window.
#include "KardolanApp.h"
#include "MainFormFixture.h"
#include "THelpIndex.h"
#include "TMainForm.h"
#include "TQSLCard.h"
#include "TQsoLog.h"
#include "TRepositoryPanel.h"
#include "TRibbon.h"
#include "TShotManifest.h"
#include "TUpdateCentreForm.h"
#include "../common/Translators.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLibrary>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QWindow>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Captions of commands too long for a key of the index, and their keys.
using TShortened = QMap<QString, QString>;

// Opens the next window from the one before it (the main window first).
using TOpen = std::function<void(TMainForm *Form, QWidget *From)>;

struct TWindowRow
{
    const char *Name;
    std::vector<TOpen> Path; // empty: the main window itself
    QString Book;            // "Help" (the program's) or "tvnhelp" (the forms library's)
    QString TitleWord;       // a word the page's title and heading carry
    bool Modeless = false;   // the last step opens no modal window (a drop-down, a panel)
};

void ClickButton(QWidget *Window, const QString &Caption)
{
    for (QAbstractButton *Button : Window->findChildren<QAbstractButton *>()) {
        if (Button->isVisible() && Button->text().remove(u'&') == Caption) {
            QTest::mouseClick(Button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(u"no button "_s + Caption));
}

// Clicks the ribbon's page Page, then the button of the command Command.
TOpen Ribbon(const QString &Page, const QString &Command)
{
    return [=](TMainForm *Form, QWidget *) {
        auto *Tabs = Form->Ribbon()->findChild<QTabBar *>();
        QVERIFY(Tabs);
        for (int Tab = 0; Tab < Tabs->count(); ++Tab)
            if (Tabs->tabText(Tab).remove(u'&') == Page)
                QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Tab).center());
        for (QToolButton *Button : Form->Ribbon()->findChildren<QToolButton *>()) {
            if (Button->isVisible() && Button->defaultAction() && Button->defaultAction()->text() == Command) {
                QTest::mouseClick(Button, Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable(u"no command "_s + Command));
    };
}

TOpen Keys(QKeyCombination Key)
{
    return [=](TMainForm *, QWidget *From) { QTest::keyClick(From, Key.key(), Key.keyboardModifiers()); };
}

TOpen Button(const QString &Caption)
{
    return [=](TMainForm *, QWidget *From) { ClickButton(From, Caption); };
}

// Picks a component tool on the ribbon and drags the component out on the
// card; its properties open.
TOpen Place(const QString &Tool)
{
    return [=](TMainForm *Form, QWidget *) {
        Ribbon(u"Главная"_s, Tool)(Form, Form);
        QWindow *Window = Form->windowHandle();
        const auto At = [Form](QPoint P) { return Form->Card()->mapTo(Form, P); };
        QTest::mousePress(Window, Qt::LeftButton, {}, At({30, 30}));
        QTest::mouseMove(Window, At({31, 31}));
        QTest::mouseMove(Window, At({120, 80}));
        QTest::mouseMove(Window, At({200, 120}));
        QTest::mouseRelease(Window, Qt::LeftButton, {}, At({200, 120}));
    };
}

// The application menu's command Caption, through the menu by mouse; a
// caption with a slash goes through a sub-menu.
TOpen AppMenu(const QString &Caption)
{
    return [=](TMainForm *Form, QWidget *) {
        // The menu runs a loop of its own: it is worked in from a timer.
        QTimer::singleShot(0, Form, [=] {
            QMenu *Menu = Form->Ribbon()->ApplicationMenu();
            QTRY_VERIFY(Menu->isVisible());
            for (const QString &Item : Caption.split(u'/')) {
                QAction *Found = nullptr;
                for (QAction *Action : Menu->actions())
                    if (Action->text().section(u'\t', 0, 0) == Item)
                        Found = Action;
                QVERIFY2(Found, qPrintable(Item));
                QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Found).center());
                if (Found->menu()) {
                    Menu = Found->menu();
                    QTRY_VERIFY(Menu->isVisible());
                }
            }
        });
        QTest::mouseClick(Form->Ribbon()->ApplicationButton(), Qt::LeftButton);
    };
}

// The palette of the window's first colour picker, opened with its button;
// the palette takes no focus, which stays in the picker.
QWidget *OpenPalette(QWidget *From)
{
    for (QWidget *Picker : From->findChildren<QWidget *>()) {
        if (!Picker->inherits("TTvColorPicker") || !Picker->isVisible())
            continue;
        QTest::mouseClick(Picker->findChild<QAbstractButton *>(), Qt::LeftButton);
        for (QWidget *Child : Picker->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (Child->isWindow() && Child->isVisible())
                return Child;
    }
    return nullptr;
}

// The picture frame takes a picture from the clipboard: the region needs one.
TOpen RegionOfAPastedPicture()
{
    return [](TMainForm *, QWidget *From) {
        QImage Picture(64, 48, QImage::Format_RGB32);
        Picture.fill(Qt::darkCyan);
        QGuiApplication::clipboard()->setImage(Picture);
        for (QAbstractButton *Paste : From->findChildren<QAbstractButton *>())
            if (Paste->toolTip() == u"Вставить из буфера обмена"_s) {
                QTRY_VERIFY(Paste->isEnabled());
                QTest::mouseClick(Paste, Qt::LeftButton);
            }
        ClickButton(From, u"Регион"_s);
    };
}

const std::vector<TWindowRow> &Rows()
{
    static const std::vector<TWindowRow> Rows{
        {"main window", {}, u"Help"_s, u"Главное окно"_s},
        {"application menu", {[](TMainForm *Form, QWidget *) {
                                 QTest::mouseClick(Form->Ribbon()->ApplicationButton(), Qt::LeftButton);
                             }},
         u"Help"_s, u"Главное окно"_s, true},
        {"repository panel", {[](TMainForm *Form, QWidget *) {
                                 Form->mnuRepositoryPanel->setChecked(true);
                                 auto *List = Form->RepositoryPanel()->findChild<QAbstractItemView *>();
                                 QVERIFY(List && List->isVisible());
                                 List->setFocus();
                             }},
         u"Help"_s, u"Главное окно"_s, true},
        {"settings page", {[](TMainForm *Form, QWidget *) {
                              auto *Tabs = Form->Ribbon()->findChild<QTabBar *>();
                              for (int Tab = 0; Tab < Tabs->count(); ++Tab)
                                  if (Tabs->tabText(Tab).remove(u'&') == u"Настройки"_s)
                                      QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(Tab).center());
                          }},
         u"Help"_s, u"Главное окно"_s, true},
        {"card layout", {Keys(Qt::CTRL | Qt::Key_M)}, u"Help"_s, u"Свойства макета"_s},
        {"text", {Place(u"Текстовый компонент"_s)}, u"Help"_s, u"Свойства текста"_s},
        {"data field", {Place(u"Компонент вывода данных"_s)}, u"Help"_s, u"поля данных"_s},
        {"font", {Place(u"Текстовый компонент"_s), Button(u"Шрифт"_s)}, u"Help"_s, u"Свойства текста"_s},
        {"note editor", {Place(u"Текстовый компонент"_s), Button(u"Править в редакторе"_s)}, u"tvnhelp"_s,
         u"Текстовый редактор"_s},
        {"line", {Place(u"Горизонтальная линия"_s)}, u"Help"_s, u"Свойства линий"_s},
        {"ellipse", {Place(u"Элипс"_s)}, u"Help"_s, u"Свойства линий"_s},
        {"colour palette", {Place(u"Прямоугольник"_s), [](TMainForm *, QWidget *From) { QVERIFY(OpenPalette(From)); }},
         u"Help"_s, u"Выбор цвета"_s, true},
        {"other colours", {Place(u"Прямоугольник"_s), [](TMainForm *, QWidget *From) {
                               QWidget *Palette = OpenPalette(From);
                               QVERIFY(Palette);
                               ClickButton(Palette, u"Другой..."_s);
                           }},
         u"Help"_s, u"Выбор цвета"_s},
        {"picture", {Place(u"Изображение"_s)}, u"Help"_s, u"Свойства изображения"_s},
        {"clipart gallery", {Place(u"Изображение"_s), Button(u"Картинки"_s)}, u"Help"_s, u"Коллекция рисунков"_s},
        {"picture region", {Place(u"Изображение"_s), RegionOfAPastedPicture()}, u"Help"_s, u"региона"_s},
        {"open project", {Keys(Qt::CTRL | Qt::Key_O)}, u"Help"_s, u"Открытие и сохранение"_s},
        {"save project", {AppMenu(u"Сохранить.../Сохранить под другим именем"_s)}, u"Help"_s,
         u"Открытие и сохранение"_s},
        {"save as picture", {AppMenu(u"Сохранить.../Сохранить в виде рисунка"_s)}, u"Help"_s,
         u"Сохранить в виде рисунка"_s},
        {"save in the old format", {AppMenu(u"Сохранить.../Сохранить в старом формате"_s)}, u"Help"_s,
         u"Открытие и сохранение"_s},
        {"print preview", {Keys(Qt::CTRL | Qt::Key_P)}, u"Help"_s, u"Печать"_s},
        {"own sheet", {Keys(Qt::CTRL | Qt::Key_P), Button(u"Свой лист..."_s)}, u"Help"_s, u"Свой лист"_s},
        {"grid colour", {Ribbon(u"Настройки"_s, u"Цвет сетки"_s)}, u"Help"_s, u"Выбор цвета"_s},
        {"open log", {Ribbon(u"Журнал"_s, u"Открыть журнал..."_s)}, u"Help"_s, u"Открытие и сохранение"_s},
        {"export log", {Ribbon(u"Журнал"_s, u"Экспорт ADIF..."_s)}, u"Help"_s, u"Открытие и сохранение"_s},
        {"log import", {Ribbon(u"Журнал"_s, u"Импорт..."_s)}, u"Help"_s, u"Импорт журнала"_s},
        {"log fields", {Ribbon(u"Журнал"_s, u"Поля и профиль станции..."_s)}, u"Help"_s, u"профиль станции"_s},
        {"log editor", {Ribbon(u"Журнал"_s, u"Редактор журнала"_s)}, u"tvnhelp"_s, u"Редактор данных"_s},
        {"log editor columns", {Ribbon(u"Журнал"_s, u"Редактор журнала"_s), Button(u"Выбор колонок"_s)},
         u"tvnhelp"_s, u"Управление колонками"_s},
        {"about", {Ribbon(u"Справка"_s, u"О программе..."_s)}, u"Help"_s, u"О программе"_s},
    };
    return Rows;
}

} // namespace

class TestWindowHelp : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup()
    {
        CloseForm();
        UseLanguage(u"ru"_s);
    }
    void f1ShowsThePageOfTheWindow_data();
    void f1ShowsThePageOfTheWindow();
    void f1InTheLogWindows_data();
    void f1InTheLogWindows();
    void f1InTheUpdateCentre();
    void f1InTheFormsLibraryWindows_data();
    void f1InTheFormsLibraryWindows();
    void everyCommandHasAKey_data();
    void everyCommandHasAKey();
    void everyPictureAndLinkExists_data();
    void everyPictureAndLinkExists();
    void everyPictureIsAsNewAsItsWindow_data();
    void everyPictureIsAsNewAsItsWindow();

private:
    // The topic of the last help call, "" when none came.
    QString ShownTopic(QString *Folder = nullptr) const;
    // Presses F1 where the focus is inside Window.
    QString PressF1(QWidget *Window, QString *Folder);
    // Walks Path from the main window, presses F1 in the last window and
    // closes every window it opened; the topic and the book's folder.
    void Walk(const std::vector<TOpen> &Path, bool Modeless, QString &Topic, QString &Folder);
    // Requires that Topic maps in Folder's built index to an existing page
    // whose title and heading carry Word.
    void RequirePageAbout(const QString &Folder, const QString &Topic, const QString &Word);
    // The interface language of the windows made from now on.
    static void UseLanguage(const QString &Language)
    {
        DropTranslators();
        SetUpApplication(*qApp, Language);
    }

    QTemporaryDir FProgram;
    QString FLog;
};

void TestWindowHelp::initTestCase()
{
    InstallFixture();
    // The program folder: the build's own, with a help library that records
    // its calls in place of the real one.
    QVERIFY(FProgram.isValid());
    for (const QString &Entry : QDir(QStringLiteral(KARDOLAN_BIN_DIR)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString Target = Entry == u"libtvnhelpsysw.so"_s
                                   ? QStringLiteral(KARDOLAN_FAKE_DIR "/full/libtvnhelpsysw.so")
                                   : QStringLiteral(KARDOLAN_BIN_DIR "/") + Entry;
        QVERIFY(QFile::link(Target, FProgram.filePath(Entry)));
    }
    tvnAPI::SetProgramDir(FProgram.path());
    FLog = FProgram.filePath(u"help.log"_s);
    qputenv("KARDOLAN_FAKE_LOG", QFile::encodeName(FLog));
}

QString TestWindowHelp::ShownTopic(QString *Folder) const
{
    QFile Log(FLog);
    if (!Log.open(QIODevice::ReadOnly))
        return {};
    QString Topic;
    for (const QString &Line : QString::fromUtf8(Log.readAll()).split(u'\n')) {
        if (!Line.startsWith(u"hsShowHelp "_s))
            continue;
        const QStringList Fields = Line.mid(11).split(u'|');
        Topic = Fields.value(2);
        if (Folder)
            *Folder = Fields.value(1);
    }
    return Topic;
}

QString TestWindowHelp::PressF1(QWidget *Window, QString *Folder)
{
    QFile::remove(FLog);
    QWidget *Focus = QApplication::focusWidget();
    if (!Focus || Focus->window() != Window)
        Focus = Window;
    QTest::keyClick(Focus, Qt::Key_F1);
    return ShownTopic(Folder);
}

void TestWindowHelp::Walk(const std::vector<TOpen> &Path, bool Modeless, QString &Topic, QString &Folder)
{
    TMainForm *Form = FForm.get();
    std::function<void(size_t, QWidget *)> Step = [&](size_t Index, QWidget *From) {
        if (Index == Path.size()) {
            Topic = PressF1(From, &Folder);
            return;
        }
        if (Index + 1 == Path.size() && Modeless) {
            // A drop-down, which may run a loop of its own: F1 goes where the
            // keys go while it shows.
            QTimer::singleShot(300, this, [&, From] {
                QWidget *Drop = QApplication::activePopupWidget();
                Topic = PressF1(Drop ? Drop : From, &Folder);
                if (Drop)
                    Drop->close();
            });
            Path[Index](Form, From);
            QTRY_VERIFY(!Folder.isEmpty());
            return;
        }
        WhenModalWindow([From](QWidget *Window) { return Window != From && Window->isActiveWindow(); },
                        [&, Index](QWidget *Window) {
                            QTest::qWait(50); // laid out and focused
                            Step(Index + 1, Window);
                            QTRY_VERIFY(QApplication::activeModalWidget() == Window);
                            if (auto *Dialog = qobject_cast<QDialog *>(Window))
                                Dialog->reject();
                            else
                                Window->close();
                        });
        Path[Index](Form, From);
        // A window that blocks in its own loop is closed by now; one that
        // does not is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == (From == Form ? nullptr : From), 10000);
    };
    Step(0, Form);
}

void TestWindowHelp::RequirePageAbout(const QString &Folder, const QString &Topic, const QString &Word)
{
    QVERIFY2(!Topic.isEmpty(), "F1 showed no help");
    const QString Page = THelpIndex::FindPage(Folder + u"/Indexes.hif"_s, Topic);
    QVERIFY2(!Page.isEmpty(), qPrintable(u"no key "_s + Topic));
    QFile File(Folder + u'/' + Page);
    QVERIFY2(File.open(QIODevice::ReadOnly), qPrintable(u"no page "_s + Page));
    const QString Html = QString::fromUtf8(File.readAll());
    const QString Title = QRegularExpression(u"<title>(.*?)</title>"_s).match(Html).captured(1);
    const QString Heading = QRegularExpression(u"<h1>(.*?)</h1>"_s).match(Html).captured(1);
    QCOMPARE(Heading, Title);
    QVERIFY2(Title.contains(Word, Qt::CaseInsensitive), qPrintable(Topic + u" → "_s + Page + u": "_s + Title));
    // The book's list of windows leads to the page too.
    const bool Program = QFileInfo(Folder).fileName() == u"Help"_s;
    QFile List(Folder + (Program ? u"/Windows.html"_s : u"/Contents.html"_s));
    QVERIFY(List.open(QIODevice::ReadOnly));
    QVERIFY2(QString::fromUtf8(List.readAll()).contains(u"href=\""_s + Page + u'"'),
             qPrintable(Page + u" is not in the list of windows"_s));
}

void TestWindowHelp::f1ShowsThePageOfTheWindow_data()
{
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < Rows().size(); ++i)
        QTest::newRow(Rows()[i].Name) << int(i);
}

void TestWindowHelp::f1ShowsThePageOfTheWindow()
{
    QFETCH(int, row);
    const TWindowRow &Row = Rows()[size_t(row)];
    TMainForm *Form = Start();
    QVERIFY(Form);
    Form->NewProject(false);
    Form->Card()->setFocus();
    QString Topic, Folder;
    Walk(Row.Path, Row.Modeless, Topic, Folder);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QFileInfo(Folder).fileName(), Row.Book);
    RequirePageAbout(Folder, Topic, Row.TitleWord);
}

void TestWindowHelp::f1InTheLogWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("word");
    QTest::newRow("csv columns") << u"LogCsvForm"_s << u"Столбцы файла CSV"_s;
    QTest::newRow("print cards") << u"LogPrintForm"_s << u"Печать карточек"_s;
}

// The windows that need a log file: the import of a CSV file asks for its
// columns once the import window has closed, and the cards are printed from
// a log with QSOs.
void TestWindowHelp::f1InTheLogWindows()
{
    QFETCH(QString, window);
    QFETCH(QString, word);
    TMainForm *Form = Start();
    QVERIFY(Form);
    Form->NewProject(false);
    QTemporaryDir Work;
    const bool Csv = window == u"LogCsvForm"_s;
    const QString Log = Work.filePath(Csv ? u"log.csv"_s : u"log.adi"_s);
    QFile File(Log);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(Csv ? "Call;Date;Time;Band;Mode\nUA9XYZ;2024-02-01;10:15;20m;SSB\n"
                   : "<ADIF_VER:5>3.1.4 <EOH>\n<CALL:6>UA3ABC <QSO_DATE:8>20240105 <TIME_ON:4>1200 <BAND:3>20m "
                     "<MODE:3>SSB <QSL_SENT:1>R <EOR>\n");
    File.close();

    QString Topic, Folder;
    WhenModalWindow([](QWidget *Window) { return Window->objectName() == u"LogImportForm"_s; },
                    [&](QWidget *Import) {
                        auto *Name = Import->findChild<QLineEdit *>(u"FileName"_s);
                        QVERIFY(Name);
                        Name->setFocus();
                        QTest::keyClicks(Name, Log);
                        if (Csv)
                            WhenModalWindow([](QWidget *Window) { return Window->objectName() == u"LogCsvForm"_s; },
                                            [&](QWidget *Columns) {
                                                QTest::qWait(50);
                                                Topic = PressF1(Columns, &Folder);
                                                Columns->close();
                                            });
                        QTest::keyClick(Name, Qt::Key_Return);
                    });
    Ribbon(u"Журнал"_s, u"Импорт..."_s)(Form, Form);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    if (!Csv) {
        QVERIFY(Form->Log() && Form->Log()->Count() == 1);
        if (!Form->mnuLogPrint->isEnabled())
            QSKIP("no printer is installed: the cards cannot be printed");
        Walk({Ribbon(u"Журнал"_s, u"Печать карточек..."_s)}, false, Topic, Folder);
    }
    if (QTest::currentTestFailed())
        return;
    RequirePageAbout(Folder, Topic, word);
}

// The update centre is a program of its own: F1 there opens the program's
// book beside it.
void TestWindowHelp::f1InTheUpdateCentre()
{
    TUpdateCentreForm Centre({u"c"_s, u"/usr/bin/kardolan"_s});
    Centre.show();
    Centre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Centre));
    QString Folder;
    const QString Topic = PressF1(&Centre, &Folder);
    QCOMPARE(Folder, FProgram.filePath(u"Help"_s));
    RequirePageAbout(Folder, Topic, u"Обновления"_s);
}

void TestWindowHelp::f1InTheFormsLibraryWindows_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("word");
    QTest::newRow("colour editor") << u"fmShowColorEditor"_s << u"Настройка цветов"_s;
    QTest::newRow("about box") << u"fmShowAbout"_s << u"О программе"_s;
}

// The forms library's windows that the program itself does not open, shown
// through the library's exports as other programs of the family show them:
// F1 there opens the library's own book.
void TestWindowHelp::f1InTheFormsLibraryWindows()
{
    QFETCH(QString, function);
    QFETCH(QString, word);
    TMainForm *Form = Start();
    QVERIFY(Form);
    QLibrary Forms(FProgram.filePath(u"libtvnforms.so"_s));
    QVERIFY2(Forms.load(), qPrintable(Forms.errorString()));
    QString Topic, Folder;
    WhenModalWindow([Form](QWidget *Window) { return Window != Form && Window->isActiveWindow(); },
                    [&](QWidget *Window) {
                        QTest::qWait(50);
                        Topic = PressF1(Window, &Folder);
                        Window->close();
                    });
    if (function == u"fmShowAbout"_s) {
        using TShowAbout = void (*)(QCoreApplication *);
        const auto Show = reinterpret_cast<TShowAbout>(Forms.resolve("fmShowAbout"));
        QVERIFY(Show);
        Show(qApp);
    } else {
        using TShowColors = uint16_t (*)(uintptr_t, const char16_t *, const char16_t *, uint32_t *const *, int32_t);
        const auto Show = reinterpret_cast<TShowColors>(Forms.resolve("fmShowColorEditor"));
        QVERIFY(Show);
        uint32_t Color = 0xFF;
        uint32_t *Colors[] = {&Color};
        Show(Form->winId(), u"Kardolan", u"Фон", Colors, 0);
    }
    RequirePageAbout(Folder, Topic, word);
    QCOMPARE(QFileInfo(Folder).fileName(), u"tvnhelp"_s);
}

void TestWindowHelp::everyCommandHasAKey_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("book");
    QTest::addColumn<TShortened>("shortened"); // captions longer than a key

    QTest::newRow("Russian") << u"ru"_s << u"Help"_s
                             << TShortened{
                                    {u"Сохранить под другим именем"_s, u"Сохранить под другим имен"_s},
                                    {u"Сохранить в старом формате"_s, u"Сохранить в старом формат"_s},
                                    {u"Переместить на передний план"_s, u"На передний план"_s},
                                    {u"Переместить на задний план"_s, u"На задний план"_s},
                                    {u"Автоматическое отображение свойств"_s, u"Автоматические свойства"_s},
                                    {u"При запуске создавать новый проект"_s, u"Новый проект при запуске"_s},
                                    {u"Оптимизация используемой памяти"_s, u"Оптимизация памяти"_s},
                                };
    QTest::newRow("English") << u"en"_s << u"Help.en"_s
                             << TShortened{
                                    {u"Fields and station profile"_s, u"Fields and station profil"_s},
                                    {u"Show properties automatically"_s, u"Automatic properties"_s},
                                    {u"Create a new project at start-up"_s, u"New project at start-up"_s},
                                };
}

// Every command of the ribbon and the application menu has a key in the
// index of the book of its language, its caption or a shortened one, that
// names an existing page.
void TestWindowHelp::everyCommandHasAKey()
{
    QFETCH(QString, language);
    QFETCH(QString, book);
    QFETCH(TShortened, shortened);
    UseLanguage(language);
    TMainForm *Form = Start();
    QVERIFY(Form);
    const QString Folder = FProgram.filePath(book);
    const QMap<QString, QString> &Shortened = shortened;
    QStringList Missing;
    for (QAction *Command : Form->actions()) {
        QString Caption = Command->text().remove(u'&');
        if (Caption.endsWith(u"..."_s))
            Caption.chop(3);
        if (Caption.isEmpty())
            continue;
        const QString Key = Shortened.value(Caption, Caption);
        QVERIFY2(Key.size() <= THelpIndex::KeySize, qPrintable(Key));
        const QString Page = THelpIndex::FindPage(Folder + u"/Indexes.hif"_s, Key);
        if (Page.isEmpty() || !QFile::exists(Folder + u'/' + Page))
            Missing << Key;
    }
    QVERIFY2(Missing.isEmpty(), qPrintable(Missing.join(u", "_s)));
}

void TestWindowHelp::everyPictureAndLinkExists_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("program") << FProgram.filePath(u"Help"_s);
    QTest::newRow("forms library") << FProgram.filePath(u"tvnhelp"_s);
    QTest::newRow("program, English") << FProgram.filePath(u"Help.en"_s);
    QTest::newRow("forms library, English") << FProgram.filePath(u"tvnhelp.en"_s);
}

// Every picture and every page a page refers to is in the book.
void TestWindowHelp::everyPictureAndLinkExists()
{
    QFETCH(QString, folder);
    const QDir Book(folder);
    const QRegularExpression Reference(u"(?:src|href)=\"([^\"#:]+)[^\"]*\""_s);
    QStringList Broken;
    for (const QString &Name : Book.entryList({u"*.html"_s})) {
        QFile Page(Book.filePath(Name));
        QVERIFY(Page.open(QIODevice::ReadOnly));
        const QString Html = QString::fromUtf8(Page.readAll());
        for (auto Match = Reference.globalMatch(Html); Match.hasNext();) {
            const QString Target = Match.next().captured(1);
            if (!Book.exists(Target))
                Broken << Name + u" → "_s + Target;
        }
    }
    QVERIFY2(Broken.isEmpty(), qPrintable(Broken.join(u"; "_s)));
}

// The pictures of the windows are taken by scripts/help-screenshots, which
// notes the hash of each window's sources in shots.json: a window changed
// since then has a stale picture.
void TestWindowHelp::everyPictureIsAsNewAsItsWindow_data()
{
    QTest::addColumn<QString>("book");
    QTest::newRow("Russian") << u"kardolan"_s;
    QTest::newRow("English") << u"kardolan_en"_s;
}

void TestWindowHelp::everyPictureIsAsNewAsItsWindow()
{
    QFETCH(QString, book);
    const QDir Book(QStringLiteral(KARDOLAN_SOURCE_DIR "/helplib/book/") + book);
    QFile File(Book.filePath(QString::fromLatin1(TShotManifest::FileName)));
    QVERIFY(File.open(QIODevice::ReadOnly));
    const QJsonObject Manifest = QJsonDocument::fromJson(File.readAll()).object();
    QVERIFY(!Manifest.isEmpty());
    QStringList Stale;
    for (auto Shot = Manifest.begin(); Shot != Manifest.end(); ++Shot) {
        const QJsonObject Entry = Shot.value().toObject();
        const QStringList Sources = TShotManifest::Sources(Entry);
        QVERIFY2(!Sources.isEmpty(), qPrintable(Shot.key()));
        if (!Book.exists(Shot.key()))
            Stale << Shot.key() + u" is missing"_s;
        else if (TShotManifest::SourceHash(QStringLiteral(KARDOLAN_SOURCE_DIR), Sources)
                 != Entry.value(u"hash"_s).toString())
            Stale << Shot.key() + u" is older than "_s + Sources.join(u", "_s);
    }
    const QString Script = book == u"kardolan"_s ? u"scripts/help-screenshots"_s : u"scripts/help-screenshots --lang en"_s;
    QVERIFY2(Stale.isEmpty(), qPrintable(Stale.join(u"; "_s) + u": run "_s + Script));
}

QTEST_MAIN(TestWindowHelp)
#include "tst_windowhelp.moc"
