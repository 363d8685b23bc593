#include "forms/kinds/cssz/SpravaFormHlasVO16.h"

#include <utility>

#include "forms/common/Orizni.h"
#include "forms/kinds/cssz/GenerujPrehledOSSZ16.h"

namespace forms {

namespace {

// "BankSpojeni": the account number, " / " and the bank code, each without the blanks around it.
void SpocitejBankSpojeni(platform::ClientDataSet& DataSet)
{
    const std::string ucet = DataSet.FieldByName("BankUcet").AsString();
    const std::string banka = DataSet.FieldByName("KBanky").AsString();
    std::string spojeni(Orizni(ucet));
    spojeni += " / ";
    spojeni += Orizni(banka);
    DataSet.FieldByName("BankSpojeni").SetAsString(spojeni);
}

} // namespace

TSpravaFormHlasVO16::TSpravaFormHlasVO16(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI),
                          {"Přehled o výši pojistného", "HlasVO.fr3", true, "Přehled o výši pojistného",
                           "V příloze posílám přehled o výši pojistného v elektronické podobě"},
                          {{"HlasVO", "HlasVO", &FXMLHlasVO}})
{
}

void TSpravaFormHlasVO16::PredOtevrenim(const TDatovySoubor&, platform::ClientDataSet& DataSet)
{
    PripojSloupce(
        DataSet, [](TProceduryDataSet& Sloupce) { Sloupce.PridejSloupecString("BankSpojeni", 30); },
        SpocitejBankSpojeni);
}

void TSpravaFormHlasVO16::Uloz(const std::string& Soubor)
{
    TGenerujPrehledOSSZ16 generator;
    generator.SetDataSetOSSZ(FXMLHlasVO);
    generator.Generuj();
    generator.Uloz(Soubor);
}

} // namespace forms
