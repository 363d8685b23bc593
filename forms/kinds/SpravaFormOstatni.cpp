#include "forms/kinds/SpravaFormOstatni.h"

#include <stdexcept>

namespace forms {

void TSpravaFormOstatni::ZpracujINI()
{
    const platform::IniFile ini = NactiINI();
    FSouborXML = CtiKlic(ini, "SouborXML");
    FParametr = CtiKlic(ini, "Parametr");
    FNazevFormulare = ini.readString("Start", "NazevFormulare", "Tisk formuláře");
    CtiEditovat(ini);
    if (FSouborXML.empty())
        throw std::runtime_error("Není definován soubor se vstupními daty");
    if (FParametr.empty())
        throw std::runtime_error("Není definován typ formuláře");
}

void TSpravaFormOstatni::NastavFormular()
{
    FDataXML = OtevriDataSet(FSouborXML);
    NastavOkno(false, FNazevFormulare);
}

void TSpravaFormOstatni::Tisk()
{
    TiskniReport(DejNazevReportu(), {{"Report", FDataXML}});
}

void TSpravaFormOstatni::KopieDat()
{
    KopirujDataSety({FDataXML});
}

std::string TSpravaFormOstatni::DejNazevReportu() const
{
    return FParametr + ".fr3";
}

} // namespace forms
