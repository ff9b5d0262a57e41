#include "KardolanApp.h"
#include "MainFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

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
    void cleanupTestCase() { CloseForm(); }

    void pageShowsEveryCommandsKeys()
    {
        QFile Page(QStringLiteral(KARDOLAN_BIN_DIR "/Help/Shortcuts.html"));
        QVERIFY2(Page.open(QIODevice::ReadOnly), qPrintable(Page.errorString()));
        const QString Html = QString::fromUtf8(Page.readAll());
        QVERIFY(Html.contains(u"<title>Сочетания клавиш</title>"_s) && Html.contains(u"<h1>Сочетания клавиш</h1>"_s));
        std::map<QString, QStringList> Shown = PageKeys(Html);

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
        QCOMPARE(PageKeys(Html)[u"Отменить"_s], QStringList{u"Ctrl+Z"_s});
    }
};

QTEST_MAIN(TestShortcutPage)
#include "tst_shortcutpage.moc"
