/*
 * Builds the card printing dialog over its own copy of the log's QSOs. It offers filters on QSL
 * sent status, date range, band, mode, call pattern and route, along with the number of QSOs per
 * card and the card order. A change in any of these controls calls Rebuild. Rebuild turns the
 * controls into a TQslSelection, selects the QSOs, groups them into cards with the mapping and
 * lists each QSO under its card number. Cards, QsoCount, the count label and the Print button's
 * state all read from the FCards that Rebuild leaves.
 */
#include "TLogPrintForm.h"

#include "AdifValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// The values one field takes in the log, sorted, for a drop-down.
QStringList ValuesOf(const std::vector<TQsoRecord> &Qsos, QStringView Field)
{
    // Values are upper-cased before they enter the set, so "20m" and "20M" give a single entry;
    // blank values never appear.
    QSet<QString> Seen;
    for (const TQsoRecord &Qso : Qsos)
        if (const QString Value = Qso.Value(Field).trimmed(); !Value.isEmpty())
            Seen.insert(Value.toUpper());
    // A set has no order, so the list is sorted to keep the drop-down stable.
    QStringList Result(Seen.cbegin(), Seen.cend());
    Result.sort();
    return Result;
}

QComboBox *ChoiceBox(QWidget *Parent, const QString &Name, const QStringList &Values)
{
    auto *Box = new QComboBox(Parent);
    Box->setObjectName(Name);
    // The "all" entry carries an empty string as its data. No value added below can equal it,
    // because ValuesOf skips empty values.
    Box->addItem(TLogPrintForm::tr("Все"), QString());
    for (const QString &Value : Values)
        Box->addItem(Value, Value);
    return Box;
}

} // namespace

