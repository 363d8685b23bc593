#include "forms/framework/SpravaFormAbstract.h"

#include <QLabel>
#include <QPushButton>

#include <stdexcept>

#include "forms/common/KopieClientDataSet.h"
#include "forms/framework/TiskReportu.h"
#include "forms/framework/frmTiskFormular.h"
#include "platform/files/Files.h"

namespace forms {

namespace {

platform::ClientDataSet& Nacteny(platform::ClientDataSet* DataSet)
{
    if (DataSet == nullptr)
        throw std::runtime_error("Data formuláře nebyla načtena");
    return *DataSet;
}

} // namespace

TSpravaFormAbstract::TSpravaFormAbstract(TfrmTiskFormular& Form, std::string CestaINI)
    : FForm(Form), FCestaINI(std::move(CestaINI))
{
}

void TSpravaFormAbstract::Uloz(const std::string&)
{
}

std::string TSpravaFormAbstract::SubjektMailu() const
{
    return {};
}

std::string TSpravaFormAbstract::TeloMailu() const
{
    return {};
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

void TSpravaFormAbstract::CtiEditovat(const platform::IniFile& Ini)
{
    FEditovat = Ini.readBool("Start", "Editovat", false);
}

platform::ClientDataSet* TSpravaFormAbstract::OtevriDataSet(const std::string& Soubor)
{
    platform::ClientDataSet& dataSet = FForm.PridejDataSet();
    dataSet.SetFileName(PlnaCesta(Soubor));
    dataSet.Open();
    return &dataSet;
}

void TSpravaFormAbstract::NastavOkno(bool ZapisujeXML, const std::string& Nazev)
{
    FForm.btnUlozit->setEnabled(ZapisujeXML);
    FForm.btnEMail->setEnabled(ZapisujeXML);
    FForm.btnKopie->setVisible(FEditovat);
    FForm.labNazevFormulare->setText(QString::fromStdString(Nazev));
}

void TSpravaFormAbstract::TiskniReport(const std::string& Sablona, std::initializer_list<TAlias> Aliasy) const
{
    TTiskReportu tisk(Sablona);
    for (const auto& [alias, dataSet] : Aliasy)
        tisk.DalsiDataSet(alias, Nacteny(dataSet));
    tisk.NactiReport();
    if (FEditovat)
        tisk.DesignReportu();
    else
        tisk.TiskReportu();
}

void TSpravaFormAbstract::KopirujDataSety(std::initializer_list<platform::ClientDataSet*> DataSety) const
{
    for (platform::ClientDataSet* dataSet : DataSety) {
        TKopieClientDataSet kopie(Nacteny(dataSet));
        kopie.Execute();
    }
}

} // namespace forms
