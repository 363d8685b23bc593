#include "forms/kinds/SpravaFormZadostBonus.h"

#include <utility>

namespace forms {

TSpravaFormZadostBonus::TSpravaFormZadostBonus(TfrmTiskFormular& Form, std::string CestaINI, const char* Nazev,
                                               const char* Sablona)
    : TSpravaFormAbstract(Form, std::move(CestaINI)), FNazev(Nazev), FSablona(Sablona)
{
}

void TSpravaFormZadostBonus::ZpracujINI()
{
    const platform::IniFile ini = NactiINI();
    FBonus = CtiKlic(ini, "Bonus");
    CtiEditovat(ini);
}

void TSpravaFormZadostBonus::NastavFormular()
{
    FXMLBonus = OtevriDataSet(FBonus);
    NastavOkno(false, FNazev);
}

void TSpravaFormZadostBonus::Tisk()
{
    TiskniReport(FSablona, {{"Bonus", FXMLBonus}});
}

void TSpravaFormZadostBonus::KopieDat()
{
    KopirujDataSety({FXMLBonus});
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
