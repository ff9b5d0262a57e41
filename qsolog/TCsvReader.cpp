/*
 * Turns CSV log bytes into QSO records. SplitRows is the one tokenizer behind all of it: Guess
 * splits just the first row to pick a layout (a known header-less shape, or headings mapped by
 * FieldOfHeading), FirstRows splits a few rows so the user can pick columns, and Read splits the
 * whole text and gives each cell the field at its position. Each first runs the bytes through
 * PrepareLogText with the chosen encoding.
 */
#include "TCsvReader.h"

#include "AdifValues.h"
#include "TAdifReader.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// One split row: its decoded, trimmed cells, the byte offset where it starts (used in problem
// reports), and whether a quote ran to the end of the text.
struct TRow
{
    QStringList Cells;
    qint64 Offset = 0;
    bool Unclosed = false;
};

// Splits the text into rows of cells; a quote opened and never closed takes
// the rest of the file and marks the row.
std::vector<TRow> SplitRows(const TLogText &Text, char Separator, int MaxRows = -1)
{
    std::vector<TRow> Rows;
    const QByteArray &B = Text.Bytes;
    const qsizetype Size = B.size();
    qsizetype P = 0;
    // MaxRows caps the rows kept, not the lines read, because skipped blank lines do not count; a
    // negative MaxRows means no cap.
    while (P < Size && (MaxRows < 0 || int(Rows.size()) < MaxRows)) {
        TRow Row;
        Row.Offset = P;
        QByteArray Cell;
        bool RowEnded = false;
        while (!RowEnded) {
            Cell.clear();
            // A cell that starts with a quote runs to its closing quote, and any separators or
            // line breaks inside belong to the cell.
            if (P < Size && B[P] == '"') {
                ++P;
                for (;;) {
                    if (P >= Size) {
                        Row.Unclosed = true;
                        break;
                    }
                    if (B[P] == '"') {
                        // A doubled quote inside a quoted cell stands for one quote.
                        if (P + 1 < Size && B[P + 1] == '"') {
                            Cell += '"';
                            P += 2;
                            continue;
                        }
                        ++P;
                        break;
                    }
                    Cell += B[P++];
                }
            }
            // Text after a closing quote is added to the same cell, so "ab"c reads as abc.
            while (P < Size && B[P] != Separator && B[P] != '\n' && B[P] != '\r')
                Cell += B[P++];
            Row.Cells.append(DecodeLogValue(Cell.constData(), Cell.size(), Text.Encoding).trimmed());
            if (P < Size && B[P] == Separator) {
                ++P;
                continue;
            }
            if (P < Size && B[P] == '\r')
                ++P;
            if (P < Size && B[P] == '\n')
                ++P;
            RowEnded = true;
        }
        // An empty line gives one empty cell and is dropped, unless an unclosed quote made it, so
        // that Read can still report it.
        const bool Blank = Row.Cells.size() == 1 && Row.Cells.first().isEmpty();
        if (!Blank || Row.Unclosed)
            Rows.push_back(std::move(Row));
    }
    return Rows;
}

// Picks whichever separator occurs most often in the first line: for a;b;c,d that is ';', with two
// against one. Ties keep the earlier of comma, semicolon and tab, and a line with none of them
// gives a comma.
char GuessSeparator(const QByteArray &File)
{
    const QByteArray Line = File.left(File.indexOf('\n'));
    char Best = ',';
    qsizetype Most = 0;
    for (const char C : {',', ';', '\t'})
        if (Line.count(C) > Most) {
            Most = Line.count(C);
            Best = C;
        }
    return Best;
}

bool Matches(const QString &Text, const char16_t *Pattern)
{
    return QRegularExpression(QString::fromUtf16(Pattern)).match(Text).hasMatch();
}

// Header-less layouts by the shape of their first row.
QStringList KnownLayout(const QStringList &Row)
{
    // WSJT-X and JTDX: start and end date and time, then the QSO.
    if (Row.size() >= 11 && Matches(Row[0], u"^\\d{4}-\\d\\d-\\d\\d$") && Matches(Row[1], u"^\\d\\d:\\d\\d:\\d\\d$")
        && Matches(Row[2], u"^\\d{4}-\\d\\d-\\d\\d$"))
        return {u"QSO_DATE"_s, u"TIME_ON"_s,    u"QSO_DATE_OFF"_s, u"TIME_OFF"_s, u"CALL"_s,
                u"GRIDSQUARE"_s, u"FREQ"_s,     u"MODE"_s,         u"RST_SENT"_s, u"RST_RCVD"_s,
                u"TX_PWR"_s,   u"COMMENT"_s,    u"NAME"_s,         u"PROP_MODE"_s};
    // SOTA activator and chaser lists, version 2.
    if (Row.size() >= 8 && Row[0] == u"V2")
        return {QString(),  u"STATION_CALLSIGN"_s, u"MY_SOTA_REF"_s, u"QSO_DATE"_s, u"TIME_ON"_s,
                u"BAND"_s, u"MODE"_s,             u"CALL"_s,        u"SOTA_REF"_s, u"COMMENT"_s};
    return {};
}

} // namespace

