#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "PrilDPH": the VAT annex statement, from the data files "UdFirmy" (the company block),
// "RadkyPr" (the supply rows) and "HlavaDPH" (the header), INI keys of those names; the supply
// rows open before the header, whose calculation sums them. The company block gets the VAT
// family's company columns; the header "SumaPlneni" (the sum of the supply rows' "ZakladDPH"),
// the cross marks "KrizekOdberatel" and "KrizekDodavatel" of "TypSHL" and the period texts.
// Prints through "PrilDPH.fr3", saves and mails the filing "DPHEVD" (TGenerujPrilDPH), with an
// empty subject and body, and copies the three files.
class TSpravaFormPrilDPH : public TSpravaFormAbstract {
public:
    TSpravaFormPrilDPH(TfrmTiskFormular& Form, std::string CestaINI);

    void Uloz(const std::string& Soubor) override;

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    // Fills the header's calculated columns of the current row. Raises the dataset's error for
    // a missing or unreadable column and std::runtime_error when the sum lies outside the
    // 32-bit column "SumaPlneni".
    void HlavaDPHCalcFields(platform::ClientDataSet& Hlava) const;

    platform::ClientDataSet* FXMLUdFirmy = nullptr;
    platform::ClientDataSet* FXMLHlavaDPH = nullptr;
    platform::ClientDataSet* FXMLPrilDPH = nullptr;
};

} // namespace forms
