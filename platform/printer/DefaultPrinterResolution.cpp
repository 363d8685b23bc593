#include "platform/printer/DefaultPrinterResolution.h"

#include "platform/module/SharedModule.h"

#include <cups/cups.h>

#include <memory>

namespace platform {

namespace {

// The functions of libcups that the question needs. The library is loaded at the first
// question, so that a program that asks none starts without it.
struct Cups {
    decltype(&cupsGetNamedDest) getNamedDest;
    decltype(&cupsFreeDests) freeDests;
    decltype(&cupsCopyDestInfo) copyDestInfo;
    decltype(&cupsFreeDestInfo) freeDestInfo;
    decltype(&cupsFindDestDefault) findDestDefault;
    decltype(&ippGetValueTag) getValueTag;
    decltype(&ippGetResolution) getResolution;
};

template <class F> void find(const SharedModule& library, F*& function, const char* name)
{
    function = library.function<F>(name);
}

// None when libcups cannot be loaded or lacks a function.
std::optional<Cups> loadCups()
{
    try {
        const SharedModule library = SharedModule::ofSystem("libcups.so.2");
        Cups functions{};
        find(library, functions.getNamedDest, "cupsGetNamedDest");
        find(library, functions.freeDests, "cupsFreeDests");
        find(library, functions.copyDestInfo, "cupsCopyDestInfo");
        find(library, functions.freeDestInfo, "cupsFreeDestInfo");
        find(library, functions.findDestDefault, "cupsFindDestDefault");
        find(library, functions.getValueTag, "ippGetValueTag");
        find(library, functions.getResolution, "ippGetResolution");
        return functions;
    } catch (const ModuleError&) {
        return std::nullopt;
    }
}

const Cups* cups()
{
    static const std::optional<Cups> loaded = loadCups();
    return loaded ? &*loaded : nullptr;
}

constexpr double centimetresPerInch = 2.54;

int perInch(int value, ipp_res_t units)
{
    return units == IPP_RES_PER_CM ? static_cast<int>(value * centimetresPerInch + 0.5) : value;
}

} // namespace

std::optional<PrinterResolution> defaultPrinterResolution()
{
    const Cups* library = cups();
    if (library == nullptr)
        return std::nullopt;
    const auto freeDest = [library](cups_dest_t* dest) { library->freeDests(1, dest); };
    const std::unique_ptr<cups_dest_t, decltype(freeDest)> dest(
        library->getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr), freeDest);
    if (!dest)
        return std::nullopt;
    const auto freeInfo = [library](cups_dinfo_t* info) { library->freeDestInfo(info); };
    const std::unique_ptr<cups_dinfo_t, decltype(freeInfo)> info(library->copyDestInfo(CUPS_HTTP_DEFAULT, dest.get()),
                                                                 freeInfo);
    if (!info)
        return std::nullopt;
    ipp_attribute_t* attribute =
        library->findDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution");
    if (attribute == nullptr || library->getValueTag(attribute) != IPP_TAG_RESOLUTION)
        return std::nullopt;
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = library->getResolution(attribute, 0, &y, &units);
    if (x <= 0 || y <= 0)
        return std::nullopt;
    return PrinterResolution{perInch(x, units), perInch(y, units)};
}

} // namespace platform
