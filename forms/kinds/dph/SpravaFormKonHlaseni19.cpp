#include "forms/kinds/dph/SpravaFormKonHlaseni19.h"

#include <QPushButton>

#include <utility>

#include "forms/framework/frmTiskFormular.h"
#include "forms/kinds/dph/GenerujKonHlaseni19.h"

namespace forms {

TSpravaFormKonHlaseni19::TSpravaFormKonHlaseni19(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI),
                          {"Kontrolní hlášení DPH", "KHlaseni.fr3", true, "Kontrolní hlášení DPH",
                           "V příloze posílám kontrolní hlášení DPH v elektronické podobě"},
                          {{"UdFirmy", "UdFirmy", &FXMLUdFirmy},
                           {"HlavaDPH", "HlavaDPH", &FXMLHlavaDPH},
                           {"RadkyKHl", "RadkyHlaseni", &FXMLRadkyHlaseni}})
{
}

void TSpravaFormKonHlaseni19::NastavFormular()
{
    TSpravaFormAbstract::NastavFormular();
    FForm.btnTisk->setEnabled(false);
}

void TSpravaFormKonHlaseni19::Uloz(const std::string& Soubor)
{
    TGenerujKonHlaseni19 generator;
    generator.SetDataSetUdFirmy(FXMLUdFirmy);
    generator.SetDataSetHlavaDPH(FXMLHlavaDPH);
    generator.SetDataSetRadkyHlaseni(FXMLRadkyHlaseni);
    generator.Generuj();
    generator.Uloz(Soubor);
}

} // namespace forms
