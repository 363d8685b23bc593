#pragma once

#include <string>

#include "forms/common/GenerujXML.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// The pension-insurance record sheets "RELDP" (version "2009,1") in the namespace of the ELDP
// 2009 schema: one "eldp09" per row of the sheets, in the order they are in view, each with the
// rows of the detail linked to it (numbered from 1 within the sheet, with their count and
// exact sums); the sheets are left on their last row. The datasets are not owned; Generuj
// raises an error when one is not set, and the dataset engine's error for a missing column or a
// value of the wrong type.
class TGenerujRELDP : public TGenerujXML {
public:
    platform::ClientDataSet* DataSetRELDP() const { return FDataSetRELDP; }
    void SetDataSetRELDP(platform::ClientDataSet* DataSet) { FDataSetRELDP = DataSet; }
    platform::ClientDataSet* DataSetRadkyRELDP() const { return FDataSetRadkyRELDP; }
    void SetDataSetRadkyRELDP(platform::ClientDataSet* DataSet) { FDataSetRadkyRELDP = DataSet; }

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override;

private:
    void ZapisEldp(platform::XmlElement Element);
    void ZapisClient(platform::XmlElement Element);
    void ZapisName(platform::XmlElement Element);
    void ZapisAdr(platform::XmlElement Element);
    void ZapisBirth(platform::XmlElement Element);
    void ZapisItems(platform::XmlElement Element);
    void ZapisRadek(int Radek, platform::XmlElement Element);
    void ZapisComp(platform::XmlElement Element);

    platform::ClientDataSet* FDataSetRELDP = nullptr;
    platform::ClientDataSet* FDataSetRadkyRELDP = nullptr;
};

} // namespace forms
