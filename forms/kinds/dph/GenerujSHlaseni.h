#pragma once

#include <string>

#include "forms/common/GenerujXML.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// The filing of the EC sales list, form "DPHSHV": "VetaD" from the current row of the header,
// "VetaP" from the current row of the company block, then one "VetaR" per partner row, walked
// from the first row to the end. The datasets are not owned; Generuj raises an error when one
// is not set, and the dataset engine's error for a missing column or for a "KStorno",
// "PlnPocet" or "PlnHodnota" that is not a Boolean or an amount.
class TGenerujSHlaseni : public TGenerujXML {
public:
    platform::ClientDataSet* DataSetUdFirmy() const { return FDataSetUdFirmy; }
    void SetDataSetUdFirmy(platform::ClientDataSet* DataSet) { FDataSetUdFirmy = DataSet; }
    platform::ClientDataSet* DataSetHlavaSHl() const { return FDataSetHlavaSHl; }
    void SetDataSetHlavaSHl(platform::ClientDataSet* DataSet) { FDataSetHlavaSHl = DataSet; }
    platform::ClientDataSet* DataSetRadkySHl() const { return FDataSetRadkySHl; }
    void SetDataSetRadkySHl(platform::ClientDataSet* DataSet) { FDataSetRadkySHl = DataSet; }

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override;

private:
    void ZapisVetaD(platform::XmlElement Veta);
    void ZapisVetaP(platform::XmlElement Veta);
    void ZapisVetaR(platform::XmlElement Veta);

    // The filing form "shvies_forma" of "VetaD": "N" adds "k_storno" to every "VetaR".
    std::string FTypSHl;
    platform::ClientDataSet* FDataSetUdFirmy = nullptr;
    platform::ClientDataSet* FDataSetHlavaSHl = nullptr;
    platform::ClientDataSet* FDataSetRadkySHl = nullptr;
};

} // namespace forms
