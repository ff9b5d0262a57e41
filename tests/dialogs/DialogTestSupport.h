#pragma once

#include "TDialogHost.h"
#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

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

// Names what each change notification of the card was raised for. A
// notification comes before its value is stored, so the state seen at the next
// notification (or at the end) shows what the previous one changed. Each
// "change" of the host's event list becomes the names of the properties that
// step changed ("Border", or "Picture+Bounds" when one setter changed both).
class TPropertyLog
{
public:
    using TState = std::vector<std::pair<QString, QVariant>>;

    // Watches one component of the card.
    TPropertyLog(TTestHost &Host, TTestCard &Card, const TQSLComponent &Component)
        : TPropertyLog(Host, Card, [&Component] { return ComponentState(Component); })
    {
    }
    // Watches the card's own layout.
    TPropertyLog(TTestHost &Host, TTestCard &Card)
        : TPropertyLog(Host, Card, [&Card] { return CardState(Card.Card); })
    {
    }

    // The host's events with every change named.
    QStringList Named() const
    {
        QStringList Result;
        for (const QString &Event : FHost.Events) {
            if (!Event.startsWith(QLatin1String("change#"))) {
                Result << Event;
                continue;
            }
            const size_t K = Event.mid(7).toULongLong();
            const TState &Before = FStates.at(K);
            const TState After = K + 1 < FStates.size() ? FStates.at(K + 1) : FState();
            QStringList Changed;
            for (size_t i = 0; i < Before.size(); ++i)
                if (Before[i].second != After[i].second)
                    Changed << Before[i].first;
            Result << (Changed.isEmpty() ? QStringLiteral("nothing") : Changed.join(QLatin1Char('+')));
        }
        return Result;
    }

private:
    TPropertyLog(TTestHost &Host, TTestCard &Card, std::function<TState()> State)
        : FHost(Host)
        , FState(std::move(State))
    {
        Card.Card.OnChange = [this](QObject *) {
            FHost.Events << QStringLiteral("change#%1").arg(FStates.size());
            FStates.push_back(FState());
        };
    }

    static TState ComponentState(const TQSLComponent &C)
    {
        TState S = {
            {QStringLiteral("Bounds"), C.BoundsRect()},
            {QStringLiteral("BorderColor"), C.BorderColor()},
            {QStringLiteral("ForeColor"), C.ForeColor()},
            {QStringLiteral("ForeColor2"), C.ForeColor2()},
            {QStringLiteral("Border"), C.Border()},
            {QStringLiteral("BorderWidth"), C.BorderWidth()},
            {QStringLiteral("BorderRoundRect"), C.BorderRoundRect()},
            {QStringLiteral("LineStyle"), int(C.LineStyle())},
            {QStringLiteral("FillStyle"), int(C.FillStyle())},
            {QStringLiteral("GradientDirection"), int(C.GradientDirection())},
            {QStringLiteral("Interval"), int(C.Interval())},
            {QStringLiteral("Caption"), C.Caption()},
            {QStringLiteral("HAligment"), int(C.HAligment())},
            {QStringLiteral("VAligment"), int(C.VAligment())},
            {QStringLiteral("RotateDegree"), C.RotateDegree()},
            {QStringLiteral("Shadow"), C.Shadow()},
            {QStringLiteral("ShadowColor"), C.ShadowColor()},
            {QStringLiteral("OffsetShadowX"), C.OffsetShadowX()},
            {QStringLiteral("OffsetShadowY"), C.OffsetShadowY()},
        };
        if (const auto *Data = dynamic_cast<const TQSLDataLabel *>(&C)) {
            S.emplace_back(QStringLiteral("FieldName"), Data->FieldName());
            S.emplace_back(QStringLiteral("NoGrouping"), Data->NoGrouping());
        }
        if (const auto *Image = dynamic_cast<const TQSLImage *>(&C)) {
            S.emplace_back(QStringLiteral("Picture"), Image->Picture().Image());
            S.emplace_back(QStringLiteral("Transparent"), Image->Transparent());
            S.emplace_back(QStringLiteral("AutoSize"), Image->AutoSize());
            S.emplace_back(QStringLiteral("Stretch"), Image->Stretch());
        }
        return S;
    }

    static TState CardState(const TQSLCard &Card)
    {
        return {
            {QStringLiteral("Picture"), Card.Picture().Image()},
            {QStringLiteral("Size"), Card.size()},
            {QStringLiteral("Border"), Card.Border()},
            {QStringLiteral("Stretch"), Card.Stretch()},
            {QStringLiteral("Color"), Card.Color()},
        };
    }

    TTestHost &FHost;
    std::function<TState()> FState;
    std::vector<TState> FStates;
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
