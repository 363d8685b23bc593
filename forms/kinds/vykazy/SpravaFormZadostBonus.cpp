#include "forms/kinds/vykazy/SpravaFormZadostBonus.h"

#include <utility>

namespace forms {

TSpravaFormZadostBonus::TSpravaFormZadostBonus(TfrmTiskFormular& Form, std::string CestaINI, const char* Nazev,
                                               const char* Sablona)
    : TSpravaFormAbstract(Form, std::move(CestaINI), {Nazev, Sablona, false}, {{"Bonus", "Bonus", &FXMLBonus}})
{
}

TSpravaFormZadostBonusMes::TSpravaFormZadostBonusMes(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormZadostBonus(Form, std::move(CestaINI), "Žádost o daňový bonus - měsíční", "BonusMes.fr3")
{
}

TSpravaFormZadostBonusRok::TSpravaFormZadostBonusRok(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormZadostBonus(Form, std::move(CestaINI), "Žádost o daňový bonus - roční", "BonusRok.fr3")
{
}

} // namespace forms
