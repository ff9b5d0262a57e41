// The card's file, clipboard and data-field operations.

#include "TQSLCard.h"

#include "BmpCodec.h"
#include "EQSLException.h"
#include "ScopeGuard.h"
#include "SystemError.h"
#include "TCardStream.h"
#include "TSafeFileDevice.h"
#include "TQSLClipboard.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>

namespace {

// Throws an EQSLException from the device's error text whenever fewer bytes are accepted than the
// array holds, so a short write, such as on a full disk, aborts the save instead of leaving a
// truncated card.
void Write(QIODevice &Stream, const QByteArray &Bytes)
{
    if (Stream.write(Bytes) != Bytes.size())
        throw EQSLException(AsSentence(SystemReason(Stream.errorString())));
}


// Bounds a font size's magnitude; loading and pasting clamp sizes to ±MaxFontSize before zooming
// multiplies them.
constexpr int MaxFontSize = 10000;

// Text labels and data labels share the caption, font, shadow and alignment fields in records,
// clipboard data and painting.
bool IsTextKind(uint8_t Kind)
{
    return Kind == qkText || Kind == qkData;
}

} // namespace

// Writing.

TComponentRecord TQSLCard::WriteComponent(TQSLComponent *C, bool OldFormat)
{
    TComponentRecord R;
    R.Kind = C->CompType();
    R.Left = C->Left();
    R.Top = C->Top();
    R.Width = C->Width();
    R.Height = C->Height();
    R.BorderColor = C->BorderColor();
    R.ForeColor = C->ForeColor();
    R.Border = C->Border();
    R.BorderWidth = C->BorderWidth();
    R.BorderRoundRect = C->BorderRoundRect();
    R.LineStyle = C->LineStyle();
    // The old format has no second colour, fill style or gradient direction, so those stay as the
    // record was constructed.
    if (!OldFormat) {
        R.ForeColor2 = C->ForeColor2();
        R.FillStyle = C->FillStyle();
        R.GradientDirection = C->GradientDirection();
    }
    if (IsTextKind(R.Kind)) {
        R.Caption = C->Caption();
        R.RotateDegree = C->RotateDegree();
        R.FontName = C->Font().Name;
        R.FontSize = C->Font().Size;
        R.FontStyle = C->Font().Style;
        R.FontColor = C->Font().Color;
        R.HAligment = C->HAligment();
        R.VAligment = C->VAligment();
        R.Shadow = C->Shadow();
        R.ShadowColor = C->ShadowColor();
        R.OffsetShadowX = C->OffsetShadowX();
        R.OffsetShadowY = C->OffsetShadowY();
        R.Interval = C->Interval();
        if (R.Kind == qkData) {
            // The cast relies on a component of kind qkData being a TQSLDataLabel, as the image
            // branch relies on qkImage being a TQSLImage.
            const auto *Data = static_cast<TQSLDataLabel *>(C);
            R.FieldName = Data->FieldName();
            R.NoGrouping = Data->NoGrouping();
        }
    } else if (R.Kind == qkImage) {
        const auto *Image = static_cast<TQSLImage *>(C);
        R.Stretch = Image->Stretch();
        R.Transparent = Image->Transparent();
        R.Empty = Image->Empty();
        R.IsIcon = Image->IsIcon();
        R.AutoSize = Image->AutoSize();
        R.HAligment = Image->HAligment();
        R.VAligment = Image->VAligment();
    }
    return R;
}

void TQSLCard::SaveToStream(QIODevice &Stream, bool OldFormat)
{
    // Writes every component in ZOrder, with the background only when the card has one.
    WriteStream(Stream, OldFormat, ZOrder(), !FPictureEmpty);
}

void TQSLCard::SaveSelectionToStream(QIODevice &Stream)
{
    // A selection carries no background and its header says so, so AddFromStream skips straight to
    // the records.
    WriteStream(Stream, false, SelectedComponents(), false);
}

