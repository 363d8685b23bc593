#include "printjob/TiskDokumentu.h"

#include "printjob/Chyba.h"
#include "printjob/ObsluhaTiskPDF.h"
#include "printjob/ObsluhaTiskarny.h"
#include "platform/text/Text.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <utility>

namespace lentor {

namespace {

constexpr std::size_t kCastDekodovani = 65536;

TInfoPDF InfoZParametru(const TPrParamTisku& Prepravka)
{
    TInfoPDF Info;
    Info.VstupniSoubor = Prepravka.Soubor;
    Info.VystSoubor = Prepravka.VystSoubor;
    Info.VystAdresar = Prepravka.VystAdresar;
    Info.IsMail = Prepravka.IsMail;
    Info.IsDialog = true;
    Info.PrectiXMLSoubor(Prepravka.SouborInfoPDF);
    return Info;
}

std::string TextKodovani(char Kodovani)
{
    return Kodovani == '\0' ? std::string() : std::string(1, Kodovani);
}

// A control character has no glyph: each one becomes a blank, which keeps its cell on every
// device. In UTF-8 the bytes below 0x20 are these characters only.
std::string MezeryZaRidici(std::string Text)
{
    std::replace_if(
        Text.begin(), Text.end(), [](char Znak) { return static_cast<unsigned char>(Znak) < 0x20; }, ' ');
    return Text;
}

} // namespace

TTiskDokumentu::TTiskDokumentu(const TPrParamTisku& Prepravka)
    : FInfoPDF(InfoZParametru(Prepravka)), FSoubor(Prepravka.Soubor), FSpravaSymbolu(TextKodovani(Prepravka.Kodovani)),
      FIDTiskarny(Prepravka.Tiskarna), FKodovani(Prepravka.Kodovani)
{
}

void TTiskDokumentu::Tisk()
{
    OtevriVystup();
    platform::FileReader Soubor(FSoubor);
    TCtecRadku Ctec([&Soubor] { return Soubor.next(); });
    TiskObsahu(Ctec, *FTiskarna);
    FTiskarna->KonecTisku();
}

void TTiskDokumentu::TiskObsahu(std::string_view Obsah, ITiskarna& Tiskarna)
{
    TCtecRadku Ctec(Obsah);
    TiskObsahu(Ctec, Tiskarna);
}

void TTiskDokumentu::TiskObsahu(TCtecRadku& Ctec, ITiskarna& Tiskarna)
{
    TiskSymbolu Symboly(Tiskarna);
    for (std::string Radek; Ctec.DalsiRadek(Radek);)
        TiskRadku(std::move(Radek), Tiskarna, Symboly);
}

void TTiskDokumentu::OtevriVystup()
{
    if (platform::asciiUppered(FIDTiskarny) == "PDF")
        FTiskarna = std::make_unique<TObsluhaTiskPDF>(FInfoPDF);
    else
        FTiskarna = std::make_unique<TObsluhaTiskarny>(FIDTiskarny, FSoubor);
    FTiskarna->ZacatekTisku();
}

void TTiskDokumentu::TiskRadku(std::string Radek, ITiskarna& Tiskarna, TiskSymbolu& Symboly)
{
    if (const std::size_t Konec = Radek.find('\x0C'); Konec != std::string::npos) {
        Tiskarna.NovaStranka();
        Radek.erase(0, Konec + 1);
    }
    // The parser refers to the line: each scan goes on from the last mark, copying nothing.
    FSpravaSymbolu.SetText(Radek);
    while (FSpravaSymbolu.JeZnacka()) {
        TiskCasti(FSpravaSymbolu.PredZnackou(), Tiskarna);
        const bool JePismo = FSpravaSymbolu.JePismo();
        const TTypPisma Pismo = FSpravaSymbolu.TypPisma();
        const bool JeSymbol = FSpravaSymbolu.JeSymbol();
        const TTypGrafickehoSymbolu Symbol = FSpravaSymbolu.GrafickySymbol();
        FSpravaSymbolu.SetText(FSpravaSymbolu.ZaZnackou());
        if (JePismo)
            Tiskarna.NastavStyl(Pismo);
        if (JeSymbol)
            Symboly.Tisk(Symbol);
    }
    TiskCasti(FSpravaSymbolu.Text(), Tiskarna);
    Tiskarna.NovyRadek();
}

void TTiskDokumentu::TiskCasti(std::string_view Cast, ITiskarna& Tiskarna)
{
    platform::CodePage Stranka;
    if (FKodovani == 'K')
        Stranka = platform::CodePage::Dos895;
    else if (FKodovani == 'L')
        Stranka = platform::CodePage::Dos852;
    else
        throw EChyba("Chybne kodovani");
    // Both code pages have one byte a character: a long piece is decoded a part at a time.
    for (std::size_t Od = 0; Od < Cast.size(); Od += kCastDekodovani)
        Tiskarna.TiskTextu(MezeryZaRidici(platform::decode(Stranka, Cast.substr(Od, kCastDekodovani))));
}

} // namespace lentor
