// TPdfEnum: EMR_EXTTEXTOUTW and EMR_EXTTEXTOUTA.
#include "Knihovny/QelPDF/PdfEnum.h"

#include "Knihovny/QelPDF/PdfEnum_p.h"
#include "platform/gdi/EmfConstants.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace qelpdf {
namespace {

using pdfenum::ReadPoint;
using pdfenum::ReadRect;
using pdfenum::ToBox;
using platform::EmfReader;

// The font sizes that TPdfPage::SetFontSize takes.
constexpr float kMaxFontSize = 2000;

// A logical coordinate held to the 32-bit range (0 for NaN).
std::int32_t ClampToInt32(double Value)
{
    if (std::isnan(Value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(Value, double{INT32_MIN}, double{INT32_MAX}));
}

} // namespace

// The fields of an EmrText (MS-EMF 2.2.5) and its record's bounds.
struct TPdfEnum::TTextRecord {
    TRect Bounds;
    TPoint Reference;
    std::uint32_t Options = 0;
    TRect Rcl;
    std::u16string Text;
    std::vector<std::int32_t> Advances;
    // The text units are glyph indexes.
    bool Glyphs = false;
};

// Where and how a text is shown: its size in points, the spacing chosen, the widths in logical
// units as the PDF font and as GDI set it, the offset of the reference point from the
// baseline's start, and the direction of the baseline. Under a turning world transform the
// text follows the whole mapping: the baseline and the glyphs' up direction as logical unit
// vectors, and the points per logical unit up.
struct TPdfEnum::TTextLayout {
    float Size = 0;
    TPdfCanvasRenderMetaFileTextPositioning Mode = tpKerningFromAveragePosition;
    float HScale = 100;
    std::int32_t Spaces = 0;
    float WPdf = 0;
    float WGdi = 0;
    float Dx = 0;
    float Dy = 0;
    TPoint P;
    bool Rotated = false;
    double Cos = 1;
    double Sin = 0;
    bool Turned = false;
    double AlongX = 1;
    double AlongY = 0;
    double UpX = 0;
    double UpY = -1;
    float K = 0;
};

// Text outside the writer's font sizes is left out; a clip of its own is taken back after it.
void TPdfEnum::TextOut(EmfReader& in, std::string_view Bytes, bool Wide)
{
    const std::optional<TTextRecord> t = ReadText(in, Bytes, Wide);
    if (!t)
        return;
    TPdfEnumState& s = St();
    TTextLayout l;
    TextFrame(l);
    if (l.Turned && !(l.K > 0))
        return;
    l.Size = TextFontSize(l);
    if (!(l.Size >= 0 && l.Size <= kMaxFontSize))
        return;
    Canvas.SetFont(s.LogFont, l.Size);
    SetTextSpacing(*t, l);
    AlignText(*t, l);
    const std::optional<TPdfBox> clip = TextClip(*t);
    OpenTextClip(*t, l, clip);
    ShowTextRun(*t, l);
    // The spacing was set outside the clip's "q", so it is taken back outside it.
    if (!clip)
        ResetTextSpacing(l);
    if (s.LogFont.lfUnderline)
        DrawTextLine(l, l.Size / 8 / Geo.WorldFactorX() / Geo.DevScaleX());
    if (s.LogFont.lfStrikeOut)
        DrawTextLine(l, -l.Size / 3 / Geo.WorldFactorX() / Geo.DevScaleX());
    if (clip) {
        Canvas.GRestore();
        ForgetGraphicsState();
        ResetTextSpacing(l);
    }
    Canvas.SetNewPathFlag(false);
    if (s.TextAlign & platform::TA_UPDATECP)
        s.Position = {ClampToInt32(l.P.X + std::trunc(double{l.WGdi})), l.P.Y};
}

// The record's text, whose bytes EMR_EXTTEXTOUTA gives as Latin-1, and its advances; none for
// a record without text or whose arrays do not lie inside it.
std::optional<TPdfEnum::TTextRecord> TPdfEnum::ReadText(EmfReader& in, std::string_view Bytes, bool Wide) const
{
    TTextRecord t;
    in.seek(8);
    t.Bounds = ReadRect(in);
    in.seek(36);
    t.Reference = ReadPoint(in, false);
    const std::uint32_t nChars = in.u32();
    const std::uint32_t offString = in.u32();
    t.Options = in.u32();
    t.Rcl = ReadRect(in);
    const std::uint32_t offDx = in.u32();
    if (in.failed() || nChars == 0)
        return std::nullopt;
    // The arrays (little-endian) are taken whole, then copied as they are on a little-endian
    // machine, else read a value at a time.
    const auto byte = [](std::string_view bytes, std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]));
    };
    if (offDx != 0) {
        in.seek(offDx);
        const std::string_view dx = in.bytes(std::uint64_t{nChars} * 4);
        if (dx.size() != std::uint64_t{nChars} * 4)
            return std::nullopt;
        t.Advances.resize(nChars);
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(t.Advances.data(), dx.data(), dx.size());
        else
            for (std::size_t i = 0; i < t.Advances.size(); ++i)
                t.Advances[i] = static_cast<std::int32_t>(byte(dx, 4 * i) | byte(dx, 4 * i + 1) << 8
                                                          | byte(dx, 4 * i + 2) << 16 | byte(dx, 4 * i + 3) << 24);
    }
    EmfReader chars(Bytes);
    const std::string_view units = chars.seek(offString).bytes(std::uint64_t{nChars} * (Wide ? 2 : 1));
    if (units.size() != std::uint64_t{nChars} * (Wide ? 2 : 1))
        return std::nullopt;
    t.Text.resize(nChars);
    if (Wide && std::endian::native == std::endian::little)
        std::memcpy(t.Text.data(), units.data(), units.size());
    else
        for (std::size_t i = 0; i < t.Text.size(); ++i)
            t.Text[i] = static_cast<char16_t>(Wide ? byte(units, 2 * i) | byte(units, 2 * i + 1) << 8 : byte(units, i));
    t.Glyphs = Wide && (t.Options & platform::ETO_GLYPH_INDEX) != 0;
    return t;
}

