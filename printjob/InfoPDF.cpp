#include "printjob/InfoPDF.h"

#include "printjob/ZpracujXML.h"

namespace lentor {

void TInfoPDF::PrectiXMLSoubor(const std::string& SouborXML)
{
    if (SouborXML.empty())
        return;
    TZpracujXML Ctec(SouborXML);
    Ctec.Execute();
    VystSoubor = Ctec.Soubor();
    VystAdresar = Ctec.Adresar();
    IsMail = Ctec.IsMail();
    Mail = Ctec.EMail();
    IsDialog = !Ctec.Poslat();
    Subjekt = Ctec.Subjekt();
    TeloMailu = Ctec.TeloMailu();
}

} // namespace lentor
