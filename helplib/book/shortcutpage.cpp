// shortcutpage: writes the book's page of keyboard shortcuts from the main
// window's own commands, so the page cannot tell other keys than the window
// answers to. The window is made off screen with the program's settings in
// the book's language (its key names included) and read: every command with
// keys, in the order of the window's command table.
// Usage: shortcutpage PROGRAM_FOLDER OUTPUT_HTML [LANGUAGE]
#include "AppUtils.h"
#include "KardolanApp.h"
#include "TMainForm.h"
#include "TRibbon.h"
#include "TSafeFileDevice.h"
#include "Translations.h"
#include "tvnAPI.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The page's own texts; the window's come from the program's catalogs.
struct TShortcutPage
{
    Q_DECLARE_TR_FUNCTIONS(TShortcutPage)
};

int Fail(const QString &Text)
{
    std::fprintf(stderr, "shortcutpage: %s\n", Text.toLocal8Bit().constData());
    return 1;
}

// The screen tip is "<b>caption</b><br>text"; the page wants the text.
QString TipText(const QAction *Action)
{
    const QString Tip = Action->toolTip();
    const qsizetype Break = Tip.indexOf(QLatin1String("<br>"));
    if (Break < 0)
        return {};
    return QTextDocumentFragment::fromHtml(Tip.mid(Break + 4)).toPlainText().replace(u'\n', u' ');
}

QString Quoted(const QString &Text)
{
    return TShortcutPage::tr("«%1»").arg(QString(Text).remove(u'&'));
}

// The application menu and its submenus: where Action is, or a copy of it
// that shows its key after a tab.
QStringList InMenu(const QMenu *Menu, const QAction *Action, const QString &Key, const QString &Path)
{
    QStringList Found;
    for (const QAction *Item : Menu->actions()) {
        if (Item->menu())
            Found << InMenu(Item->menu(), Action, Key, Path + u" → "_s + Quoted(Item->text()));
        else if (Item == Action || (!Key.isEmpty() && Item->text().endsWith(u'\t' + Key)))
            Found << Path + (Item == Action ? QString() : u" ("_s + Quoted(Item->text().section(u'\t', 0, 0)) + u')');
    }
    return Found;
}

