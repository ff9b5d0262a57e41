#pragma once

class QDialog;
class QPushButton;
class QWidget;

// The bottom panel of the resizable picture dialogs: "&ОК" (default,
// accepts) and "Отм&ена" (rejects), kept at the right.
QWidget *NewButtonPanel(QDialog *Dialog, int Height, QPushButton *&Ok, QPushButton *&Cancel);
