#include "platform/report/PdfUserUnit_p.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/report/ReportError.h"

namespace platform {

namespace {

[[noreturn]] void unexpected()
{
    throw ReportError("Sestavu nelze vykreslit: PDF nemá očekávanou strukturu");
}

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// Reads PDF syntax from a place of the document: numbers, names and references, skipping blanks.
class Scanner {
public:
    Scanner(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    std::size_t at() const { return at_; }

    void skipBlanks()
    {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
    }

    // Skips the word (a keyword or a name) when it comes next.
    bool take(std::string_view word)
    {
        skipBlanks();
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    std::optional<double> number() { return parsed<double>(); }
    std::optional<std::size_t> whole() { return parsed<std::size_t>(); }

    // An indirect reference "n g R": its object number.
    std::optional<std::size_t> reference()
    {
        const std::optional<std::size_t> object = whole();
        if (!object || !whole() || !take("R"))
            return std::nullopt;
        return object;
    }

private:
    template <typename T> std::optional<T> parsed()
    {
        skipBlanks();
        T value{};
        const char* begin = text_.data() + at_;
        const auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), value);
        if (error != std::errc())
            return std::nullopt;
        at_ += static_cast<std::size_t>(end - begin);
        return value;
    }

    std::string_view text_;
    std::size_t at_;
};

// The end of the dictionary that starts at `at` ("<<"), past its ">>"; nested dictionaries
// and strings of Qt's page objects are passed over.
std::size_t dictionaryEnd(std::string_view text, std::size_t at)
{
    int depth = 0;
    while (at + 1 < text.size()) {
        if (text.compare(at, 2, "<<") == 0) {
            ++depth;
            at += 2;
        } else if (text.compare(at, 2, ">>") == 0) {
            at += 2;
            if (--depth == 0)
                return at;
        } else {
            ++at;
        }
    }
    unexpected();
}

struct Document {
    std::string_view text;
    std::size_t xref = 0;
    std::vector<std::size_t> offsets;
    std::string_view trailer;

