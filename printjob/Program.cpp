#include "printjob/Program.h"

#include "printjob/Aplikace.h"
#include "printjob/TiskDokumentu.h"
#include "platform/text/Text.h"
#include "platform/printer/DeferredPrinterSystem.h"

#include <csignal>
#include <filesystem>
#include <optional>

namespace lentor {

bool JeVolbaTiskarny(const TPrParamTisku& Param)
{
    return Param.Tiskarna == "-1";
}

bool JeDialogPDF(const TPrParamTisku& Param, const std::vector<std::string>& Parametry)
{
    return platform::asciiUppered(Param.Tiskarna) == "PDF" && Parametry.size() == 3;
}

bool Dialogy(TPrParamTisku& Param, const std::vector<std::string>& Parametry, TAplikace& Aplikace)
{
    TPlocha& Plocha = Aplikace.Plocha();
    Plocha.Inicializuj();
    if (JeDialogPDF(Param, Parametry)) {
        const std::optional<TVolbaPDF> Volba = Plocha.UlozeniPDF();
        if (!Volba)
            return false;
        Param.VystSoubor = Volba->Soubor;
        Param.VystAdresar = Volba->Adresar;
        Param.IsMail = Volba->IsMail;
    }
    if (JeVolbaTiskarny(Param)) {
        const auto Volba = platform::printers().printDialog();
        if (!Volba)
            return false;
        Param.Tiskarna = std::to_string(Volba->printer + 1);
        Param.Kopie = Volba->copies;
    }
    return true;
}

void ProvedTisk(TPrParamTisku& Param, const std::vector<std::string>& Parametry)
{
    if (Parametry.size() > 3) {
        const std::string Volba = platform::asciiUppered(Parametry[3]);
        if (Volba == "-P")
            VystupDleVstupu(Param);
        else if (Volba == "-X")
            Param.SouborInfoPDF = Parametry.size() > 4 ? Parametry[4] : std::string();
    }
    TTiskDokumentu Tisk(Param);
    const auto SmazVstup = [&Param] {
        std::error_code Ignorovana;
        std::filesystem::remove(Param.Soubor, Ignorovana);
    };
    try {
        Tisk.Tisk();
    } catch (...) {
        SmazVstup();
        throw;
    }
    SmazVstup();
}

void VystupDleVstupu(TPrParamTisku& Param)
{
    const std::size_t Oddelovac = Param.Soubor.rfind('/');
    const std::size_t ZacatekJmena = Oddelovac == std::string::npos ? 0 : Oddelovac + 1;
    const std::size_t Tecka = Param.Soubor.rfind('.');
    const std::string Cesta =
        (Tecka != std::string::npos && Tecka >= ZacatekJmena ? Param.Soubor.substr(0, Tecka) : Param.Soubor) + ".PDF";
    Param.VystSoubor = Cesta.substr(ZacatekJmena);
    Param.VystAdresar = Cesta.substr(0, ZacatekJmena);
}

int HlavniBlok(const std::vector<std::string>& Parametry, TAplikace& Aplikace)
{
    if (Parametry.size() < 3)
        return 0;
    TPrParamTisku Param;
    Param.Soubor = Parametry[0];
    Param.Tiskarna = Parametry[1];
    Param.Kodovani = Parametry[2].empty() ? '\0' : Parametry[2][0];
    if ((JeVolbaTiskarny(Param) || JeDialogPDF(Param, Parametry)) && !Dialogy(Param, Parametry, Aplikace))
        return 0;
    ProvedTisk(Param, Parametry);
    return 0;
}

int SpustLentor(int argc, char** argv)
{
    // A write past the file-size limit then fails with EFBIG and is reported as any other.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> Parametry(argv + 1, argv + argc);
    TAplikace Aplikace(argc, argv);
    platform::DeferredPrinterSystem Tiskarny(
        [&Aplikace]() -> platform::PrinterSystem& { return Aplikace.Plocha().Tiskarny(); });
    const platform::ScopedPrinterSystem Instalace(Tiskarny);
    try {
        return HlavniBlok(Parametry, Aplikace);
    } catch (...) {
        Aplikace.OznamChybu(std::current_exception());
        return 1;
    }
}

} // namespace lentor
