#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "DPH": the VAT return, from the data files "UdFirmy" (the company block), "HlavaDPH" (the
// return's header) and "TabDPH" (its lines), INI keys of those names. The company block gets
// the company columns of the VAT family (SloupceDPH.h), the header the cross marks of the
// return's type ("KrizekIsRadne", "KrizekIsDodatecne", "KrizekIsOpravne", one character each)
// and the period texts. Prints through "DPH.fr3", saves and mails the filing "DPHDP3"
// (TGenerujDPH) and copies the three files.
class TSpravaFormDPH : public TSpravaFormAbstract {
public:
    TSpravaFormDPH(TfrmTiskFormular& Form, std::string CestaINI);

    void Uloz(const std::string& Soubor) override;

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    platform::ClientDataSet* FXMLUdFirmy = nullptr;
    platform::ClientDataSet* FXMLHlavaDPH = nullptr;
    platform::ClientDataSet* FXMLTabDPH = nullptr;
};

} // namespace forms