// The font's angle and, under a turning world transform, the text's frame: the baseline turned
// by the angle and the up direction square to it, so that the glyphs turn and shear with the
// mapping but are never mirrored.
void TPdfEnum::TextFrame(TTextLayout& L) const
{
    const TPdfEnumState& s = DC[nDC];
    L.Rotated = s.FontSpec.angle != 0;
    const double a = s.FontSpec.angle * std::numbers::pi / 180;
    L.Cos = std::cos(a);
    L.Sin = std::sin(a);
    L.Turned = Geo.Turns();
    if (!L.Turned)
        return;
    // -1 where logical y runs down the page (the mapping reverses the orientation onto the
    // page's y up): up is then -y, and the angle turns towards it.
    const TPdfPoint x = Geo.VectorToPdf(1, 0);
    const TPdfPoint y = Geo.VectorToPdf(0, 1);
    const double ySign = double{x.X} * y.Y - double{x.Y} * y.X < 0 ? -1 : 1;
    L.AlongX = L.Cos;
    L.AlongY = ySign * L.Sin;
    L.UpX = -L.Sin;
    L.UpY = ySign * L.Cos;
    const TPdfPoint up = Geo.VectorToPdf(L.UpX, L.UpY);
    L.K = static_cast<float>(std::hypot(up.X, up.Y));
}

// The size in points of the selected font: its height, or its cell without the internal
// leading, through the mapping.
float TPdfEnum::TextFontSize(const TTextLayout& L) const
{
    const TPdfEnumState& s = DC[nDC];
    const float ky = L.Turned ? L.K : std::fabs(Geo.WorldFactorY() * Geo.FactorY() * Geo.DevScaleY());
    return s.LogFont.lfHeight < 0 ? std::abs(s.LogFont.lfHeight) * ky : std::abs(s.FontSpec.cell) * ky;
}