void TQSLCard::WriteStream(QIODevice &Stream, bool OldFormat, const std::vector<TQSLComponent *> &Components,
                           bool WithPicture)
{
    // A card the reader would refuse is not written: every file saved opens
    // again. Checked before any picture is encoded.
    TCardLimits Limits;
    // Each picture counts against the limits with its width, height and the byte size its BMP will
    // have when written.
    auto AddPicture = [&Limits](const TPicture &Picture) {
        Limits.AddPicture(Picture.Width(), Picture.Height(), WrittenBmpSize(Picture.Width(), Picture.Height()));
    };
    if (WithPicture)
        AddPicture(FPicture);
    for (TQSLComponent *C : Components) {
        Limits.AddComponent();
        // Empty images carry no picture in the stream, so only non-empty ones add one.
        if (C->CompType() == qkImage && !static_cast<TQSLImage *>(C)->Empty())
            AddPicture(static_cast<TQSLImage *>(C)->Picture());
    }

    // Geometry is written as the card holds it after OriginZoom; the guard calls PrevZoom on every
    // exit, including a throw from Write.
    OriginZoom();
    const TScopeGuard Restore([this] { PrevZoom(); });

    TCardHeader Header;
    Header.Version = OldFormat ? CardVersionOld : CardVersionCurrent;
    Header.Color = FColor;
    Header.Border = FBorder;
    // Readers divide their own vertical DPI by this to get Scale: written at 96 and read at 144,
    // every coordinate grows by 1.5.
    Header.PixelsPerInch = BankersRound(ScreenDpiY());
    Header.Width = width();
    Header.Height = height();
    // Follows WithPicture, not FPictureEmpty, so a selection stream is marked as having no
    // background.
    Header.PictureEmpty = !WithPicture;
    Header.Stretch = FStretch;
    Write(Stream, Header.Encode());
    // The background BMP sits right after the header, where both readers look for it when
    // PictureEmpty is false.
    if (WithPicture)
        Write(Stream, FPicture.StoredBmp());

    for (TQSLComponent *C : Components) {
        const TComponentRecord Record = WriteComponent(C, OldFormat);
        Write(Stream, Record.Encode());
        // Each non-empty image's BMP follows its own record, and readers take it immediately after
        // that record.
        if (Record.Kind == qkImage && !Record.Empty)
            Write(Stream, static_cast<TQSLImage *>(C)->Picture().StoredBmp());
    }
}

void TQSLCard::SaveToFile(const QString &FileName, bool OldFormat)
{
    // The card replaces the target only when it is complete and on the disk.
    TSafeFileDevice File;
    if (!File.Open(FileName))
        throw EQSLException(File.ErrorText());
    SaveToStream(File, OldFormat);
    // Only Commit puts the file in place, so a throw from SaveToStream leaves the target
    // untouched.
    if (!File.Commit())
        throw EQSLException(File.ErrorText());
}

// Reading.

void TQSLCard::ReadComponent(TCardStreamReader &Reader, const TComponentRecord &R, double Scale, bool ShowHints)
{
    QImage Picture;
    // The picture is read whatever MakeComponent later does with the record, so the reader is
    // always positioned at the next record.
    if (R.Kind == qkImage && !R.Empty)
        Picture = Reader.ReadPicture().Image;
    // Unknown kinds are skipped.
    if (std::unique_ptr<TQSLComponent> Component = MakeComponent(R, Picture, Scale, ShowHints))
        Wire(std::move(Component));
}

