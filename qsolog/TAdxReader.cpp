/*
 * Turns an ADX document into records by reading the XML tokens once, keeping three pieces of
 * state: whether reading is inside RECORDS, whether it is inside a RECORD, and the record being
 * filled. Elements before RECORDS are passed over, and elements under RECORDS other than RECORD
 * are skipped whole. Each element inside a RECORD becomes one field, named through
 * TAdifReader::FieldName so that ADX and ADIF logs get the same columns. A record is kept at its
 * closing tag when it holds a field. An XML error stops the loop and is reported against the
 * record it fell in.
 */
#include "TAdxReader.h"

#include "TAdifReader.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

TLogReadResult TAdxReader::Read(const QByteArray &File)
{
    TLogReadResult Result;
    QXmlStreamReader Xml(File);
    int Number = 0;
    bool InRecords = false;
    TQsoRecord Current;
    bool InRecord = false;
    while (!Xml.atEnd()) {
        const QXmlStreamReader::TokenType Token = Xml.readNext();
        if (Token == QXmlStreamReader::StartDocument) {
            // Only a declared encoding is known here; without one the string stays empty, and the
            // fallback after the loop fills it.
            Result.Encoding = Xml.documentEncoding().toString().toUpper();
            continue;
        }
        if (Token == QXmlStreamReader::EndElement) {
            const QStringView Name = Xml.name();
            if (InRecord && Name.compare(u"RECORD", Qt::CaseInsensitive) == 0) {
                InRecord = false;
                if (!Current.Fields.isEmpty())
                    Result.Records.push_back(std::move(Current));
                Current = {};
            } else if (Name.compare(u"RECORDS", Qt::CaseInsensitive) == 0) {
                InRecords = false;
            }
            continue;
        }
        if (Token != QXmlStreamReader::StartElement)
            continue;
        const QStringView Name = Xml.name();
        // Until RECORDS opens, every start element, header and children alike, is passed over
        // without being read.
        if (!InRecords) {
            InRecords = Name.compare(u"RECORDS", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!InRecord) {
            if (Name.compare(u"RECORD", Qt::CaseInsensitive) == 0) {
                InRecord = true;
                Current = {};
                // The number is taken when the record opens, so a record with no fields is dropped
                // but still uses a number, and later records keep the count of RECORD elements.
                Current.Number = ++Number;
                // The offset is where the reader stands after the start tag has been read.
                Current.Offset = Xml.characterOffset();
            } else {
                Xml.skipCurrentElement();
            }
            continue;
        }
        QString Field;
        const QXmlStreamAttributes Attributes = Xml.attributes();
        const auto Attribute = [&Attributes](QStringView Key) {
            for (const QXmlStreamAttribute &A : Attributes)
                if (A.name().compare(Key, Qt::CaseInsensitive) == 0)
                    return A.value().toString();
            return QString();
        };
        if (Name.compare(u"APP", Qt::CaseInsensitive) == 0)
            Field = QStringLiteral("APP_%1_%2").arg(Attribute(u"PROGRAMID"), Attribute(u"FIELDNAME"));
        else if (Name.compare(u"USERDEF", Qt::CaseInsensitive) == 0)
            Field = Attribute(u"FIELDNAME");
        else
            Field = Name.toString();
        // Reading the text also consumes the field's end tag and takes in the text of any child
        // elements, so inside a record the EndElement branch sees only the RECORD end.
        const QString Value = Xml.readElementText(QXmlStreamReader::IncludeChildElements);
        Field = TAdifReader::FieldName(Field);
        // A USERDEF without FIELDNAME maps to an empty name and adds nothing, and neither does an
        // element without text.
        if (!Field.isEmpty() && !Value.isEmpty())
            Current.Set(Field, Value);
    }
    if (Xml.hasError()) {
        // Inside a record the break is charged to that record's number; between records it is
        // charged to the next one, Number + 1.
        Result.Problems.append({Number + (InRecord ? 0 : 1), Xml.characterOffset(),
                                QCoreApplication::translate("TAdxReader", "файл ADX повреждён (строка %1): %2")
                                    .arg(Xml.lineNumber())
                                    .arg(Xml.errorString())});
    }
    // Without a declared encoding XML is UTF-16 when its first character
    // is, UTF-8 otherwise.
    if (Result.Encoding.isEmpty())
        Result.Encoding = File.size() >= 2 && (File[0] == 0 || File[1] == 0) ? QStringLiteral("UTF-16")
                                                                             : QStringLiteral("UTF-8");
    return Result;
}
