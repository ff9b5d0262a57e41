// libFuzzer target: the PDF reader. Each input is a would-be PDF. It is read
// and every dictionary and stream it places is looked into; then it is
// compacted and its fonts are tagged, and the input is shortened as a page's
// drawing too. A crash, a hang, a sanitizer report or a broken promise is a
// finding: a refusal without a reason, a view outside the document, a
// refused document that was changed, an accepted one whose update (or whose
// compacted form) the reader cannot read back, a tagged one whose bytes were
// not kept.
//
// Run (see fuzz/pdf/README.md):
//   build-fuzz/bin/fuzz_pdf_xref -dict=fuzz/pdf/pdf.dict fuzz-out-pdf/corpus fuzz/pdf/seeds
#include "TPdfCompactor.h"
#include "TPdfContent.h"
#include "TPdfFontTags.h"
#include "TPdfXref.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Within(const QByteArray &Document, QByteArrayView View)
{
    if (View.size() < 0 || View.data() < Document.constData()
        || View.data() + View.size() > Document.constData() + Document.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray Document(reinterpret_cast<const char *>(Data), qsizetype(Size));
    QString Error;
    TPdfXref Xref;
    if (Xref.Read(Document, Error)) {
        Within(Document, Xref.Trailer());
        for (auto Object = Xref.Objects().cbegin(); Object != Xref.Objects().cend(); ++Object) {
            if (Object->Offset < 0 || Object->Offset >= Document.size() || Object.key() >= Xref.Size())
                std::abort();
            bool Stream = false;
            const std::optional<QByteArrayView> Entries = Xref.Dictionary(Object.key(), &Stream);
            if (!Entries)
                continue;
            Within(Document, *Entries);
            if (Stream)
                if (const std::optional<QByteArrayView> Data = Xref.StreamData(Object.key()))
                    Within(Document, *Data);
            if (const std::optional<QByteArrayView> Whole = Xref.ObjectText(Object.key()))
                Within(Document, *Whole);
            for (const char *Key : {"Type", "BaseFont", "FontName", "Length", "MediaBox"})
                if (const std::optional<QByteArrayView> Value = TPdfXref::Value(*Entries, Key))
                    Within(Document, *Value);
        }
    } else if (Error.isEmpty()) {
        std::abort();
    }

    TPdfContent::Compact(Document);
    QByteArray Compacted = Document;
    if (!TPdfCompactor::Apply(Compacted, Error)) {
        if (Compacted != Document || Error.isEmpty())
            std::abort();
    } else if (Compacted != Document) {
        TPdfXref Again;
        if (!Again.Read(Compacted, Error))
            std::abort();
    }

    QByteArray Tagged = Document;
    if (!TPdfFontTags::Apply(Tagged, Error)) {
        if (Tagged != Document || Error.isEmpty())
            std::abort();
        return 0;
    }
    if (!Tagged.startsWith(Document))
        std::abort();
    if (Tagged.size() != Document.size()) {
        TPdfXref Again;
        if (!Again.Read(Tagged, Error))
            std::abort();
    }
    return 0;
}
