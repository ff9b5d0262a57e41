#pragma once

// Helpers of the tests that start the family's outside programs from the
// main window: clicking a ribbon command and finding the processes started.

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWidget>

// The ids of running processes started as Program with these first arguments.
inline QList<qint64> ProcessesOf(const QString &Program, const QStringList &Arguments)
{
    QList<qint64> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!number || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QStringList argv = QString::fromUtf8(cmdline.readAll()).split(QChar(0));
        if (argv.size() > Arguments.size() && argv[0] == Program && argv.mid(1, Arguments.size()) == Arguments)
            found << pid;
    }
    return found;
}

// Clicks the ribbon tab Page, then the visible button captioned Command.
inline bool ClickRibbonCommand(QWidget *Form, const QString &Page, const QString &Command)
{
    auto *tabs = Form->findChild<QTabBar *>();
    if (!tabs)
        return false;
    // Captions carry their mnemonics ("&Справка").
    const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
    int tab = 0;
    while (tab < tabs->count() && plain(tabs->tabText(tab)) != Page)
        ++tab;
    if (tab == tabs->count())
        return false;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    for (QToolButton *button : Form->findChildren<QToolButton *>()) {
        if (button->isVisible() && plain(button->text()) == Command) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}