QString TCsvReader::FieldOfHeading(const QString &Heading)
{
    static const QHash<QString, QString> Aliases{
        {u"CALLSIGN"_s, u"CALL"_s},     {u"CALL_SIGN"_s, u"CALL"_s},     {u"DATE"_s, u"QSO_DATE"_s},
        {u"TIME"_s, u"TIME_ON"_s},      {u"UTC"_s, u"TIME_ON"_s},        {u"FREQUENCY"_s, u"FREQ"_s},
        {u"RST_S"_s, u"RST_SENT"_s},    {u"RST_R"_s, u"RST_RCVD"_s},     {u"SENT"_s, u"RST_SENT"_s},
        {u"RCVD"_s, u"RST_RCVD"_s},     {u"LOCATOR"_s, u"GRIDSQUARE"_s}, {u"GRID"_s, u"GRIDSQUARE"_s},
        {u"POWER"_s, u"TX_PWR"_s},      {u"VIA"_s, u"QSL_VIA"_s},        {u"COMMENTS"_s, u"COMMENT"_s},
        {u"MY_CALL"_s, u"STATION_CALLSIGN"_s},
    };
    QString Name = TAdifReader::FieldName(Heading.trimmed());
    static const QRegularExpression Repeats(QStringLiteral("_+"));
    // Runs of underscores collapse to one before the alias lookup, so CALL__SIGN becomes CALL_SIGN
    // and then CALL.
    Name.replace(Repeats, QStringLiteral("_"));
    return Aliases.value(Name, Name);
}

TCsvLayout TCsvReader::Guess(const QByteArray &File, TLogEncoding Encoding)
{
    TCsvLayout Layout;
    Layout.Separator = GuessSeparator(File);
    const std::vector<TRow> Rows = SplitRows(PrepareLogText(File, Encoding), Layout.Separator, 1);
    if (Rows.empty())
        return Layout;
    // A first row shaped like a known header-less log is taken as data, so Read keeps it as a QSO.
    Layout.Fields = KnownLayout(Rows.front().Cells);
    if (!Layout.Fields.isEmpty()) {
        Layout.HasHeader = false;
        return Layout;
    }
    Layout.HasHeader = true;
    for (const QString &Heading : Rows.front().Cells)
        Layout.Fields.append(FieldOfHeading(Heading));
    // A header names the call sign; a row of data would not.
    if (!Layout.Fields.contains(u"CALL"_s))
        Layout.Fields.clear();
    return Layout;
}

QList<QStringList> TCsvReader::FirstRows(const QByteArray &File, char Separator, int Count, TLogEncoding Encoding)
{
    QList<QStringList> Result;
    // At most Count rows are returned, and a header row counts among them.
    for (TRow &Row : SplitRows(PrepareLogText(File, Encoding), Separator, Count))
        Result.append(std::move(Row.Cells));
    return Result;
}

TLogReadResult TCsvReader::Read(const QByteArray &File, const TCsvLayout &Layout, TLogEncoding Encoding)
{
    TLogReadResult Result;
    const TLogText Text = PrepareLogText(File, Encoding);
    Result.Encoding = LogEncodingName(Text.Encoding);
    std::vector<TRow> Rows = SplitRows(Text, Layout.Separator);
    int Number = 0;
    // Number counts only the data rows, starting from 1, so it can differ from the line number in
    // the file.
    for (size_t r = Layout.HasHeader ? 1 : 0; r < Rows.size(); ++r) {
        const TRow &Row = Rows[r];
        ++Number;
        if (Row.Unclosed) {
            Result.Problems.append(
                {Number, Row.Offset, QCoreApplication::translate("TCsvReader", "кавычка не закрыта до конца файла")});
            continue;
        }
        TQsoRecord Record;
        Record.Number = Number;
        Record.Offset = Row.Offset;
        // Cells are matched to fields by position. Extra cells are ignored, and so are fields that
        // have no cell, empty field names and empty cells.
        for (int c = 0; c < qMin(Row.Cells.size(), Layout.Fields.size()); ++c) {
            const QString &Field = Layout.Fields.at(c);
            QString Value = Row.Cells.at(c);
            if (Field.isEmpty() || Value.isEmpty())
                continue;
            // A converted value replaces the cell only when the conversion gives something;
            // otherwise the cell stays as written.
            if (Field == u"QSO_DATE" || Field == u"QSO_DATE_OFF" || Field.endsWith(u"DATE")) {
                if (const QString Date = AdifDate(Value); !Date.isEmpty())
                    Value = Date;
            } else if (Field == u"TIME_ON" || Field == u"TIME_OFF") {
                if (const QString Time = AdifTime(Value); !Time.isEmpty())
                    Value = Time;
            } else if (Field == u"BAND" && Value.endsWith(u"MHz", Qt::CaseInsensitive)) {
                // For 144MHz, the last three characters are cut, and 144 is looked up as a
                // frequency.
                if (const QString Band = BandOfFrequency(Value.chopped(3).toDouble()); !Band.isEmpty())
                    Value = Band;
            }
            Record.Set(Field, Value);
        }
        if (Record.Value(u"BAND").isEmpty())
            if (const QString Band = BandOfFrequency(Record.Value(u"FREQ").toDouble()); !Band.isEmpty())
                Record.Set(u"BAND"_s, Band);
        // A row that set no field is dropped without any reported problem.
        if (!Record.Fields.isEmpty())
            Result.Records.push_back(std::move(Record));
    }
    return Result;
}
