#include "Knihovny/QelPDF/PdfIccProfile_p.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qelpdf {

namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

Vector Apply(const Matrix& m, const Vector& v)
{
    Vector r{};
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

Matrix Inverse(const Matrix& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            r[i][j] = (m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / det;
        }
    return r;
}

Matrix Diagonal(const Vector& v)
{
    return {{{v[0], 0, 0}, {0, v[1], 0}, {0, 0, v[2]}}};
}

// XYZ with Y = 1 of a chromaticity.
Vector FromChromaticity(double x, double y)
{
    return {x / y, 1.0, (1.0 - x - y) / y};
}

// The ICC profile connection space illuminant (D50).
constexpr Vector kD50 = {0.9642, 1.0, 0.8249};

// The sRGB colorants adapted to D50 (columns red, green, blue) and the D65 white point.
struct Colorimetry {
    Matrix colorants;
    Vector white;
};

Colorimetry SrgbColorimetry()
{
    const Vector red = FromChromaticity(0.64, 0.33);
    const Vector green = FromChromaticity(0.30, 0.60);
    const Vector blue = FromChromaticity(0.15, 0.06);
    const Vector white = FromChromaticity(0.3127, 0.3290);
    const Matrix primaries = {{{red[0], green[0], blue[0]}, {red[1], green[1], blue[1]}, {red[2], green[2], blue[2]}}};
    const Matrix rgbToXyz = Multiply(primaries, Diagonal(Apply(Inverse(primaries), white)));
    // Bradford chromatic adaptation from the D65 white to D50.
    const Matrix bradford = {{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    const Vector source = Apply(bradford, white);
    const Vector target = Apply(bradford, kD50);
    const Matrix adaptation =
        Multiply(Inverse(bradford),
                 Multiply(Diagonal({target[0] / source[0], target[1] / source[1], target[2] / source[2]}), bradford));
    return {Multiply(adaptation, rgbToXyz), white};
}

// The sRGB transfer function from the encoded value to linear light.
double SrgbToLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Big-endian bytes of the profile.
class ProfileBytes {
public:
    void U8(std::uint8_t v) { bytes_ += static_cast<char>(v); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v >> 8));
        U8(static_cast<std::uint8_t>(v));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v >> 16));
        U16(static_cast<std::uint16_t>(v));
    }
    void Signature(std::string_view four) { bytes_.append(four.substr(0, 4)); }
    void S15Fixed16(double v) { U32(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 65536.0)))); }
    void XYZ(const Vector& v)
    {
        for (const double c : v)
            S15Fixed16(c);
    }
    void Zeros(std::size_t count) { bytes_.append(count, '\0'); }
    void Text(std::string_view text) { bytes_.append(text); }
    void Align() { Zeros((4 - bytes_.size() % 4) % 4); }
    std::size_t Size() const { return bytes_.size(); }
    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
};

struct Tag {
    std::string_view signature;
    std::uint32_t offset;
    std::uint32_t size;
};

constexpr std::string_view kDescription = "sRGB IEC61966-2.1";
constexpr std::string_view kCopyright = "No copyright, use freely";
constexpr std::size_t kCurveEntries = 1024;

} // namespace

std::string SrgbIccProfile()
{
    const Colorimetry srgb = SrgbColorimetry();
    constexpr std::uint32_t tagCount = 9;
    constexpr std::uint32_t dataStart = 128 + 4 + 12 * tagCount;

    ProfileBytes data;
    std::vector<Tag> tags;
    const auto begin = [&data] { return static_cast<std::uint32_t>(dataStart + data.Size()); };
    const auto end = [&data, &tags](std::string_view signature, std::uint32_t start) {
        tags.push_back({signature, start, static_cast<std::uint32_t>(dataStart + data.Size() - start)});
        data.Align();
    };

    std::uint32_t start = begin();
    data.Signature("desc");
    data.Zeros(4);
    data.U32(static_cast<std::uint32_t>(kDescription.size() + 1));
    data.Text(kDescription);
    data.U8(0);
    data.Zeros(4 + 4 + 2 + 1 + 67); // no Unicode and no ScriptCode description
    end("desc", start);

    start = begin();
    data.Signature("text");
    data.Zeros(4);
    data.Text(kCopyright);
    data.U8(0);
    end("cprt", start);

    start = begin();
    data.Signature("XYZ ");
    data.Zeros(4);
    data.XYZ(srgb.white);
    end("wtpt", start);

    constexpr std::array<std::string_view, 3> colorantTags = {"rXYZ", "gXYZ", "bXYZ"};
    for (int c = 0; c < 3; ++c) {
        start = begin();
        data.Signature("XYZ ");
        data.Zeros(4);
        data.XYZ({srgb.colorants[0][c], srgb.colorants[1][c], srgb.colorants[2][c]});
        end(colorantTags[c], start);
    }

    start = begin();
    data.Signature("curv");
    data.Zeros(4);
    data.U32(kCurveEntries);
    for (std::size_t i = 0; i < kCurveEntries; ++i)
        data.U16(static_cast<std::uint16_t>(
            std::lround(65535.0 * SrgbToLinear(static_cast<double>(i) / (kCurveEntries - 1)))));
    end("rTRC", start);
    tags.push_back({"gTRC", tags.back().offset, tags.back().size});
    tags.push_back({"bTRC", tags.back().offset, tags.back().size});

    ProfileBytes profile;
    profile.U32(static_cast<std::uint32_t>(dataStart + data.Size()));
    profile.Zeros(4);        // no preferred colour management module
    profile.U32(0x02100000); // version 2.1.0
    profile.Signature("mntr");
    profile.Signature("RGB ");
    profile.Signature("XYZ ");
    for (const std::uint16_t field : {2024, 1, 1, 0, 0, 0})
        profile.U16(field);
    profile.Signature("acsp");
    profile.Zeros(4 + 4 + 4 + 4 + 8); // platform, flags, manufacturer, model, attributes
    profile.U32(0);                   // perceptual rendering intent
    profile.XYZ(kD50);
    profile.Zeros(4 + 44); // creator, reserved
    profile.U32(tagCount);
    for (const Tag& tag : tags) {
        profile.Signature(tag.signature);
        profile.U32(tag.offset);
        profile.U32(tag.size);
    }
    return profile.Bytes() + data.Bytes();
}

} // namespace qelpdf
