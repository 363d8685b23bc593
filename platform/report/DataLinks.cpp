#include "platform/report/DataLinks.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <cassert>

#include "platform/report/ReportError.h"

namespace platform {

namespace {

bool isIdentifier(std::string_view name)
{
    const auto letter = [](char c) { return isAsciiLetter(c) || c == '_'; };
    return !name.empty() && letter(name.front())
        && std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

} // namespace

void DataLinks::add(const std::string& alias, ClientDataSet* dataSet)
{
    assert(dataSet != nullptr);
    if (!isIdentifier(alias))
        throw ReportError("'" + alias + "' není platný název komponenty");
    if (find(alias) != nullptr)
        throw ReportError("Komponenta s názvem " + alias + " již existuje");
    links_.emplace_back(alias, dataSet);
}

ClientDataSet* DataLinks::find(std::string_view alias) const
{
    const auto it =
        std::ranges::find_if(links_, [&](const auto& link) { return equalsIgnoringAsciiCase(link.first, alias); });
    return it == links_.end() ? nullptr : it->second;
}

std::vector<ClientDataSet*> DataLinks::dataSets() const
{
    std::vector<ClientDataSet*> result;
    for (const auto& link : links_)
        result.push_back(link.second);
    return result;
}

} // namespace platform