// Chooses how the text meets GDI's width: scaled horizontally, justified at its spaces or
// placed character by character, and writes the scaling or the word spacing.
void TPdfEnum::SetTextSpacing(const TTextRecord& T, TTextLayout& L)
{
    const float kx = L.Turned ? L.K : std::fabs(Geo.WorldFactorX() * Geo.FactorX() * Geo.DevScaleX());
    L.Mode = Options.TextPositioning;
    L.WPdf = T.Glyphs || kx == 0 ? 0.0f : std::nearbyint(Canvas.UnicodeTextWidth(T.Text) / kx);
    L.WGdi = L.WPdf;
    if (!T.Advances.empty()) {
        std::int64_t sum = 0;
        for (const std::int32_t a : T.Advances)
            sum += a;
        if (sum >= std::int64_t{T.Bounds.Right} - T.Bounds.Left)
            L.WGdi = static_cast<float>(sum);
        else if (L.Mode == tpExactTextCharacterPositining)
            L.Mode = tpSetTextJustification;
    } else if (L.Mode == tpExactTextCharacterPositining) {
        L.Mode = tpSetTextJustification;
    }
    if (L.WPdf == 0) {
        L.Mode = tpSetTextJustification;
        return;
    }
    L.Spaces = static_cast<std::int32_t>(std::count(T.Text.begin(), T.Text.end(), u' '));
    if (L.Mode == tpSetTextJustification && (L.Spaces == 0 || L.Spaces > L.WGdi - L.WPdf))
        L.Mode = tpKerningFromAveragePosition;
    if (L.Mode == tpExactTextCharacterPositining && (L.Rotated || L.Turned))
        L.Mode = tpKerningFromAveragePosition;
    if (L.Mode == tpKerningFromAveragePosition) {
        L.HScale = L.WGdi * 100 / L.WPdf;
        if ((L.HScale < Options.KerningHScaleBottom || L.HScale > Options.KerningHScaleTop) && !L.Rotated)
            Canvas.SetHorizontalScaling(L.HScale);
        else
            L.HScale = 100;
    } else if (L.Mode == tpSetTextJustification) {
        Canvas.SetWordSpace((L.WGdi - L.WPdf) * kx / L.Spaces);
    }
}

// The offset of the reference point by the text alignment, the point itself (the current
// position with TA_UPDATECP) and the baseline's direction.
void TPdfEnum::AlignText(const TTextRecord& T, TTextLayout& L)
{
    using namespace platform;
    const TPdfEnumState& s = St();
    switch (s.TextAlign & TA_CENTER) {
    case TA_RIGHT: L.Dx = L.WGdi; break;
    case TA_CENTER: L.Dx = L.WGdi / 2; break;
    default: break;
    }
    const std::int32_t lfHeight = std::abs(s.LogFont.lfHeight);
    switch (s.TextAlign & TA_BASELINE) {
    case TA_BASELINE: L.Dy = static_cast<float>(lfHeight - std::abs(s.FontSpec.cell)); break;
    case TA_BOTTOM: L.Dy = static_cast<float>(std::abs(s.FontSpec.descent)); break;
    case TA_TOP: L.Dy = -static_cast<float>(std::abs(s.FontSpec.ascent)); break;
    default: break;
    }
    if (Geo.WorldFactorY() < 0)
        L.Dy += static_cast<float>(lfHeight);
    if (Geo.WorldFactorX() < 0)
        L.Dx += L.WGdi;
    L.P = (s.TextAlign & TA_UPDATECP) ? s.Position : T.Reference;
}

