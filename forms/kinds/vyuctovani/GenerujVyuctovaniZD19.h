#pragma once

#include <string>
#include <string_view>

#include "forms/common/GenerujXML.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// The filing of the advance-tax settlement, form "DPZVD6": "VetaD", "VetaP", twelve "VetaO",
// one "VetaC" per employee, one "VetaB" per establishment with a place, a "VetaG" for each
// refund with a month, and "VetaS". The settlement's values come from its current row, which
// is not moved; the employees and the establishments are walked from first to last and left
// at their end. The datasets are not owned; Generuj raises an error when one is not set, and
// "Chybny typ vyuctovani zalohove dane" for a settlement type not starting with R, O or D.
class TGenerujVyuctovaniZD19 : public TGenerujXML {
public:
    platform::ClientDataSet* DataSetVyucZalDane() const { return FDataSetVyucZalDane; }
    void SetDataSetVyucZalDane(platform::ClientDataSet* DataSet) { FDataSetVyucZalDane = DataSet; }
    platform::ClientDataSet* DataSetZamestnanci() const { return FDataSetZamestnanci; }
    void SetDataSetZamestnanci(platform::ClientDataSet* DataSet) { FDataSetZamestnanci = DataSet; }
    platform::ClientDataSet* DataSetProvozovny() const { return FDataSetProvozovny; }
    void SetDataSetProvozovny(platform::ClientDataSet* DataSet) { FDataSetProvozovny = DataSet; }

    // The number of a Czech month name, exactly as written ("Leden" 1 to "Prosinec" 12);
    // any other text gives 0.
    static int CisloMesice(std::string_view Nazev);

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override;

private:
    void ZapisVetaD(platform::XmlElement Veta);
    void ZapisVetaO(platform::XmlElement Veta, int Mesic);
    // Every attribute always, from the current employee. The amounts are written exactly, 0
    // as "0"; the birth date is left out when it is the date 0.
    void ZapisVetaC(platform::XmlElement Veta);
    void ZapisVetaB(platform::XmlElement Veta);
    void ZapisVetaG(platform::XmlElement Veta, int Vraceni);
    void ZapisVetaS(platform::XmlElement Veta);

    platform::ClientDataSet* FDataSetVyucZalDane = nullptr;
    platform::ClientDataSet* FDataSetZamestnanci = nullptr;
    platform::ClientDataSet* FDataSetProvozovny = nullptr;
};

} // namespace forms
