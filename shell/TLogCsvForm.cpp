/*
 * Lets the user say which log field each column of a CSV file holds, with a drop-down over each
 * column of the file's first rows. Refill rebuilds the table whenever the separator changes, and
 * accept refuses a layout without CALL and QSO_DATE. Remembered gives a starting layout, either a
 * stored choice keyed by the file's first line or the reader's guess. Remember stores a layout
 * under the same key.
 */
#include "TLogCsvForm.h"

#include "AppUtils.h"
#include "TSafeSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The fields a column can be taken as; the first entry leaves it out.
const QStringList ColumnFields = {
    QString(),        QStringLiteral("CALL"),      QStringLiteral("QSO_DATE"), QStringLiteral("TIME_ON"),
    QStringLiteral("BAND"),     QStringLiteral("FREQ"),      QStringLiteral("MODE"),     QStringLiteral("SUBMODE"),
    QStringLiteral("RST_SENT"), QStringLiteral("RST_RCVD"),  QStringLiteral("NAME"),     QStringLiteral("QTH"),
    QStringLiteral("GRIDSQUARE"), QStringLiteral("QSL_VIA"), QStringLiteral("QSL_SENT"), QStringLiteral("QSL_RCVD"),
    QStringLiteral("DXCC"),     QStringLiteral("CQZ"),       QStringLiteral("ITUZ"),     QStringLiteral("IOTA"),
    QStringLiteral("TX_PWR"),   QStringLiteral("STATION_CALLSIGN"), QStringLiteral("OPERATOR"),
    QStringLiteral("MY_GRIDSQUARE"), QStringLiteral("QSLMSG"), QStringLiteral("COMMENT"),
};

// The number of data rows previewed. Refill reads one more, RowsShown + 1 = 9, and the table adds
// a row of drop-downs on top.
constexpr int RowsShown = 8;

// Captions are only marked for translation here. tr translates them when the combo box is filled,
// and each item keeps the separator's character code as its data.
const struct
{
    char Separator;
    const char *Caption;
} Separators[] = {{',', QT_TRANSLATE_NOOP("TLogCsvForm", "Запятая ( , )")},
                  {';', QT_TRANSLATE_NOOP("TLogCsvForm", "Точка с запятой ( ; )")},
                  {'\t', QT_TRANSLATE_NOOP("TLogCsvForm", "Табуляция")}};

// Files of one program's export begin with the same row.
QString Key(const QByteArray &Head)
{
    // Only the first line counts, trimmed of surrounding whitespace, so a trailing carriage return
    // does not change the key. The group name is "csv/" followed by the 40 hex digits of its
    // SHA-1.
    const QByteArray First = Head.left(Head.indexOf('\n') < 0 ? Head.size() : Head.indexOf('\n')).trimmed();
    return QStringLiteral("csv/")
        + QString::fromLatin1(QCryptographicHash::hash(First, QCryptographicHash::Sha1).toHex());
}

} // namespace

TLogCsvForm::TLogCsvForm(const QByteArray &Head, TLogEncoding Encoding, const TCsvLayout &Start, QWidget *Parent)
    : QDialog(Parent)
    , FHead(Head)
    , FEncoding(Encoding)
{
    setObjectName(QStringLiteral("LogCsvForm"));
    setWindowTitle(tr("Столбцы файла CSV"));
    auto *Hint = new QLabel(
        tr("Укажите, какое поле журнала содержит каждый столбец. Нужны хотя бы позывной (CALL) и дата "
           "(QSO_DATE). Выбор запоминается для файлов с такой же первой строкой."),
        this);
    Hint->setWordWrap(true);

    FSeparator = new QComboBox(this);
    FSeparator->setObjectName(QStringLiteral("Separator"));
    for (const auto &Choice : Separators)
        FSeparator->addItem(tr(Choice.Caption), int(Choice.Separator));
    // A separator not in the list falls back to the first entry, the comma.
    FSeparator->setCurrentIndex(qMax(0, FSeparator->findData(int(Start.Separator))));
    auto *SeparatorLabel = new QLabel(tr("&Разделитель:"), this);
    SeparatorLabel->setBuddy(FSeparator);
    FHeader = new QCheckBox(tr("Первая строка - &заголовки столбцов"), this);
    FHeader->setObjectName(QStringLiteral("HasHeader"));
    FHeader->setChecked(Start.HasHeader);
    auto *Options = new QHBoxLayout;
    Options->addWidget(SeparatorLabel);
    Options->addWidget(FSeparator);
    Options->addSpacing(16);
    Options->addWidget(FHeader);
    Options->addStretch(1);

    FTable = new QTableWidget(this);
    FTable->setObjectName(QStringLiteral("Columns"));
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setMinimumSize(640, 260);

    auto *Buttons = new QDialogButtonBox(this);
    QPushButton *Ok = Buttons->addButton(tr("Импорт"), QDialogButtonBox::AcceptRole);
    Ok->setObjectName(QStringLiteral("ImportButton"));
    Buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TLogCsvForm::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &TLogCsvForm::reject);

    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(Hint);
    Layout->addLayout(Options);
    Layout->addWidget(FTable, 1);
    Layout->addWidget(Buttons);

    // A new separator changes the columns, so the field choices are dropped and every column
    // starts as skipped.
    connect(FSeparator, &QComboBox::currentIndexChanged, this, [this] { Refill({}); });
    Refill(Start.Fields);
}

