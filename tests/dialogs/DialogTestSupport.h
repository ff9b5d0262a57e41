#pragma once

#include "TDialogHost.h"
#include "TQSLCard.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// The main window's side of a dialog: records every description, snapshot
// and message, and the card's change notifications in one event list, so a
// test sees their order.
class TTestHost : public TDialogHost
{
public:
    QString Description() const override { return FDescription; }
    void ShowDescription(const QString &Value) override
    {
        FDescription = Value;
        Descriptions << Value;
    }
    void TakeUndoSnapshot() override { Events << QStringLiteral("snapshot"); }
    int ShowMessageBox(const QString &Text, unsigned Flags) override
    {
        Messages << QStringLiteral("%1 %2").arg(Flags).arg(Text);
        return 1;
    }

    int Count(const QString &Event) const { return static_cast<int>(Events.count(Event)); }

    QString FDescription;
    QStringList Descriptions;
    QStringList Events;
    QStringList Messages;
};

// A card whose changes are logged into the host's event list.
class TTestCard
{
public:
    explicit TTestCard(TTestHost &Host)
    {
        Card.OnChange = [&Host](QObject *) { Host.Events << QStringLiteral("change"); };
    }

    TQSLComponent &Add(uint8_t Kind)
    {
        return *Card.Items(Card.Add(Kind, true, 16, 16, 120, 40));
    }

    // The whole card as its stream: equal bytes mean nothing changed.
    QByteArray Bytes()
    {
        QBuffer Buffer;
        Buffer.open(QIODevice::WriteOnly);
        Card.SaveToStream(Buffer, false);
        return Buffer.data();
    }

    TQSLCard Card;
};

// Runs Interact on the dialog of type T once it is shown modally, then
// closes it with OK or Cancel.
template <class T>
void WhenShown(std::function<void(T &)> Interact, bool Ok)
{
    QTimer::singleShot(0, [Interact, Ok] {
        QTRY_VERIFY(qobject_cast<T *>(QApplication::activeModalWidget()) != nullptr);
        auto *Form = qobject_cast<T *>(QApplication::activeModalWidget());
        // Focus moves only inside the active window.
        Form->activateWindow();
        if (!QTest::qWaitForWindowActive(Form))
            qWarning("the dialog did not become active");
        if (Interact)
            Interact(*Form);
        if (Ok)
            Form->OkButton->click();
        else
            Form->CancelButton->click();
    });
}
