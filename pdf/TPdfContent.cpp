#include "TPdfContent.h"

#include "PdfSyntax.h"

#include <QList>

#include <algorithm>
#include <charconv>
#include <optional>

using namespace PdfSyntax;

namespace {

struct TOp
{
    QList<QByteArray> Operands;
    QByteArray Operator;
};

// An instruction, a text object ("BT" … "ET") or a saved state ("q" … "Q").
struct TUnit
{
    enum TKind { Op, Text, Group };
    TKind Kind = Op;
    QList<TOp> Ops;       // one for Op, the whole text object for Text
    QList<TUnit> Units;   // the inside of a Group
    bool Paints = false;
};

bool IsPainting(const QByteArray &Operator)
{
    static const QByteArrayView Painting[] = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "sh", "Do",
                                              "Tj", "TJ", "'", "\""};
    return std::find(std::begin(Painting), std::end(Painting), Operator) != std::end(Painting);
}

// Instructions this does not take apart: inline images hold raw bytes,
// marked content and compatibility sections nest of their own.
bool IsUnknownNesting(const QByteArray &Operator)
{
    static const QByteArrayView Nesting[] = {"BI", "ID", "EI", "BMC", "BDC", "EMC", "BX", "EX"};
    return std::find(std::begin(Nesting), std::end(Nesting), Operator) != std::end(Nesting);
}

std::optional<double> Real(QByteArrayView Word)
{
    bool Digit = false, Point = false;
    for (qsizetype I = 0; I < Word.size(); ++I) {
        const char C = Word[I];
        if (C >= '0' && C <= '9')
            Digit = true;
        else if (C == '.' && !Point)
            Point = true;
        else if (!((C == '-' || C == '+') && I == 0))
            return std::nullopt;
    }
    if (!Digit)
        return std::nullopt;
    // from_chars reads no leading plus.
    const char *Begin = Word.data() + (Word.startsWith('+') ? 1 : 0);
    double Value = 0;
    const auto [End, Failure] = std::from_chars(Begin, Word.data() + Word.size(), Value);
    return Failure == std::errc() && End == Word.data() + Word.size() ? std::optional(Value) : std::nullopt;
}

// Six significant digits, never an exponent (which content does not allow).
QByteArray Short(double Value)
{
    const QByteArray Text = QByteArray::number(Value, 'g', 6);
    return Text.contains('e') ? QByteArray::number(Value, 'f', 6) : Text;
}

QByteArray ShortNumber(const QByteArray &Operand)
{
    if (Operand.size() <= 7)
        return Operand;
    const std::optional<double> Value = Real(Operand);
    return Value ? Short(*Value) : Operand;
}

std::optional<QList<TOp>> Parse(QByteArrayView Content)
{
    QList<TOp> Ops;
    TOp Current;
    for (qsizetype At = 0;;) {
        const TToken Token = NextToken(Content, At);
        if (Token.Kind == TToken::End)
            break;
        const qsizetype Finish = SkipObject(Content, Token);
        if (Finish < 0)
            return std::nullopt;
        // The words stay in Content, which outlives them.
        const QByteArray Word = QByteArray::fromRawData(Content.data() + Token.Begin, Finish - Token.Begin);
        At = Finish;
        if (Token.Kind != TToken::Word || Real(Word) || Word == "true" || Word == "false" || Word == "null") {
            Current.Operands.append(Word);
            continue;
        }
        if (IsUnknownNesting(Word))
            return std::nullopt;
        Current.Operator = Word;
        Ops.append(std::move(Current));
        Current = {};
    }
    if (!Current.Operands.isEmpty())
        return std::nullopt;
    return Ops;
}

// The units of the instructions; none when "q" and "Q" or "BT" and "ET" do
// not pair.
std::optional<TUnit> Units(const QList<TOp> &Ops)
{
    QList<TUnit> Open{TUnit{TUnit::Group, {}, {}, false}};
    for (qsizetype I = 0; I < Ops.size(); ++I) {
        const TOp &Op = Ops[I];
        if (Op.Operator == "q") {
            Open.append(TUnit{TUnit::Group, {}, {}, false});
        } else if (Op.Operator == "Q") {
            if (Open.size() < 2)
                return std::nullopt;
            TUnit Done = Open.takeLast();
            Open.last().Units.append(std::move(Done));
        } else if (Op.Operator == "BT") {
            TUnit Text{TUnit::Text, {Op}, {}, false};
            for (++I; I < Ops.size() && Ops[I].Operator != "ET"; ++I) {
                if (Ops[I].Operator == "BT" || Ops[I].Operator == "q" || Ops[I].Operator == "Q")
                    return std::nullopt;
                Text.Ops.append(Ops[I]);
            }
            if (I == Ops.size())
                return std::nullopt;
            Text.Ops.append(Ops[I]);
            Open.last().Units.append(std::move(Text));
        } else if (Op.Operator == "ET") {
            return std::nullopt;
        } else {
            Open.last().Units.append(TUnit{TUnit::Op, {Op}, {}, false});
        }
    }
    if (Open.size() != 1)
        return std::nullopt;
    return Open.takeFirst();
}

struct TRect
{
    double X = 0, Y = 0, W = 0, H = 0;
};

