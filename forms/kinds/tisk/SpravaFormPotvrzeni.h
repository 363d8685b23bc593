#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "Potvrzeni": the confirmation of taxable income, one data file (INI key "Potvrzeni") printed
// through "Potvrzeni.fr3" under the alias "Potvrzeni", with the calculated columns of the form:
// "TiskJmenoPrijmeni" (70), the dashes "PomlckyPodepsal", "PomlckyNepodepsal",
// "PomlckyZuctProvedeno", "PomlckyZuctNeprovedeno" (15 each) and the periods "DiteZTPObd1",
// "DitePrvniObd1", "DiteDruheObd1", "DiteTretiObd1" ... "DiteTretiObd4", "ZTPObd1", "ZTPObd2",
// "ZakObd1" to "ZakObd3" (7 each). Writes no filing XML; copies the file.
class TSpravaFormPotvrzeni : public TSpravaFormAbstract {
public:
    TSpravaFormPotvrzeni(TfrmTiskFormular& Form, std::string CestaINI);

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    static void PridejSloupce(TProceduryDataSet& Sloupce);
    // Fills the calculated columns of the current row. Raises the dataset's error for a
    // missing column or a flag that is no boolean.
    static void SpocitejSloupce(platform::ClientDataSet& Potvrzeni);

    platform::ClientDataSet* FXMLPotvrzeni = nullptr;
};

// "PoSrDane": the confirmation of income taxed by withholding, one data file (INI key
// "SouborXML") printed through "PoSrDane.fr3" under the alias "Potvrzeni", with the crosses
// "KrizekIsRezidentCR" and "KrizekIsRezidentEU" (1 each): "X" for a true flag, else a blank.
// Writes no filing XML; copies the file.
class TSpravaFormPotvrzeniSD : public TSpravaFormAbstract {
public:
    TSpravaFormPotvrzeniSD(TfrmTiskFormular& Form, std::string CestaINI);

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    static void PridejSloupce(TProceduryDataSet& Sloupce);
    // Fills the crosses of the current row. Raises the dataset's error for a missing column
    // or a flag that is no boolean.
    static void SpocitejSloupce(platform::ClientDataSet& Potvrzeni);

    platform::ClientDataSet* FXMLPotvrzeni = nullptr;
};

} // namespace forms
