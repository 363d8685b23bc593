// TPdfDocument: saving, whole or page by page, and the XMP packet of PDF/A-1.
#include "Knihovny/QelPDF/PdfDocument.h"

#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfDocument_p.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfFontTrueType.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "Knihovny/QelPDF/PdfWrite.h"
#include "Knihovny/QelPDF/PdfXmp_p.h"
#include "platform/files/Files.h"

namespace qelpdf {

using pdfdocument::kProducer;
using pdfdocument::Now;

namespace {

// Sets a number entry in place, so that it keeps its position.
void SetNumber(TPdfDictionary& dictionary, std::string_view key, std::int32_t value)
{
    if (TPdfNumber* number = dictionary.PdfNumberByName(key))
        number->SetValue(value);
    else
        dictionary.AddItem(key, value);
}

// Leaves out of an information text the characters that the XMP packet cannot hold, so that
// the dictionary and the packet give the same value.
void KeepXmpCharacters(TPdfInfo& Info, std::string (TPdfInfo::*Get)() const, void (TPdfInfo::*Set)(std::string_view))
{
    const std::string text = (Info.*Get)();
    if (std::string kept = XmpCharacters(text); kept != text)
        (Info.*Set)(kept);
}

} // namespace

bool TPdfDocument::SaveToFile(const std::string& aFileName)
{
    try {
        platform::atomicWrite(aFileName, [this](std::ostream& out) { SaveToStream(out); });
        return true;
    } catch (...) {
        return false;
    }
}

void TPdfDocument::SaveToStream(std::ostream& AStream, std::optional<std::chrono::sys_seconds> ForceModDate)
{
    if (!fCurrentPage)
        throw EPdfInvalidOperation("TPdfDocument.Document is null");
    SaveToStreamDirectBegin(AStream, ForceModDate);
    SaveToStreamDirectEnd();
}

void TPdfDocument::SaveToStreamDirectBegin(std::ostream& AStream, std::optional<std::chrono::sys_seconds> ForceModDate)
{
    if (fSaveToStreamWriter)
        throw EPdfInvalidOperation("SaveToStreamDirectBegin called twice");
    if (fSaved)
        throw EPdfInvalidOperation("SaveToStreamDirectBegin: document already saved");
    FInfo->SetModDate(ForceModDate.value_or(Now()));
    FRoot->StoreOpenAction();
    if (fPDFA1) {
        // PDF/A-1 rests on PDF 1.4 and needs its binary comment line.
        if (fFileFormat == pdf13)
            fFileFormat = pdf14;
        WriteXmpMetadata();
    }
    fSaveToStreamWriter = std::make_unique<TPdfWrite>(this, AStream);
    fSaved = true;
    switch (fFileFormat) {
    case pdf13: fSaveToStreamWriter->Add("%PDF-1.3\n"); break;
    case pdf14: fSaveToStreamWriter->Add("%PDF-1.4\n%\xE4\xE5\xE6\xF0\n"); break;
    case pdf15: fSaveToStreamWriter->Add("%PDF-1.5\n%\xF1\xF2\xF3\xF4\n"); break;
    case pdf16: fSaveToStreamWriter->Add("%PDF-1.6\n%\xF5\xF6\xF7\xF8\n"); break;
    }
}

void TPdfDocument::WriteXmpMetadata()
{
    TPdfWrite& w = FMetaData->Writer();
    TPdfInfo& info = *FInfo;
    KeepXmpCharacters(info, &TPdfInfo::Creator, &TPdfInfo::SetCreator);
    KeepXmpCharacters(info, &TPdfInfo::Title, &TPdfInfo::SetTitle);
    KeepXmpCharacters(info, &TPdfInfo::Author, &TPdfInfo::SetAuthor);
    KeepXmpCharacters(info, &TPdfInfo::Subject, &TPdfInfo::SetSubject);
    KeepXmpCharacters(info, &TPdfInfo::Keywords, &TPdfInfo::SetKeywords);
    TXmpPacket packet;
    packet.createDate = info.CreationDate();
    packet.modifyDate = info.ModDate();
    packet.creatorTool = info.Creator();
    packet.title = info.Title();
    packet.creator = info.Author();
    packet.description = info.Subject();
    packet.keywords = info.Keywords();
    packet.producer = kProducer;
    WriteXmpPacket(w, packet);
}

void TPdfDocument::SaveToStreamDirectPageFlush(bool FlushCurrentPageNow)
{
    if (!FXref || !fSaveToStreamWriter || !fCurrentPage)
        throw EPdfInvalidOperation("SaveToStreamDirectPageFlush");
    FCanvas->EndOpenMarkedContent();
    if (FlushCurrentPageNow)
        FXref->ForceSaveNow(*fCurrentPage);
    for (auto numbers = FXref->TakeFlushable(); !numbers.empty(); numbers = FXref->TakeFlushable())
        for (const std::int32_t number : numbers)
            WriteObject(FXref->GetItem(number));
    if (FlushCurrentPageNow)
        CloseWrittenPage();
}

void TPdfDocument::CloseWrittenPage()
{
    FCanvas->SetPage(nullptr);
    const TPdfObject* contents = fCurrentPage->ValueByName("Contents");
    fCurrentPage->Clear();
    fCurrentPage = nullptr;
    if (contents)
        FXref->ReleaseIfWritten(contents->ObjectNumber());
}

void TPdfDocument::SaveToStreamDirectEnd()
{
    if (!FXref || !fSaveToStreamWriter)
        throw EPdfInvalidOperation("SaveToStreamDirectEnd");
    // The writer goes whatever happens.
    struct WriterReset {
        std::unique_ptr<TPdfWrite>& writer;
        ~WriterReset() { writer.reset(); }
    } reset{fSaveToStreamWriter};
    TPdfWrite& W = *fSaveToStreamWriter;
    FCanvas->EndOpenMarkedContent();
    if (FOutlineRoot)
        FOutlineRoot->Save();
    for (std::size_t i = 0; i < FFontList.size(); ++i)
        if (auto* trueType = dynamic_cast<TPdfFontTrueType*>(FFontList[i].get()))
            trueType->FinishFontOnSave();
    const bool streamXref = fFileFormat >= pdf15 && !fPDFA1;
    if (streamXref)
        FTrailer->ToCrossReference(*this);
    WriteRemainingObjects();
    FTrailer->SetXrefAddress(W.Position());
    if (!streamXref)
        FXref->WriteXrefTable(W);
    SetNumber(FTrailer->Attributes(), "Size", FXref->ItemCount());
    FTrailer->WriteTrailer(W);
    W.Save();
}

void TPdfDocument::WriteRemainingObjects()
{
    const TPdfObject* crossReference = FTrailer->CrossReference();
    for (std::int32_t number = 1; number < FXref->ItemCount(); ++number) {
        TPdfXrefEntry& entry = FXref->GetItem(number);
        if (entry.ByteOffset() <= 0 && entry.Value() != crossReference)
            WriteObject(entry);
    }
}

void TPdfDocument::WriteObject(TPdfXrefEntry& AEntry)
{
    TPdfWrite& W = *fSaveToStreamWriter;
    AEntry.SetByteOffset(W.Position());
    AEntry.Value()->WriteValueTo(W);
}

} // namespace qelpdf
