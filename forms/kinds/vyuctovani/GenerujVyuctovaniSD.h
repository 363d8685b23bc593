#pragma once

#include "forms/common/GenerujXML.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// The filing of the withholding-tax settlement, form "DPSVD2": "VetaD", "VetaP", twelve
// "VetaO" and "VetaS", all from the current row of the settlement, which is not moved. The
// dataset is not owned; Generuj raises an error when it is not set, and "Chybny typ
// vyuctovani srazkove dane" for a settlement type not starting with R, O or D.
class TGenerujVyuctovaniSD : public TGenerujXML {
public:
    platform::ClientDataSet* DataSetVyucSrazDane() const { return FDataSetVyucSrazDane; }
    void SetDataSetVyucSrazDane(platform::ClientDataSet* DataSet) { FDataSetVyucSrazDane = DataSet; }

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override;

private:
    void ZapisVetaD(platform::XmlElement Veta);
    void ZapisVetaO(platform::XmlElement Veta, int Mesic);
    void ZapisVetaS(platform::XmlElement Veta);

    platform::ClientDataSet* FDataSetVyucSrazDane = nullptr;
};

} // namespace forms
