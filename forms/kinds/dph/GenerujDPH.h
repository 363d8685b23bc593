#pragma once

#include <string_view>

#include "forms/common/GenerujXML.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// The filing of the VAT return, form "DPHDP3": "VetaD", "VetaP" and "Veta1" to "Veta6" (always,
// also without attributes), then one "VetaR" per line of the header's reason text when it is
// not blank. Every value is the text of its column at the current row of the company block,
// the header or the table of lines, written unchanged but for the amounts' decimal separator
// (TextCastkyPisemnosti); the datasets are not moved. They are
// not owned; Generuj raises an error when one is not set.
class TGenerujDPH : public TGenerujXML {
public:
    platform::ClientDataSet* DataSetUdFirmy() const { return FDataSetUdFirmy; }
    void SetDataSetUdFirmy(platform::ClientDataSet* DataSet) { FDataSetUdFirmy = DataSet; }
    platform::ClientDataSet* DataSetHlavaDPH() const { return FDataSetHlavaDPH; }
    void SetDataSetHlavaDPH(platform::ClientDataSet* DataSet) { FDataSetHlavaDPH = DataSet; }
    platform::ClientDataSet* DataSetTabDPH() const { return FDataSetTabDPH; }
    void SetDataSetTabDPH(platform::ClientDataSet* DataSet) { FDataSetTabDPH = DataSet; }

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override;

private:
    void ZapisVetaD(platform::XmlElement Veta);
    // "DPHDP3" receives "Veta1" to "Veta6", each amount unless its trimmed text is "0".
    void ZapisVetyCastek(platform::XmlElement Formular);
    // "DPHDP3" receives one "VetaR" per line of the text.
    static void ZapisVetaR(platform::XmlElement Formular, std::string_view TextDuvodu);

    platform::ClientDataSet* FDataSetUdFirmy = nullptr;
    platform::ClientDataSet* FDataSetHlavaDPH = nullptr;
    platform::ClientDataSet* FDataSetTabDPH = nullptr;
};

} // namespace forms
