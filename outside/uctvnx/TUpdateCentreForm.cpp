#include "TUpdateCentreForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TUpdateCentreForm::TUpdateCentreForm(const QString &Version, const QString &ProgramFile, QWidget *Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("UpdateCentreForm"));
    setWindowTitle(QString::fromUtf8("Центр обновлений Tervani"));
    auto *layout = new QVBoxLayout(this);

    auto *version = new QLabel(QString::fromUtf8("<b>Kardolan</b>, установлена версия %1").arg(Version.toHtmlEscaped()));
    version->setObjectName(QStringLiteral("VersionLabel"));
    layout->addWidget(version);
    if (!ProgramFile.isEmpty()) {
        auto *program = new QLabel(QString::fromUtf8("Программа: %1").arg(ProgramFile));
        program->setTextFormat(Qt::PlainText);
        program->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(program);
    }
    auto *text = new QLabel(QString::fromUtf8(
        "<p>В Linux программа обновляется вместе с системой или вручную:</p>"
        "<ul><li>если она установлена пакетом дистрибутива, новая версия приходит с обновлениями системы "
        "(например, <code>sudo apt update &amp;&amp; sudo apt upgrade</code>);</li>"
        "<li>если она собрана из исходных текстов или установлена архивом, новую версию берут на странице "
        "выпусков проекта и собирают или устанавливают её так же, как текущую.</li></ul>"
        "<p>Сама программа ничего не скачивает и не устанавливает.</p>"));
    text->setWordWrap(true);
    layout->addWidget(text);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QString::fromUtf8("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}
