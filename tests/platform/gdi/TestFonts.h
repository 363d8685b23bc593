#pragma once

#include "platform/gdi/FontCatalog.h"
#include "platform/gdi/GdiFont.h"

#include <memory>
#include <string>

namespace gdi_test {

// The catalog of fixtures/fonts.conf.in: the installed Liberation and DejaVu faces and the small
// faces of fixtures/fonts.
const platform::FontCatalog& testCatalog();

// A font of the test catalog at an em height of 1000 device units.
std::shared_ptr<const platform::GdiFont> emFont(const std::string& family, int weight = 400, bool italic = false);

constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";

} // namespace gdi_test