std::unique_ptr<TQSLComponent> TQSLCard::MakeComponent(const TComponentRecord &R, const QImage &Picture,
                                                       double Scale, bool ShowHints)
{
    // Kinds CreateComponent does not make give null, which callers treat as a skipped record.
    std::unique_ptr<TQSLComponent> Component = CreateComponent(R.Kind);
    if (!Component)
        return nullptr;
    TQSLComponent *C = Component.get();
    if (IsTextKind(R.Kind)) {
        C->SetInterval(R.Interval);
        C->SetHAligment(TQSLHAlignment(R.HAligment));
        C->SetVAligment(TQSLVAlignment(R.VAligment));
        if (R.Kind == qkData)
            static_cast<TQSLDataLabel *>(C)->SetFieldName(R.FieldName);
        C->SetCompType(R.Kind);
        C->SetCaption(R.Caption); // after the field name: the stored caption wins
        C->SetShadowColor(R.ShadowColor);
        // Zooming multiplies the size: it stays within what that can hold.
        C->SetFont({R.FontName, std::clamp(R.FontSize, -MaxFontSize, MaxFontSize), R.FontStyle, R.FontColor});
        if (R.Kind == qkData)
            static_cast<TQSLDataLabel *>(C)->SetNoGrouping(R.NoGrouping);
        C->SetShadow(R.Shadow);
        C->SetOffsetShadowX(R.OffsetShadowX);
        C->SetOffsetShadowY(R.OffsetShadowY);
        C->SetRotateDegree(R.RotateDegree);
    } else if (R.Kind == qkImage) {
        auto *Image = static_cast<TQSLImage *>(C);
        Image->SetTransparent(R.Transparent);
        Image->SetStretch(R.Stretch);
        C->SetCompType(R.Kind);
        Image->SetAutoSize(R.AutoSize);
        Image->SetHAligment(TQSLHAlignment(R.HAligment));
        Image->SetVAligment(TQSLVAlignment(R.VAligment));
        if (!R.Empty)
            Image->Picture().SetImage(Picture);
        // The stored picture is a plain bitmap; an icon's transparency rests
        // on the mark, so it is taken after the picture.
        Image->SetIsIcon(R.IsIcon);
    } else {
        // Kinds other than text and image set their border width and corner before their kind; the
        // common block below sets them again for every kind.
        C->SetBorderWidth(R.BorderWidth);
        C->SetBorderRoundRect(R.BorderRoundRect);
        C->SetCompType(R.Kind);
    }

    C->SetBorderColor(R.BorderColor);
    C->SetForeColor(R.ForeColor);
    C->SetLineStyle(R.LineStyle);
    C->SetForeColor2(R.ForeColor2);
    C->SetFillStyle(TFillStyle(R.FillStyle));
    C->SetGradientDirection(TGradientDirection(R.GradientDirection));
    C->SetBorder(R.Border);
    C->SetBorderWidth(R.BorderWidth);
    C->SetBorderRoundRect(R.BorderRoundRect);
    C->SetGridSize(FGridSize);
    C->SetAlignToGrid(FAlignToGrid);
    // Stored geometry is at zoom 1, so the component starts at zoom 1 and only the DPI ratio in
    // Scale is applied to its bounds.
    C->SetZoom(1);
    C->SetShowHint(ShowHints);
    C->SetBounds(ScaleToScreen(R.Left, Scale), ScaleToScreen(R.Top, Scale), ScaleToScreen(R.Width, Scale),
                 ScaleToScreen(R.Height, Scale));
    return Component;
}

