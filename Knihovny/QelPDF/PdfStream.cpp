#include "Knihovny/QelPDF/PdfStream.h"

#include "Knihovny/QelPDF/PdfDeflate_p.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEncryption.h"

namespace qelpdf {

namespace {

constexpr std::size_t kShortestDeflated = 100;

} // namespace

TPdfStream::TPdfStream(TPdfDocument& ADoc)
    : FAttributes(std::make_unique<TPdfDictionary>(&ADoc.Xref())),
      FFilter(ADoc.CompressionMethod() == cmFlateDecode ? "FlateDecode" : ""),
      FWriter(std::make_unique<TPdfWrite>(&ADoc))
{
    FAttributes->AddItem("Length", 0);
}

void TPdfStream::WriteOwnValue(TPdfWrite& W)
{
    TPdfObject::WriteOwnValue(W);
    std::string data = FWriter->TakeBytes();
    if (FFilter == "FlateDecode") {
        if (data.size() < kShortestDeflated)
            FFilter.clear();
        else
            data = Deflate(data);
    }
    const auto length = static_cast<std::int32_t>(data.size());
    if (TPdfNumber* entry = FAttributes->PdfNumberByName("Length"))
        entry->SetValue(length);
    else
        FAttributes->AddItem("Length", length);
    if (!FFilter.empty())
        FAttributes->AddItem("Filter", FFilter);
    FAttributes->WriteDictionary(W, FSecondaryAttributes);
    TPdfEncryption* encryption = W.Encryption();
    if (!data.empty() && encryption && !FDoNotEncrypt) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(data.data());
        encryption->WriteEncrypted(bytes, bytes, data.size());
    }
    W.Add("\nstream\n").Add(data).Add("\nendstream");
}

} // namespace qelpdf
