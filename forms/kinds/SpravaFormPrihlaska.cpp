#include "forms/kinds/SpravaFormPrihlaska.h"

#include <utility>

#include "forms/kinds/FormFiller.h"
#include "forms/kinds/GenerujPrihl.h"
#include "forms/kinds/IniCSSZ.h"
#include "platform/files/Files.h"

namespace forms {

TSpravaFormPrihlaska::TSpravaFormPrihlaska(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI), {"Přihláška / Odhláška - ČSSZ", "", true},
                          {{"Prihl", "", &FXMLPrihl}})
{
}

void TSpravaFormPrihlaska::Tisk()
{
    const std::string xml = platform::programFolder() + "prihlaska.xml";
    Uloz(xml);
    SpustFormFiller(TIniCSSZ::Instance().CestaPrihlaska(), "pracprihlaska.zfo", xml);
}

void TSpravaFormPrihlaska::Uloz(const std::string& Soubor)
{
    TGenerujPrihl generator;
    generator.SetDataSetPrihl(FXMLPrihl);
    generator.Generuj();
    generator.Uloz(Soubor);
}

std::string TSpravaFormPrihlaska::SubjektMailu() const
{
    return "Přihláška ČSSZ";
}

std::string TSpravaFormPrihlaska::TeloMailu() const
{
    return "V příloze posílám přihlášku pro ČSSZ v elektronické podobě";
}

} // namespace forms