TLogPrintForm::TLogPrintForm(std::vector<TQsoRecord> Qsos, const TCardMapping &Mapping, int PerCard, QWidget *Parent)
    : QDialog(Parent)
    , FQsos(std::move(Qsos))
    , FMapping(Mapping)
{
    setObjectName(QStringLiteral("LogPrintForm"));
    setWindowTitle(tr("Печать карточек"));

    // The QSL status: requested and queued by default; the others only for a reprint.
    auto *StatusBox = new QGroupBox(tr("Статус отправки QSL"), this);
    auto *StatusGrid = new QGridLayout(StatusBox);
    const struct
    {
        QChar Letter;
        QString Caption;
        bool On;
    } Statuses[] = {
        {u'R', tr("&R - запрошена"), true},
        {u'Q', tr("&Q - в очереди"), true},
        {u'Y', tr("&Y - уже отправлена (повторно)"), false},
        {u'N', tr("&N - не отправлять"), false},
        {u'I', tr("&I - не учитывать"), false},
    };
    int Row = 0;
    for (const auto &Status : Statuses) {
        auto *Box = new QCheckBox(Status.Caption, StatusBox);
        Box->setObjectName(QStringLiteral("Status") + Status.Letter);
        Box->setChecked(Status.On);
        StatusGrid->addWidget(Box, Row % 3, Row / 3);
        // The map is ordered by letter, so Selection later collects the ticked letters in the
        // order I, N, Q, R, Y.
        FStatus[Status.Letter] = Box;
        ++Row;
    }
    FWithoutStatus = new QCheckBox(tr("&Без статуса"), StatusBox);
    FWithoutStatus->setObjectName(QStringLiteral("WithoutStatus"));
    StatusGrid->addWidget(FWithoutStatus, 2, 1);

    auto *Filter = new QFormLayout;
    // Builds a check box and date edit pair and hands both widgets back through the reference
    // parameters. The edit is enabled only while its box is ticked.
    const auto DateRow = [this](const QString &Caption, const QString &Name, QCheckBox *&On, QDateEdit *&Edit) {
        auto *Row = new QHBoxLayout;
        On = new QCheckBox(Caption, this);
        On->setObjectName(Name + QStringLiteral("On"));
        // Starts at today; for From, this is moved to the log's first day below.
        Edit = new QDateEdit(QDate::currentDate(), this);
        Edit->setObjectName(Name);
        Edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        Edit->setCalendarPopup(true);
        Edit->setEnabled(false);
        connect(On, &QCheckBox::toggled, Edit, &QWidget::setEnabled);
        Row->addWidget(On);
        Row->addWidget(Edit, 1);
        return Row;
    };
    auto *Dates = new QHBoxLayout;
    Dates->addLayout(DateRow(tr("&с"), QStringLiteral("From"), FFromOn, FFrom));
    Dates->addLayout(DateRow(tr("п&о"), QStringLiteral("To"), FToOn, FTo));
    Filter->addRow(tr("Дата QSO:"), Dates);
    // The range starts at the log's first day, so that ticking "с" leaves out nothing yet.
    QDate First;
    // Looks for the earliest valid QSO_DATE, skipping missing or unreadable dates. If no date is
    // valid, From stays at today.
    for (const TQsoRecord &Qso : FQsos)
        if (const QDate Day = AdifDay(Qso.Value(u"QSO_DATE")); Day.isValid() && (!First.isValid() || Day < First))
            First = Day;
    if (First.isValid())
        FFrom->setDate(First);

    FBand = ChoiceBox(this, QStringLiteral("Band"), ValuesOf(FQsos, u"BAND"));
    FMode = ChoiceBox(this, QStringLiteral("Mode"), ValuesOf(FQsos, u"MODE"));
    auto *BandLabel = new QLabel(tr("&Диапазон:"), this);
    BandLabel->setBuddy(FBand);
    Filter->addRow(BandLabel, FBand);
    auto *ModeLabel = new QLabel(tr("&Вид:"), this);
    ModeLabel->setBuddy(FMode);
    Filter->addRow(ModeLabel, FMode);
    FCall = new QLineEdit(this);
    FCall->setObjectName(QStringLiteral("Call"));
    FCall->setPlaceholderText(tr("например, UA3* или DL?ABC"));
    auto *CallLabel = new QLabel(tr("По&зывной:"), this);
    CallLabel->setBuddy(FCall);
    Filter->addRow(CallLabel, FCall);
    FRoute = new QComboBox(this);
    FRoute->setObjectName(QStringLiteral("Route"));
    FRoute->addItem(tr("Все"), QString());
    FRoute->addItem(tr("B - через бюро"), QStringLiteral("B"));
    FRoute->addItem(tr("D - напрямую"), QStringLiteral("D"));
    FRoute->addItem(tr("M - через менеджера"), QStringLiteral("M"));
    FRoute->addItem(tr("E - электронная"), QStringLiteral("E"));
    auto *RouteLabel = new QLabel(tr("&Маршрут:"), this);
    RouteLabel->setBuddy(FRoute);
    Filter->addRow(RouteLabel, FRoute);

    FPerCard = new QSpinBox(this);
    FPerCard->setObjectName(QStringLiteral("PerCard"));
    FPerCard->setRange(1, 50);
    // A stored count outside 1 to 50 is clamped to the spin box range: 0 becomes 1 and 80 becomes
    // 50.
    FPerCard->setValue(qBound(1, PerCard, 50));
    auto *PerCardLabel = new QLabel(tr("QSO на &карточке:"), this);
    PerCardLabel->setBuddy(FPerCard);
    Filter->addRow(PerCardLabel, FPerCard);
    FOrder = new QComboBox(this);
    FOrder->setObjectName(QStringLiteral("Order"));
    FOrder->addItem(tr("По позывному"), int(TCardOrder::Call));
    FOrder->addItem(tr("Для бюро (по странам, затем позывному)"), int(TCardOrder::Bureau));
    auto *OrderLabel = new QLabel(tr("Пор&ядок:"), this);
    OrderLabel->setBuddy(FOrder);
    Filter->addRow(OrderLabel, FOrder);

    FList = new QTreeWidget(this);
    FList->setObjectName(QStringLiteral("QsoList"));
    FList->setRootIsDecorated(false);
    FList->setHeaderLabels({tr("Карточка"), tr("Позывной"), tr("Дата"),
                            QStringLiteral("UTC"), tr("Диапазон"), tr("Вид"),
                            tr("Маршрут"), tr("Статус")});
    FList->setMinimumSize(520, 220);
    FCount = new QLabel(this);
    FCount->setObjectName(QStringLiteral("Count"));

    auto *Buttons = new QDialogButtonBox(this);
    FPrint = Buttons->addButton(tr("&Печать..."), QDialogButtonBox::AcceptRole);
    FPrint->setObjectName(QStringLiteral("PrintButton"));
    FPrint->setDefault(true);
    Buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *Left = new QVBoxLayout;
    Left->addWidget(StatusBox);
    Left->addLayout(Filter);
    Left->addStretch(1);
    auto *Right = new QVBoxLayout;
    Right->addWidget(FList, 1);
    Right->addWidget(FCount);
    auto *Columns = new QHBoxLayout;
    Columns->addLayout(Left);
    Columns->addLayout(Right, 1);
    auto *Layout = new QVBoxLayout(this);
    Layout->addLayout(Columns, 1);
    Layout->addWidget(Buttons);

    // The connections are made only after every control exists and holds its starting value. As a
    // result, the setDate and setValue calls above run no Rebuild while later controls are still
    // unset, and a single explicit Rebuild follows.
    for (const auto &[Letter, Box] : FStatus)
        connect(Box, &QCheckBox::toggled, this, &TLogPrintForm::Rebuild);
    for (QCheckBox *Box : {FWithoutStatus, FFromOn, FToOn})
        connect(Box, &QCheckBox::toggled, this, &TLogPrintForm::Rebuild);
    for (QDateEdit *Edit : {FFrom, FTo})
        connect(Edit, &QDateEdit::dateChanged, this, &TLogPrintForm::Rebuild);
    for (QComboBox *Box : {FBand, FMode, FRoute, FOrder})
        connect(Box, &QComboBox::currentIndexChanged, this, &TLogPrintForm::Rebuild);
    connect(FCall, &QLineEdit::textChanged, this, &TLogPrintForm::Rebuild);
    connect(FPerCard, &QSpinBox::valueChanged, this, &TLogPrintForm::Rebuild);
    Rebuild();
}

