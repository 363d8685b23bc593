// TPdfEnum: the PDF writer's comment records as outline entries, named destinations and links.
#include "Knihovny/QelPDF/PdfEnum.h"

#include "Knihovny/QelPDF/PdfCanvasContext.h"
#include "Knihovny/QelPDF/PdfEnum_p.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "platform/codepage/CodePage.h"

#include <stdexcept>

namespace qelpdf {
namespace {

// The text without the bytes of value 32 or less at its ends.
std::string_view TrimmedControls(std::string_view Text)
{
    while (!Text.empty() && static_cast<std::uint8_t>(Text.front()) <= 32)
        Text.remove_prefix(1);
    while (!Text.empty() && static_cast<std::uint8_t>(Text.back()) <= 32)
        Text.remove_suffix(1);
    return Text;
}

} // namespace

// EMR_GDICOMMENT (MS-EMF 2.3.3.1): cbData, then the data; those of more than one byte whose
// data lie inside the record go to HandleComment.
void TPdfEnum::Comment(platform::EmfReader& in)
{
    const std::uint32_t cbData = in.u32();
    const std::string_view data = in.bytes(cbData);
    if (in.failed() || data.size() <= 1)
        return;
    HandleComment(static_cast<std::uint8_t>(data[0]), data.substr(1));
}

// Outline: level byte, title (UTF-8). Bookmark: name (UTF-8). Link: left, top, right and
// bottom (32-bit, logical units), then the bookmark's name (UTF-8). A form XObject has no
// page of its own and may be drawn on many, so inside a form every comment is ignored: no
// destination or link may name the page that only stands in for the form's size.
void TPdfEnum::HandleComment(std::uint8_t Kind, std::string_view Data)
{
    if (Canvas.DrawsForm())
        return;
    try {
        TPdfCanvasContext& doc = Canvas.Doc();
        switch (Kind) {
        case pgcOutline:
            if (Data.size() > 1)
                doc.CreateOutline(platform::utf8ToUtf16(TrimmedControls(Data.substr(1))),
                                  static_cast<std::uint8_t>(Data[0]), Geo.IntToPdf(St().Position).Y);
            break;
        case pgcBookmark: doc.CreateBookMark(Geo.IntToPdf(St().Position).Y, Data); break;
        case pgcLink:
        case pgcLinkNoBorder:
            if (Data.size() > 16) {
                platform::EmfReader in(Data);
                const TRect r = pdfenum::ReadRect(in);
                doc.CreateLink(Geo.RectToPdfRect(r, true), Data.substr(16), abSolid, Kind == pgcLink ? 1 : 0);
            }
            break;
        default: break;
        }
    } catch (const std::runtime_error&) {
        // A name refused by the document or a canvas without one: the comment is ignored.
    }
}

} // namespace qelpdf
