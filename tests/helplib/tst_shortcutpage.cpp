#include "KardolanApp.h"
#include "MainFormFixture.h"
#include "../common/VisibleTexts.h"
#include "../common/Translators.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTranslator>

#include <map>

using namespace Qt::StringLiterals;

namespace {

QString PlainText(const QString &Html)
{
    return QTextDocumentFragment::fromHtml(Html).toPlainText();
}

// The keys the page shows for each command, as the reader sees them.
std::map<QString, QStringList> PageKeys(const QString &Html)
{
    std::map<QString, QStringList> Keys;
    static const QRegularExpression Row(u"<tr><td>(.*?)</td><td>(.*?)</td>"_s);
    static const QRegularExpression Key(u"<kbd>(.*?)</kbd>"_s);
    for (const QRegularExpressionMatch &Match : Row.globalMatch(Html)) {
        QStringList &Shown = Keys[PlainText(Match.captured(1))];
        for (const QRegularExpressionMatch &One : Key.globalMatch(Match.captured(2)))
            Shown << PlainText(One.captured(1));
    }
    return Keys;
}

} // namespace

// The book's page of shortcuts, as the build wrote it, against the keys of
// the main window's commands as the running window has them.
class TestShortcutPage : public QObject, private TMainFormFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program's setup: the Russian names of keys come from it.
        SetUpApplication(*qApp);
        InstallFixture();
    }
    void cleanup()
    {
        CloseForm();
        UseLanguage(u"ru"_s);
    }

    void pageShowsEveryCommandsKeys_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<bool>("russian"); // whether the page has Russian text
        QTest::newRow("Russian") << u"ru"_s << u"Help"_s << u"Сочетания клавиш"_s << u"Отменить"_s << true;
        QTest::newRow("English") << u"en"_s << u"Help.en"_s << u"Keyboard shortcuts"_s << u"Undo"_s << false;
    }

    // Each book's page, in its language, against the window in that language.
    void pageShowsEveryCommandsKeys()
    {
        QFETCH(QString, language);
        QFETCH(QString, book);
        QFETCH(QString, title);
        QFETCH(QString, undo);
        QFETCH(bool, russian);
        QFile Page(QStringLiteral(KARDOLAN_BIN_DIR "/") + book + u"/Shortcuts.html"_s);
        QVERIFY2(Page.open(QIODevice::ReadOnly), qPrintable(Page.errorString()));
        const QString Html = QString::fromUtf8(Page.readAll());
        QVERIFY(Html.contains(u"<html lang=\""_s + language + u"\">"_s));
        QVERIFY(Html.contains(u"<title>"_s + title + u"</title>"_s) && Html.contains(u"<h1>"_s + title + u"</h1>"_s));
        QCOMPARE(CyrillicTexts({PlainText(Html)}).isEmpty(), !russian);
        std::map<QString, QStringList> Shown = PageKeys(Html);

        UseLanguage(language);
        TMainForm *Form = Start();
        QVERIFY(Form);
        for (const QAction *Action : Form->actions()) {
            if (Action->shortcuts().isEmpty())
                continue;
            QStringList Live;
            for (const QKeySequence &Key : Action->shortcuts())
                Live << Key.toString(QKeySequence::NativeText);
            const auto Row = Shown.find(Action->text());
            QVERIFY2(Row != Shown.end(), qPrintable(u"no row for "_s + Action->text()));
            QCOMPARE(Row->second, Live);
            Shown.erase(Row);
        }
        // Nothing else: a row of a command that has lost its keys is stale.
        QStringList Stale;
        for (const auto &[Caption, Keys] : Shown)
            Stale << Caption;
        QCOMPARE(Stale, QStringList());
        // The keys a beginner looks for first are there, as the window names them.
        QCOMPARE(PageKeys(Html)[undo], QStringList{u"Ctrl+Z"_s});
    }

private:
    static void UseLanguage(const QString &Language)
    {
        DropTranslators();
        SetUpApplication(*qApp, Language);
    }
};

QTEST_MAIN(TestShortcutPage)
#include "tst_shortcutpage.moc"
