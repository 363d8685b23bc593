#pragma once

#include "forms/common/GenerujXML.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// The statement of social-security premiums in the schema PVPOJ 2016: the root "pvpoj" with
// one "prehled" from the dataset's current row; the dataset is not moved. "platebniUdaje" is
// left out when the bank code is exactly "0000". The dataset is not owned; Generuj raises an
// error when it is not set, and the dataset engine's error for a missing column.
class TGenerujPrehledOSSZ16 : public TGenerujXML {
public:
    platform::ClientDataSet* DataSetOSSZ() const { return FDataSetOSSZ; }
    void SetDataSetOSSZ(platform::ClientDataSet* DataSet) { FDataSetOSSZ = DataSet; }

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override;

private:
    void ZapisOkres(platform::XmlElement Okres);
    void ZapisObdobi(platform::XmlElement Obdobi);
    void ZapisZamestnavatel(platform::XmlElement Zamestnavatel);
    void ZapisPojistne(platform::XmlElement Pojistne);
    void ZapisPlatebniUdaje(platform::XmlElement PlatebniUdaje);
    void ZapisPracovnik(platform::XmlElement Pracovnik);
    void ZapisDatumVyplneni(platform::XmlElement DatumVyplneni);

    platform::ClientDataSet* FDataSetOSSZ = nullptr;
};

} // namespace forms
