#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/common/GenerujXML.h"
#include "forms/common/VetaPisemnosti.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/format/Currency.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// The filing of the VAT control statement, form "DPHKH1", under an envelope that also names
// the software version: "VetaD" from the current row of the header, "VetaP" from the current
// row of the company block, then the section records of the statement's rows (column
// "OddilDPH"): every "VetaA1" to "VetaA4" in row order, one summed "VetaA5", every "VetaB1"
// and "VetaB2", one summed "VetaB3", and the totals "VetaC". The rows are walked from the
// first row to the end once per section and left at the end. Sums are exact; one beyond the
// range of currency raises platform::ConvertError. The datasets are not owned; Generuj raises
// an error when one is not set.
class TGenerujKonHlaseni19 : public TGenerujXML {
public:
    platform::ClientDataSet* DataSetUdFirmy() const { return FDataSetUdFirmy; }
    void SetDataSetUdFirmy(platform::ClientDataSet* DataSet) { FDataSetUdFirmy = DataSet; }
    platform::ClientDataSet* DataSetHlavaDPH() const { return FDataSetHlavaDPH; }
    void SetDataSetHlavaDPH(platform::ClientDataSet* DataSet) { FDataSetHlavaDPH = DataSet; }
    platform::ClientDataSet* DataSetRadkyHlaseni() const { return FDataSetRadkyHlaseni; }
    void SetDataSetRadkyHlaseni(platform::ClientDataSet* DataSet) { FDataSetRadkyHlaseni = DataSet; }

protected:
    void ZapisObsah(platform::XmlDocument& Dokument) override;

private:
    // The section records, table-driven: the part of a total that a record feeds and the
    // records of one section; defined with the table of every section in the source.
    struct TPodilCelku;
    struct TOddil;
    static const std::vector<TOddil> kOddily;

    // The section's records, one per row of the section or the one record of its sums, each
    // adding to the totals its section feeds.
    void ZapisOddil(platform::XmlElement Formular, const TOddil& Oddil);
    void ZapisVetuOddilu(platform::XmlElement Veta, const TOddil& Oddil, const std::vector<TAtributVety>& Atributy);
    // The record's amounts summed over the rows of its section.
    std::vector<TAtributVety> SectiOddil(const TOddil& Oddil);

    void ZapisVetaD(platform::XmlElement Veta);
    void ZapisVetaP(platform::XmlElement Veta);
    void ZapisVetaC(platform::XmlElement Veta);

    platform::ClientDataSet* FDataSetUdFirmy = nullptr;
    platform::ClientDataSet* FDataSetHlavaDPH = nullptr;
    platform::ClientDataSet* FDataSetRadkyHlaseni = nullptr;
    platform::Currency FCelkem1;
    platform::Currency FCelkem2;
    platform::Currency FCelkem40;
    platform::Currency FCelkem41;
    platform::Currency FCelkem25;
    platform::Currency FCelkem10;
    platform::Currency FCelkem11;
    platform::Currency FCelkemA2;
};

} // namespace forms
