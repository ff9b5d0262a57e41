#pragma once

#include "KShellExport.h"

#include <QWidget>

// The splash window shown while the main window is built: 288 × 154,
// a pyramid gradient, the logo and the product's lines.
class KSHELL_EXPORT TLogoForm : public QWidget
{
    Q_OBJECT

public:
    explicit TLogoForm(QWidget *Parent = nullptr);

    // The product logo: a small QSL card with an antenna, drawn at any size.
    static QImage Logo(int Size);

protected:
    void paintEvent(QPaintEvent *Event) override;
};
