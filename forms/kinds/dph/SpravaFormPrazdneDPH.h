#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "PrDPH": the blank VAT return, which carries the company block alone for filling in by hand:
// one data file (INI key "UdFirmy") with the company columns of the VAT family (SloupceDPH.h),
// printed through "PrDPH.fr3" under the alias "UdFirmy". Writes no filing XML.
class TSpravaFormPrazdneDPH : public TSpravaFormAbstract {
public:
    TSpravaFormPrazdneDPH(TfrmTiskFormular& Form, std::string CestaINI);

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    platform::ClientDataSet* FXMLUdFirmy = nullptr;
};

} // namespace forms
