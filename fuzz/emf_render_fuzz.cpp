// libFuzzer entry for the metafile renderer: any input is loaded as an enhanced metafile,
// its records walked and rendered on a PDF page, and the document written. A malformed file
// may raise only MetafileError (a bad header) and EPdfInvalidOperation "SaveDC" or
// "RestoreDC" (unbalanced states); anything else (a crash, a sanitizer report, another
// exception, which leaves the entry) is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Metafile metafile;
    try {
        metafile.loadFromBytes(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const platform::MetafileError&) {
        return 0;
    }
    qelpdf::TPdfDocument document;
    document.AddPage();
    try {
        RenderMetaFile(document.Canvas(), metafile);
    } catch (const qelpdf::EPdfInvalidOperation& e) {
        const std::string_view what = e.what();
        if (what != "SaveDC" && what != "RestoreDC")
            throw;
        return 0;
    }
    std::ostringstream out;
    document.SaveToStream(out);
    return 0;
}
