#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// The tax-bonus requests: one data file (INI key "Bonus") printed under the alias "Bonus".
// Write no filing XML.
class TSpravaFormZadostBonus : public TSpravaFormAbstract {
protected:
    TSpravaFormZadostBonus(TfrmTiskFormular& Form, std::string CestaINI, const char* Nazev, const char* Sablona);

private:
    platform::ClientDataSet* FXMLBonus = nullptr;
};

// "DBMes": the monthly request, template "BonusMes.fr3".
class TSpravaFormZadostBonusMes : public TSpravaFormZadostBonus {
public:
    TSpravaFormZadostBonusMes(TfrmTiskFormular& Form, std::string CestaINI);
};

// "DBRok": the yearly request, template "BonusRok.fr3".
class TSpravaFormZadostBonusRok : public TSpravaFormZadostBonus {
public:
    TSpravaFormZadostBonusRok(TfrmTiskFormular& Form, std::string CestaINI);
};

} // namespace forms
