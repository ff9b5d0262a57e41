/*
 * Splits PDF bytes into tokens for the readers of this library. NextToken skips white space and %
 * comments through SkipSpace, then classifies the next token by its first byte and reports it as
 * Begin and Finish offsets into the text. SkipObject calls NextToken repeatedly with a stack of
 * open brackets to find where a whole dictionary or array ends. IsNumber and Number accept only
 * unsigned decimal digits.
 */
#include "PdfSyntax.h"

#include <vector>

namespace PdfSyntax {

bool IsSpace(char C)
{
    // The zero byte counts as white space too, so zero bytes between tokens are skipped.
    return C == ' ' || C == '\n' || C == '\r' || C == '\t' || C == '\f' || C == '\0';
}

bool IsDelimiter(char C)
{
    return C == '(' || C == ')' || C == '<' || C == '>' || C == '[' || C == ']' || C == '{' || C == '}' || C == '/'
           || C == '%';
}

qsizetype SkipSpace(QByteArrayView Text, qsizetype At)
{
    while (At < Text.size()) {
        // A comment runs to the end of its line; the line break itself is then consumed as white
        // space on the next pass.
        if (Text[At] == '%') {
            while (At < Text.size() && Text[At] != '\n' && Text[At] != '\r')
                ++At;
        } else if (IsSpace(Text[At])) {
            ++At;
        } else {
            break;
        }
    }
    return At;
}

TToken NextToken(QByteArrayView Text, qsizetype At)
{
    At = SkipSpace(Text, At);
    TToken Token;
    Token.Begin = At;
    Token.Finish = At;
    if (At >= Text.size())
        return Token;
    const char C = Text[At];
    const auto Done = [&](TToken::TKind Kind, qsizetype Finish, char Bracket = 0) {
        Token.Kind = Kind;
        Token.Finish = Finish;
        Token.Bracket = Bracket;
        return Token;
    };
    // True when the next byte repeats this one, which tells "<<" and ">>" apart from a hex string
    // and a stray '>'.
    const bool Double = At + 1 < Text.size() && Text[At + 1] == C;
    switch (C) {
    case '(': {
        // A literal string: balanced brackets, a backslash escapes the next byte.
        int Depth = 0;
        // Depth starts at 0 and the opening bracket itself raises it to 1, so "(a(b)c)" ends at
        // its last ')' with Finish at At + 7.
        for (qsizetype I = At; I < Text.size(); ++I) {
            if (Text[I] == '\\')
                ++I;
            else if (Text[I] == '(')
                ++Depth;
            else if (Text[I] == ')' && --Depth == 0)
                return Done(TToken::String, I + 1);
        }
        // An unclosed string reaches to the end of Text, so a caller that goes on from Finish
        // stops there.
        return Done(TToken::Bad, Text.size());
    }
    case '<': {
        if (Double)
            return Done(TToken::Open, At + 2, '<');
        // A hex string runs to the first '>' with no check of its digits.
        const qsizetype Close = Text.sliced(At).indexOf('>');
        return Close < 0 ? Done(TToken::Bad, Text.size()) : Done(TToken::String, At + Close + 1);
    }
    case '>': return Double ? Done(TToken::Close, At + 2, '<') : Done(TToken::Bad, At + 1);
    case '[':
    // Braces record the same bracket as square brackets, so SkipObject pairs either opening kind
    // with either closing kind.
    case '{': return Done(TToken::Open, At + 1, '[');
    case ']':
    case '}': return Done(TToken::Close, At + 1, '[');
    case ')': return Done(TToken::Bad, At + 1);
    default: break;
    }
    // Any other token runs until white space or a delimiter, so "/Type/Page" yields two names and
    // "12 0 R" yields three words.
    qsizetype End = At + 1;
    while (End < Text.size() && !IsSpace(Text[End]) && !IsDelimiter(Text[End]))
        ++End;
    return Done(C == '/' ? TToken::Name : TToken::Word, End);
}

qsizetype SkipObject(QByteArrayView Text, const TToken &First)
{
    if (First.Kind == TToken::Bad || First.Kind == TToken::End || First.Kind == TToken::Close)
        return -1;
    if (First.Kind != TToken::Open)
        return First.Finish;
    // For example, "<< /A [1 2] >>" pushes '<' and then '[', pops both, and returns the offset
    // just after ">>".
    std::vector<char> Open{First.Bracket};
    qsizetype At = First.Finish;
    while (!Open.empty()) {
        const TToken Token = NextToken(Text, At);
        if (Token.Kind == TToken::Bad || Token.Kind == TToken::End)
            return -1;
        // The words that end or begin an object never stand inside one.
        if (Token.Kind == TToken::Word) {
            const QByteArrayView Word = Text.sliced(Token.Begin, Token.Finish - Token.Begin);
            if (Word == "endobj" || Word == "stream" || Word == "obj")
                return -1;
        }
        if (Token.Kind == TToken::Open) {
            Open.push_back(Token.Bracket);
        } else if (Token.Kind == TToken::Close) {
            if (Open.back() != Token.Bracket)
                return -1;
            Open.pop_back();
        }
        At = Token.Finish;
    }
    return At;
}

bool IsNumber(QByteArrayView Word)
{
    // Fifteen digits keep the value below 10^15, so Number cannot overflow qint64. A sign, a point
    // or an exponent makes the word no number.
    if (Word.isEmpty() || Word.size() > 15)
        return false;
    for (const char C : Word)
        if (C < '0' || C > '9')
            return false;
    return true;
}

std::optional<qint64> Number(QByteArrayView Word)
{
    if (!IsNumber(Word))
        return std::nullopt;
    qint64 Value = 0;
    for (const char C : Word)
        Value = Value * 10 + (C - '0');
    return Value;
}

} // namespace PdfSyntax
