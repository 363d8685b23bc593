#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// The fallback kind "Ostatni": prints any template of the program's folder that the INI file
// names by its key "Parametr" (+ ".fr3"), with one data file under the alias "Report" and the
// title "NazevFormulare" (default "Tisk formuláře"). Writes no filing XML.
class TSpravaFormOstatni : public TSpravaFormAbstract {
public:
    TSpravaFormOstatni(TfrmTiskFormular& Form, std::string CestaINI);

    void NastavFormular() override;
    // Raises "Není definován soubor se vstupními daty" when "SouborXML" is empty, then
    // "Není definován typ formuláře" when "Parametr" is empty.
    void ZpracujINI() override;
    void Tisk() override;

private:
    std::string DejNazevReportu() const;

    std::string FParametr;
    platform::ClientDataSet* FDataXML = nullptr;
    std::string FNazevFormulare;
};

} // namespace forms
