#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "VySrDane": the settlement of the tax withheld at source, one data file "SouborXML" holding
// the settlement in one row, with the calculated columns of the settlements
// (SloupceVyuctovani.h). Prints "VySrDane.fr3", saves and mails the filing "DPSVD2"
// (TGenerujVyuctovaniSD) of its first row and copies the file.
class TSpravaFormVyuctovaniSD : public TSpravaFormAbstract {
public:
    TSpravaFormVyuctovaniSD(TfrmTiskFormular& Form, std::string CestaINI);

    void Uloz(const std::string& Soubor) override;

protected:
    void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override;

private:
    platform::ClientDataSet* FXMLVyucSrazDane = nullptr;
};

} // namespace forms
