#include "forms/kinds/DruhyFormularu.h"

#include "forms/framework/FactorySpravaForm.h"
#include "forms/kinds/cssz/SpravaFormHlasVO16.h"
#include "forms/kinds/cssz/SpravaFormPrihlaska.h"
#include "forms/kinds/cssz/SpravaFormPrilohaND18.h"
#include "forms/kinds/cssz/SpravaFormReldp.h"
#include "forms/kinds/dph/SpravaFormDPH.h"
#include "forms/kinds/dph/SpravaFormPrazdneDPH.h"
#include "forms/kinds/dph/SpravaFormPrilDPH.h"
#include "forms/kinds/dph/SpravaFormSHlaseni.h"
#include "forms/kinds/tisk/SpravaFormHlasZP.h"
#include "forms/kinds/tisk/SpravaFormOstatni.h"
#include "forms/kinds/tisk/SpravaFormPotvrzeni.h"
#include "forms/kinds/tisk/SpravaFormPrilohaZalDane.h"
#include "forms/kinds/vykazy/SpravaFormZadostBonus.h"
#include "forms/kinds/vykazy/SpravaVykazyPU17.h"
#include "forms/kinds/dph/SpravaFormKonHlaseni19.h"
#include "forms/kinds/vyuctovani/SpravaFormVyuctovaniSD.h"
#include "forms/kinds/vyuctovani/SpravaFormVyuctovaniZD19.h"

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
