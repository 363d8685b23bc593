#include "Knihovny/QelPDF/PdfStream.h"

#include "Knihovny/QelPDF/PdfDeflate_p.h"
#include "Knihovny/QelPDF/PdfDeflateWorker_p.h"
#include "Knihovny/QelPDF/PdfDocumentContext.h"
#include "Knihovny/QelPDF/PdfXref.h"

namespace qelpdf {

namespace {

constexpr std::size_t kShortestDeflated = 100;

} // namespace

TPdfStream::TPdfStream(TPdfDocumentContext& ADoc)
    : FAttributes(std::make_unique<TPdfDictionary>(&ADoc.Xref())),
      FFilter(ADoc.CompressionMethod() == cmFlateDecode ? "FlateDecode" : ""),
      FWriter(std::make_unique<TPdfWrite>(&ADoc))
{
    FAttributes->AddItem("Length", 0);
}

std::string TPdfStream::Packed(std::string Data)
{
    if (FFilter != "FlateDecode")
        return Data;
    if (Data.size() < kShortestDeflated) {
        FFilter.clear();
        return Data;
    }
    return Deflate(Data, FQuickDeflate ? TPdfDeflateLevel::Quick : TPdfDeflateLevel::Dense);
}

void TPdfStream::DeflateAhead(TPdfDeflateWorker& Worker)
{
    std::string data = FWriter->TakeBytes();
    if (FFilter == "FlateDecode" && data.size() >= kShortestDeflated) {
        FPacked = Worker.Deflate(std::move(data));
        return;
    }
    std::promise<std::string> packed;
    packed.set_value(Packed(std::move(data)));
    FPacked = packed.get_future();
}

void TPdfStream::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    std::string data = FPacked.valid() ? FPacked.get() : Packed(FWriter->TakeBytes());
    const auto length = static_cast<std::int32_t>(data.size());
    if (TPdfNumber* entry = FAttributes->PdfNumberByName("Length"))
        entry->SetValue(length);
    else
        FAttributes->AddItem("Length", length);
    if (!FFilter.empty())
        FAttributes->AddItem("Filter", FFilter);
    FAttributes->WriteDictionary(W, FSecondaryAttributes);
    if (!FDoNotEncrypt)
        W.EncryptForCurrentObject(data);
    W.Add("\nstream\n").Add(data).Add("\nendstream");
}

} // namespace qelpdf
