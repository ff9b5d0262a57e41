// Every window the designer's commands open, walked in English and in
// Russian: each command of the window is given, with a text component
// selected and a log of QSOs open, and every window and message it brings is
// read and closed with Escape. In English nothing shows a Cyrillic letter; in
// Russian the same windows keep their Russian titles. The data field names
// are stored data and read the same in both.

#include "KardolanApp.h"
#include "MainFormFixture.h"
#include "QSLTypes.h"
#include "TQSLCard.h"
#include "TQsoLog.h"
#include "TRibbon.h"
#include "../common/VisibleTexts.h"
#include "../common/Translators.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Adif = R"(Walk log <ADIF_VER:5>3.1.4 <EOH>
<CALL:6>UA3ABC <QSO_DATE:8>20240105 <TIME_ON:4>1200 <BAND:3>20m <MODE:3>SSB <QSL_SENT:1>R <EOR>
<CALL:6>DL1XYZ <QSO_DATE:8>20240106 <TIME_ON:4>1300 <BAND:3>40m <MODE:2>CW <QSL_SENT:1>Q <EOR>
)";

// A window a command opened: its class, title and what it shows.
struct TVisited
{
    QString Class;
    QString Title;
    QStringList Texts;
};

bool IsCyrillic(const QString &Text)
{
    return !CyrillicTexts({Text}).isEmpty();
}

} // namespace

class TestWindowWalk : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { CloseForm(); }
    void walk_data();
    void walk();

private:
    void SetLanguage(const QString &Language);
    QList<TVisited> Visit(TMainForm *Form, QAction *Command);

    QTemporaryDir FWork;
};

void TestWindowWalk::initTestCase()
{
    InstallFixture();
    QVERIFY(FWork.isValid());
    qputenv("TMPDIR", QFile::encodeName(FWork.path()));
    // The log the log commands work on.
    const QString Source = FWork.filePath(u"walk.adi"_s);
    QFile File(Source);
    QVERIFY(File.open(QIODevice::WriteOnly));
    QCOMPARE(File.write(Adif), qint64(Adif.size()));
    File.close();
    TQsoLog Log;
    QVERIFY2(Log.Open(ConfigDir() + u"/log.sqlite"_s), qPrintable(Log.ErrorText()));
    TImportSummary Summary;
    QVERIFY2(Log.ImportFile(Source, TLogEncoding::Auto, Summary), qPrintable(Log.ErrorText()));
    QCOMPARE(Log.Count(), qint64(2));
}

// As a start in that language: the translators of the other one go.
void TestWindowWalk::SetLanguage(const QString &Language)
{
    DropTranslators();
    SetUpApplication(*qApp, Language);
}

QList<TVisited> TestWindowWalk::Visit(TMainForm *Form, QAction *Command)
{
    QList<TVisited> Visited;
    QSet<QWidget *> Known;
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (Window->isVisible())
            Known.insert(Window);
    // Each new window is read and closed as it shows, modal ones from inside
    // their own loop, windows opened from it (a file dialog) in turn.
    QTimer Poll;
    Poll.setInterval(30);
    connect(&Poll, &QTimer::timeout, this, [&] {
        for (QWidget *Window : QApplication::topLevelWidgets()) {
            if (!Window->isVisible() || Known.contains(Window) || qobject_cast<QMenu *>(Window)
                || Window->windowType() == Qt::ToolTip)
                continue;
            Known.insert(Window);
            Visited.append({QString::fromLatin1(Window->metaObject()->className()), Window->windowTitle(),
                            VisibleTexts(Window)});
            QTest::keyClick(Window, Qt::Key_Escape);
            if (Window->isVisible())
                Window->close();
            return;
        }
    });
    Poll.start();
    Command->trigger();
    // Windows that are not modal show after the command returns.
    QTest::qWait(300);
    Poll.stop();
    Form->activateWindow();
    return Visited;
}

void TestWindowWalk::walk_data()
{
    QTest::addColumn<QString>("Language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("ru") << u"ru"_s;
}

void TestWindowWalk::walk()
{
    QFETCH(QString, Language);
    SetLanguage(Language);
    TMainForm *Form = Start();
    QVERIFY(Form);
    Form->NewProject(false);
    Form->Card()->Add(qkText, true, 100, 100, 81, 41);

    // Commands that leave the window or start another program are walked elsewhere.
    const QList<QAction *> Skipped{Form->mnuExit, Form->mnuHelp, Form->mnuCheckUpdates, Form->mnuLanguages[0],
                                   Form->mnuLanguages[1]};
    QStringList Failures;
    QStringList Walked; // "command → window class", in the order opened
    QSet<QString> Classes;
    for (QAction *Command : Form->findChildren<QAction *>()) {
        if (Skipped.contains(Command) || !Command->isEnabled() || Command->text().isEmpty())
            continue;
        const QString Name = Command->text();
        if (!Form->Card()->SelectedItem()) {
            Form->Card()->SelectComponent(0);
            Form->UpdateCommands();
        }
        if (!Command->isEnabled())
            continue;
        FMessages.clear();
        FAnswers.clear();
        const QList<TVisited> Visited = Visit(Form, Command);
        for (const TVisited &Window : Visited) {
            Walked << Name + u" → "_s + Window.Class;
            Classes.insert(Window.Class);
            // The data field names are stored data, listed as they stand.
            QStringList Shown = Window.Texts;
            for (const QString &Field : TQSLCard::DefaultDataFields())
                Shown.removeAll(Field);
            if (Language == u"en"_s)
                for (const QString &Text : CyrillicTexts(Shown))
                    Failures << Name + u" → "_s + Window.Class + u": "_s + Text;
            else if (!IsCyrillic(Window.Title))
                Failures << Name + u" → "_s + Window.Class + u" has no Russian title: "_s + Window.Title;
        }
        if (Language == u"en"_s)
            for (const QString &Text : CyrillicTexts(FMessages))
                Failures << Name + u" → message: "_s + Text;
        // A command may have replaced the project or taken the component away.
        if (Form->Card()->ItemCount() == 0)
            Form->Card()->Add(qkText, true, 100, 100, 81, 41);
    }
    // The window itself: ribbon, menus, panels and status bar.
    // The languages go by their own names.
    QStringList Shown = VisibleTexts(Form);
    for (const QAction *Choice : Form->mnuLanguages)
        Shown.removeAll(Choice->text());
    if (Language == u"en"_s)
        for (const QString &Text : CyrillicTexts(Shown))
            Failures << u"main window: "_s + Text;
    else if (!IsCyrillic(Form->windowTitle() + Form->Ribbon()->PageCaptions().join(u' ')))
        Failures << u"main window has no Russian texts"_s;
    for (const QString &Failure : Failures)
        qWarning("%s", qPrintable(Failure));
    QVERIFY2(Failures.isEmpty(), qPrintable(u"%1 texts not in the interface language, the first: %2"_s.arg(Failures.size()).arg(Failures.value(0))));

    // The walk reached every kind of window the commands open.
    const QSet<QString> Expected{u"TFileDialog"_s, u"TModelOptionsForm"_s, u"TTextOptionsForm"_s, u"QColorDialog"_s,
                                 u"TAboutForm"_s, u"TLogImportForm"_s, u"TLogMappingForm"_s, u"TLogPrintForm"_s,
                                 u"TDBEditForm"_s, u"TPmPreviewForm"_s};
    QVERIFY2(Classes.contains(Expected), qPrintable(Walked.join(u'\n')));
}

QTEST_MAIN(TestWindowWalk)
#include "tst_windowwalk.moc"
