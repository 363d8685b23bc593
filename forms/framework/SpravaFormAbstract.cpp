#include "forms/framework/SpravaFormAbstract.h"

#include <QPushButton>

#include <stdexcept>
#include <utility>

#include "forms/common/KopieClientDataSet.h"
#include "forms/common/NactenaData.h"
#include "forms/framework/TiskReportu.h"
#include "forms/framework/frmTiskFormular.h"
#include "platform/files/Files.h"

namespace forms {

TSpravaFormAbstract::TSpravaFormAbstract(TfrmTiskFormular& Form, std::string CestaINI, TPopisFormulare Popis,
                                         std::initializer_list<TDatovySoubor> DatoveSoubory)
    : FForm(Form), FCestaINI(std::move(CestaINI)), FPopis(Popis), FDatoveSoubory(DatoveSoubory)
{
}

void TSpravaFormAbstract::NastavFormular()
{
    OtevriDataSety();
    NastavOkno(FPopis.Nazev);
}

void TSpravaFormAbstract::ZpracujINI()
{
    CtiDatoveSoubory(NactiINI());
}

void TSpravaFormAbstract::Tisk()
{
    TiskniReport(FPopis.Sablona);
}

void TSpravaFormAbstract::KopieDat()
{
    KopirujDataSety();
}

void TSpravaFormAbstract::Uloz(const std::string&)
{
}

std::string TSpravaFormAbstract::SubjektMailu() const
{
    return FPopis.SubjektMailu;
}

std::string TSpravaFormAbstract::TeloMailu() const
{
    return FPopis.TeloMailu;
}

std::string TSpravaFormAbstract::PlnaCesta(std::string_view Soubor)
{
    std::string cesta = platform::normalizeSeparators(Soubor);
    if (cesta.find('/') != std::string::npos || platform::hasDrivePrefix(cesta))
        return cesta;
    return platform::programFolder() + cesta;
}

platform::IniFile TSpravaFormAbstract::NactiINI() const
{
    return platform::IniFile::load(FCestaINI);
}

std::string TSpravaFormAbstract::CtiKlic(const platform::IniFile& Ini, std::string_view Klic)
{
    return Ini.readString("Start", Klic, "");
}

void TSpravaFormAbstract::CtiDatoveSoubory(const platform::IniFile& Ini)
{
    FSoubory.clear();
    for (const TDatovySoubor& soubor : FDatoveSoubory)
        FSoubory.push_back(CtiKlic(Ini, soubor.KlicINI));
    FEditovat = Ini.readBool("Start", "Editovat", false);
    for (std::size_t i = 0; i < FDatoveSoubory.size(); ++i)
        if (FDatoveSoubory[i].Povinny && FSoubory[i].empty())
            throw std::runtime_error("Není definován soubor se vstupními daty");
}

void TSpravaFormAbstract::OtevriDataSety()
{
    for (std::size_t i = 0; i < FDatoveSoubory.size(); ++i) {
        platform::ClientDataSet& dataSet = FForm.PridejDataSet();
        dataSet.SetFileName(PlnaCesta(FSoubory.at(i)));
        PredOtevrenim(FDatoveSoubory[i], dataSet);
        dataSet.Open();
        *FDatoveSoubory[i].DataSet = &dataSet;
    }
}

void TSpravaFormAbstract::PredOtevrenim(const TDatovySoubor&, platform::ClientDataSet&)
{
}

void TSpravaFormAbstract::PripojSloupce(platform::ClientDataSet& DataSet,
                                        std::function<void(TProceduryDataSet&)> PridejSloupce,
                                        std::function<void(platform::ClientDataSet&)> Spocitej)
{
    DataSet.SetBeforeOpen([PridejSloupce = std::move(PridejSloupce)](platform::ClientDataSet& Otevirany) {
        Otevirany.UpdateFieldDefs();
        Otevirany.CreateFields();
        TProceduryDataSet sloupce(Otevirany);
        PridejSloupce(sloupce);
    });
    DataSet.SetOnCalcFields(std::move(Spocitej));
}

void TSpravaFormAbstract::OverNactenaData() const
{
    for (const TDatovySoubor& soubor : FDatoveSoubory)
        NactenaData(*soubor.DataSet);
}

void TSpravaFormAbstract::NastavTlacitkaZapisu()
{
    FForm.btnUlozit->setEnabled(FPopis.ZapisujeXML);
    FForm.btnEMail->setEnabled(FPopis.ZapisujeXML);
}

void TSpravaFormAbstract::NastavOkno(const std::string& Nazev)
{
    NastavTlacitkaZapisu();
    FForm.btnKopie->setVisible(FEditovat);
    FForm.labNazevFormulare->setCaption(QString::fromStdString(Nazev));
}

void TSpravaFormAbstract::TiskniReport(const std::string& Sablona) const
{
    std::vector<std::pair<const char*, platform::ClientDataSet*>> dataSety;
    for (const TDatovySoubor& soubor : FDatoveSoubory)
        dataSety.emplace_back(soubor.Alias, *soubor.DataSet);
    TiskniReport(Sablona, dataSety);
}

void TSpravaFormAbstract::TiskniReport(
    const std::string& Sablona, const std::vector<std::pair<const char*, platform::ClientDataSet*>>& DataSety) const
{
    TTiskReportu tisk(Sablona);
    tisk.NastavNazev(FForm.labNazevFormulare->text().toStdString());
    for (const auto& [alias, dataSet] : DataSety)
        tisk.DalsiDataSet(alias, NactenaData(dataSet));
    tisk.NactiReport();
    if (FEditovat)
        tisk.DesignReportu();
    else
        tisk.TiskReportu();
}

void TSpravaFormAbstract::KopirujDataSety() const
{
    for (const TDatovySoubor& soubor : FDatoveSoubory) {
        TKopieClientDataSet kopie(NactenaData(*soubor.DataSet));
        kopie.Execute();
    }
}

} // namespace forms
