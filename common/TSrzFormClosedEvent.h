#pragma once

#include "kcommon_export.h"

#include <QEvent>
#include <QString>
#include <QWidget>

// Sent to the main window by a settings-persisting form that closes and is
// released: the text identifies the message, Form is the closing window.
class KCOMMON_EXPORT TSrzFormClosedEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(QEvent::User + 1324);

    TSrzFormClosedEvent(const QString &Text, WId Form) : QEvent(EventType), Text(Text), Form(Form) {}

    QString Text;
    WId Form;
};