    // The dictionary of the object, "<<" to ">>".
    std::string_view dictionary(std::size_t object) const
    {
        if (object >= offsets.size() || offsets[object] >= text.size())
            unexpected();
        Scanner s(text, offsets[object]);
        if (s.whole() != object || !s.whole() || !s.take("obj"))
            unexpected();
        s.skipBlanks();
        if (text.compare(s.at(), 2, "<<") != 0)
            unexpected();
        return text.substr(s.at(), dictionaryEnd(text, s.at()) - s.at());
    }
};

// Where the value of the key starts in the dictionary (past the key); none without the key.
std::optional<std::size_t> valueOf(std::string_view dictionary, std::string_view key)
{
    for (std::size_t at = dictionary.find(key); at != std::string_view::npos; at = dictionary.find(key, at + 1)) {
        const std::size_t end = at + key.size();
        if (end < dictionary.size()
            && (isBlank(dictionary[end]) || dictionary[end] == '[' || dictionary[end] == '/' || dictionary[end] == '<'))
            return end;
    }
    return std::nullopt;
}

std::size_t referenceIn(std::string_view dictionary, std::string_view key)
{
    const std::optional<std::size_t> at = valueOf(dictionary, key);
    if (!at)
        unexpected();
    Scanner s(dictionary, *at);
    const std::optional<std::size_t> object = s.reference();
    if (!object)
        unexpected();
    return *object;
}

Document read(std::string_view pdf)
{
    Document d{pdf, 0, {}, {}};
    const std::size_t start = pdf.rfind("startxref");
    if (start == std::string_view::npos)
        unexpected();
    Scanner tail(pdf, start + 9);
    const std::optional<std::size_t> xref = tail.whole();
    if (!xref || *xref >= pdf.size())
        unexpected();
    d.xref = *xref;
    Scanner s(pdf, d.xref);
    if (!s.take("xref"))
        unexpected();
    const std::optional<std::size_t> first = s.whole();
    const std::optional<std::size_t> count = s.whole();
    if (first != 0 || !count || *count > pdf.size() / 20)
        unexpected();
    for (std::size_t i = 0; i < *count; ++i) {
        const std::optional<std::size_t> offset = s.whole();
        if (!offset || !s.whole() || !(s.take("n") || s.take("f")))
            unexpected();
        d.offsets.push_back(*offset);
    }
    if (!s.take("trailer"))
        unexpected();
    s.skipBlanks();
    if (pdf.compare(s.at(), 2, "<<") != 0)
        unexpected();
    d.trailer = pdf.substr(s.at(), dictionaryEnd(pdf, s.at()) - s.at());
    return d;
}

// The page objects in their order: the kids of the catalog's page tree, which Qt writes flat.
std::vector<std::size_t> pageObjects(const Document& d)
{
    const std::string_view pages = d.dictionary(referenceIn(d.dictionary(referenceIn(d.trailer, "/Root")), "/Pages"));
    const std::optional<std::size_t> kids = valueOf(pages, "/Kids");
    if (!kids)
        unexpected();
    Scanner s(pages, *kids);
    if (!s.take("["))
        unexpected();
    std::vector<std::size_t> result;
    while (!s.take("]")) {
        const std::optional<std::size_t> page = s.reference();
        if (!page)
            unexpected();
        result.push_back(*page);
    }
    return result;
}

void append(std::string& out, double value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    if (error != std::errc())
        unexpected();
    out.append(buffer, end);
}

void append(std::string& out, std::size_t value, int width = 0)
{
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        unexpected();
    const auto length = static_cast<int>(end - buffer);
    out.append(width > length ? static_cast<std::size_t>(width - length) : 0, '0');
    out.append(buffer, end);
}

// The page's dictionary with the media box of the page's size at the top left of the box it
// has, and the user unit.
std::string scaledDictionary(std::string_view dictionary, const ScaledPage& page)
{
    const std::optional<std::size_t> box = valueOf(dictionary, "/MediaBox");
    if (!box)
        unexpected();
    Scanner s(dictionary, *box);
    if (!s.take("["))
        unexpected();
    const std::optional<double> left = s.number();
    const std::optional<double> bottom = s.number();
    const std::optional<double> right = s.number();
    const std::optional<double> top = s.number();
    if (!left || !bottom || !right || !top || !s.take("]"))
        unexpected();
    std::string result(dictionary.substr(0, *box - std::string_view("/MediaBox").size()));
    result += "/MediaBox [";
    append(result, *left);
    result += ' ';
    append(result, *top - page.height);
    result += ' ';
    append(result, *left + page.width);
    result += ' ';
    append(result, *top);
    result += "] /UserUnit ";
    append(result, page.userUnit);
    result += dictionary.substr(s.at());
    return result;
}

} // namespace

std::string withUserUnits(std::string pdf, const std::vector<ScaledPage>& pages)
{
    if (pages.empty())
        return pdf;
    const Document d = read(pdf);
    const std::vector<std::size_t> objects = pageObjects(d);
    // UserUnit came with PDF 1.6, which the catalog names in place of the header's version.
    const std::size_t root = referenceIn(d.trailer, "/Root");
    const std::string_view catalog = d.dictionary(root);
    if (valueOf(catalog, "/Version"))
        unexpected();
    std::vector<std::pair<std::size_t, std::string>> changed{
        {root, std::string(catalog.substr(0, catalog.size() - 2)) + "/Version /1.6\n>>"}};
    for (const ScaledPage& page : pages) {
        if (page.index >= objects.size())
            unexpected();
        const std::size_t object = objects[page.index];
        changed.emplace_back(object, scaledDictionary(d.dictionary(object), page));
    }
    std::string trailer(d.trailer.substr(0, d.trailer.size() - 2));
    std::string update = "\n";
    std::vector<std::size_t> offsets;
    for (const auto& [object, dictionary] : changed) {
        offsets.push_back(pdf.size() + update.size());
        append(update, object);
        update += " 0 obj\n" + dictionary + "\nendobj\n";
    }
    const std::size_t xref = pdf.size() + update.size();
    update += "xref\n";
    for (std::size_t i = 0; i < changed.size(); ++i) {
        append(update, changed[i].first);
        update += " 1\n";
        append(update, offsets[i], 10);
        update += " 00000 n \n";
    }
    update += "trailer\n" + trailer + "/Prev ";
    append(update, d.xref);
    update += "\n>>\nstartxref\n";
    append(update, xref);
    update += "\n%%EOF\n";
    pdf += update;
    return pdf;
}

} // namespace platform
