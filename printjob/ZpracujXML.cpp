#include "printjob/ZpracujXML.h"

#include "printjob/Chyba.h"
#include "platform/files/Files.h"
#include "platform/xml/XmlDocument.h"

#include <optional>

namespace lentor {

namespace {

// The text of the first child of that name; none when there is no such child. Raises XmlError
// when the child holds elements.
std::optional<std::string> TextPrvku(const platform::XmlElement& Rodic, const char* Jmeno)
{
    const std::optional<platform::XmlElement> Prvek = Rodic.child(Jmeno);
    if (!Prvek)
        return std::nullopt;
    if (!Prvek->children().empty())
        throw platform::XmlError(std::string("Prvek ") + Jmeno + " smí obsahovat jen text");
    return Prvek->text();
}

} // namespace

void TZpracujXML::Execute()
{
    const platform::XmlDocument Dokument = platform::XmlDocument::load(FSouborXML);
    const std::optional<platform::XmlElement> Koren = Dokument.root();
    if (!Koren || Koren->name() != "PDF")
        throw EChyba("Chybny typ XML souboru");

    if (const auto Soubor = TextPrvku(*Koren, "soubor"))
        FSoubor = platform::normalizeSeparators(*Soubor);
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
