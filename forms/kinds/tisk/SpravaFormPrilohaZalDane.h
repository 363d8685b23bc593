#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "PrilohaZD", the annex of the advance-tax settlement: two data files (INI keys "ParPril",
// "TabPril") printed through "PrilohaZD.fr3" under the aliases of the same names. Writes no
// filing XML.
class TSpravaFormPrilohaZalDane : public TSpravaFormAbstract {
public:
    TSpravaFormPrilohaZalDane(TfrmTiskFormular& Form, std::string CestaINI);

private:
    platform::ClientDataSet* FXMLParPril = nullptr;
    platform::ClientDataSet* FXMLTabPril = nullptr;
};

} // namespace forms
