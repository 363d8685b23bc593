#include "printjob/ZpracujXML.h"

#include "printjob/Chyba.h"
#include "platform/files/Files.h"
#include "platform/xml/XmlDocument.h"

#include <optional>
#include <string_view>

namespace lentor {

namespace {

// The text of the first child of that name; none when there is no such child. Raises XmlError
// when the child holds more than text.
std::optional<std::string> TextPrvku(const platform::XmlElement& Rodic, const char* Jmeno)
{
    const std::optional<platform::XmlElement> Prvek = Rodic.child(Jmeno);
    if (!Prvek)
        return std::nullopt;
    return Prvek->text();
}

// Whether the character at the start of the UTF-8 text is a control character (C0, DEL, C1).
bool JeRidiciZnak(std::string_view Text)
{
    const auto Bajt = static_cast<unsigned char>(Text[0]);
    if (Bajt < 0x20 || Bajt == 0x7F)
        return true;
    return Bajt == 0xC2 && Text.size() > 1 && static_cast<unsigned char>(Text[1]) < 0xA0;
}

// Raises EChyba unless the name is a bare file name: no folder part ("/", "\", a drive
// prefix), not "." or "..", no control character. An empty name passes.
void KontrolujJmenoPDF(const std::string& Jmeno)
{
    for (std::size_t i = 0; i < Jmeno.size(); ++i)
        if (JeRidiciZnak(std::string_view(Jmeno).substr(i)))
            throw EChyba("Název PDF souboru v XML obsahuje řídicí znak");
    if (Jmeno.find_first_of("/\\") != std::string::npos || platform::hasDrivePrefix(Jmeno) || Jmeno == "."
        || Jmeno == "..")
        throw EChyba("Název PDF souboru \"" + Jmeno + "\" není platný: smí to být jen název souboru, bez složky");
}

} // namespace

void TZpracujXML::Execute()
{
    const platform::XmlDocument Dokument = platform::XmlDocument::load(FSouborXML);
    const std::optional<platform::XmlElement> Koren = Dokument.root();
    if (!Koren || Koren->name() != "PDF")
        throw EChyba("Chybny typ XML souboru");

    if (const auto Soubor = TextPrvku(*Koren, "soubor")) {
        KontrolujJmenoPDF(*Soubor);
        FSoubor = *Soubor;
    }
    if (const auto Adresar = TextPrvku(*Koren, "adresar"))
        FAdresar = platform::normalizeSeparators(*Adresar);

    const std::optional<platform::XmlElement> Posta = Koren->child("posta");
    if (!Posta)
        return;
    FIsMail = true;
    if (const auto Poslat = Posta->attribute("poslat"))
        FPoslat = *Poslat == "1";
    if (const auto EMail = TextPrvku(*Posta, "email"))
        FEMail = *EMail;
    else
        FPoslat = false;
    if (const auto Subjekt = TextPrvku(*Posta, "subjekt"))
        FSubjekt = *Subjekt;
    if (const auto Telo = TextPrvku(*Posta, "obsah"))
        FTeloMailu = *Telo;
}

} // namespace lentor
