#pragma once

#include <string>

#include "forms/common/GenerujXML.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// The employee registration "ONZ" (version "2009,1") in the namespace of the ONZ 2009 schema:
// one "employee" per row of the registrations, in the stored order; the dataset is left on its
// last row. The dataset is not owned; Generuj raises an error when it is not set, and the
// dataset engine's error for a missing column or a value of the wrong type.
class TGenerujPrihl : public TGenerujXML {
public:
    platform::ClientDataSet* DataSetPrihl() const { return FDataSetPrihl; }
    void SetDataSetPrihl(platform::ClientDataSet* DataSet) { FDataSetPrihl = DataSet; }

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override;

private:
    void ZapisEmployee(platform::XmlElement Element);
    void ZapisClient(platform::XmlElement Element);
    void ZapisName(platform::XmlElement Element);
    void ZapisBirth(platform::XmlElement Element);
    void ZapisStat(platform::XmlElement Element);
    void ZapisComp(platform::XmlElement Element);
    void ZapisJob(platform::XmlElement Element);
    void ZapisForin(platform::XmlElement Element);
    void ZapisPens(platform::XmlElement Element);
    // "1" for exactly "M", "2" for exactly "Ž", else the empty text.
    static std::string KodPohlavi(const std::string& Pohlavi);

    platform::ClientDataSet* FDataSetPrihl = nullptr;
};

} // namespace forms