void TQSLCard::LoadFromStream(QIODevice &Stream)
{
    const TShowInOnePass OnePass(this);
    // The card is emptied before reading starts, so a stream that fails midway leaves only what
    // was read before the failure.
    DeleteAllComponents();
    SetPicture(nullptr);
    OriginZoom();
    const bool OldShowHint = FShowHint;
    // Hints stay off on the card while it loads; components are still made with the setting saved
    // here, and the guard restores it on every exit.
    FShowHint = false;
    HideHintWindow();
    const TScopeGuard Restore([this, OldShowHint] { FShowHint = OldShowHint; });

    try {
        TCardStreamReader Reader(Stream);
        const TCardHeader Header = Reader.ReadHeader();
        // A zero or negative resolution would make Scale infinite or negative, so it is treated as
        // damage.
        if (Header.PixelsPerInch <= 0)
            throw EQSLException(EQSLException::DamagedFormat());
        SetStretch(Header.Stretch);
        const double Scale = ScreenDpiY() / Header.PixelsPerInch;
        // qMax keeps the card's size from going negative after scaling.
        resize(qMax(0, ScaleToScreen(Header.Width, Scale)), qMax(0, ScaleToScreen(Header.Height, Scale)));
        if (!Header.PictureEmpty) {
            TPicture Background;
            Background.SetImage(Reader.ReadPicture().Image);
            SetPicture(&Background);
        }
        SetBorder(Header.Border);
        SetColor(Header.Color);

        TComponentRecord Record;
        // NextRecord decodes each record by the header's version and returns false when none
        // remain.
        while (Reader.NextRecord(Record, Header.Version))
            ReadComponent(Reader, Record, Scale, OldShowHint);
    } catch (const std::bad_alloc &) {
        // Running out of memory while reading is reported as a damaged format instead of escaping
        // as bad_alloc.
        throw EQSLException(EQSLException::DamagedFormat());
    }
}

void TQSLCard::LoadFromFile(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EQSLException(EQSLException::FileAccess());
    try {
        LoadFromStream(File);
    } catch (const ECardLimit &) {
        throw; // its message says what is too much; it is no access error
    } catch (const EQSLException &) {
        // Every other card error, damaged format included, reaches the caller as a file access
        // error.
        throw EQSLException(EQSLException::FileAccess());
    }
}

int TQSLCard::AddFromStream(QIODevice &Stream, std::optional<QPoint> At)
{
    // The whole stream is read before the card changes: a damaged one adds nothing.
    std::vector<std::pair<TComponentRecord, QImage>> Read;
    // Replaced by the header's ratio before any record is read; the default only gives the
    // variable a value.
    double Scale = 1;
    try {
        TCardStreamReader Reader(Stream);
        const TCardHeader Header = Reader.ReadHeader();
        if (Header.PixelsPerInch <= 0)
            throw EQSLException(EQSLException::DamagedFormat());
        Scale = ScreenDpiY() / Header.PixelsPerInch;
        if (!Header.PictureEmpty)
            Reader.ReadPicture(); // the background stays this card's own
        TComponentRecord Record;
        while (Reader.NextRecord(Record, Header.Version)) {
            QImage Picture;
            if (Record.Kind == qkImage && !Record.Empty)
                Picture = Reader.ReadPicture().Image;
            // Kinds outside qkText..qkEllipse are dropped here, after any picture they carry has
            // been consumed.
            if (Record.Kind >= qkText && Record.Kind <= qkEllipse)
                Read.emplace_back(Record, std::move(Picture));
        }
    } catch (const std::bad_alloc &) {
        throw EQSLException(EQSLException::DamagedFormat());
    }
    // Nothing to add means no DoChange, so no undo step is recorded.
    if (Read.empty())
        return 0;

    DoChange();
    std::vector<std::unique_ptr<TQSLComponent>> Added;
    // MakeComponent sets zoom 1, so the union of the geometries is the group's box at zoom 1.
    QRect Box; // at zoom 1
    for (const auto &[Record, Picture] : Read) {
        Added.push_back(MakeComponent(Record, Picture, Scale, FShowHint));
        Box |= Added.back()->geometry();
    }
    // On the card as far as the box fits, at zoom 1.
    const auto OnCard = [&](const QPoint &P) {
        // With a card 800 wide at zoom 2 and a box 100 wide, x is held to 0..300; qMax stops the
        // upper bound falling below zero when the box is wider than the card, which std::clamp
        // does not allow.
        return QPoint(std::clamp(P.x(), 0, qMax(0, width() / FZoom - Box.width())),
                      std::clamp(P.y(), 0, qMax(0, height() / FZoom - Box.height())));
    };
    // At is in zoomed card pixels and is divided down to zoom 1; without it, the group keeps its
    // stored place, pulled onto the card.
    QPoint Origin = OnCard(At ? QPoint(At->x() / FZoom, At->y() / FZoom) : Box.topLeft());
    // Only an explicit drop point is snapped, with the grid step in zoom-1 units.
    if (At && FAlignToGrid)
        Origin = QPoint(SnapToGrid(Origin.x(), FGridSize / FZoom), SnapToGrid(Origin.y(), FGridSize / FZoom));
    // Every component moves by the same shift, so the group keeps its inner layout.
    const QPoint Shift = Origin - Box.topLeft();
    auto Zoomed = [this](int Value) {
        // Multiplying in 64 bits and clamping to ±MaxCardCoordinate keeps a large coordinate from
        // overflowing int at high zoom.
        return int(std::clamp<qint64>(qint64(Value) * FZoom, -MaxCardCoordinate, MaxCardCoordinate));
    };
    for (auto &C : Added) {
        C->SetZoom(FZoom);
        C->SetBounds(Zoomed(C->Left() + Shift.x()), Zoomed(C->Top() + Shift.y()), Zoomed(C->Width()),
                     Zoomed(C->Height()));
        if (IsTextKind(C->CompType())) {
            TQSLFont Font = C->Font();
            Font.Size = std::clamp(Font.Size * FZoom, -MaxFontSize, MaxFontSize);
            C->SetFont(Font);
        }
    }

    // The previous selection is cleared before the added components are placed or selected.
    CancelMultiSelect();
    CancelSelected(-1);
    const int Count = int(Added.size());
    // A single component goes through Place; several are wired and selected as a group.
    if (Count == 1) {
        Place(std::move(Added.front()));
        return 1;
    }
    // Counted before wiring, so the new components start at this index.
    const int First = ItemCount();
    for (auto &C : Added)
        Wire(std::move(C));
    SelectGroupFrom(First);
    return Count;
}

