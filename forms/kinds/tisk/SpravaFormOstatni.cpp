#include "forms/kinds/tisk/SpravaFormOstatni.h"

#include <stdexcept>
#include <utility>

namespace forms {

TSpravaFormOstatni::TSpravaFormOstatni(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI), {}, {{"SouborXML", "Report", &FDataXML, true}})
{
}

void TSpravaFormOstatni::ZpracujINI()
{
    const platform::IniFile ini = NactiINI();
    FParametr = CtiKlic(ini, "Parametr");
    FNazevFormulare = ini.readString("Start", "NazevFormulare", "Tisk formuláře");
    CtiDatoveSoubory(ini);
    if (FParametr.empty())
        throw std::runtime_error("Není definován typ formuláře");
}

void TSpravaFormOstatni::NastavFormular()
{
    OtevriDataSety();
    NastavOkno(FNazevFormulare);
}

void TSpravaFormOstatni::Tisk()
{
    TiskniReport(DejNazevReportu());
}

std::string TSpravaFormOstatni::DejNazevReportu() const
{
    return FParametr + ".fr3";
}

} // namespace forms
