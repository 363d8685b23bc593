#include "forms/kinds/dph/SpravaFormPrazdneDPH.h"

#include <utility>

#include "forms/kinds/dph/SloupceDPH.h"

namespace forms {

TSpravaFormPrazdneDPH::TSpravaFormPrazdneDPH(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI), {"Prázdné přiznání k DPH", "PrDPH.fr3", false},
                          {{"UdFirmy", "UdFirmy", &FXMLUdFirmy}})
{
}

void TSpravaFormPrazdneDPH::PredOtevrenim(const TDatovySoubor&, platform::ClientDataSet& DataSet)
{
    PripojSloupce(DataSet, PridejSloupceFirmy, SpocitejSloupceFirmy);
}

} // namespace forms