// The rectangle of "x y m", four "l" around and back, "h", when Ops at I
// are that.
std::optional<TRect> LinedRect(const QList<TUnit> &Units, qsizetype I)
{
    static const QByteArrayView Shape[] = {"m", "l", "l", "l", "l", "h"};
    if (I + 6 > Units.size())
        return std::nullopt;
    double X[5] = {}, Y[5] = {};
    for (int K = 0; K < 6; ++K) {
        const TUnit &Unit = Units[I + K];
        if (Unit.Kind != TUnit::Op || Unit.Ops[0].Operator != Shape[K] || Unit.Ops[0].Operands.size() != (K < 5 ? 2 : 0))
            return std::nullopt;
        if (K == 5)
            break;
        const std::optional<double> Px = Real(Unit.Ops[0].Operands[0]), Py = Real(Unit.Ops[0].Operands[1]);
        if (!Px || !Py)
            return std::nullopt;
        X[K] = *Px;
        Y[K] = *Py;
    }
    // Around either way, back to the start.
    const bool Across = Y[1] == Y[0] && X[2] == X[1] && Y[3] == Y[2] && X[3] == X[0];
    const bool Down = X[1] == X[0] && Y[2] == Y[1] && X[3] == X[2] && Y[3] == Y[0];
    if (!(Across || Down) || X[4] != X[0] || Y[4] != Y[0])
        return std::nullopt;
    const double Left = std::min(X[0], X[2]), Top = std::min(Y[0], Y[2]);
    return TRect{Left, Top, std::max(X[0], X[2]) - Left, std::max(Y[0], Y[2]) - Top};
}

bool IsOp(const QList<TUnit> &Units, qsizetype I, QByteArrayView Operator)
{
    return I < Units.size() && Units[I].Kind == TUnit::Op && Units[I].Ops[0].Operator == Operator;
}

bool IsClip(const QList<TUnit> &Units, qsizetype I)
{
    return IsOp(Units, I, "W") || IsOp(Units, I, "W*");
}

// Whether the path begun before I goes on at I (another subpath, with the
// fill rule deciding what lies inside).
bool ExtendsPath(const QList<TUnit> &Units, qsizetype I)
{
    static const QByteArrayView Building[] = {"m", "l", "c", "v", "y", "h", "re"};
    if (I == 0 || Units[I - 1].Kind != TUnit::Op)
        return false;
    const QByteArray &Previous = Units[I - 1].Ops[0].Operator;
    return std::find(std::begin(Building), std::end(Building), Previous) != std::end(Building);
}

TUnit RectOp(const TRect &R)
{
    return TUnit{TUnit::Op, {TOp{{Short(R.X), Short(R.Y), Short(R.W), Short(R.H)}, "re"}}, {}, false};
}

// Rectangle clips as "re", two in a row as their intersection.
void ShortenClips(QList<TUnit> &Units)
{
    QList<TUnit> Out;
    // The clip just before, as it was written to Out.
    bool AfterClip = false;
    TRect LastClip;
    for (qsizetype I = 0; I < Units.size();) {
        // A rectangle that is a whole clip path, so the fill rule does not matter.
        const std::optional<TRect> Rect = ExtendsPath(Out, Out.size()) ? std::nullopt : LinedRect(Units, I);
        if (!Rect || !IsClip(Units, I + 6) || !IsOp(Units, I + 7, "n")) {
            AfterClip = false;
            Out.append(std::move(Units[I++]));
            continue;
        }
        TRect Clip = *Rect;
        if (AfterClip) {
            // Both clip the same way: one rectangle, the part they share.
            const double Left = std::max(LastClip.X, Clip.X), Top = std::max(LastClip.Y, Clip.Y);
            const double Right = std::min(LastClip.X + LastClip.W, Clip.X + Clip.W);
            const double Bottom = std::min(LastClip.Y + LastClip.H, Clip.Y + Clip.H);
            Clip = {Left, Top, std::max(0.0, Right - Left), std::max(0.0, Bottom - Top)};
            Out.resize(Out.size() - 3);
        }
        Out.append(RectOp(Clip));
        Out.append(TUnit{TUnit::Op, {TOp{{}, "W"}}, {}, false});
        Out.append(TUnit{TUnit::Op, {TOp{{}, "n"}}, {}, false});
        AfterClip = true;
        LastClip = Clip;
        I += 8;
    }
    Units = std::move(Out);
}

// Drops what paints nothing; true when the group paints.
bool Clean(TUnit &Group)
{
    QList<TUnit> Kept;
    for (TUnit &Unit : Group.Units) {
        if (Unit.Kind == TUnit::Group) {
            if (Clean(Unit))
                Kept.append(std::move(Unit));
            continue;
        }
        for (const TOp &Op : Unit.Ops)
            Unit.Paints = Unit.Paints || IsPainting(Op.Operator);
        Kept.append(std::move(Unit));
    }
    // After the last painting only state is set, which the end of the group
    // (or of the page) throws away.
    while (!Kept.isEmpty() && !Kept.last().Paints)
        Kept.removeLast();
    ShortenClips(Kept);
    Group.Units = std::move(Kept);
    Group.Paints = !Group.Units.isEmpty();
    return Group.Paints;
}

void Write(const TUnit &Group, QByteArray &Out)
{
    for (const TUnit &Unit : Group.Units) {
        if (Unit.Kind == TUnit::Group) {
            Out += "q\n";
            Write(Unit, Out);
            Out += "Q\n";
            continue;
        }
        for (const TOp &Op : Unit.Ops) {
            for (const QByteArray &Operand : Op.Operands)
                Out += ShortNumber(Operand) + ' ';
            Out += Op.Operator + '\n';
        }
    }
}

} // namespace

QByteArray TPdfContent::Compact(QByteArrayView Content)
{
    const std::optional<QList<TOp>> Ops = Parse(Content);
    std::optional<TUnit> Page = Ops ? Units(*Ops) : std::nullopt;
    if (!Page)
        return Content.toByteArray();
    Clean(*Page);
    QByteArray Out;
    Out.reserve(Content.size());
    Write(*Page, Out);
    return Out;
}
