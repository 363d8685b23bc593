#include "Knihovny/QelPDF/PdfTrailer.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfDocumentContext.h"
#include "Knihovny/QelPDF/PdfObjectStream.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "Knihovny/QelPDF/PdfWrite.h"
#include "Knihovny/QelPDF/PdfXref.h"

namespace qelpdf {

TPdfTrailer::TPdfTrailer(TPdfObjectMgr* AObjectMgr) : FAttributes(std::make_unique<TPdfDictionary>(AObjectMgr))
{
    FAttributes->AddItem("Size", 0);
}

void TPdfTrailer::ToCrossReference(TPdfDocumentContext& Doc)
{
    FXRef = &Doc.Xref();
    FCrossReference = &FXRef->AddObject(std::make_unique<TPdfStream>(Doc));
    FCrossReference->SetSecondaryAttributes(FAttributes.get());
    FCrossReference->SetDoNotEncrypt(true);
    FAttributes->AddItem("Type", "XRef");
    if (Doc.Encryption())
        return;
    FObjectStream = &FXRef->AddObject(std::make_unique<TPdfObjectStream>(Doc));
    FObjectStream->SetDoNotEncrypt(true);
    for (std::int32_t number = 1; number < FXRef->ItemCount(); ++number) {
        TPdfXrefEntry& entry = FXRef->GetItem(number);
        if (entry.ByteOffset() > 0 || !dynamic_cast<TPdfDictionary*>(entry.Value()))
            continue;
        entry.SetObjectStreamIndex(FObjectStream->AddObject(*entry.Value()));
        entry.SetByteOffset(TPdfXrefEntry::kInObjectStream);
    }
}

void TPdfTrailer::WriteTrailer(TPdfWrite& W)
{
    if (FCrossReference) {
        WriteCrossReferenceStream(W);
    } else {
        W.Add("trailer\n");
        FAttributes->WriteTo(W);
        W.Add('\n');
    }
    W.Add("startxref\n").Add(FXrefAddress).Add("\n%%EOF\n");
}

void TPdfTrailer::WriteCrossReferenceStream(TPdfWrite& W)
{
    FXRef->GetItem(FCrossReference->ObjectNumber()).SetByteOffset(FXrefAddress);
    const int offsetWidth = FXrefAddress < 60000 ? 2 : FXrefAddress < 13421772 ? 3 : 4;
    const std::int32_t stored = FObjectStream ? FObjectStream->ObjectCount() : 0;
    const int indexWidth = stored < 255 ? 1 : stored < 65535 ? 2 : 3;
    FAttributes->AddItem("W",
                         std::make_unique<TPdfArray>(FAttributes->ObjectMgr(),
                                                     std::initializer_list<std::int32_t>{1, offsetWidth, indexWidth}));
    TPdfWrite& data = FCrossReference->Writer();
    data.AddIntegerBin(0, 1).AddIntegerBin(0, offsetWidth).AddIntegerBin(-1, indexWidth);
    for (std::int32_t number = 1; number < FXRef->ItemCount(); ++number) {
        const TPdfXrefEntry& entry = FXRef->GetItem(number);
        if (entry.ObjectStreamIndex() < 0)
            data.AddIntegerBin(1, 1)
                .AddIntegerBin(entry.ByteOffset(), offsetWidth)
                .AddIntegerBin(entry.GenerationNumber(), indexWidth);
        else
            data.AddIntegerBin(2, 1)
                .AddIntegerBin(FObjectStream->ObjectNumber(), offsetWidth)
                .AddIntegerBin(entry.ObjectStreamIndex(), indexWidth);
    }
    FCrossReference->WriteValueTo(W);
    W.Add('\n');
}

} // namespace qelpdf
