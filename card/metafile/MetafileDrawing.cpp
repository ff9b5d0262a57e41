/*
 * Checks a metafile's size and every record before handing it to the enhanced or Windows reader,
 * chosen by its signature. A reader's refusal that comes without a reason of its own is reported
 * as damage.
 */
#include "MetafileDrawing.h"

#include "EmfReader.h"
#include "MetafileDecoder.h"
#include "MetafileLimits.h"
#include "WmfReader.h"

#include <QCoreApplication>

QImage DrawMetafile(const QByteArray &Data, QString *Error)
{
    const QString Damaged = QCoreApplication::translate("Metafile", "Метафайл повреждён или обрезан.");
    if (Data.size() > MaxMetafileBytes) {
        SetMetafileError(Error, QCoreApplication::translate("Metafile", "Метафайл слишком велик."));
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
