#include "forms/framework/ParametrINI.h"

#include <utility>

#include "platform/ini/IniFile.h"

namespace forms {

TParametrINI::TParametrINI(std::string CestaINI) : FCestaINI(std::move(CestaINI))
{
}

std::string TParametrINI::TypFormulare() const
{
    return platform::IniFile::load(FCestaINI).readString("Start", "Parametr", "");
}

} // namespace forms
