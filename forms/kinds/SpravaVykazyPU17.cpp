#include "forms/kinds/SpravaVykazyPU17.h"

#include "forms/kinds/GenerujVykazy17.h"

namespace forms {

void TSpravaVykazyPU17::ZpracujINI()
{
    const platform::IniFile ini = NactiINI();
    FUdFirmy = CtiKlic(ini, "UdFirmy");
    FVysledovka = CtiKlic(ini, "Vysledovka");
    FAktiva = CtiKlic(ini, "Aktiva");
    FPasiva = CtiKlic(ini, "Pasiva");
    CtiEditovat(ini);
}

void TSpravaVykazyPU17::NastavFormular()
{
    FXMLUdFirmy = OtevriDataSet(FUdFirmy);
    FXMLVysledovka = OtevriDataSet(FVysledovka);
    FXMLAktiva = OtevriDataSet(FAktiva);
    FXMLPasiva = OtevriDataSet(FPasiva);
    NastavOkno(true, "Výkazy podvojného účetnictví");
}

void TSpravaVykazyPU17::Tisk()
{
    TiskniReport("Vykazy.fr3", {{"UdFirmy", FXMLUdFirmy},
                                {"Vysledovka", FXMLVysledovka},
                                {"Aktiva", FXMLAktiva},
                                {"Pasiva", FXMLPasiva}});
}

void TSpravaVykazyPU17::KopieDat()
{
    KopirujDataSety({FXMLUdFirmy, FXMLVysledovka, FXMLAktiva, FXMLPasiva});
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

std::string TSpravaVykazyPU17::SubjektMailu() const
{
    return "Výkazy podvojného účetnictví";
}

std::string TSpravaVykazyPU17::TeloMailu() const
{
    return "V příloze posílám výkazy podvojného účetnictví v elektronické podobě";
}

} // namespace forms
