#include "Knihovny/QelPDF/PdfInfo.h"

#include "Knihovny/QelPDF/PdfDate.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "platform/codepage/CodePage.h"
#include "platform/format/ConvertError.h"

namespace qelpdf {

std::string TPdfInfo::Text(std::string_view key) const
{
    return Dictionary("TPdfInfo").PdfTextUTF8ValueByName(key);
}

void TPdfInfo::SetText(std::string_view key, std::string_view value)
{
    Dictionary("TPdfInfo").AddItemTextString(key, platform::utf8ToUtf16(value));
}

std::optional<std::chrono::sys_seconds> TPdfInfo::Date(std::string_view key) const
{
    const TPdfText* text = Dictionary("TPdfInfo").PdfTextByName(key);
    if (!text)
        return std::nullopt;
    try {
        return ParsePdfDateText(text->Value());
    } catch (const platform::ConvertError&) {
        return std::nullopt;
    }
}

void TPdfInfo::SetDate(std::string_view key, std::chrono::sys_seconds value)
{
    Dictionary("TPdfInfo").AddItemText(key, PdfDateText(value));
}

} // namespace qelpdf
