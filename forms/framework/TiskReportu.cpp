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

void TTiskReportu::TiskReportu(const std::string& Nazev) const
{
    FReport.showPreview(Nazev);
}

void TTiskReportu::DesignReportu() const
{
    FReport.design();
}

} // namespace forms
