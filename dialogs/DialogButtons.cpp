/*
 * Builds this button panel as a child of Dialog, so the dialog owns and deletes it; the caller
 * gets both buttons through Ok and Cancel and must place the returned panel in its own layout.
 */
#include "DialogButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QWidget *NewButtonPanel(QDialog *Dialog, int Height, QPushButton *&Ok, QPushButton *&Cancel)
{
    auto *Panel = new QWidget(Dialog);
    Panel->setFixedHeight(Height);
    auto *Buttons = new QHBoxLayout(Panel);
    Buttons->setContentsMargins(8, 0, 8, 0);
    // The stretch ahead of the buttons pushes them right, and the zero top and bottom margins
    // leave the fixed Height alone to size the panel.
    Buttons->addStretch();
    Ok = new QPushButton(QCoreApplication::translate("DialogButtons", "&ОК"), Panel);
    Ok->setDefault(true);
    Cancel = new QPushButton(QCoreApplication::translate("DialogButtons", "Отм&ена"), Panel);
    Buttons->addWidget(Ok);
    Buttons->addWidget(Cancel);
    QObject::connect(Ok, &QPushButton::clicked, Dialog, &QDialog::accept);
    QObject::connect(Cancel, &QPushButton::clicked, Dialog, &QDialog::reject);
    return Panel;
}
