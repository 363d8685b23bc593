#include "forms/kinds/cssz/IniCSSZ.h"

#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"

namespace forms {

TIniCSSZ::TIniCSSZ()
{
    const platform::IniFile ini = platform::IniFile::load(platform::programFolder() + "cssz.ini");
    FCestaFormFiller = ini.readString("FormFiller", "Cesta", "");
    FCestaPrihlaska = ini.readString("CSSZ", "Prihlaska", "");
    FCestaRELDP = ini.readString("CSSZ", "RELDP", "");
    FCestaPrehled = ini.readString("CSSZ", "Prehled", "");
    FCestaPrilohaND = ini.readString("CSSZ", "PrilohaND", "");
}

const TIniCSSZ& TIniCSSZ::Instance()
{
    static const TIniCSSZ instance;
    return instance;
}

} // namespace forms
