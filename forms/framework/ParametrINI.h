#pragma once

#include <string>

namespace forms {

// Reads the form-kind key of a form job's INI file.
class TParametrINI {
public:
    explicit TParametrINI(std::string CestaINI);

    // The key "Parametr" of section "Start"; empty when the key or the file is missing.
    // Raises platform::FileError when the file exists but cannot be read.
    std::string TypFormulare() const;

private:
    std::string FCestaINI;
};

} // namespace forms