// The box the text is clipped to by the rendering's text clipping: the record's rectangle, its
// bounds or the clip region.
std::optional<TPdfBox> TPdfEnum::TextClip(const TTextRecord& T) const
{
    const TRect& rcl = T.Rcl;
    const TRect& bounds = T.Bounds;
    if (Options.TextClipping == tcNeverClip)
        return std::nullopt;
    if (rcl.Right > rcl.Left && rcl.Bottom > rcl.Top)
        return ToBox(Geo.RectToPdfRect(rcl, true));
    if (Options.TextClipping == tcClipExplicit && bounds.Right > bounds.Left && bounds.Bottom > bounds.Top)
        return ToBox(Geo.RectToPdfRect(bounds, true));
    if (Options.TextClipping == tcAlwaysClip && !DC[nDC].ClipRgnNull)
        return GetClipRect();
    return std::nullopt;
}

// Opens the text's clip and paints its background. ETO_OPAQUE fills the record's rectangle,
// when it has one, in the background colour; an opaque background of the brush's colour fills
// the text's box.
void TPdfEnum::OpenTextClip(const TTextRecord& T, const TTextLayout& L, const std::optional<TPdfBox>& Clip)
{
    using namespace platform;
    const TPdfEnumState& s = St();
    bool background = false;
    std::int32_t backColor = s.BkColor;
    TRect backRect = T.Rcl;
    if (T.Options & ETO_OPAQUE) {
        background = T.Rcl.Right > T.Rcl.Left && T.Rcl.Bottom > T.Rcl.Top;
    } else if (!s.BrushNull && s.BrushColor != 0xFFFFFF && s.BkMode == static_cast<std::int32_t>(OPAQUE)
               && s.BkColor == s.BrushColor) {
        background = true;
        backColor = s.BrushColor;
        if (!Clip)
            backRect = {L.P.X, L.P.Y, ClampToInt32(L.P.X + std::trunc(double{L.WGdi})),
                        ClampToInt32(static_cast<double>(L.P.Y) + std::abs(s.LogFont.lfHeight))};
    }
    NormalizeRect(backRect);
    if (Clip) {
        Canvas.GSave();
        Canvas.NewPath();
        Canvas.Rectangle(Clip->Left, Clip->Top, Clip->Width, Clip->Height);
        Canvas.Closepath();
        Canvas.Clip();
        if (background)
            FillRectangle(backRect, backColor, false, false);
        else
            Canvas.NewPath();
        Canvas.SetNewPathFlag(false);
    } else if (background) {
        FillRectangle(backRect, backColor, true, false);
    }
}

// The text object: the text colour, the start of the baseline, and the text as glyphs, as one
// run, or character by character at GDI's advances.
void TPdfEnum::ShowTextRun(const TTextRecord& T, TTextLayout& L)
{
    SetFillColor(St().TextColor);
    Canvas.SetRightToLeftText((T.Options & platform::ETO_RTLREADING) != 0);
    Canvas.BeginText();
    float x = 0;
    float y = 0;
    if (L.Turned) {
        x = static_cast<float>(L.P.X - L.Dx * L.AlongX + L.Dy * L.UpX);
        y = static_cast<float>(L.P.Y - L.Dx * L.AlongY + L.Dy * L.UpY);
        const TPdfPoint at = Geo.ToPdf(x, y);
        const TPdfPoint along = Geo.VectorToPdf(L.AlongX, L.AlongY);
        const TPdfPoint up = Geo.VectorToPdf(L.UpX, L.UpY);
        Canvas.SetTextMatrix(along.X / L.K, along.Y / L.K, up.X / L.K, up.Y / L.K, at.X, at.Y);
    } else if (!L.Rotated) {
        // The offsets go along the device's axes: their sign is that of the whole mapping.
        const bool xRight = (Geo.ViewSizeCx() < 0) == (Geo.WinSizeCx() < 0);
        const bool yDown = (Geo.ViewSizeCy() < 0) == (Geo.WinSizeCy() < 0);
        x = xRight ? L.P.X - L.Dx : L.P.X + L.Dx;
        y = yDown ? L.P.Y - L.Dy : L.P.Y + L.Dy;
        const TPdfPoint at = Geo.ToPdf(x, y);
        Canvas.MoveTextPoint(at.X, at.Y);
    } else {
        x = static_cast<float>(L.P.X - std::nearbyint(L.Dx * L.Cos + L.Dy * L.Sin));
        y = static_cast<float>(L.P.Y - std::nearbyint(L.Dy * L.Cos - L.Dx * L.Sin));
        const TPdfPoint at = Geo.ToPdf(x, y);
        Canvas.SetTextMatrix(static_cast<float>(L.Cos), static_cast<float>(L.Sin), static_cast<float>(-L.Sin),
                             static_cast<float>(L.Cos), at.X, at.Y);
    }
    if (T.Glyphs) {
        const std::vector<std::uint16_t> ids(T.Text.begin(), T.Text.end());
        Canvas.ShowGlyph(ids);
    } else if (L.Mode == tpExactTextCharacterPositining) {
        for (std::size_t i = 0; i < T.Text.size(); ++i) {
            if (i > 0) {
                x += static_cast<float>(T.Advances[i - 1]);
                Canvas.EndText();
                Canvas.BeginText();
                const TPdfPoint at = Geo.ToPdf(x, y);
                Canvas.MoveTextPoint(at.X, at.Y);
            }
            Canvas.ShowText(std::u16string_view(T.Text).substr(i, 1));
        }
    } else {
        Canvas.ShowText(T.Text);
    }
    Canvas.EndText();
}

