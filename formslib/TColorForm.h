#pragma once

#include "QSLTypes.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QLabel;
class TTvColorPicker;

// "Настройка цветов": up to six named colours, each a label and a picker in
// one row. Rows the caller names show their label; the pickers always show.
class TColorForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int RowCount = 6;

    explicit TColorForm(QWidget *Owner = nullptr);

    QStringList ColorFields() const { return FColorFields; }
    // Names separated by ";"; name i shows row i with the name as its caption.
    void SetColorFields(const QString &Value);
    // Picker k takes *Colors[k] for k up to LastIndex (at most the sixth).
    void SetColors(TColor *const *Colors, int LastIndex);
    // Writes picker k's colour through Colors[k] for k up to LastIndex.
    void GetColors(TColor *const *Colors, int LastIndex) const;

    std::array<QLabel *, RowCount> Labels{};
    std::array<TTvColorPicker *, RowCount> Pickers{};

private:
    QStringList FColorFields;
};