int32_t ReadCardFileVersion(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EQSLException(EQSLException::FileAccess());
    // Only the header is read, so a file with damaged records still reports its version.
    return TCardStreamReader(File).ReadHeader().Version;
}

int32_t ReadSupportedCardVersion(const QString &FileName)
{
    const int32_t Version = ReadCardFileVersion(FileName);
    // Versions at or below CardVersionUnsupported are refused.
    if (Version <= CardVersionUnsupported)
        throw EQSLException(EQSLException::UnsupportedVersion());
    return Version;
}

// Data fields.

std::optional<QString> TQSLCard::DataLabelValue(const TQSLDataLabel &Data, const TQSLDataPrint &DataPrint) const
{
    std::optional<QString> Result;
    // Only names that have a value at the same index are compared; extra names or extra values are
    // ignored.
    const int Names = qMin<int>(FDataFields.size(), int(DataPrint.size()));
    // The later of two equal names wins.
    for (int i = 0; i < Names; ++i) {
        if (Data.FieldName().compare(FDataFields.at(i), Qt::CaseInsensitive) != 0)
            continue;
        const QString &Value = DataPrint[size_t(i)];
        // With NoGrouping, only the text before the first CR LF is used: "ABC\r\nDEF" gives "ABC",
        // and a value with no CR LF is used whole.
        const qsizetype LineEnd = Data.NoGrouping() ? Value.indexOf(QStringLiteral("\r\n")) : -1;
        Result = LineEnd < 0 ? Value : Value.left(LineEnd);
    }
    // Empty when no field name matches, which tells SetDataLabelsValue to leave that label's
    // caption alone.
    return Result;
}

