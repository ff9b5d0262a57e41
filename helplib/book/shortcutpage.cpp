// shortcutpage: writes the book's page of keyboard shortcuts from the main
// window's own commands, so the page cannot tell other keys than the window
// answers to. The window is made off screen with the program's settings
// (Russian key names included) and read: every command with keys, in the
// order of the window's command table.
// Usage: shortcutpage PROGRAM_FOLDER OUTPUT_HTML
#include "AppUtils.h"
#include "KardolanApp.h"
#include "TMainForm.h"
#include "TSafeFileDevice.h"
#include "tvnAPI.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <cstdio>
#include <memory>

namespace {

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

QString Rows(const QList<QAction *> &Actions)
{
    QString Html;
    for (const QAction *Action : Actions) {
        if (Action->shortcuts().isEmpty())
            continue;
        QStringList Keys;
        for (const QKeySequence &Key : Action->shortcuts())
            Keys << QStringLiteral("<kbd>%1</kbd>").arg(Key.toString(QKeySequence::NativeText).toHtmlEscaped());
        Html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(Action->text().toHtmlEscaped(), Keys.join(QStringLiteral(" или ")),
                         TipText(Action).toHtmlEscaped());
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
    SetUpApplication(App);
    if (argc != 3)
        return Fail(QStringLiteral("usage: shortcutpage PROGRAM_FOLDER OUTPUT_HTML"));
    tvnAPI::SetProgramDir(QFile::decodeName(argv[1]));
    QDir().mkpath(GetConfigDir());

    std::unique_ptr<TMainForm> Form(TSrzForm::Create<TMainForm>(QStringList{}));
    Form->SetFreeOnClose(false);
    // Shown and settled as in the program: the window's end expects its start to have run.
    Form->show();
    QApplication::processEvents();
    const QString Title = QStringLiteral("Сочетания клавиш");
    const QString Page =
        QStringLiteral(
            "<!DOCTYPE html>\n"
            "<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>%1</title>\n"
            "<style>body { font-family: sans-serif; } h1 { color: #1F497D; } .nav { font-size: small; }\n"
            "table { border-collapse: collapse; } td, th { border: 1px solid #A0A0A0; padding: 3px 6px; "
            "vertical-align: top; }</style>\n"
            "</head><body>\n"
            "<p class=\"nav\"><a href=\"Contents.html\">Содержание</a></p>\n"
            "<h1>%1</h1>\n"
            "<p>Все команды главного окна, у которых есть сочетание клавиш. Таблица составляется при сборке "
            "программы из самих команд окна, поэтому клавиши в ней всегда те, на которые окно отвечает. "
            "Сочетание действует, где бы в главном окне ни был фокус ввода; команда, недоступная сейчас "
            "(например, «Копировать» без выделенного компонента), клавишей тоже не выполняется.</p>\n"
            "<table>\n<tr><th>Команда</th><th>Клавиши</th><th>Что делает</th></tr>\n%2</table>\n"
            "<p>Клавиши, которые не являются командами (стрелки для перемещения и изменения размеров, Tab, "
            "Enter и Esc на карточке, F10 и Alt для ленты, клавиши панели репозитория), перечислены в главе "
            "<a href=\"Components.html#keys\">Карточка и компоненты</a>.</p>\n"
            "</body></html>\n")
            .arg(Title, Rows(Form->actions()));
    QString Error;
    if (!TSafeFileDevice::WriteFile(QFile::decodeName(argv[2]), Page.toUtf8(), &Error))
        return Fail(QFile::decodeName(argv[2]) + QStringLiteral(": ") + Error);
    return 0;
}
