#pragma once

// The lexical level of PDF, shared by the readers of this library: tokens of
// a document or a content stream, whole objects skipped, numbers read.
#include <QByteArrayView>

#include <optional>

namespace PdfSyntax {

bool IsSpace(char C);
bool IsDelimiter(char C);
// Past white space and comments.
qsizetype SkipSpace(QByteArrayView Text, qsizetype At);

struct TToken
{
    enum TKind { End, Bad, Name, String, Open, Close, Word };
    TKind Kind = End;
    char Bracket = 0; // '<' or '[' for Open and Close
    qsizetype Begin = 0;
    qsizetype Finish = 0;
};

// The token after white space at At; End at the end of Text, Bad for a
// string that does not close or a stray bracket.
TToken NextToken(QByteArrayView Text, qsizetype At);
// Past the object that begins with First (a dictionary or an array whole);
// -1 when it is malformed or does not end within Text.
qsizetype SkipObject(QByteArrayView Text, const TToken &First);
bool IsNumber(QByteArrayView Word);
// A non-negative integer of at most 15 digits: none otherwise.
std::optional<qint64> Number(QByteArrayView Word);
inline QByteArrayView Text(QByteArrayView Document, const TToken &Token)
{
    return Document.sliced(Token.Begin, Token.Finish - Token.Begin);
}

} // namespace PdfSyntax
