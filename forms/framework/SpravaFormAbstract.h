#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/common/ProceduryDataSet.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ini/IniFile.h"

namespace forms {

class TfrmTiskFormular;

// One data file of a form kind.
struct TDatovySoubor {
    const char* KlicINI;               // the key of section "Start" naming the file
    const char* Alias;                 // the template's name for the dataset
    platform::ClientDataSet** DataSet; // the kind's member that receives the opened dataset
    bool Povinny = false;              // an empty name is an error of ZpracujINI
};

// What the window shows of a form kind and what it prints.
struct TPopisFormulare {
    const char* Nazev = "";        // the title
    const char* Sablona = "";      // the report template in the program's folder
    bool ZapisujeXML = false;      // "Uložit" and "Email" enabled
    const char* SubjektMailu = ""; // the subject of the mail of "Email"
    const char* TeloMailu = "";    // its body
};

// The handler of one form kind: reads the kind's INI keys, opens its data files, sets up the
// main window, prints, writes the filing XML, names the mail and copies the data. The main
// window owns it and calls ZpracujINI and NastavFormular once, at its first activation, the
// rest on button presses. Errors travel to the window's caller.
//
// A kind declares its data files once, in a table given to the constructor; the operations of
// the base do their steps for every file of the table, in its order. A kind overrides an
// operation only where it does more.
class TSpravaFormAbstract {
public:
    // The window outlives the handler; the members named in the table outlive it too.
    TSpravaFormAbstract(TfrmTiskFormular& Form, std::string CestaINI, TPopisFormulare Popis = {},
                        std::initializer_list<TDatovySoubor> DatoveSoubory = {});
    virtual ~TSpravaFormAbstract() = default;
    TSpravaFormAbstract(const TSpravaFormAbstract&) = delete;
    TSpravaFormAbstract& operator=(const TSpravaFormAbstract&) = delete;

    // Opens the data files and sets the window's title and buttons.
    virtual void NastavFormular();
    // Reads the names of the data files and "Editovat" from section "Start".
    virtual void ZpracujINI();
    // Prints the template with the datasets under their aliases (edit mode: the designer).
    virtual void Tisk();
    // Copies the data files ("Kopie" + name beside each).
    virtual void KopieDat();
    // Writes the filing XML to the file; the base writes nothing.
    virtual void Uloz(const std::string& Soubor);
    // The subject and body of the mail of "Email", from the kind's description.
    std::string SubjektMailu() const;
    std::string TeloMailu() const;

    // Raises "Data formuláře nebyla načtena" unless the set-up opened every data file of the
    // table; the window asks before it saves, mails or copies.
    void OverNactenaData() const;
    // Enables "Uložit" and "Email" for a kind that writes filing XML, disables them otherwise.
    void NastavTlacitkaZapisu();

    // The full path of a data file named in the INI file ("\" read as "/"): a name with a
    // folder part or a drive prefix as it stands, a bare name in the program's folder; the
    // empty name gives the program's folder.
    static std::string PlnaCesta(std::string_view Soubor);

protected:
    // The INI file (missing: empty). Raises platform::FileError when it cannot be read.
    platform::IniFile NactiINI() const;
    // A key of section "Start" as text, empty when missing.
    static std::string CtiKlic(const platform::IniFile& Ini, std::string_view Klic);
    // Reads the name of every data file of the table (empty when missing), then FEditovat from
    // the key "Editovat": a whole number (decimal, "0x" or "$" hexadecimal) other than 0, off
    // when missing or not a number. Then raises "Není definován soubor se vstupními daty" for
    // the first required file without a name.
    void CtiDatoveSoubory(const platform::IniFile& Ini);

    // For every data file in turn: a dataset owned by the window on PlnaCesta of its name,
    // prepared by PredOtevrenim, then opened (and only then put in the kind's member), before
    // the next is made. Raises the dataset engine's error when a file cannot be opened; the
    // later files are then not opened.
    void OtevriDataSety();
    // Runs on each dataset of the table after its file is named and before it opens. A kind
    // with calculated columns on that file attaches them here (PripojSloupce); the base does
    // nothing.
    virtual void PredOtevrenim(const TDatovySoubor& Soubor, platform::ClientDataSet& DataSet);
    // Makes the dataset, as it opens, create a field for every stored column of its file and
    // then append the calculated columns that PridejSloupce adds; Spocitej fills them for the
    // current row whenever the dataset computes one, the first row on opening included.
    static void PripojSloupce(platform::ClientDataSet& DataSet, std::function<void(TProceduryDataSet&)> PridejSloupce,
                              std::function<void(platform::ClientDataSet&)> Spocitej);

    // Sets "Uložit" and "Email" (NastavTlacitkaZapisu), shows "Kopie dat" in edit mode only,
    // and sets the title.
    void NastavOkno(const std::string& Nazev);
    // Prints the template with the datasets of the table under their aliases, in order; in
    // edit mode calls the designer instead of the preview. Raises "Data formuláře nebyla
    // načtena" when a dataset was not opened.
    void TiskniReport(const std::string& Sablona) const;
    // The same with the datasets given under their aliases, in order.
    void TiskniReport(const std::string& Sablona,
                      const std::vector<std::pair<const char*, platform::ClientDataSet*>>& DataSety) const;
    // Copies the datasets of the table in order; the first failure stops the rest. Raises
    // "Data formuláře nebyla načtena" when a dataset was not opened.
    void KopirujDataSety() const;

    TfrmTiskFormular& FForm;
    std::string FCestaINI;
    bool FEditovat = false;

private:
    const TPopisFormulare FPopis;
    const std::vector<TDatovySoubor> FDatoveSoubory;
    // The names read from the INI file, in the order of the table.
    std::vector<std::string> FSoubory;
};

} // namespace forms
