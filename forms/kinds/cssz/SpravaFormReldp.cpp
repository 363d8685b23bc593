#include "forms/kinds/cssz/SpravaFormReldp.h"

#include <utility>

#include "forms/common/KopieClientDataSet.h"
#include "forms/common/NactenaData.h"
#include "forms/kinds/cssz/FormFiller.h"
#include "forms/kinds/cssz/GenerujRELDP.h"
#include "forms/kinds/cssz/IniCSSZ.h"
#include "platform/files/Files.h"

namespace forms {

namespace {

constexpr const char* kKlic = "Poradi";

} // namespace

TSpravaFormReldp::TSpravaFormReldp(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI),
                          {"Evidenční list", "", true, "Evidenční list důchodového pojištění",
                           "V příloze posílám RELDP v elektronické podobě"},
                          {{"EvListy", "", &FXMLRELDP}, {"RadkyEL", "", &FXMLRadkyRELDP}})
{
}

void TSpravaFormReldp::PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet)
{
    DataSet.SetIndexFieldNames(kKlic);
    if (Soubor.DataSet != &FXMLRadkyRELDP)
        return;
    FdsRELDP.SetDataSet(FXMLRELDP);
    DataSet.SetMasterSource(&FdsRELDP);
    DataSet.SetMasterFields(kKlic);
}

void TSpravaFormReldp::Tisk()
{
    const std::string xml = platform::programFolder() + "reldp.xml";
    Uloz(xml);
    SpustFormFiller(TIniCSSZ::Instance().CestaRELDP(), "pracreldp.zfo", xml);
}

void TSpravaFormReldp::KopieDat()
{
    TKopieClientDataSet listy(NactenaData(FXMLRELDP));
    listy.Execute();
    // The rows of every sheet, not only those the link shows: a copy of the whole detail.
    const platform::ClientDataSet& radky = NactenaData(FXMLRadkyRELDP);
    platform::ClientDataSet vsechnyRadky;
    vsechnyRadky.SetFileName(radky.FileName());
    vsechnyRadky.SetIndexFieldNames(kKlic);
    vsechnyRadky.SetData(radky.Data());
    TKopieClientDataSet kopie(vsechnyRadky);
    kopie.Execute();
}

void TSpravaFormReldp::Uloz(const std::string& Soubor)
{
    TGenerujRELDP generator;
    generator.SetDataSetRELDP(FXMLRELDP);
    generator.SetDataSetRadkyRELDP(FXMLRadkyRELDP);
    generator.Generuj();
    generator.Uloz(Soubor);
}

} // namespace forms
