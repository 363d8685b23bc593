#pragma once

#include <string>
#include <utility>

namespace lentor {

// Reads the PDF-info XML: root "PDF" with the optional children "soubor" (file name of the
// PDF), "adresar" (its folder) and "posta" (mail it: attribute "poslat", children "email",
// "subjekt", "obsah"). The folder has "\" turned into "/"; the file name must be a bare name.
class TZpracujXML {
public:
    explicit TZpracujXML(std::string SouborXML) : FSouborXML(std::move(SouborXML)) {}

    // Reads the file; nothing outside it is read (no network, no DTD, no entity expansion).
    // Raises platform::XmlError when it cannot be read or parsed, or when a value element
    // holds more than text (elements, comments, entity references); EChyba "Chybny typ XML
    // souboru" when the root is not "PDF", and EChyba when "soubor" holds a folder part ("/",
    // "\", a drive prefix), is "." or "..", or holds a control character.
    void Execute();

    const std::string& Soubor() const { return FSoubor; }
    const std::string& Adresar() const { return FAdresar; }
    // "posta" is there.
    bool IsMail() const { return FIsMail; }
    // "poslat" of "posta" is "1" and "email" is there.
    bool Poslat() const { return FPoslat; }
    const std::string& EMail() const { return FEMail; }
    const std::string& Subjekt() const { return FSubjekt; }
    const std::string& TeloMailu() const { return FTeloMailu; }

private:
    std::string FSouborXML;
    bool FIsMail = false;
    bool FPoslat = false;
    std::string FEMail;
    std::string FSubjekt;
    std::string FTeloMailu;
    std::string FAdresar;
    std::string FSoubor;
};

} // namespace lentor
