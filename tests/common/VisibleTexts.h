#pragma once

// What a window shows or tips, for the tests of the interface languages: its
// title, labels, buttons, check boxes, group boxes, tab titles, list, tree,
// table and combo box entries, header titles, placeholders and commands.
// Combo boxes in Skipped list stored data (field names) and stay as they are.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

inline QStringList VisibleTexts(const QWidget *Window, const QList<const QComboBox *> &Skipped = {})
{
    QStringList Texts{Window->windowTitle(), Window->toolTip()};
    for (const QAction *Action : Window->actions())
        Texts << Action->text() << Action->toolTip();
    for (const QWidget *Widget : Window->findChildren<QWidget *>()) {
        Texts << Widget->toolTip();
        for (const QAction *Action : Widget->actions())
            Texts << Action->text() << Action->toolTip();
        if (const auto *Button = qobject_cast<const QAbstractButton *>(Widget))
            Texts << Button->text();
        else if (const auto *Label = qobject_cast<const QLabel *>(Widget))
            Texts << Label->text();
        else if (const auto *Group = qobject_cast<const QGroupBox *>(Widget))
            Texts << Group->title();
        else if (const auto *Edit = qobject_cast<const QLineEdit *>(Widget))
            Texts << Edit->placeholderText();
        else if (const auto *Tabs = qobject_cast<const QTabBar *>(Widget))
            for (int I = 0; I < Tabs->count(); ++I)
                Texts << Tabs->tabText(I);
        else if (const auto *List = qobject_cast<const QListWidget *>(Widget))
            for (int I = 0; I < List->count(); ++I)
                Texts << List->item(I)->text();
        else if (const auto *Combo = qobject_cast<const QComboBox *>(Widget); Combo && !Skipped.contains(Combo))
            for (int I = 0; I < Combo->count(); ++I)
                Texts << Combo->itemText(I);
        else if (const auto *Header = qobject_cast<const QHeaderView *>(Widget); Header && Header->model())
            for (int I = 0; I < Header->count(); ++I)
                Texts << Header->model()->headerData(I, Header->orientation()).toString();
    }
    return Texts;
}

// The texts among Texts written in Cyrillic letters: an English window shows none.
inline QStringList CyrillicTexts(const QStringList &Texts)
{
    static const QRegularExpression Cyrillic(QStringLiteral("\\p{Cyrillic}"));
    QStringList Found;
    for (const QString &Text : Texts)
        if (Text.contains(Cyrillic))
            Found << Text;
    return Found;
}
