#pragma once

#include <string>

namespace forms {

// The settings of the social-security hand-off, "cssz.ini" in the program's folder: the form
// filler ("FormFiller"/"Cesta") and the form templates ("CSSZ"/"Prihlaska", "RELDP",
// "Prehled", "PrilohaND"), each empty when missing. The program never writes the file.
class TIniCSSZ {
public:
    // The one reader of the process; the first call reads the file (a missing file reads as
    // empty), later changes of the file are not seen. Raises platform::FileError when the file
    // exists but cannot be read; the next call then tries again.
    static const TIniCSSZ& Instance();

    TIniCSSZ(const TIniCSSZ&) = delete;
    TIniCSSZ& operator=(const TIniCSSZ&) = delete;

    const std::string& CestaFormFiller() const { return FCestaFormFiller; }
    const std::string& CestaPrihlaska() const { return FCestaPrihlaska; }
    const std::string& CestaRELDP() const { return FCestaRELDP; }
    const std::string& CestaPrehled() const { return FCestaPrehled; }
    const std::string& CestaPrilohaND() const { return FCestaPrilohaND; }

private:
    TIniCSSZ();

    std::string FCestaPrihlaska;
    std::string FCestaFormFiller;
    std::string FCestaRELDP;
    std::string FCestaPrehled;
    std::string FCestaPrilohaND;
};

} // namespace forms
