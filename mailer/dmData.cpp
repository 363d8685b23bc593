#include "mailer/dmData.h"

#include <utility>

#include "mailer/CestaSeznamu.h"
#include "mailer/formProgram.h"
#include "platform/datagrid/DataGrid.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/UiAction.h"
#include "platform/xml/XmlDocument.h"

namespace mailer {

TdmData::TdmData(TformProgram& Form, const std::string& CestaINI) : FForm(Form)
{
    platform::runUiAction([&] { NactiINI(CestaINI); });
    FAdresarTXT = AdresarSouboru(FFakturyXML);
    cdsSeznamFaktur.SetFileName(FFakturyXML);
}

TdmData::~TdmData()
{
    UkonciVlakno();
    platform::runUiAction([this] { cdsSeznamFaktur.Close(); });
}

void TdmData::NactiINI(const std::string& CestaINI)
{
    const platform::IniFile ini = platform::IniFile::load(CestaINI);
    FFakturyXML =
        CestaSeznamuFaktur(ini.readString("Start", "CestaMORVAK", ""), ini.readString("Start", "Sestavy", ""));
}

void TdmData::Generuj(const std::string& Predmet, const std::string& TeloEmailu)
{
    FPredmet = Predmet;
    FTeloEmailu = TeloEmailu;
    // The worker of the run before has ended or ends now: its last step asked it to stop.
    FGenerujThread = std::make_unique<TGenerujFAThread>();
    FKonec = false;
    FOdeslano = 0;
    FZbyva = 0;
    FGenerujThread->SetOnDalsiKrok([this](TGenerujFAThread& Sender) { DalsiKrok(Sender); });
    FGenerujThread->SetOnChyba([this](TGenerujFAThread&, std::exception_ptr Chyba) { ChybaKroku(std::move(Chyba)); });
    FGenerujThread->SetCestaWinTisk(CestaProgramuTisku());
    FGenerujThread->SetTiskarna("PDF");
    FGenerujThread->SetKodovani("L");
    FGenerujThread->SetXMLSoubor(CestaInfoPDF());
    FGenerujThread->Start();
}

void TdmData::UkonciZpracovani()
{
    FKonec = true;
}

void TdmData::UkonciVlakno()
{
    FGenerujThread.reset();
}

void TdmData::DalsiKrok(TGenerujFAThread& Sender)
{
    // A step that failed ends the run through ChybaKroku: the invoice of the step before was mailed.
    if (Sender.PrSestava() != nullptr) {
        ++FOdeslano;
        --FZbyva;
    }
    const bool zastaveno = FKonec;
    FForm.grdSeznamFaktur->commitEditor();
    std::unique_ptr<TPrDalsiSestava> sestava = DalsiVybranaFaktura();
    if (sestava)
        FZbyva = 1 + VybraneOdKurzoru();
    FForm.grdSeznamFaktur->resync();
    if (sestava) {
        const std::string pdf = sestava->VystupPDF;
        Sender.SetPrSestava(std::move(sestava));
        FForm.Prubeh(FOdeslano + 1, FOdeslano + FZbyva);
        UlozInfoPDF(pdf);
    } else {
        FKonec = true;
        Sender.Terminate();
        FForm.KonecZpracovani(FOdeslano, zastaveno ? FZbyva : 0);
    }
}

void TdmData::ChybaKroku(std::exception_ptr Chyba)
{
    FKonec = true;
    FForm.ChybaZpracovani(std::move(Chyba), FOdeslano, FZbyva);
}

std::unique_ptr<TPrDalsiSestava> TdmData::DalsiVybranaFaktura()
{
    platform::ClientDataSet& seznam = cdsSeznamFaktur;
    while (!seznam.Eof() && !FKonec) {
        if (seznam.FieldByName("Vyber").AsBoolean()) {
            auto sestava = std::make_unique<TPrDalsiSestava>();
            sestava->Adresar = FAdresarTXT;
            sestava->VstupTXT = platform::normalizeSeparators(seznam.FieldByName("Soubor").AsString());
            sestava->Faktura = seznam.FieldByName("Faktura").AsString();
            sestava->VystupPDF = "FA" + sestava->Faktura + ".pdf";
            sestava->Email = seznam.FieldByName("EMail").AsString();
            sestava->Predmet = FPredmet;
            sestava->TeloMailu = FTeloEmailu;
            seznam.Next();
            return sestava;
        }
        seznam.Next();
    }
    return nullptr;
}

// The ticked rows from the current one down; the cursor is back where it was, in browse mode
// as DalsiVybranaFaktura leaves it.
int TdmData::VybraneOdKurzoru()
{
    platform::ClientDataSet& seznam = cdsSeznamFaktur;
    if (seznam.Eof())
        return 0;
    const platform::Bookmark zde = seznam.GetBookmark();
    int pocet = 0;
    for (; !seznam.Eof(); seznam.Next())
        if (seznam.FieldByName("Vyber").AsBoolean())
            ++pocet;
    seznam.GotoBookmark(zde);
    return pocet;
}

void TdmData::UlozInfoPDF(const std::string& VystupPDF) const
{
    platform::XmlDocument dokument("1.0", "windows-1250");
    platform::XmlElement koren = dokument.createRoot("PDF");
    koren.appendChild("soubor").setText(VystupPDF);
    koren.appendChild("adresar").setText(FAdresarTXT);
    dokument.save(CestaInfoPDF(), platform::XmlLayout::Unindented);
}

std::string TdmData::CestaInfoPDF() const
{
    return FAdresarTXT + "InfoPDF.XML";
}

std::string TdmData::CestaProgramuTisku() const
{
    return platform::programFolder() + "Lentor";
}

} // namespace mailer
