#include "printjob/ObsluhaTiskPDF.h"

#include "printjob/Chyba.h"
#include "printjob/InfoPDF.h"
#include "printjob/OdeslaniMailu.h"
#include "Knihovny/QelPDF/PdfDocumentGDI.h"
#include "platform/files/Files.h"

#include <exception>

namespace lentor {

namespace {

constexpr int kRozliseni = 600;

} // namespace

TObsluhaTiskPDF::TObsluhaTiskPDF(const TInfoPDF& InfoPDF) : FInfoPDF(InfoPDF) {}

TObsluhaTiskPDF::TObsluhaTiskPDF(const TInfoPDF& InfoPDF, std::ostream& Vystup)
    : FInfoPDF(InfoPDF), FVystup(&Vystup)
{
}

TObsluhaTiskPDF::~TObsluhaTiskPDF() = default;

platform::Canvas& TObsluhaTiskPDF::GetCanvas()
{
    if (!FPDF)
        throw EChyba("Dokument PDF není založen");
    if (!FPlatno) {
        const qelpdf::TSize Velikost = FPDF->VCLCanvasSize();
        FPlatno = std::make_unique<TPlatnoMetasouboru>(FPDF->VCLCanvas(), FRozliseniX, FRozliseniY,
                                                       platform::Rect{0, 0, Velikost.cx, Velikost.cy});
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
    Uloz([this] { FPDF->SaveToStreamDirectBegin(*FVystup); });
    FRozliseniX = kRozliseni;
    FRozliseniY = kRozliseni;
    VytvorPisma();
    FAktTypPisma = tpNormalni;
    NovaStranka();
}

void TObsluhaTiskPDF::KonecTisku()
{
    FPlatno.reset();
    Uloz([this] {
        FPDF->SaveToStreamDirectPageFlush(true);
        FPDF->SaveToStreamDirectEnd();
        if (FSoubor)
            FSoubor->commit();
    });
    if (FSoubor && FInfoPDF.IsMail)
        TOdeslaniMailu(FInfoPDF).Execute();
}

void TObsluhaTiskPDF::NovaStranka()
{
    FPlatno.reset();
    Uloz([this] {
        if (FPDF->CurrentPage())
            FPDF->SaveToStreamDirectPageFlush(true);
        FPDF->AddPage();
    });
    FBod = {LevyOkraj(), HorniOkraj()};
    VyberPismo(FAktTypPisma);
}

void TObsluhaTiskPDF::Uloz(const std::function<void()>& Krok)
{
    try {
        Krok();
    } catch (const std::exception& Chyba) {
        throw EChyba((FCesta.empty() ? "PDF soubor" : "PDF soubor " + FCesta) + " nelze uložit: " + Chyba.what());
    }
}

} // namespace lentor
