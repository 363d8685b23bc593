#include "forms/kinds/SpravaFormPrilohaZalDane.h"

namespace forms {

void TSpravaFormPrilohaZalDane::ZpracujINI()
{
    const platform::IniFile ini = NactiINI();
    FParPril = CtiKlic(ini, "ParPril");
    FTabPril = CtiKlic(ini, "TabPril");
    CtiEditovat(ini);
}

void TSpravaFormPrilohaZalDane::NastavFormular()
{
    FXMLParPril = OtevriDataSet(FParPril);
    FXMLTabPril = OtevriDataSet(FTabPril);
    NastavOkno(false, "Příloha vyúčtování zálohové daně");
}

void TSpravaFormPrilohaZalDane::Tisk()
{
    TiskniReport("PrilohaZD.fr3", {{"ParPril", FXMLParPril}, {"TabPril", FXMLTabPril}});
}

void TSpravaFormPrilohaZalDane::KopieDat()
{
    KopirujDataSety({FXMLParPril, FXMLTabPril});
}

} // namespace forms
