#include "forms/framework/FactorySpravaForm.h"

#include <stdexcept>
#include <utility>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

TFactorySpravaForm& TFactorySpravaForm::Instance()
{
    static TFactorySpravaForm* const registr = new TFactorySpravaForm;
    return *registr;
}

void TFactorySpravaForm::AddSpravaForm(std::string Popis, TSpravaFormClass TridaSpravy, bool Ostatni)
{
    FSeznam.push_back({Ostatni, std::move(Popis), TridaSpravy});
}

std::unique_ptr<TSpravaFormAbstract> TFactorySpravaForm::CreateSpravaForm(const std::string& Popis,
                                                                          const std::string& CestaINI,
                                                                          TfrmTiskFormular& Form) const
{
    TSpravaFormClass trida = nullptr;
    for (const TInfoSpravaForm& info : FSeznam) {
        if (info.Popis == Popis) {
            trida = info.TridaSpravy;
            break;
        }
        if (info.Ostatni)
            trida = info.TridaSpravy;
    }
    if (trida == nullptr)
        throw std::runtime_error("Pro typ formuláře " + Popis + " není žádná obsluha");
    return trida(Form, CestaINI);
}

} // namespace forms
