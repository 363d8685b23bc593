#pragma once

#include <string>
#include <string_view>

namespace platform {

// What a save-file dialog asks.
struct SaveFileRequest {
    std::string title;
    // Pairs of description and patterns, all separated by "|", patterns by ";":
    // "Format XML (*.xml)|*.xml|Všechny soubory (*.*)|*.*". Empty: every file is listed.
    std::string filter;
    // Added with a "." to a chosen name that has no extension; written without the dot.
    // Empty: nothing is added.
    std::string defaultExtension;
    // Ask before a chosen file that exists (the default extension added) is overwritten.
    // False: never ask.
    bool confirmOverwrite = false;
    // The file name the dialog proposes, in its current folder. Empty: none.
    std::string proposedName = {};

    friend bool operator==(const SaveFileRequest&, const SaveFileRequest&) = default;
};

// The filter in Qt's form, one "description (patterns)" per pair, pairs separated by ";;",
// patterns by spaces: "Format XML (*.xml)|*.xml" gives "Format XML (*.xml)". A description
// gets its patterns appended in parentheses unless it ends in them already (separated by ";"
// or by spaces). A description without patterns is left out.
std::string qtNameFilter(std::string_view filter);

// The file name with "." and the extension appended when its last component has no extension
// (as std::filesystem::path::has_extension tells); unchanged otherwise or when the extension
// is empty.
std::string withDefaultExtension(const std::string& fileName, const std::string& extension);

} // namespace platform