void TQSLCard::SetDataLabelsValue(const TQSLDataPrint &DataPrint)
{
    const TQSLDataPrint Values = DataPrint;
    for (auto &Item : FItems) {
        if (Item->CompType() != qkData)
            continue;
        auto *Data = static_cast<TQSLDataLabel *>(Item.get());
        if (const std::optional<QString> Value = DataLabelValue(*Data, Values))
            Data->SetCaption(*Value);
    }
}

void TQSLCard::SetPreview(std::optional<TQSLDataPrint> Values)
{
    FPreview = std::move(Values);
    // Only stores the values and repaints data labels; their captions stay unchanged.
    for (auto &Item : FItems)
        if (Item->CompType() == qkData)
            Item->update();
}

// Clipboard.

TQSLClipboard &TQSLCard::Clipboard()
{
    return TQSLClipboard::Instance();
}

void TQSLCard::CopyToClipboard()
{
    TQSLComponent *C = SelectedItem();
    if (!C)
        return;
    TQSLClpbrdData Data;
    // The whole record, string slots included, goes onto the clipboard as raw bytes, so
    // zero-filling makes every unused byte zero.
    std::memset(&Data, 0, sizeof Data);
    // Starts as empty so non-image kinds put no picture after the record.
    Data.bEmpty = 1;
    QImage Pic;
    const uint8_t Kind = C->CompType();
    // The copying zoom travels with the data so that pasting can rescale sizes to the target
    // card's zoom.
    Data.iZoom = C->Zoom();
    Data.iWidth = C->Width();
    Data.iHeight = C->Height();
    Data.CompType = Kind;
    Data.iBorderWidth = C->BorderWidth();
    Data.iRoundRect = C->BorderRoundRect();
    Data.BorderColor = C->BorderColor();
    Data.ForeColor = C->ForeColor();
    Data.LineStyle = C->LineStyle();
    Data.ForeColor2 = C->ForeColor2();
    Data.FillStyle = C->FillStyle();
    Data.GradientDirect = C->GradientDirection();
    if (IsTextKind(Kind)) {
        SetSlot(Data.sCaption, C->Caption());
        Data.HAligment = C->HAligment();
        Data.VAligment = C->VAligment();
        Data.OffsetShadow[0] = C->OffsetShadowX();
        Data.OffsetShadow[1] = C->OffsetShadowY();
        Data.ShadowColor = C->ShadowColor();
        Data.bShadow = C->Shadow();
        Data.bBorder = C->Border();
        SetSlot(Data.sFontName, C->Font().Name);
        Data.FontColor = C->Font().Color;
        // Stored at zoom 1: a size of 24 at zoom 2 is stored as 12, and a zoom of 0 or less stores
        // the size unchanged.
        Data.iFontSize = Data.iZoom > 0 ? C->Font().Size / Data.iZoom : C->Font().Size;
        Data.FontStyle = C->Font().Style;
        Data.iRotateDegree = C->RotateDegree();
        Data.btInterval = C->Interval();
        if (Kind == qkData) {
            const auto *Field = static_cast<TQSLDataLabel *>(C);
            SetSlot(Data.sFieldName, Field->FieldName());
            Data.bNoGrouping = Field->NoGrouping();
        }
    } else if (Kind == qkImage) {
        auto *Image = static_cast<TQSLImage *>(C);
        Data.HAligment = Image->HAligment();
        Data.VAligment = Image->VAligment();
        Data.bBorder = Image->Border();
        Data.bEmpty = Image->Empty();
        Data.bIsIcon = Image->IsIcon();
        Data.bStretch = Image->Stretch();
        Data.bTransparent = Image->Transparent();
        Data.bAutoSize = Image->AutoSize();
        Pic = Image->Bitmap();
        if (Pic.isNull())
            Data.bEmpty = 1;
    }
    Clipboard().SetClipboard(Data, Pic);
}

