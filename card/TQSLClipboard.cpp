/*
 * Carries one component between programs as the packed TQSLClpbrdData record, followed by a BMP of
 * the picture when bEmpty is zero. SetClipboard encodes and hands the bytes to Qt's clipboard
 * under a private format, while GetClipboard and IsEmpty check for that format. Decode checks the
 * length and the BMP before it fills the caller's record. The class keeps no state; Instance gives
 * one shared object.
 */
#include "TQSLClipboard.h"

#include "BmpCodec.h"
#include "Cp1251.h"
#include "EQSLException.h"
#include "TByteReader.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

const QString &TQSLClipboard::MimeType()
{
    // Qt maps this prefix to a native Windows clipboard format of the given name, which other
    // programs can register too.
    static const QString Type = QStringLiteral("application/x-qt-windows-mime;value=\"CF_QSLDATA34\"");
    return Type;
}

TQSLClipboard &TQSLClipboard::Instance()
{
    static TQSLClipboard Clipboard;
    return Clipboard;
}

QByteArray TQSLClipboard::Encode(const TQSLClpbrdData &Data, const QImage &Pic)
{
    // The raw bytes of the packed struct, whose size and offsets the header asserts.
    QByteArray Bytes(reinterpret_cast<const char *>(&Data), sizeof Data);
    if (!Data.bEmpty)
        Bytes += WriteBmp(Pic);
    return Bytes;
}

void TQSLClipboard::Decode(const QByteArray &Bytes, TQSLClpbrdData &Data, QImage &Pic)
{
    std::memset(&Data, 0, sizeof Data);
    Pic = QImage();
    const auto Damaged = [] {
        return EQSLException(QCoreApplication::translate("TQSLClipboard", "Данные в буфере обмена повреждены."));
    };
    // Data shorter than the fixed record is damaged.
    if (Bytes.size() < qsizetype(sizeof Data))
        throw Damaged();
    TQSLClpbrdData Read;
    // Data is assigned only after the picture decodes, so a throw leaves it zero-filled and Pic
    // null.
    std::memcpy(&Read, Bytes.constData(), sizeof Read);
    if (!Read.bEmpty) {
        QByteArray Rest = Bytes.mid(sizeof Read);
        QBuffer Buffer(&Rest);
        Buffer.open(QIODevice::ReadOnly);
        TByteReader Reader(Buffer);
        try {
            Pic = ReadBmp(Reader).Image;
        } catch (const EStreamReadError &) {
            throw Damaged();
        }
    }
    Data = Read;
}

void TQSLClipboard::SetClipboard(const TQSLClpbrdData &Data, const QImage &Pic)
{
    auto Mime = std::make_unique<QMimeData>();
    Mime->setData(MimeType(), Encode(Data, Pic));
    QGuiApplication::clipboard()->setMimeData(Mime.release()); // the clipboard owns it
}

void TQSLClipboard::GetClipboard(TQSLClpbrdData &Data, QImage &Pic)
{
    std::memset(&Data, 0, sizeof Data);
    Pic = QImage();
    const QMimeData *Mime = QGuiApplication::clipboard()->mimeData();
    if (!Mime || !Mime->hasFormat(MimeType()))
        return;
    Decode(Mime->data(MimeType()), Data, Pic);
}

bool TQSLClipboard::IsEmpty() const
{
    const QMimeData *Mime = QGuiApplication::clipboard()->mimeData();
    return !Mime || !Mime->hasFormat(MimeType());
}