char TLogCsvForm::Separator() const
{
    return char(FSeparator->currentData().toInt());
}

void TLogCsvForm::Refill(const QStringList &Fields)
{
    const QList<QStringList> Rows = TCsvReader::FirstRows(FHead, Separator(), RowsShown + 1, FEncoding);
    // Columns is the widest of the previewed rows; shorter rows leave their cells empty.
    int Columns = 0;
    for (const QStringList &Row : Rows)
        Columns = qMax(Columns, int(Row.size()));
    // The table drops the old boxes only later; their names go now.
    for (QComboBox *Old : FFields)
        Old->setObjectName(QString());
    FTable->clear();
    // Row 0 holds the field drop-downs and the file's rows follow from row 1, whether or not the
    // first of them is a header.
    FTable->setRowCount(int(Rows.size()) + 1);
    FTable->setColumnCount(Columns);
    FFields.clear();
    for (int Column = 0; Column < Columns; ++Column) {
        auto *Field = new QComboBox(FTable);
        Field->setObjectName(QStringLiteral("Field%1").arg(Column + 1));
        for (const QString &Name : ColumnFields)
            Field->addItem(Name.isEmpty() ? tr("(пропустить)") : Name, Name);
        // A field the list lacks (one the reader knew by its heading) is kept as it was.
        const QString Chosen = Fields.value(Column);
        if (!Chosen.isEmpty() && Field->findData(Chosen) < 0)
            Field->addItem(Chosen, Chosen);
        // An empty Chosen, or one not found, lands on index 0, the skip entry.
        Field->setCurrentIndex(qMax(0, Field->findData(Chosen)));
        FTable->setCellWidget(0, Column, Field);
        FFields.push_back(Field);
    }
    for (int Row = 0; Row < Rows.size(); ++Row)
        for (int Column = 0; Column < Rows[Row].size(); ++Column)
            FTable->setItem(Row + 1, Column, new QTableWidgetItem(Rows[Row][Column]));
    FTable->setVerticalHeaderLabels([&] {
        QStringList Labels{tr("Поле")};
        for (int Row = 1; Row <= Rows.size(); ++Row)
            Labels << QString::number(Row);
        return Labels;
    }());
    FTable->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
}

TCsvLayout TLogCsvForm::Layout() const
{
    TCsvLayout Result;
    Result.Separator = Separator();
    Result.HasHeader = FHeader->isChecked();
    // One entry per column in order, with an empty string for a skipped column.
    for (const QComboBox *Field : FFields)
        Result.Fields << Field->currentData().toString();
    return Result;
}

void TLogCsvForm::accept()
{
    const QStringList Fields = Layout().Fields;
    // The dialog stays open after the warning, so the user can correct the choice.
    if (!Fields.contains(QStringLiteral("CALL")) || !Fields.contains(QStringLiteral("QSO_DATE"))) {
        ShowMessageBox(tr("Выберите столбец с позывным (CALL) и столбец с датой (QSO_DATE)."),
                       mbIconWarning);
        return;
    }
    QDialog::accept();
}

TCsvLayout TLogCsvForm::Remembered(const QString &SettingsFile, const QByteArray &Head, TLogEncoding Encoding)
{
    const QSettings Settings(SettingsFile, QSettings::IniFormat);
    const QString Group = Key(Head);
    // The key is present only once Remember has written it; until then the layout comes from
    // TCsvReader::Guess.
    if (!Settings.contains(Group + QStringLiteral("/fields")))
        return TCsvReader::Guess(Head, Encoding);
    TCsvLayout Layout;
    // The separator as its character code and the fields joined by "|": an
    // INI file reads unquoted commas as a list.
    Layout.Separator = char(Settings.value(Group + QStringLiteral("/separator"), int(',')).toInt());
    // Missing separator or header entries default to a comma and a header row.
    Layout.HasHeader = Settings.value(Group + QStringLiteral("/header"), true).toBool();
    // An empty stored string splits into one empty field, a single skipped column.
    Layout.Fields = Settings.value(Group + QStringLiteral("/fields")).toString().split(QLatin1Char('|'));
    return Layout;
}

bool TLogCsvForm::Remember(const QString &SettingsFile, const QByteArray &Head, const TCsvLayout &Layout,
                           QString *Error)
{
    // The result and Error are those of TSafeSettings::Update. The callback writes the three
    // values under the group Key gives, the same group Remembered reads.
    return TSafeSettings::Update(
        SettingsFile,
        [&](QSettings &Settings) {
            const QString Group = Key(Head);
            Settings.setValue(Group + QStringLiteral("/separator"), int(Layout.Separator));
            Settings.setValue(Group + QStringLiteral("/header"), Layout.HasHeader);
            Settings.setValue(Group + QStringLiteral("/fields"), Layout.Fields.join(QLatin1Char('|')));
        },
        Error);
}
