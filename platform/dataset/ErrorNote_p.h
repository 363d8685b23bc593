#pragma once

#include <string>

namespace platform {

// " (soubor F)" for a dataset's file F, empty without a file name: the end of the errors
// about a field, so that they say which file the field belongs to.
inline std::string fileNote(const std::string& fileName)
{
    return fileName.empty() ? std::string() : " (soubor " + fileName + ")";
}

} // namespace platform
