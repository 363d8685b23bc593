#pragma once

#include "forms/common/GenerujXML.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// The filing of the VAT annex statement, form "DPHEVD": "VetaD" from the current row of the
// header, "VetaP" from the current row of the company block, then one "VetaE" per supply row,
// walking them from the first row to the end. The datasets are not owned; Generuj raises an
// error when one is not set.
class TGenerujPrilDPH : public TGenerujXML {
public:
    platform::ClientDataSet* DataSetUdFirmy() const { return FDataSetUdFirmy; }
    void SetDataSetUdFirmy(platform::ClientDataSet* DataSet) { FDataSetUdFirmy = DataSet; }
    platform::ClientDataSet* DataSetHlavaDPH() const { return FDataSetHlavaDPH; }
    void SetDataSetHlavaDPH(platform::ClientDataSet* DataSet) { FDataSetHlavaDPH = DataSet; }
    platform::ClientDataSet* DataSetPrilDPH() const { return FDataSetPrilDPH; }
    void SetDataSetPrilDPH(platform::ClientDataSet* DataSet) { FDataSetPrilDPH = DataSet; }

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override;

private:
    void ZapisVetaD(platform::XmlElement Veta);
    void ZapisVetaE(platform::XmlElement Veta);

    platform::ClientDataSet* FDataSetUdFirmy = nullptr;
    platform::ClientDataSet* FDataSetHlavaDPH = nullptr;
    platform::ClientDataSet* FDataSetPrilDPH = nullptr;
};

} // namespace forms