// Where the window offers Action besides its keys: the ribbon's groups, the
// application menu, the quick-access bar, the right-click menus.
QString Places(const TMainForm &Form, const QAction *Action)
{
    const auto *Ribbon = Form.findChild<TRibbon *>();
    QStringList Found;
    const QStringList Pages = Ribbon->PageCaptions();
    for (int Page = 0; Page < Ribbon->PageCount(); ++Page)
        for (const TRibbonGroup *Group : Ribbon->Page(Page)->Groups()) {
            bool Here = false;
            for (const QToolButton *Button : Group->findChildren<QToolButton *>())
                Here = Here || Button->defaultAction() == Action;
            // A checkable command shows as a check box with its caption.
            for (const QCheckBox *Box : Group->findChildren<QCheckBox *>())
                Here = Here || (Action->isCheckable() && Box->text() == Action->text());
            if (Here)
                Found << TShortcutPage::tr("лента: %1 → %2").arg(Quoted(Pages.value(Page)),
                                                                   Quoted(Group->Caption()));
        }
    Found << InMenu(Ribbon->ApplicationMenu(), Action, Action->shortcut().toString(QKeySequence::NativeText),
                    TShortcutPage::tr("меню кнопки приложения"));
    for (const QToolButton *Button : Ribbon->QuickAccessBar()->findChildren<QToolButton *>())
        if (Button->defaultAction() == Action)
            Found << TShortcutPage::tr("панель быстрого доступа");
    // The window's own menus are the right-click ones and the drop-downs of commands.
    QList<const QMenu *> DropDowns;
    for (const QAction *Command : Form.actions())
        DropDowns << Command->menu();
    for (const QMenu *Menu : Form.findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        if (!DropDowns.contains(Menu) && Menu->actions().contains(const_cast<QAction *>(Action))) {
            Found << TShortcutPage::tr("контекстное меню (правая кнопка мыши)");
            break;
        }
    return Found.join(u"; "_s);
}

QString Rows(const TMainForm &Form)
{
    QString Html;
    for (const QAction *Action : Form.actions()) {
        if (Action->shortcuts().isEmpty())
            continue;
        QStringList Keys;
        for (const QKeySequence &Key : Action->shortcuts())
            Keys << QStringLiteral("<kbd>%1</kbd>").arg(Key.toString(QKeySequence::NativeText).toHtmlEscaped());
        Html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>\n")
                    .arg(Action->text().toHtmlEscaped(), Keys.join(TShortcutPage::tr(" или ")),
                         TipText(Action).toHtmlEscaped(), Places(Form, Action).toHtmlEscaped());
    }
    return Html;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window reads and writes its settings; a build must not touch the user's.
    QTemporaryDir Config;
    qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
    QApplication App(argc, argv);
    if (argc != 3 && argc != 4)
        return Fail(QStringLiteral("usage: shortcutpage PROGRAM_FOLDER OUTPUT_HTML [LANGUAGE]"));
    const QString Language = argc == 4 ? QString::fromLatin1(argv[3]) : u"ru"_s;
    SetUpApplication(App, Language);
    tvnAPI::SetProgramDir(QFile::decodeName(argv[1]));
    QDir().mkpath(GetConfigDir());

    std::unique_ptr<TMainForm> Form(TSrzForm::Create<TMainForm>(QStringList{}));
    Form->SetFreeOnClose(false);
    const QString Page =
        QStringLiteral(
            "<!DOCTYPE html>\n"
            "<html lang=\"%1\"><head><meta charset=\"utf-8\"><title>%2</title>\n"
            "<style>body { font-family: sans-serif; } h1 { color: #1F497D; } .nav { font-size: small; }\n"
            "table { border-collapse: collapse; } td, th { border: 1px solid #A0A0A0; padding: 3px 6px; "
            "vertical-align: top; }</style>\n"
            "</head><body>\n"
            "<p class=\"nav\"><a href=\"Contents.html\">%3</a></p>\n"
            "<h1>%2</h1>\n"
            "<p>%4</p>\n"
            "<table>\n<tr><th>%5</th><th>%6</th><th>%7</th><th>%8</th></tr>\n%9</table>\n"
            "<p>%10</p>\n"
            "</body></html>\n")
            .arg(InterfaceLanguage(), TShortcutPage::tr("Сочетания клавиш"), TShortcutPage::tr("Содержание"),
                 TShortcutPage::tr("Все команды главного окна, у которых есть сочетание клавиш. Таблица "
                                   "составляется при сборке программы из самих команд окна, поэтому клавиши в ней "
                                   "всегда те, на которые окно отвечает. Сочетание действует, где бы в главном окне "
                                   "ни был фокус ввода; команда, недоступная сейчас (например, «Копировать» без "
                                   "выделенного компонента), клавишей тоже не выполняется."),
                 TShortcutPage::tr("Команда"), TShortcutPage::tr("Клавиши"), TShortcutPage::tr("Что делает"),
                 TShortcutPage::tr("Где ещё найти"), Rows(*Form),
                 TShortcutPage::tr("Клавиши, которые не являются командами (стрелки для перемещения и изменения "
                                   "размеров, Tab, Enter и Esc на карточке, F10 и Alt для ленты, клавиши панели "
                                   "репозитория), перечислены в главе <a href=\"Components.html#keys\">Карточка и "
                                   "компоненты</a>."));
    QString Error;
    if (!TSafeFileDevice::WriteFile(QFile::decodeName(argv[2]), Page.toUtf8(), &Error))
        return Fail(QFile::decodeName(argv[2]) + QStringLiteral(": ") + Error);
    return 0;
}
