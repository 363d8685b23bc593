#include "forms/kinds/DruhyFormularu.h"

#include "forms/framework/FactorySpravaForm.h"
#include "forms/kinds/SpravaFormDPH.h"
#include "forms/kinds/SpravaFormHlasVO16.h"
#include "forms/kinds/SpravaFormHlasZP.h"
#include "forms/kinds/SpravaFormKonHlaseni19.h"
#include "forms/kinds/SpravaFormOstatni.h"
#include "forms/kinds/SpravaFormPotvrzeni.h"
#include "forms/kinds/SpravaFormPrazdneDPH.h"
#include "forms/kinds/SpravaFormPrihlaska.h"
#include "forms/kinds/SpravaFormPrilDPH.h"
#include "forms/kinds/SpravaFormPrilohaND18.h"
#include "forms/kinds/SpravaFormPrilohaZalDane.h"
#include "forms/kinds/SpravaFormReldp.h"
#include "forms/kinds/SpravaFormSHlaseni.h"
#include "forms/kinds/SpravaFormVyuctovaniSD.h"
#include "forms/kinds/SpravaFormVyuctovaniZD19.h"
#include "forms/kinds/SpravaFormZadostBonus.h"
#include "forms/kinds/SpravaVykazyPU17.h"

namespace forms {

void RegistrujDruhyFormularu()
{
    // The fixed order: SHlaseni, DPH, Potvrzeni, PrDPH, DBMes, DBRok, Ostatni, PrilDPH,
    // PrilohaZD, Prihl, RELDP, VySrDane, HlasZP, HlasVO, PoSrDane, Vykazy, PrilohaND, KHlaseni,
    // VyZaDane. Each kind takes its place in it.
    static const bool registrovano = [] {
        TFactorySpravaForm& registr = TFactorySpravaForm::Instance();
        registr.AddSpravaForm("SHlaseni", &VytvorSpravu<TSpravaFormSHlaseni>, false);
        registr.AddSpravaForm("DPH", &VytvorSpravu<TSpravaFormDPH>, false);
        registr.AddSpravaForm("Potvrzeni", &VytvorSpravu<TSpravaFormPotvrzeni>, false);
        registr.AddSpravaForm("PrDPH", &VytvorSpravu<TSpravaFormPrazdneDPH>, false);
        registr.AddSpravaForm("DBMes", &VytvorSpravu<TSpravaFormZadostBonusMes>, false);
        registr.AddSpravaForm("DBRok", &VytvorSpravu<TSpravaFormZadostBonusRok>, false);
        registr.AddSpravaForm("Ostatni", &VytvorSpravu<TSpravaFormOstatni>, true);
        registr.AddSpravaForm("PrilDPH", &VytvorSpravu<TSpravaFormPrilDPH>, false);
        registr.AddSpravaForm("PrilohaZD", &VytvorSpravu<TSpravaFormPrilohaZalDane>, false);
        registr.AddSpravaForm("Prihl", &VytvorSpravu<TSpravaFormPrihlaska>, false);
        registr.AddSpravaForm("RELDP", &VytvorSpravu<TSpravaFormReldp>, false);
        registr.AddSpravaForm("VySrDane", &VytvorSpravu<TSpravaFormVyuctovaniSD>, false);
        registr.AddSpravaForm("HlasZP", &VytvorSpravu<TSpravaFormHlasZP>, false);
        registr.AddSpravaForm("HlasVO", &VytvorSpravu<TSpravaFormHlasVO16>, false);
        registr.AddSpravaForm("PoSrDane", &VytvorSpravu<TSpravaFormPotvrzeniSD>, false);
        registr.AddSpravaForm("Vykazy", &VytvorSpravu<TSpravaVykazyPU17>, false);
        registr.AddSpravaForm("PrilohaND", &VytvorSpravu<TSpravaFormPrilohaND18>, false);
        registr.AddSpravaForm("KHlaseni", &VytvorSpravu<TSpravaFormKonHlaseni19>, false);
        registr.AddSpravaForm("VyZaDane", &VytvorSpravu<TSpravaFormVyuctovaniZD19>, false);
        return true;
    }();
    static_cast<void>(registrovano);
}

} // namespace forms
