#include "platform/report/BarcodeSymbol.h"

#include <zint.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace platform {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// How a symbology is encoded: zint's symbology, and whether its check character is optional
// (added with option 2 set to 1 when the check sum is to be computed).
struct Encoding {
    int symbology = BARCODE_CODE128;
    bool optionalCheck = false;
};

Encoding encodingOf(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Interleaved2Of5: return {BARCODE_C25INTER, true};
    case BarcodeType::Industrial2Of5: return {BARCODE_C25IND, true};
    case BarcodeType::Matrix2Of5: return {BARCODE_C25STANDARD, true};
    case BarcodeType::Itf14: return {BARCODE_ITF14};
    case BarcodeType::Code39: return {BARCODE_CODE39, true};
    case BarcodeType::Code39Extended: return {BARCODE_EXCODE39, true};
    case BarcodeType::Code93:
    case BarcodeType::Code93Extended: return {BARCODE_CODE93};
    case BarcodeType::Code128:
    case BarcodeType::Code128A:
    case BarcodeType::Code128C: return {BARCODE_CODE128};
    case BarcodeType::Code128B: return {BARCODE_CODE128B};
    case BarcodeType::Ean128: return {BARCODE_GS1_128};
    case BarcodeType::Msi: return {BARCODE_MSI_PLESSEY, true};
    case BarcodeType::PostNet: return {BARCODE_POSTNET};
    case BarcodeType::Codabar: return {BARCODE_CODABAR, true};
    case BarcodeType::Ean8:
    case BarcodeType::Ean13:
    case BarcodeType::UpcSupplement2:
    case BarcodeType::UpcSupplement5: return {BARCODE_EANX};
    case BarcodeType::UpcA: return {BARCODE_UPCA};
    case BarcodeType::UpcE0:
    case BarcodeType::UpcE1: return {BARCODE_UPCE};
    case BarcodeType::UspsIntelligentMail: return {BARCODE_USPS_IMAIL};
    case BarcodeType::Pharmacode: return {BARCODE_PHARMA};
    case BarcodeType::DeutschePostIdentcode: return {BARCODE_DPIDENT};
    case BarcodeType::DeutschePostLeitcode: return {BARCODE_DPLEIT};
    case BarcodeType::Plessey: return {BARCODE_PLESSEY};
    case BarcodeType::Qr: return {BARCODE_QRCODE};
    case BarcodeType::Pdf417: return {BARCODE_PDF417};
    case BarcodeType::DataMatrix:
    case BarcodeType::Gs1DataMatrix: return {BARCODE_DATAMATRIX};
    case BarcodeType::Aztec: return {BARCODE_AZTEC};
    case BarcodeType::MaxiCode: return {BARCODE_MAXICODE};
    }
    return {};
}

bool digitsOnly(std::string_view data)
{
    return !data.empty() && std::ranges::all_of(data, [](char c) { return c >= '0' && c <= '9'; });
}

// EAN and UPC data of `digits` digits without their check digit: shorter data is padded with
// zeros in front and given its check digit; data one digit longer holds it and is checked.
// `prefix` goes before the data (UPC-E's number system). False for other data.
bool prepareRetail(zint_symbol& symbol, std::string& data, std::size_t digits, const char* prefix = "")
{
    if (!digitsOnly(data) || data.size() > digits + 1)
        return false;
    if (data.size() <= digits)
        data.insert(0, digits - data.size(), '0');
    else
        symbol.symbology += 1;
    data.insert(0, prefix);
    return true;
}

// An add-on of that many digits, padded with zeros in front.
bool prepareSupplement(std::string& data, std::size_t digits)
{
    if (!digitsOnly(data) || data.size() > digits)
        return false;
    data.insert(0, digits - data.size(), '0');
    return true;
}

// The data as zint takes it for the symbology, with the symbol's input mode; false when the
// designer's symbology cannot take it.
bool prepare(zint_symbol& symbol, BarcodeType type, std::string& data)
{
    symbol.input_mode = UNICODE_MODE;
    switch (type) {
    case BarcodeType::Ean8: return prepareRetail(symbol, data, 7);
    case BarcodeType::Ean13: return prepareRetail(symbol, data, 12);
    case BarcodeType::UpcA: return prepareRetail(symbol, data, 11);
    case BarcodeType::UpcE0: return prepareRetail(symbol, data, 6, "0");
    case BarcodeType::UpcE1: return prepareRetail(symbol, data, 6, "1");
    case BarcodeType::UpcSupplement2: return prepareSupplement(data, 2);
    case BarcodeType::UpcSupplement5: return prepareSupplement(data, 5);
    case BarcodeType::Ean128:
    case BarcodeType::Gs1DataMatrix:
        // Application identifiers in parentheses or in square brackets.
        symbol.input_mode = GS1_MODE | (data.find('(') != std::string::npos ? GS1PARENS_MODE : 0);
        return true;
    default: return true;
    }
}

