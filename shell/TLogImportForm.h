#pragma once

#include "KShellExport.h"
#include "LogEncoding.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Импорт...": which log file to read and in which text encoding, for when
// the one found in the file is wrong.
class KSHELL_EXPORT TLogImportForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLogImportForm(QWidget *Parent = nullptr);

    QString FileName() const;
    TLogEncoding Encoding() const;

    void accept() override;

private:
    void Browse();
    void UpdateButtons();

    QLineEdit *FFile;
    QComboBox *FEncoding;
    QPushButton *FImport;
};
