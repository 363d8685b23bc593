#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "PrilohaND": the employer's annex to a claim for a sickness-insurance benefit, one annex per
// row of the data file of the INI key "PrilohaND". Adds the printed month and year texts
// "VypUdajMesic01" to "VypUdajMesic12" and "VypUdajRok01" to "VypUdajRok12" and sixteen cross
// marks, prints through "PrilND.fr3" with the alias "PrilohaND", saves and mails the filing
// "NEMPRI" (TGenerujPrilohaND18) and copies the data file.
class TSpravaFormPrilohaND18 : public TSpravaFormAbstract {
public:
    TSpravaFormPrilohaND18(TfrmTiskFormular& Form, std::string CestaINI);

    void Uloz(const std::string& Soubor) override;

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    platform::ClientDataSet* FXMLPrilohaND = nullptr;
};

} // namespace forms
