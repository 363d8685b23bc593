#include "platform/printer/DefaultPrinterResolution.h"

#include <cups/cups.h>

#include <memory>

namespace platform {

namespace {

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

struct DestInfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

constexpr double centimetresPerInch = 2.54;

int perInch(int value, ipp_res_t units)
{
    return units == IPP_RES_PER_CM ? static_cast<int>(value * centimetresPerInch + 0.5) : value;
}

} // namespace

std::optional<PrinterResolution> defaultPrinterResolution()
{
    const std::unique_ptr<cups_dest_t, DestDeleter> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (!dest)
        return std::nullopt;
    const std::unique_ptr<cups_dinfo_t, DestInfoDeleter> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info)
        return std::nullopt;
    ipp_attribute_t* attribute = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution");
    if (attribute == nullptr || ippGetValueTag(attribute) != IPP_TAG_RESOLUTION)
        return std::nullopt;
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = ippGetResolution(attribute, 0, &y, &units);
    if (x <= 0 || y <= 0)
        return std::nullopt;
    return PrinterResolution{perInch(x, units), perInch(y, units)};
}

} // namespace platform