// Data Matrix's sizes as zint numbers them (option 2), rows by columns.
constexpr std::array<std::pair<int, int>, 30> dataMatrixSizes = {{
    {10, 10},   {12, 12},   {14, 14},   {16, 16},   {18, 18}, {20, 20}, {22, 22}, {24, 24}, {26, 26}, {32, 32},
    {36, 36},   {40, 40},   {44, 44},   {48, 48},   {52, 52}, {64, 64}, {72, 72}, {80, 80}, {88, 88}, {96, 96},
    {104, 104}, {120, 120}, {132, 132}, {144, 144}, {8, 18},  {8, 32},  {12, 26}, {12, 36}, {16, 36}, {16, 48},
}};

void setOptions(zint_symbol& symbol, const BarcodeObject& settings, bool optionalCheck)
{
    if (optionalCheck && settings.calcCheckSum)
        symbol.option_2 = 1;
    switch (settings.type) {
    case BarcodeType::Qr:
        if (settings.errorLevel)
            symbol.option_1 = std::clamp(*settings.errorLevel, 0, 3) + 1;
        break;
    case BarcodeType::Pdf417:
        if (settings.errorLevel)
            symbol.option_1 = std::clamp(*settings.errorLevel, 0, 8);
        symbol.option_2 = std::clamp(settings.columns, 0, 30);
        symbol.option_3 = settings.rows >= 3 ? std::min(settings.rows, 90) : 0;
        break;
    case BarcodeType::DataMatrix:
    case BarcodeType::Gs1DataMatrix: {
        const auto size = std::ranges::find(dataMatrixSizes, std::pair(settings.rows, settings.columns));
        if (size != dataMatrixSizes.end())
            symbol.option_2 = static_cast<int>(size - dataMatrixSizes.begin()) + 1;
        else
            symbol.option_3 = DM_SQUARE;
        break;
    }
    default: break;
    }
}

} // namespace

bool BarcodeSymbol::twoDimensional(BarcodeType type)
{
    return type == BarcodeType::Qr || type == BarcodeType::Pdf417 || type == BarcodeType::DataMatrix
        || type == BarcodeType::Gs1DataMatrix || type == BarcodeType::Aztec || type == BarcodeType::MaxiCode;
}

std::optional<BarcodeSymbol> BarcodeSymbol::encode(const BarcodeObject& settings, std::string_view text)
{
    const Symbol symbol(ZBarcode_Create());
    if (!symbol)
        return std::nullopt;
    const Encoding encoding = encodingOf(settings.type);
    symbol->symbology = encoding.symbology;
    // Half a vector unit a module: the vector's coordinates are in modules.
    symbol->scale = 0.5F;
    symbol->show_hrt = 0;
    symbol->guard_descent = 0;
    symbol->output_options = BARCODE_NO_QUIET_ZONES;
    symbol->warn_level = WARN_DEFAULT;
    std::string data(text);
    if (!prepare(*symbol, settings.type, data) || data.size() > ZINT_MAX_DATA_LEN)
        return std::nullopt;
    setOptions(*symbol, settings, encoding.optionalCheck);
    // Text beyond ASCII goes into a two-dimensional symbol as UTF-8, marked so for the readers.
    if (twoDimensional(settings.type) && symbol->input_mode == UNICODE_MODE
        && std::ranges::any_of(data, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        symbol->eci = 26;
    if (!twoDimensional(settings.type))
        symbol->height = 1;
    if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                          static_cast<int>(data.size()), 0)
            >= ZINT_ERROR
        || symbol->vector == nullptr)
        return std::nullopt;
    BarcodeSymbol result;
    const zint_vector& vector = *symbol->vector;
    result.width_ = vector.width;
    result.height_ = vector.height;
    for (const zint_vector_rect* r = vector.rectangles; r != nullptr; r = r->next)
        result.boxes_.push_back({r->x, r->y, r->width, r->height});
    for (const zint_vector_hexagon* h = vector.hexagons; h != nullptr; h = h->next)
        result.hexagons_.push_back({h->x, h->y, h->diameter, h->rotation == 90 || h->rotation == 270});
    for (const zint_vector_circle* c = vector.circles; c != nullptr; c = c->next)
        result.circles_.push_back({c->x, c->y, c->diameter, c->width, c->colour != 0});
    result.text_ = reinterpret_cast<const char*>(symbol->text);
    if (result.width_ <= 0 || result.height_ <= 0)
        return std::nullopt;
    return result;
}

} // namespace platform
