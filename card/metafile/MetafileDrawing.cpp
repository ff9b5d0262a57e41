#include "MetafileDrawing.h"

#include "EmfReader.h"
#include "MetafileDecoder.h"
#include "MetafileLimits.h"
#include "WmfReader.h"

QImage DrawMetafile(const QByteArray &Data, QString *Error)
{
    const QString Damaged = QStringLiteral("Метафайл повреждён или обрезан.");
    if (Data.size() > MaxMetafileBytes) {
        SetMetafileError(Error, QStringLiteral("Метафайл слишком велик."));
        return QImage();
    }
    if (!MetafileRecordsHold(Data)) {
        SetMetafileError(Error, Damaged);
        return QImage();
    }
    QString Reason;
    const QImage Image = LooksLikeEmf(Data) ? ReadEmf(Data, &Reason) : ReadWmf(Data, &Reason);
    if (Image.isNull())
        SetMetafileError(Error, Reason.isEmpty() ? Damaged : Reason);
    return Image;
}
