#pragma once

#include <string>
#include <string_view>

#include "forms/common/GenerujXML.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// The filing of the accounting statements, form "DPPDP8": "VetaD" and "VetaP" from the current
// row of the company data, then one "VetaUA" per row of the assets, one "VetaUB" per row of
// the profit and loss lines and one "VetaUD" per row of the liabilities, each walk from the
// first row to the end. The datasets are not owned; Generuj raises an error when one is not
// set.
class TGenerujVykazy17 : public TGenerujXML {
public:
    platform::ClientDataSet* DataSetUdFirmy() const { return FDataSetUdFirmy; }
    void SetDataSetUdFirmy(platform::ClientDataSet* DataSet) { FDataSetUdFirmy = DataSet; }
    platform::ClientDataSet* DataSetVysledkovka() const { return FDataSetVysledovka; }
    void SetDataSetVysledkovka(platform::ClientDataSet* DataSet) { FDataSetVysledovka = DataSet; }
    platform::ClientDataSet* DataSetAktiva() const { return FDataSetAktiva; }
    void SetDataSetAktiva(platform::ClientDataSet* DataSet) { FDataSetAktiva = DataSet; }
    platform::ClientDataSet* DataSetPasiva() const { return FDataSetPasiva; }
    void SetDataSetPasiva(platform::ClientDataSet* DataSet) { FDataSetPasiva = DataSet; }

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override;

private:
    void ZapisVetaD(platform::XmlElement Veta);
    void ZapisVetaP(platform::XmlElement Veta);
    void ZapisVetaUA(platform::XmlElement Veta);
    void ZapisVetaUB(platform::XmlElement Veta);
    void ZapisVetaUD(platform::XmlElement Veta);

    platform::ClientDataSet* FDataSetUdFirmy = nullptr;
    platform::ClientDataSet* FDataSetVysledovka = nullptr;
    platform::ClientDataSet* FDataSetAktiva = nullptr;
    platform::ClientDataSet* FDataSetPasiva = nullptr;
};

} // namespace forms