// An underline or a strike-out Offset below the baseline, in the text colour and a fifteenth
// of the size wide; the pen is written back after it.
void TPdfEnum::DrawTextLine(const TTextLayout& L, float Offset)
{
    TPdfEnumState& st = St();
    const bool penNull = st.PenNull;
    const std::int32_t penColor = st.PenColor;
    const std::int32_t penStyle = st.PenStyle;
    const float penWidth = st.PenWidth;
    st.PenColor = st.TextColor;
    st.PenWidth = L.Size / 15 / Geo.WorldFactorX() / Geo.DevScaleX();
    st.PenStyle = platform::PS_SOLID;
    st.PenNull = false;
    NeedPen();
    const TPoint P = L.P;
    TPdfPoint from;
    TPdfPoint to;
    if (L.Turned) {
        const auto at = [&](double along) {
            return Geo.ToPdf(static_cast<float>(P.X + along * L.AlongX + (L.Dy - Offset) * L.UpX),
                             static_cast<float>(P.Y + along * L.AlongY + (L.Dy - Offset) * L.UpY));
        };
        from = at(-L.Dx);
        to = at(-L.Dx + L.WGdi);
    } else if (!L.Rotated) {
        from = Geo.ToPdf(P.X - L.Dx, P.Y - L.Dy + Offset);
        to = Geo.ToPdf(P.X - L.Dx + L.WGdi, P.Y - L.Dy + Offset);
    } else {
        const auto at = [&](double x0) {
            return Geo.ToPdf(static_cast<float>(P.X + x0 * L.Cos + (Offset - L.Dy) * L.Sin),
                             static_cast<float>(P.Y + (Offset - L.Dy) * L.Cos - x0 * L.Sin));
        };
        from = at(-L.Dx);
        to = at(-L.Dx + L.WGdi);
    }
    Canvas.MoveTo(from.X, from.Y);
    Canvas.LineTo(to.X, to.Y);
    Canvas.Stroke();
    st.PenNull = penNull;
    st.PenColor = penColor;
    st.PenStyle = penStyle;
    st.PenWidth = penWidth;
    NeedPen();
}

void TPdfEnum::ResetTextSpacing(const TTextLayout& L)
{
    if (L.Mode == tpKerningFromAveragePosition && L.HScale != 100)
        Canvas.SetHorizontalScaling(100);
    if (L.Mode == tpSetTextJustification && L.Spaces > 0)
        Canvas.SetWordSpace(0);
}

} // namespace qelpdf
