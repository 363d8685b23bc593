#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "forms/common/TextSloupce.h"
#include "platform/xml/XmlDocument.h"

namespace forms {

// The frame of every filing generator: the handler sets the generator's datasets, calls
// Generuj, then Uloz. A generator writes its filing's content into an empty document of XML
// 1.0 in windows-1250; a tax-office filing under the envelope of ZalozPisemnost, a
// social-security filing under the root of its schema, created in the schema's namespace as
// the default namespace (platform::XmlDocument::createRoot). Columns are read through the
// readers of TextSloupce.h; a record that is a table of columns through VetaPisemnosti.h.
class TGenerujXML {
public:
    virtual ~TGenerujXML() = default;
    TGenerujXML(const TGenerujXML&) = delete;
    TGenerujXML& operator=(const TGenerujXML&) = delete;

    // Builds the whole document anew from the datasets. Raises what the XML document or a
    // dataset read raised (a missing column: the dataset engine's error); there is then no
    // document to save, not even an earlier one.
    void Generuj();
    // Saves the document atomically to the file, replacing it: the declaration, one element
    // per line indented by two blanks per level, LF, windows-1250 with character references
    // for what it lacks. Raises platform::FileError when the file cannot be written and
    // std::logic_error when Generuj has not succeeded; the file then stays as it was.
    void Uloz(const std::string& Soubor) const;

protected:
    TGenerujXML() = default;

    // Writes the filing's content into the empty document.
    virtual void ZapisObsah(platform::XmlDocument& Dokument) = 0;

    // The tax-office envelope: the root "Pisemnost" without namespace, with "nazevSW" =
    // "MORVAK", and as its only child the form's element, which it returns.
    static platform::XmlElement ZalozPisemnost(platform::XmlDocument& Dokument, std::string_view Formular);

private:
    std::optional<platform::XmlDocument> FXMLDoc;
};

} // namespace forms
