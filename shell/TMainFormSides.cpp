// Both sides of a card: the side on the card surface, and the other side kept
// as its card stream while it is not shown.

#include "TMainForm.h"

#include "AppUtils.h"
#include "CardSides.h"
#include "EQSLException.h"
#include "ScopeGuard.h"
#include "TCardStream.h"
#include "TQSLCard.h"
#include "TCardGrouping.h"
#include "TSafeFileDevice.h"

#include <QAction>
#include <QBuffer>
#include <QDataStream>
#include <QLabel>

namespace {

// An undo step of a two-sided project begins with this mark, which no card
// stream does (they begin with the identifier's length, 38): the side shown,
// the other side's stream, then the shown card's stream.
const QByteArray SidesMark = QByteArrayLiteral("KSDS");

QByteArray CardBytes(TQSLCard &Card)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    Card.SaveToStream(Buffer, false);
    return Buffer.data();
}

void LoadCardBytes(TQSLCard &Card, const QByteArray &Bytes)
{
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    Card.LoadFromStream(Buffer);
}

} // namespace

QString TMainForm::SideName(int Side)
{
    return Side == 0 ? tr("Лицевая сторона") : tr("Оборотная сторона");
}

void TMainForm::ShowSideStatus()
{
    // Single-sided projects look as they always did.
    FSideStatus->setText(HasBack() && !QSLCard1->isHidden() ? SideName(FSide) : QString());
    FSideStatus->setVisible(!FSideStatus->text().isEmpty());
}

void TMainForm::SwapSides(int Side)
{
    // The log's QSOs are shown on one card; the other side starts without them.
    if (mnuLogPreview->isChecked())
        mnuLogPreview->setChecked(false);
    const QByteArray Shown = CardBytes(*QSLCard1);
    {
        QSLCard1->Tag = 1;
        const TScopeGuard Resume([this] { QSLCard1->Tag = 0; });
        LoadCardBytes(*QSLCard1, *FOtherSide);
    }
    QSLCard1->CancelMultiSelect();
    QSLCard1->PrevZoom();
    FOtherSide = Shown;
    FSide = Side;
    FStatus[1]->clear();
    FDescription.clear();
    RelayoutDescription();
}

void TMainForm::ShowSide(int Side)
{
    if (QSLCard1->isHidden() || Side == FSide)
        return;
    if (!HasBack()) {
        AddBack();
        return;
    }
    KeepScroll([&] { SwapSides(Side); });
    QSLCard1->setFocus();
}

void TMainForm::AddBack()
{
    if (QSLCard1->isHidden() || HasBack())
        return;
    TakeUndoSnapshot();
    // The back starts as an empty card of the front's size, colour and frame.
    FOtherSide = CardBytes(*QSLCard1);
    FSide = 1;
    QSLCard1->Tag = 1;
    const TScopeGuard Resume([this] { QSLCard1->Tag = 0; });
    QSLCard1->CancelMultiSelect();
    QSLCard1->DeleteAllComponents();
    QSLCard1->SetPicture(nullptr);
    FStatus[1]->clear();
}

void TMainForm::RemoveBack()
{
    if (!HasBack())
        return;
    TakeUndoSnapshot();
    if (FSide == 1) {
        QSLCard1->Tag = 1;
        const TScopeGuard Resume([this] { QSLCard1->Tag = 0; });
        KeepScroll([this] { LoadCardBytes(*QSLCard1, *FOtherSide); });
        QSLCard1->CancelMultiSelect();
        QSLCard1->PrevZoom();
    }
    FOtherSide.reset();
    FSide = 0;
    FStatus[1]->clear();
}

void TMainForm::ForgetBack()
{
    FOtherSide.reset();
    FSide = 0;
}

void TMainForm::FollowCardSize()
{
    if (!HasBack())
        return;
    // The sides are one card: the hidden one takes the shown one's size, in
    // the pixels of the screen both were written on.
    const TCardHeader Shown = TCardHeader::Decode(CardBytes(*QSLCard1).left(CardHeaderSize));
    TCardHeader Other = TCardHeader::Decode(FOtherSide->left(CardHeaderSize));
    Other.PixelsPerInch = Shown.PixelsPerInch;
    Other.Width = Shown.Width;
    Other.Height = Shown.Height;
    FOtherSide->replace(0, CardHeaderSize, Other.Encode());
}

void TMainForm::WriteSnapshot(QIODevice &Stream)
{
    if (HasBack()) {
        QDataStream Out(&Stream);
        Out.setByteOrder(QDataStream::LittleEndian);
        Out.writeRawData(SidesMark.constData(), int(SidesMark.size()));
        Out << quint8(FSide) << qint64(FOtherSide->size());
        Out.writeRawData(FOtherSide->constData(), int(FOtherSide->size()));
        if (Out.status() != QDataStream::Ok)
            throw EQSLException(EQSLException::FileAccess());
    }
    QSLCard1->SaveToStream(Stream, false);
}

void TMainForm::LoadSnapshot(QIODevice &Stream)
{
    Stream.seek(0);
    const bool TwoSided = Stream.peek(SidesMark.size()) == SidesMark;
    int Side = 0;
    std::optional<QByteArray> Other;
    QByteArray Shown;
    if (TwoSided) {
        QDataStream In(&Stream);
        In.setByteOrder(QDataStream::LittleEndian);
        In.skipRawData(int(SidesMark.size()));
        quint8 SideByte = 0;
        qint64 Size = 0;
        In >> SideByte >> Size;
        if (In.status() != QDataStream::Ok || SideByte > 1 || Size < CardHeaderSize
            || Size > Stream.size() - Stream.pos())
            throw EQSLException(EQSLException::DamagedFormat());
        Other = Stream.read(Size);
        Side = SideByte;
        Shown = Stream.readAll();
    } else {
        Shown = Stream.readAll();
    }
    LoadCardBytes(*QSLCard1, Shown);
    FOtherSide = std::move(Other);
    FSide = Side;
}

int TMainForm::QsoLinesPerCard()
{
    int Lines = TCardGrouping::LinesPerCard(*QSLCard1);
    if (HasBack()) {
        TQSLCard Other;
        LoadCardBytes(Other, *FOtherSide);
        Lines = qMax(Lines, TCardGrouping::LinesPerCard(Other));
    }
    return Lines;
}

QString TMainForm::WriteSideFile(int Side, const QString &FileName, bool OldFormat)
{
    if (Side == FSide) {
        KeepScroll([&] { QSLCard1->SaveToFile(FileName, OldFormat); });
        return FileName;
    }
    if (!HasBack())
        return {};
    if (OldFormat) {
        // The older layout is the card writer's to make.
        TQSLCard Other;
        LoadCardBytes(Other, *FOtherSide);
        Other.SaveToFile(FileName, true);
        return FileName;
    }
    QString Error;
    if (!TSafeFileDevice::WriteFile(FileName, *FOtherSide, &Error))
        throw EQSLException(Error);
    return FileName;
}
