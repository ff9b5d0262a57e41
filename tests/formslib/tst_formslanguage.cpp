// The forms library's windows in the interface language. The library is
// loaded by file name through the program's binding, as the designer loads
// it, and its catalog joins the application's only then.
#include "../common/VisibleTexts.h"
#include "FormsTestSupport.h"
#include "TestDataBase.h"
#include "Translations.h"
#include "tvnAPI.h"
#include "../common/Translators.h"

#include <QTranslator>
#include <QToolBar>

using namespace Qt::StringLiterals;

class TestFormsLanguage : public QObject
{
    Q_OBJECT

private:
    // Window whose native id is handed to the library as the owner of every form shown here.
    QWidget FCaller;
    // Temporary directory that initTestCase makes the configuration home, so settings written by
    // the forms stay out of the real one.
    QTemporaryDir FHome;

    // As a start in Language: the catalogs installed so far go first.
    static void UseLanguage(const QString &Language)
    {
        DropTranslators();
        SetInterfaceLanguage(Language);
    }

    // Searches every tool bar of the form for the first action whose text equals Text exactly,
    // mnemonic ampersand included. The match is on translated text, so callers pass the text in
    // the current row's language. If nothing matches, the test fails with the text that was asked
    // for.
    static void ClickTool(QWidget *Form, const QString &Text)
    {
        for (QToolBar *Bar : Form->findChildren<QToolBar *>())
            for (QAction *Action : Bar->actions())
                if (Action->text() == Text) {
                    // The bar's own button for the action is clicked, so the click takes the path
                    // a user's click would.
                    QTest::mouseClick(Bar->widgetForAction(Action), Qt::LeftButton);
                    return;
                }
        QFAIL(qPrintable(u"no tool "_s + Text));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FHome.isValid());
        // Set before any form is shown, so every configuration file the forms write goes into
        // FHome.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FHome.path()));
        // The binding loads the forms library by file name from this directory.
        tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
        PlaceCaller(FCaller, QRect(100, 100, 700, 500));
    }

    // Ends in Russian whichever rows ran, for example when only the English row is selected.
    void cleanupTestCase() { UseLanguage(u"ru"_s); }

    // The table editor, its column chooser (from its tool bar) and the note
    // editor: in English nothing of them is Russian, in Russian they are as
    // before. English first, so the Russian rows show the catalog gone again.
    void windows_data()
    {
        // Each of the three lists holds the texts one window must show, and its first item must be
        // that window's title.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("editor");
        QTest::addColumn<QStringList>("chooser");
        QTest::addColumn<QStringList>("notes");

        // The second editor item doubles as the tool text that ClickTool uses to open the column
        // chooser.
        QTest::newRow("English") << u"en"_s
                                 << QStringList{u"Data Editor"_s, u"Choose columns"_s, u"Records: 2"_s,
                                                u"Search in"_s, u"Exact match"_s, u"Delete the row"_s}
                                 << QStringList{u"Columns"_s, u"Columns:"_s, u"Move the column up"_s, u"&OK"_s}
                                 << QStringList{u"Text Editor"_s, u"Word wrap"_s, u"Search "_s, u"Options"_s};
        QTest::newRow("Russian") << u"ru"_s
                                 << QStringList{u"Редактор данных"_s, u"Выбор колонок"_s, u"Количество записей: 2"_s,
                                                u"Где искать"_s, u"Точный поиск"_s, u"Удалить строку"_s}
                                 << QStringList{u"Управление колонками"_s, u"Колонки:"_s,
                                                u"Переместить колонку вверх"_s, u"&ОК"_s}
                                 << QStringList{u"Текстовый редактор"_s, u"Перенос по словам"_s, u"Поиск "_s,
                                                u"Настройки"_s};
    }

    void windows()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, editor);
        QFETCH(QStringList, chooser);
        QFETCH(QStringList, notes);
        // Switched before any form is created, so the library's windows are built in this row's
        // language.
        UseLanguage(language);

        // The two entries are why the editor is expected to show "Records: 2" or "Количество
        // записей: 2".
        TTestDataBase Base({u"UA1A"_s, u"UA2B"_s});
        QStringList EditorTexts, ChooserTexts, NoteTexts;
        // The handlers are registered before the call that shows the editor. The chooser's handler
        // is registered inside the editor's handler, before ClickTool opens the chooser.
        OnModal(u"DBEditForm"_s, [&](QWidget *Form) {
            EditorTexts = VisibleTexts(Form, {Form->findChild<QComboBox *>(u"mnuFields"_s)});
            OnModal(u"SelectTableFieldForm"_s, [&](QWidget *Chooser) {
                ChooserTexts = VisibleTexts(Chooser);
                // Escape closes the chooser, so ClickTool returns and the editor's handler can go
                // on to accept.
                QTest::keyClick(Chooser, Qt::Key_Escape);
            });
            ClickTool(Form, editor.at(1));
            // Accepting closes the editor, so FmShowDBEditor returns and the texts can be checked.
            qobject_cast<QDialog *>(Form)->accept();
        });
        tvnAPI::FmShowDBEditor(static_cast<uintptr_t>(FCaller.winId()), Base.Model.get(), u"journal"_s, QString());

        OnModal(u"NoteEditForm"_s, [&](QWidget *Form) {
            NoteTexts = VisibleTexts(Form);
            qobject_cast<QDialog *>(Form)->reject();
        });
        QString Text = u"CQ DX"_s;
        tvnAPI::FmShowNoteEditor(static_cast<uintptr_t>(FCaller.winId()), QString(), u"texteditor"_s, QString(), Text);

        // Pairs the texts captured from each window with that window's expected list.
        for (const auto &[Texts, Expected] :
             {std::pair{EditorTexts, editor}, std::pair{ChooserTexts, chooser}, std::pair{NoteTexts, notes}}) {
            // An empty list means the window's handler never ran. The message then names the title
            // that was awaited.
            QVERIFY2(!Texts.isEmpty(), qPrintable(Expected.first()));
            QCOMPARE(Texts.first(), Expected.first()); // the title
            // Apart from the title, the order is free. Each expected text only has to appear
            // somewhere among the shown ones.
            for (const QString &Shown : Expected)
                QVERIFY2(Texts.contains(Shown), qPrintable(Shown + u" in "_s + Texts.join(u" | "_s)));
            // Only the English row bans Cyrillic altogether, and the failure lists every Cyrillic
            // text found.
            if (language == u"en")
                QVERIFY2(CyrillicTexts(Texts).isEmpty(), qPrintable(CyrillicTexts(Texts).join(u" | "_s)));
        }
    }
};

QTEST_MAIN(TestFormsLanguage)
#include "tst_formslanguage.moc"
