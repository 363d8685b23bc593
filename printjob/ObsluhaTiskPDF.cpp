#include "printjob/ObsluhaTiskPDF.h"

#include "printjob/Chyba.h"
#include "printjob/InfoPDF.h"
#include "printjob/OdeslaniMailu.h"
#include "Knihovny/QelPDF/PdfDocumentGDI.h"
#include "platform/files/Files.h"
#include "platform/process/Process.h"

#include <exception>
#include <new>

namespace lentor {

namespace {

constexpr int kRozliseni = 600;
// Processors from which the pages are written, and from which their content is deflated, on
// threads of their own; with fewer those threads would only take turns with the recording.
constexpr unsigned kProcesoruProZapis = 2;
constexpr unsigned kProcesoruProDeflate = 3;

} // namespace

TObsluhaTiskPDF::TObsluhaTiskPDF(const TInfoPDF& InfoPDF) : FInfoPDF(InfoPDF)
{
}

TObsluhaTiskPDF::TObsluhaTiskPDF(const TInfoPDF& InfoPDF, std::ostream& Vystup) : FInfoPDF(InfoPDF), FVystup(&Vystup)
{
}

TObsluhaTiskPDF::~TObsluhaTiskPDF() = default;

platform::Canvas& TObsluhaTiskPDF::GetCanvas()
{
    if (!FPDF)
        throw EChyba("Dokument PDF není založen");
    if (!FPlatno) {
        FStranka = std::make_unique<platform::Metafile>(FVelikost.cx, FVelikost.cy);
        FZaznam = std::make_unique<platform::MetafileCanvas>(*FStranka, FMerka);
        FPlatno = std::make_unique<TPlatnoMetasouboru>(*FZaznam, FRozliseniX, FRozliseniY,
                                                       platform::Rect{0, 0, FVelikost.cx, FVelikost.cy});
    }
    return *FPlatno;
}

void TObsluhaTiskPDF::ZacatekTisku()
{
    if (!FVystup) {
        FCesta = FInfoPDF.CestaSouborPDF();
        if (FInfoPDF.VystSoubor.empty())
            throw EChyba("PDF soubor nelze uložit: není zadán jeho název");
        Uloz([this] { FSoubor = std::make_unique<platform::AtomicFile>(FCesta); });
        FVystup = &FSoubor->stream();
    }
    FPDF = std::make_unique<qelpdf::TPdfDocumentGDI>();
    FPDF->SetScreenLogPixels(kRozliseni);
    FPDF->SetUseMetaFileTextPositioning(qelpdf::tpKerningFromAveragePosition);
    FPDF->SetEmbeddedTTF(true);
    const unsigned Procesoru = platform::usableProcessors();
    FPDF->SetDeflateAhead(Procesoru >= kProcesoruProDeflate);
    Uloz([this] {
        FPDF->SaveToStreamDirectBegin(*FVystup);
        FPDF->AddPage();
        FVelikost = FPDF->VCLCanvasSize();
    });
    FZapis = std::make_unique<TZapisStranek>(
        [this](std::unique_ptr<platform::Metafile> Stranka) { ZapisStranku(std::move(Stranka)); },
        Procesoru >= kProcesoruProZapis);
    FRozliseniX = kRozliseni;
    FRozliseniY = kRozliseni;
    VytvorPisma();
    FAktTypPisma = tpNormalni;
    ZacniStranku();
}

void TObsluhaTiskPDF::KonecTisku()
{
    Uloz([this] {
        FZapis->Pridej(DokonciStranku());
        FZapis->Dokonci();
        FPDF->SaveToStreamDirectEnd();
        if (FSoubor)
            FSoubor->commit();
    });
    if (FSoubor && FInfoPDF.IsMail)
        TOdeslaniMailu(FInfoPDF).Execute();
}

void TObsluhaTiskPDF::NovaStranka()
{
    Uloz([this] { FZapis->Pridej(DokonciStranku()); });
    ZacniStranku();
}

void TObsluhaTiskPDF::ZacniStranku()
{
    FBod = {LevyOkraj(), HorniOkraj()};
    VyberPismo(FAktTypPisma);
}

std::unique_ptr<platform::Metafile> TObsluhaTiskPDF::DokonciStranku()
{
    FPlatno.reset();
    if (FZaznam)
        FZaznam->finish();
    FZaznam.reset();
    return std::move(FStranka);
}

void TObsluhaTiskPDF::ZapisStranku(std::unique_ptr<platform::Metafile> Stranka)
{
    if (FZapsanoStranek++ > 0)
        FPDF->AddPage();
    if (Stranka)
        FPDF->SetPageMetafile(std::move(Stranka));
    FPDF->SaveToStreamDirectPageFlush(true);
}

void TObsluhaTiskPDF::Uloz(const std::function<void()>& Krok)
{
    try {
        Krok();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& Chyba) {
        throw EChyba((FCesta.empty() ? "PDF soubor" : "PDF soubor " + FCesta) + " nelze uložit: " + Chyba.what());
    }
}

} // namespace lentor
