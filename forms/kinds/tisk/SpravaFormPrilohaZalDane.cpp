#include "forms/kinds/tisk/SpravaFormPrilohaZalDane.h"

#include <utility>

namespace forms {

TSpravaFormPrilohaZalDane::TSpravaFormPrilohaZalDane(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI), {"Příloha vyúčtování zálohové daně", "PrilohaZD.fr3", false},
                          {{"ParPril", "ParPril", &FXMLParPril}, {"TabPril", "TabPril", &FXMLTabPril}})
{
}

} // namespace forms
