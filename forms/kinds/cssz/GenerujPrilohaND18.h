#pragma once

#include "forms/common/GenerujXML.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// The annexes to claims for sickness-insurance benefits in the schema NEMPRI 2017: the root
// "NEMPRI" with one "datovaVeta" per row of the dataset, walked from the first row to the end
// and numbered from 1. The dataset is not owned; Generuj raises an error when it is not set,
// and the dataset engine's error for a missing column or a value of the wrong kind.
class TGenerujPrilohaND18 : public TGenerujXML {
public:
    platform::ClientDataSet* DataSetPrilohaND() const { return FDataSetPrilohaND; }
    void SetDataSetPrilohaND(platform::ClientDataSet* DataSet) { FDataSetPrilohaND = DataSet; }

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override;

private:
    void ZapisDokument(platform::XmlElement Dokument);
    void ZapisPojistenec(platform::XmlElement Pojistenec);
    void ZapisZamestnani(platform::XmlElement Zamestnani);
    void ZapisRozhodneObdobi(platform::XmlElement RozhodneObdobi);
    void ZapisPotvrzeniZamestnavatele(platform::XmlElement Potvrzeni);
    void ZapisPrilohaStrana2(platform::XmlElement Strana2);

    platform::ClientDataSet* FDataSetPrilohaND = nullptr;
};

} // namespace forms
