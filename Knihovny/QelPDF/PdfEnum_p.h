// Readers and box arithmetic that the parts of TPdfEnum share.
#pragma once

#include "Knihovny/QelPDF/PdfMetaGeometry.h"
#include "Knihovny/QelPDF/PdfRect.h"
#include "platform/gdi/EmfReader.h"

#include <algorithm>

namespace qelpdf::pdfenum {

inline TPoint ReadPoint(platform::EmfReader& in, bool Small)
{
    TPoint p;
    if (Small) {
        p.X = in.i16();
        p.Y = in.i16();
    } else {
        p.X = in.i32();
        p.Y = in.i32();
    }
    return p;
}

inline TRect ReadRect(platform::EmfReader& in)
{
    TRect r;
    r.Left = in.i32();
    r.Top = in.i32();
    r.Right = in.i32();
    r.Bottom = in.i32();
    return r;
}

inline TXForm ReadXForm(platform::EmfReader& in)
{
    TXForm x;
    x.eM11 = in.f32();
    x.eM12 = in.f32();
    x.eM21 = in.f32();
    x.eM22 = in.f32();
    x.eDx = in.f32();
    x.eDy = in.f32();
    return x;
}

inline TPdfBox ToBox(const TPdfRect& r)
{
    return PdfRectToBox(r);
}

// The intersection of two boxes; a clip box without width and height keeps CurrRect.
inline TPdfBox IntersectClipRect(const TPdfBox& ClpRect, const TPdfBox& CurrRect)
{
    if (ClpRect.Width == 0 && ClpRect.Height == 0)
        return CurrRect;
    TPdfBox r;
    r.Left = std::max(ClpRect.Left, CurrRect.Left);
    r.Top = std::max(ClpRect.Top, CurrRect.Top);
    const float right = std::min(ClpRect.Left + ClpRect.Width, CurrRect.Left + CurrRect.Width);
    const float bottom = std::min(ClpRect.Top + ClpRect.Height, CurrRect.Top + CurrRect.Height);
    r.Width = std::max(0.0f, right - r.Left);
    r.Height = std::max(0.0f, bottom - r.Top);
    return r;
}

} // namespace qelpdf::pdfenum
