#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// A page drawn scaled down by its user unit: its size in those units.
struct ScaledPage {
    // The page's index, from 0.
    std::size_t index = 0;
    double userUnit = 1;
    double width = 0;
    double height = 0;
};

// The PDF document as QPdfWriter writes it (a cross-reference table, no object streams) with an
// incremental update (ISO 32000-1, 7.5.6) that gives each scaled page its /UserUnit and a media
// box of its size at the top left of the box it was drawn in, and the catalog the version 1.6
// of UserUnit. Raises ReportError when the document is not of that form.
std::string withUserUnits(std::string pdf, const std::vector<ScaledPage>& pages);

} // namespace platform
