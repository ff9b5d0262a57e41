#pragma once

#include "KShellExport.h"
#include "TCardMapping.h"

#include <QDialog>

#include <array>

class QLineEdit;

// "Поля и профиль станции...": which log fields fill each data field of the
// card, and the station's own values for the fields a log leaves empty.
class KSHELL_EXPORT TLogMappingForm : public QDialog
{
    Q_OBJECT

public:
    // Names: the card's data fields, in the order of the mapping.
    TLogMappingForm(const TCardMapping &Mapping, const QStringList &Names, QWidget *Parent = nullptr);

    TCardMapping Mapping() const;

private:
    TCardMapping FMapping;
    std::array<QLineEdit *, TCardMapping::FieldCount> FFields{};
    std::array<QLineEdit *, TCardMapping::FieldCount> FProfile{};
};
