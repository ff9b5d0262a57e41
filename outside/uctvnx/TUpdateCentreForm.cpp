/*
 * Builds the update centre dialog and its parts. A rich-text label shows the installed version
 * record. A plain-text label shows the program path taken from the command line, when there is
 * one. A word-wrapped text explains how updates arrive, with the home page added when the record
 * has one, and a Close button rejects the dialog. F1 opens the help page keyed by the dialog's
 * object name, and a help failure is shown in a message box instead of escaping the slot.
 */
#include "TUpdateCentreForm.h"

#include "EtvnAPI.h"
#include "MessageBox.h"
#include "ProgramVersion.h"
#include "tvnAPI.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TUpdateCentreForm::TUpdateCentreForm(const QStringList &Arguments, QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("UpdateCentreForm"));
    setWindowTitle(tr("Центр обновлений Tervani"));
    auto *layout = new QVBoxLayout(this);

    // The version record the about boxes read, so both show one number.
    const TProgramVersion installed = ReadProgramVersion();
    // The label is rich text because of the bold name, so the version text is HTML-escaped;
    // trimmed() drops any leading or trailing whitespace VersionText returns.
    auto *version = new QLabel(QStringLiteral("<b>Kardolan</b><br>") + VersionText(installed).trimmed().toHtmlEscaped());
    version->setObjectName(QStringLiteral("VersionLabel"));
    layout->addWidget(version);
    const QString programFile = ProgramOf(Arguments);
    if (!programFile.isEmpty()) {
        auto *program = new QLabel(tr("Программа: %1").arg(programFile));
        program->setObjectName(QStringLiteral("ProgramLabel"));
        // Plain text, so a path containing < or & is shown literally and not read as markup.
        program->setTextFormat(Qt::PlainText);
        program->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(program);
    }
    QString updates = tr(
        "<p>В Linux программа обновляется вместе с системой или вручную:</p>"
        "<ul><li>если она установлена пакетом дистрибутива, новая версия приходит с обновлениями системы "
        "(например, <code>sudo apt update &amp;&amp; sudo apt upgrade</code>);</li>"
        "<li>если она собрана из исходных текстов или установлена архивом, новую версию собирают или "
        "устанавливают так же, как текущую.</li></ul>");
    // Without a home page this paragraph is left out; the page is escaped because the surrounding
    // text is rich text.
    if (!installed.HomePage.isEmpty())
        updates += tr("<p>Новые версии публикуются на сайте %1.</p>").arg(installed.HomePage.toHtmlEscaped());
    updates += tr("<p>Сама программа ничего не скачивает и не устанавливает.</p>");
    auto *text = new QLabel(updates);
    text->setObjectName(QStringLiteral("UpdatesLabel"));
    text->setWordWrap(true);
    layout->addWidget(text);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(460);

    // F1: the page about this window in the program's book, beside the centre.
    auto *help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, [this] {
        try {
            tvnAPI::ShowHelp(objectName());
        } catch (const EtvnAPI &Error) {
            RunMessageBox(this, windowTitle(), Error.Message(), mbIconError);
        }
    });
    addAction(help);
}

// Example: {"c", "/opt/a", "b/run", "{12-AB}"} gives end 3 and joins items 1 and 2 into "/opt/a
// b/run". Fewer than two arguments, or a first word other than "c", give an empty string and no
// program line.
QString TUpdateCentreForm::ProgramOf(const QStringList &Arguments)
{
    if (Arguments.size() < 2 || Arguments.first() != QLatin1String("c"))
        return {};
    static const QRegularExpression marker(QStringLiteral("^\\{[0-9A-Fa-f-]+\\}$"));
    qsizetype end = Arguments.size();
    // The marker is dropped only when something stays before it: {"c", "{AB}"} keeps "{AB}" as the
    // program.
    if (end > 2 && marker.match(Arguments.last()).hasMatch())
        --end;
    return Arguments.mid(1, end - 1).join(QLatin1Char(' '));
}