void TQSLCard::PastFromClipboard()
{
    TQSLClpbrdData Data;
    QImage Pic;
    Clipboard().GetClipboard(Data, Pic);
    std::unique_ptr<TQSLComponent> Component = CreateComponent(Data.CompType);
    // A clipboard without our data (empty, or another program's) adds nothing
    // and records no undo step.
    if (!Component)
        return;
    // A non-positive zoom would divide by zero in Rezoom; it is refused before DoChange, so
    // nothing is recorded for undo.
    if (Data.iZoom <= 0)
        throw EQSLException(QCoreApplication::translate("TQSLClipboard", "Данные в буфере обмена повреждены."));
    DoChange();

    TQSLComponent *C = Component.get();
    const uint8_t Kind = Data.CompType;
    C->SetCompType(Kind);
    C->SetGridSize(FGridSize);
    C->SetAlignToGrid(FAlignToGrid);
    C->SetZoom(FZoom);
    // Always at the first grid point, sized from the copying zoom to this card's.
    auto Rezoom = [&](int32_t Value) {
        // A width of 200 copied at zoom 2 and pasted at zoom 3 becomes 300; the product is taken
        // in 64 bits and clamped to 0..MaxCardCoordinate.
        return int(std::clamp<qint64>(qint64(Value) * FZoom / Data.iZoom, 0, MaxCardCoordinate));
    };
    C->SetBounds(FGridSize, FGridSize, Rezoom(Data.iWidth), Rezoom(Data.iHeight));

    C->SetBorderColor(Data.BorderColor);
    C->SetForeColor(Data.ForeColor);
    C->SetBorderWidth(Data.iBorderWidth);
    C->SetBorderRoundRect(Data.iRoundRect);
    C->SetLineStyle(Data.LineStyle);
    C->SetForeColor2(Data.ForeColor2);
    C->SetFillStyle(TFillStyle(Data.FillStyle));
    C->SetGradientDirection(TGradientDirection(Data.GradientDirect));
    if (IsTextKind(Kind)) {
        C->SetInterval(Data.btInterval);
        if (Kind == qkData)
            static_cast<TQSLDataLabel *>(C)->SetFieldName(GetSlot(Data.sFieldName));
        C->SetCaption(GetSlot(Data.sCaption)); // after the field name: the copied caption wins
        C->SetHAligment(TQSLHAlignment(Data.HAligment));
        C->SetVAligment(TQSLVAlignment(Data.VAligment));
        C->SetOffsetShadowX(Data.OffsetShadow[0]);
        C->SetOffsetShadowY(Data.OffsetShadow[1]);
        C->SetShadowColor(Data.ShadowColor);
        C->SetShadow(Data.bShadow);
        C->SetBorder(Data.bBorder);
        C->SetRotateDegree(Data.iRotateDegree);
        // The stored size is at zoom 1, so it is multiplied by this card's zoom and clamped like
        // the sizes from files.
        const int FontSize = int(std::clamp<qint64>(qint64(FZoom) * Data.iFontSize, -MaxFontSize, MaxFontSize));
        C->SetFont({GetSlot(Data.sFontName), FontSize, Data.FontStyle, Data.FontColor});
        if (Kind == qkData)
            static_cast<TQSLDataLabel *>(C)->SetNoGrouping(Data.bNoGrouping);
    } else if (Kind == qkImage) {
        auto *Image = static_cast<TQSLImage *>(C);
        Image->SetHAligment(TQSLHAlignment(Data.HAligment));
        Image->SetVAligment(TQSLVAlignment(Data.VAligment));
        Image->SetBorder(Data.bBorder);
        Image->SetStretch(Data.bStretch);
        Image->SetAutoSize(Data.bAutoSize);
        Image->SetTransparent(Data.bTransparent);
        // The picture is set before SetIsIcon, in the same order as MakeComponent.
        if (!Data.bEmpty)
            Image->Picture().SetImage(Pic);
        Image->SetIsIcon(Data.bIsIcon);
    }

    C->SetShowHint(FShowHint);
    Place(std::move(Component));
}
