#pragma once

#include <string>
#include <string_view>

#include "forms/common/GenerujXML.h"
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
    using TZapisVety = void (TGenerujKonHlaseni19::*)(platform::XmlElement);

    // The six sums of the rows of one summed section.
    struct TSouctyOddilu {
        platform::Currency DPH1;
        platform::Currency DPH2;
        platform::Currency DPH3;
        platform::Currency Zaklad1;
        platform::Currency Zaklad2;
        platform::Currency Zaklad3;
    };

    // One record per row of the section, filled by the section's writer.
    void ZapisOddil(platform::XmlElement Formular, std::string_view Oddil, TZapisVety Zapis);
    TSouctyOddilu SectiOddil(std::string_view Oddil);
    static void ZapisSoucty(platform::XmlElement Veta, const TSouctyOddilu& Soucty);

    void ZapisVetaD(platform::XmlElement Veta);
    void ZapisVetaP(platform::XmlElement Veta);
    void ZapisVetaA1(platform::XmlElement Veta);
    void ZapisVetaA2(platform::XmlElement Veta);
    void ZapisVetaA3(platform::XmlElement Veta);
    void ZapisVetaA4(platform::XmlElement Veta);
    void ZapisVetaA5(platform::XmlElement Veta);
    void ZapisVetaB1(platform::XmlElement Veta);
    void ZapisVetaB2(platform::XmlElement Veta);
    void ZapisVetaB3(platform::XmlElement Veta);
    void ZapisVetaC(platform::XmlElement Veta);

    // The country prefix of a tax number: its first two characters (all of a shorter text).
    static std::string KodStatuDIC(std::string_view DIC);
    // The form of the filing: "B" for "R", any other value unchanged.
    static std::string PrevedFormuPodani(std::string_view TypKHl);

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