TQslSelection TLogPrintForm::Selection() const
{
    TQslSelection Result;
    // Starts from an empty list so that only the ticked letters remain; the default ticks give
    // "QR".
    Result.Statuses.clear();
    for (const auto &[Letter, Box] : FStatus)
        if (Box->isChecked())
            Result.Statuses += Letter;
    Result.WithoutStatus = FWithoutStatus->isChecked();
    // An unticked date box leaves From or To at the selection's default, so the value in the date
    // edit is ignored.
    if (FFromOn->isChecked())
        Result.From = FFrom->date();
    if (FToOn->isChecked())
        Result.To = FTo->date();
    Result.Band = FBand->currentData().toString();
    Result.Mode = FMode->currentData().toString();
    // The call pattern is passed on trimmed; an empty field gives an empty pattern.
    Result.Call = FCall->text().trimmed();
    Result.Route = FRoute->currentData().toString();
    return Result;
}

int TLogPrintForm::PerCard() const
{
    return FPerCard->value();
}

TCardOrder TLogPrintForm::Order() const
{
    return TCardOrder(FOrder->currentData().toInt());
}

int TLogPrintForm::QsoCount() const
{
    int Count = 0;
    // Adds up the records of every card, so the total counts only the QSOs that made it into
    // cards.
    for (const TQslCardData &Card : FCards)
        Count += int(Card.Records.size());
    return Count;
}

void TLogPrintForm::Rebuild()
{
    // Chosen must stay alive through the loop below, because card records are indices into Chosen
    // and not into FQsos.
    const std::vector<TQsoRecord> Chosen = Selection().Select(FQsos);
    // The grouping sees the current per-card count and order, which is why those two controls also
    // trigger Rebuild.
    FCards = TCardGrouping::Group(Chosen, FMapping, PerCard(), Order());
    FList->clear();
    QList<QTreeWidgetItem *> Items;
    for (size_t Card = 0; Card < FCards.size(); ++Card)
        for (const int Index : FCards[Card].Records) {
            const TQsoRecord &Qso = Chosen.at(size_t(Index));
            const QDate Day = AdifDay(Qso.Value(u"QSO_DATE"));
            const QString Time = Qso.Value(u"TIME_ON");
            // A TIME_ON of "0930" or "093015" shows as 09:30, while a shorter value is shown as it
            // is. An unreadable QSO_DATE is shown raw rather than left blank.
            Items << new QTreeWidgetItem(QStringList{
                QString::number(Card + 1), Qso.Value(u"CALL"),
                Day.isValid() ? Day.toString(QStringLiteral("dd.MM.yyyy")) : Qso.Value(u"QSO_DATE"),
                Time.size() >= 4 ? Time.left(2) + u':' + Time.mid(2, 2) : Time, Qso.Value(u"BAND"),
                Qso.Value(u"MODE"), FCards[Card].Route, Qso.Value(u"QSL_SENT")});
        }
    FList->addTopLevelItems(Items);
    FList->header()->resizeSections(QHeaderView::ResizeToContents);
    // Shows, for example, "Выбрано QSO: 7, карточек: 3" when seven QSOs are grouped onto three
    // cards.
    FCount->setText(tr("Выбрано QSO: %1, карточек: %2").arg(QsoCount()).arg(FCards.size()));
    // An empty selection leaves no cards, and then Print is disabled.
    FPrint->setEnabled(!FCards.empty());
}
