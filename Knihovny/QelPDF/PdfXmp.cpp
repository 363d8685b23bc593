#include "Knihovny/QelPDF/PdfXmp_p.h"

#include "Knihovny/QelPDF/PdfWrite.h"
#include "platform/codepage/CodePage.h"

namespace qelpdf {

namespace {

bool AllowedInXml(char32_t ch)
{
    return ch == 0x09 || ch == 0x0A || ch == 0x0D || (ch >= 0x20 && ch <= 0xD7FF) || (ch >= 0xE000 && ch <= 0xFFFD)
        || (ch >= 0x10000 && ch <= 0x10FFFF);
}

// The text as XML character data.
std::string XmlText(const std::string& utf8)
{
    std::string text;
    for (const char32_t ch : platform::utf8ToUtf32(utf8)) {
        switch (ch) {
        case '&': text += "&amp;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        case '\r': text += "&#xD;"; break;
        default:
            if (AllowedInXml(ch))
                platform::appendUtf8(text, ch);
        }
    }
    return text;
}

void WriteDate(TPdfWrite& W, const char* element, const std::optional<std::chrono::sys_seconds>& date)
{
    if (!date)
        return;
    W.Add('<').Add(element).Add('>').AddIso8601(*date).Add("Z</").Add(element).Add(">\n");
}

void WriteProperty(TPdfWrite& W, const char* element, const std::string& value)
{
    W.Add('<').Add(element).Add('>').Add(XmlText(value)).Add("</").Add(element).Add(">\n");
}

// A property holding one item of an rdf:Alt (language "x-default") or of an rdf:Seq.
void WriteListProperty(TPdfWrite& W, const char* element, const char* list, const std::string& value)
{
    const bool alternative = std::string_view(list) == "rdf:Alt";
    W.Add('<').Add(element).Add("><").Add(list).Add('>');
    W.Add(alternative ? "<rdf:li xml:lang=\"x-default\">" : "<rdf:li>");
    W.Add(XmlText(value)).Add("</rdf:li></").Add(list).Add("></").Add(element).Add(">\n");
}

void BeginDescription(TPdfWrite& W, const char* prefix, const char* uri)
{
    W.Add("<rdf:Description rdf:about=\"\" xmlns:").Add(prefix).Add("=\"").Add(uri).Add("\">\n");
}

} // namespace

std::string XmpCharacters(std::string_view Utf8)
{
    std::string text;
    for (const char32_t ch : platform::utf8ToUtf32(Utf8))
        if (AllowedInXml(ch))
            platform::appendUtf8(text, ch);
    return text;
}

void WriteXmpPacket(TPdfWrite& W, const TXmpPacket& Packet)
{
    W.Add("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n");
    W.Add("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"QelPdf\">\n");
    W.Add("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n");

    BeginDescription(W, "xmp", "http://ns.adobe.com/xap/1.0/");
    WriteDate(W, "xmp:CreateDate", Packet.createDate);
    WriteDate(W, "xmp:ModifyDate", Packet.modifyDate);
    WriteProperty(W, "xmp:CreatorTool", Packet.creatorTool);
    W.Add("</rdf:Description>\n");

    BeginDescription(W, "dc", "http://purl.org/dc/elements/1.1/");
    WriteListProperty(W, "dc:title", "rdf:Alt", Packet.title);
    WriteListProperty(W, "dc:creator", "rdf:Seq", Packet.creator);
    WriteListProperty(W, "dc:description", "rdf:Alt", Packet.description);
    W.Add("</rdf:Description>\n");

    BeginDescription(W, "pdf", "http://ns.adobe.com/pdf/1.3/");
    WriteProperty(W, "pdf:Keywords", Packet.keywords);
    WriteProperty(W, "pdf:Producer", Packet.producer);
    W.Add("</rdf:Description>\n");

    BeginDescription(W, "pdfaid", "http://www.aiim.org/pdfa/ns/id/");
    W.Add("<pdfaid:part>1</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n");
    W.Add("</rdf:Description>\n");

    W.Add("</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
}

} // namespace qelpdf
