#include "forms/kinds/vykazy/SpravaVykazyPU17.h"

#include <utility>

#include "forms/kinds/vykazy/GenerujVykazy17.h"

namespace forms {

TSpravaVykazyPU17::TSpravaVykazyPU17(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI),
                          {"Výkazy podvojného účetnictví", "Vykazy.fr3", true, "Výkazy podvojného účetnictví",
                           "V příloze posílám výkazy podvojného účetnictví v elektronické podobě"},
                          {{"UdFirmy", "UdFirmy", &FXMLUdFirmy},
                           {"Vysledovka", "Vysledovka", &FXMLVysledovka},
                           {"Aktiva", "Aktiva", &FXMLAktiva},
                           {"Pasiva", "Pasiva", &FXMLPasiva}})
{
}

void TSpravaVykazyPU17::Uloz(const std::string& Soubor)
{
    TGenerujVykazy17 generator;
    generator.SetDataSetUdFirmy(FXMLUdFirmy);
    generator.SetDataSetVysledkovka(FXMLVysledovka);
    generator.SetDataSetAktiva(FXMLAktiva);
    generator.SetDataSetPasiva(FXMLPasiva);
    generator.Generuj();
    generator.Uloz(Soubor);
}

} // namespace forms
