#include "printjob/ObsluhaTiskPDF.h"

#include "printjob/Chyba.h"
#include "printjob/InfoPDF.h"
#include "printjob/OdeslaniMailu.h"
#include "Knihovny/QelPDF/PdfDocumentGDI.h"
#include "platform/files/Files.h"

#include <exception>
#include <ostream>

namespace lentor {

namespace {

constexpr int kRozliseni = 600;

} // namespace

TObsluhaTiskPDF::TObsluhaTiskPDF(const TInfoPDF& InfoPDF) : FInfoPDF(InfoPDF) {}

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
    FPDF = std::make_unique<qelpdf::TPdfDocumentGDI>();
    FPDF->SetScreenLogPixels(kRozliseni);
    FPDF->SetUseMetaFileTextPositioning(qelpdf::tpKerningFromAveragePosition);
    FPDF->SetEmbeddedTTF(true);
    FRozliseniX = kRozliseni;
    FRozliseniY = kRozliseni;
    VytvorPisma();
    FAktTypPisma = tpNormalni;
    NovaStranka();
}

void TObsluhaTiskPDF::KonecTisku()
{
    UlozPDF();
    if (FInfoPDF.IsMail)
        TOdeslaniMailu(FInfoPDF).Execute();
}

void TObsluhaTiskPDF::NovaStranka()
{
    FPlatno.reset();
    FPDF->AddPage();
    FBod = {LevyOkraj(), HorniOkraj()};
    VyberPismo(FAktTypPisma);
}

void TObsluhaTiskPDF::UlozDo(std::ostream& Vystup)
{
    FPlatno.reset();
    FPDF->SaveToStream(Vystup);
}

void TObsluhaTiskPDF::UlozPDF()
{
    const std::string Cesta = FInfoPDF.CestaSouborPDF();
    if (FInfoPDF.VystSoubor.empty())
        throw EChyba("PDF soubor nelze uložit: není zadán jeho název");
    try {
        platform::atomicWrite(Cesta, [this](std::ostream& Vystup) { UlozDo(Vystup); });
    } catch (const std::exception& Chyba) {
        throw EChyba("PDF soubor " + Cesta + " nelze uložit: " + Chyba.what());
    }
}

} // namespace lentor
