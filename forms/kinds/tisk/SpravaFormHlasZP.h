#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "HlasZP": the premium statement for a health insurer, one data file (INI key "HlZdrPoj")
// printed under the alias "HlasZP" through the template of the insurer that the INI key
// "Pojistovna" names, "HlasZP" + code + ".fr3". The calculated columns: the crosses
// "KrizekIsRadne" and "KrizekIsOpravne" (1 each), "Obdobi" (10) and "CisloDomu" (10). Writes no
// filing XML; copies the file.
class TSpravaFormHlasZP : public TSpravaFormAbstract {
public:
    TSpravaFormHlasZP(TfrmTiskFormular& Form, std::string CestaINI);

    void ZpracujINI() override;
    void Tisk() override;

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    std::string DejNazevReportu() const;
    static void PridejSloupce(TProceduryDataSet& Sloupce);
    // Fills the calculated columns of the current row. Raises the dataset's error for a
    // missing column.
    static void SpocitejSloupce(platform::ClientDataSet& HlasZP);

    std::string FPojistovna;
    platform::ClientDataSet* FXMLHlasZP = nullptr;
};

} // namespace forms
