#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dataset/ClientDataSet.h"
#include "platform/ini/IniFile.h"

namespace forms {

class TfrmTiskFormular;

// The handler of one form kind: reads the kind's INI keys, opens its data files, sets up the
// main window, prints, writes the filing XML, names the mail and copies the data. The main
// window owns it and calls ZpracujINI and NastavFormular once, at its first activation, the
// rest on button presses. Errors travel to the window's caller.
class TSpravaFormAbstract {
public:
    // The window outlives the handler.
    TSpravaFormAbstract(TfrmTiskFormular& Form, std::string CestaINI);
    virtual ~TSpravaFormAbstract() = default;
    TSpravaFormAbstract(const TSpravaFormAbstract&) = delete;
    TSpravaFormAbstract& operator=(const TSpravaFormAbstract&) = delete;

    // Opens the data files and sets the window's title and buttons.
    virtual void NastavFormular() = 0;
    // Reads the kind's keys of section "Start".
    virtual void ZpracujINI() = 0;
    // Prints the form (edit mode: the report designer).
    virtual void Tisk() = 0;
    // Copies the data files ("Kopie" + name beside each).
    virtual void KopieDat() = 0;
    // Writes the filing XML to the file; the base writes nothing.
    virtual void Uloz(const std::string& Soubor);
    // The subject and body of the mail of "Email"; the base gives empty texts.
    virtual std::string SubjektMailu() const;
    virtual std::string TeloMailu() const;

    // The full path of a data file named in the INI file ("\" read as "/"): a name with a
    // folder part or a drive prefix as it stands, a bare name in the program's folder; the
    // empty name gives the program's folder.
    static std::string PlnaCesta(std::string_view Soubor);

protected:
    using TAlias = std::pair<const char*, platform::ClientDataSet*>;

    // The INI file (missing: empty). Raises platform::FileError when it cannot be read.
    platform::IniFile NactiINI() const;
    // A key of section "Start" as text, empty when missing.
    static std::string CtiKlic(const platform::IniFile& Ini, std::string_view Klic);
    // FEditovat from the key "Editovat": a whole number (decimal, "0x" or "$" hexadecimal)
    // other than 0; off when missing or not a number.
    void CtiEditovat(const platform::IniFile& Ini);

    // A dataset owned by the window, opened on the data file (PlnaCesta of the name).
    // Raises the dataset engine's error when the file cannot be opened.
    platform::ClientDataSet* OtevriDataSet(const std::string& Soubor);
    // Enables "Uložit" and "Email" for kinds that write filing XML, shows "Kopie dat" in edit
    // mode only, and sets the title.
    void NastavOkno(bool ZapisujeXML, const std::string& Nazev);
    // Prints the template with the datasets under their aliases, in that order; in edit mode
    // calls the designer instead of the preview. Raises an error when a dataset was not opened.
    void TiskniReport(const std::string& Sablona, std::initializer_list<TAlias> Aliasy) const;
    // Copies the datasets in order; the first failure stops the rest. Raises an error when a
    // dataset was not opened.
    void KopirujDataSety(std::initializer_list<platform::ClientDataSet*> DataSety) const;

    TfrmTiskFormular& FForm;
    std::string FCestaINI;
    bool FEditovat = false;
};

} // namespace forms
