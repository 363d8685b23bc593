#pragma once

#include <memory>
#include <string>
#include <vector>

namespace forms {

class TSpravaFormAbstract;
class TfrmTiskFormular;

// Makes a handler of one form kind for the window and the INI path.
using TSpravaFormClass = std::unique_ptr<TSpravaFormAbstract> (*)(TfrmTiskFormular& Form, const std::string& CestaINI);

// The TSpravaFormClass of a handler class.
template <class TSprava>
std::unique_ptr<TSpravaFormAbstract> VytvorSpravu(TfrmTiskFormular& Form, const std::string& CestaINI)
{
    return std::make_unique<TSprava>(Form, CestaINI);
}

// One form kind of the registry.
struct TInfoSpravaForm {
    bool Ostatni = false; // the fallback kind for keys that match no entry
    std::string Popis;    // the form-kind key
    TSpravaFormClass TridaSpravy = nullptr;
};

// The form-kind registry: entries in registration order, looked up by their exact key.
class TFactorySpravaForm {
public:
    // The process's registry, made on the first call and never released.
    static TFactorySpravaForm& Instance();

    // Appends an entry; an entry of the same key is not looked for.
    void AddSpravaForm(std::string Popis, TSpravaFormClass TridaSpravy, bool Ostatni);

    // A new handler of the first entry whose key equals Popis exactly (letter case and blanks
    // count); without one, of the last entry flagged Ostatni. Raises an error when neither
    // exists, and what the handler's construction raises.
    std::unique_ptr<TSpravaFormAbstract> CreateSpravaForm(const std::string& Popis, const std::string& CestaINI,
                                                          TfrmTiskFormular& Form) const;

    const std::vector<TInfoSpravaForm>& Seznam() const { return FSeznam; }

private:
    std::vector<TInfoSpravaForm> FSeznam;
};

} // namespace forms
