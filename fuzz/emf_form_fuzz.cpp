// libFuzzer entry for metafiles drawn as form XObjects among the PDF writer's comments: the
// input is cut into records, each a byte choosing its type (below 8 a comment of the PDF
// writer whose kind is that byte modulo 5, 4 being no kind; else the EMF record type of that
// byte less 7), a byte giving the body's length (in bytes for a comment, else in 32-bit
// words) and the body (the input's bytes, zeros past its end). The records stand between a
// header of a 200 x 100 picture and EMR_EOF. In a GDI document with outlines the metafile
// becomes a form drawn on the first page, which links to the bookmark "cil", and is rendered
// again on the second page, where its comments count; the document is written into memory.
// A metafile may raise only EPdfInvalidOperation "SaveDC" or "RestoreDC" (unbalanced
// states); anything else (a crash, a sanitizer report, another exception, which leaves the
// entry) is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "Knihovny/QelPDF/PdfCanvas.h"
#include "Knihovny/QelPDF/PdfDocumentGDI.h"
#include "Knihovny/QelPDF/PdfEnum.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfForm.h"
#include "platform/gdi/EmfConstants.h"
#include "platform/gdi/Metafile.h"

namespace {

constexpr std::int32_t kWidth = 200;
constexpr std::int32_t kHeight = 100;

void put32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putRecord(std::string& out, std::uint32_t type, std::string_view body)
{
    put32(out, type);
    put32(out, static_cast<std::uint32_t>(8 + body.size()));
    out.append(body);
}

// The records of the input, and their number.
std::pair<std::string, std::uint32_t> records(std::string_view in)
{
    std::string out;
    std::uint32_t count = 0;
    std::size_t at = 0;
    const auto next = [&in, &at]() { return at < in.size() ? static_cast<std::uint8_t>(in[at++]) : std::uint8_t{0}; };
    while (at < in.size()) {
        const std::uint8_t choice = next();
        const std::size_t length = choice < 8 ? next() : std::size_t{next()} * 4;
        std::string body(in.substr(at, std::min(length, in.size() - at)));
        at += body.size();
        body.resize(length, '\0');
        if (choice < 8) {
            // EMR_GDICOMMENT (MS-EMF 2.3.3.1): cbData, the kind byte and the body, padded.
            std::string comment;
            put32(comment, static_cast<std::uint32_t>(1 + body.size()));
            comment.push_back(static_cast<char>(choice % 5));
            comment += body;
            comment.resize((comment.size() + 3) / 4 * 4, '\0');
            putRecord(out, platform::EMR_GDICOMMENT, comment);
        } else {
            putRecord(out, choice - 7u, body);
        }
        ++count;
    }
    return {out, count};
}

// EMR_HEADER (MS-EMF 2.3.4.2) of a picture of 200 x 100 units on a device of one pixel a
// millimetre, the records, EMR_EOF.
std::string metafile(std::string_view in)
{
    const auto [body, count] = records(in);
    std::string eof;
    for (const std::uint32_t v : {0u, 16u, 20u})
        put32(eof, v);
    std::string h;
    put32(h, platform::EMR_HEADER);
    put32(h, 88);
    for (const std::int32_t v : {0, 0, kWidth, kHeight, 0, 0, kWidth * 100, kHeight * 100})
        put32(h, static_cast<std::uint32_t>(v));
    put32(h, 0x464D4520);
    put32(h, 0x10000);
    put32(h, static_cast<std::uint32_t>(88 + body.size() + 20));
    put32(h, count + 2);
    put32(h, 16);
    for (int i = 0; i < 3; ++i)
        put32(h, 0);
    for (const std::int32_t v : {kWidth, kHeight, kWidth, kHeight})
        put32(h, static_cast<std::uint32_t>(v));
    std::string bytes = h + body;
    putRecord(bytes, platform::EMR_EOF, eof);
    return bytes;
}

// Whether the failure is one that a malformed metafile may cause.
bool unbalancedStates(const qelpdf::EPdfInvalidOperation& e)
{
    const std::string_view what = e.what();
    return what == "SaveDC" || what == "RestoreDC";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Metafile picture;
    picture.loadFromBytes(metafile(std::string_view(reinterpret_cast<const char*>(data), size)));
    qelpdf::TPdfDocumentGDI document(true, 0, false, nullptr,
                                     [] { return std::optional<platform::PrinterResolution>(); });
    document.SetScreenLogPixels(72);
    document.AddPage();
    try {
        document.AddXObject("Frm", std::make_unique<qelpdf::TPdfForm>(document, picture));
        document.Canvas().DrawXObject(50, 300, 1, 1, "Frm");
        document.CreateLink({100, 700, 200, 750}, "cil");
        document.AddPage();
        RenderMetaFile(document.Canvas(), picture);
    } catch (const qelpdf::EPdfInvalidOperation& e) {
        if (!unbalancedStates(e))
            throw;
        return 0;
    }
    std::ostringstream out;
    document.SaveToStream(out);
    return 0;
}
