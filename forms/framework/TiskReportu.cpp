#include "forms/framework/TiskReportu.h"

#include <stdexcept>
#include <utility>

#include "platform/files/Files.h"

namespace forms {

TTiskReportu::TTiskReportu(std::string NazevReportu) : FNazevReportu(std::move(NazevReportu))
{
}

void TTiskReportu::DalsiDataSet(const std::string& Nazev, platform::ClientDataSet& DataSet)
{
    FReport.addDataSet(Nazev, &DataSet);
}

void TTiskReportu::NactiReport()
{
    if (FNazevReportu.find_first_of("/\\") != std::string::npos || FNazevReportu.find("..") != std::string::npos)
        throw std::runtime_error("Název šablony sestavy nesmí obsahovat cestu: " + FNazevReportu);
    FReport.loadFromFile(platform::programFolder() + FNazevReportu);
}

void TTiskReportu::NastavNazev(std::string NazevFormulare)
{
    FReport.setTitle(std::move(NazevFormulare));
}

void TTiskReportu::TiskReportu() const
{
    FReport.showPreview();
}

void TTiskReportu::DesignReportu() const
{
    FReport.design();
}

} // namespace forms
