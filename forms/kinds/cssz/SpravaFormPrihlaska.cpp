#include "forms/kinds/cssz/SpravaFormPrihlaska.h"

#include <utility>

#include "forms/kinds/cssz/FormFiller.h"
#include "forms/kinds/cssz/GenerujPrihl.h"
#include "forms/kinds/cssz/IniCSSZ.h"
#include "platform/files/Files.h"

namespace forms {

TSpravaFormPrihlaska::TSpravaFormPrihlaska(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI),
                          {"Přihláška / Odhláška - ČSSZ", "", true, "Přihláška ČSSZ",
                           "V příloze posílám přihlášku pro ČSSZ v elektronické podobě"},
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

} // namespace forms
