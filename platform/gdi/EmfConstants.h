#pragma once

#include <cstdint>

// Values of the enhanced-metafile format (MS-EMF 2.1) that the recorder writes and the
// renderer reads, under their Windows names.
namespace platform {

// Record types (MS-EMF 2.1.1 RecordType).
constexpr std::uint32_t EMR_HEADER = 1;
constexpr std::uint32_t EMR_POLYBEZIER = 2;
constexpr std::uint32_t EMR_POLYGON = 3;
constexpr std::uint32_t EMR_POLYLINE = 4;
constexpr std::uint32_t EMR_POLYBEZIERTO = 5;
constexpr std::uint32_t EMR_POLYLINETO = 6;
constexpr std::uint32_t EMR_POLYPOLYLINE = 7;
constexpr std::uint32_t EMR_POLYPOLYGON = 8;
constexpr std::uint32_t EMR_SETWINDOWEXTEX = 9;
constexpr std::uint32_t EMR_SETWINDOWORGEX = 10;
constexpr std::uint32_t EMR_SETVIEWPORTEXTEX = 11;
constexpr std::uint32_t EMR_SETVIEWPORTORGEX = 12;
constexpr std::uint32_t EMR_SETBRUSHORGEX = 13;
constexpr std::uint32_t EMR_EOF = 14;
constexpr std::uint32_t EMR_SETPIXELV = 15;
constexpr std::uint32_t EMR_SETMAPPERFLAGS = 16;
constexpr std::uint32_t EMR_SETMAPMODE = 17;
constexpr std::uint32_t EMR_SETBKMODE = 18;
constexpr std::uint32_t EMR_SETPOLYFILLMODE = 19;
constexpr std::uint32_t EMR_SETROP2 = 20;
constexpr std::uint32_t EMR_SETSTRETCHBLTMODE = 21;
constexpr std::uint32_t EMR_SETTEXTALIGN = 22;
constexpr std::uint32_t EMR_SETCOLORADJUSTMENT = 23;
constexpr std::uint32_t EMR_SETTEXTCOLOR = 24;
constexpr std::uint32_t EMR_SETBKCOLOR = 25;
constexpr std::uint32_t EMR_OFFSETCLIPRGN = 26;
constexpr std::uint32_t EMR_MOVETOEX = 27;
constexpr std::uint32_t EMR_SETMETARGN = 28;
constexpr std::uint32_t EMR_EXCLUDECLIPRECT = 29;
constexpr std::uint32_t EMR_INTERSECTCLIPRECT = 30;
constexpr std::uint32_t EMR_SCALEVIEWPORTEXTEX = 31;
constexpr std::uint32_t EMR_SCALEWINDOWEXTEX = 32;
constexpr std::uint32_t EMR_SAVEDC = 33;
constexpr std::uint32_t EMR_RESTOREDC = 34;
constexpr std::uint32_t EMR_SETWORLDTRANSFORM = 35;
constexpr std::uint32_t EMR_MODIFYWORLDTRANSFORM = 36;
constexpr std::uint32_t EMR_SELECTOBJECT = 37;
constexpr std::uint32_t EMR_CREATEPEN = 38;
constexpr std::uint32_t EMR_CREATEBRUSHINDIRECT = 39;
constexpr std::uint32_t EMR_DELETEOBJECT = 40;
constexpr std::uint32_t EMR_ANGLEARC = 41;
constexpr std::uint32_t EMR_ELLIPSE = 42;
constexpr std::uint32_t EMR_RECTANGLE = 43;
constexpr std::uint32_t EMR_ROUNDRECT = 44;
constexpr std::uint32_t EMR_ARC = 45;
constexpr std::uint32_t EMR_CHORD = 46;
constexpr std::uint32_t EMR_PIE = 47;
constexpr std::uint32_t EMR_SELECTPALETTE = 48;
constexpr std::uint32_t EMR_CREATEPALETTE = 49;
constexpr std::uint32_t EMR_SETPALETTEENTRIES = 50;
constexpr std::uint32_t EMR_RESIZEPALETTE = 51;
constexpr std::uint32_t EMR_REALIZEPALETTE = 52;
constexpr std::uint32_t EMR_EXTFLOODFILL = 53;
constexpr std::uint32_t EMR_LINETO = 54;
constexpr std::uint32_t EMR_ARCTO = 55;
constexpr std::uint32_t EMR_POLYDRAW = 56;
constexpr std::uint32_t EMR_SETARCDIRECTION = 57;
constexpr std::uint32_t EMR_SETMITERLIMIT = 58;
constexpr std::uint32_t EMR_BEGINPATH = 59;
constexpr std::uint32_t EMR_ENDPATH = 60;
constexpr std::uint32_t EMR_CLOSEFIGURE = 61;
constexpr std::uint32_t EMR_FILLPATH = 62;
constexpr std::uint32_t EMR_STROKEANDFILLPATH = 63;
constexpr std::uint32_t EMR_STROKEPATH = 64;
constexpr std::uint32_t EMR_FLATTENPATH = 65;
constexpr std::uint32_t EMR_WIDENPATH = 66;
constexpr std::uint32_t EMR_SELECTCLIPPATH = 67;
constexpr std::uint32_t EMR_ABORTPATH = 68;
constexpr std::uint32_t EMR_GDICOMMENT = 70;
constexpr std::uint32_t EMR_FILLRGN = 71;
constexpr std::uint32_t EMR_FRAMERGN = 72;
constexpr std::uint32_t EMR_INVERTRGN = 73;
constexpr std::uint32_t EMR_PAINTRGN = 74;
constexpr std::uint32_t EMR_EXTSELECTCLIPRGN = 75;
constexpr std::uint32_t EMR_BITBLT = 76;
constexpr std::uint32_t EMR_STRETCHBLT = 77;
constexpr std::uint32_t EMR_MASKBLT = 78;
constexpr std::uint32_t EMR_PLGBLT = 79;
constexpr std::uint32_t EMR_SETDIBITSTODEVICE = 80;
constexpr std::uint32_t EMR_STRETCHDIBITS = 81;
constexpr std::uint32_t EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr std::uint32_t EMR_EXTTEXTOUTA = 83;
constexpr std::uint32_t EMR_EXTTEXTOUTW = 84;
constexpr std::uint32_t EMR_POLYBEZIER16 = 85;
constexpr std::uint32_t EMR_POLYGON16 = 86;
constexpr std::uint32_t EMR_POLYLINE16 = 87;
constexpr std::uint32_t EMR_POLYBEZIERTO16 = 88;
constexpr std::uint32_t EMR_POLYLINETO16 = 89;
constexpr std::uint32_t EMR_POLYPOLYLINE16 = 90;
constexpr std::uint32_t EMR_POLYPOLYGON16 = 91;
constexpr std::uint32_t EMR_POLYDRAW16 = 92;
constexpr std::uint32_t EMR_CREATEMONOBRUSH = 93;
constexpr std::uint32_t EMR_CREATEDIBPATTERNBRUSHPT = 94;
constexpr std::uint32_t EMR_EXTCREATEPEN = 95;
constexpr std::uint32_t EMR_POLYTEXTOUTA = 96;
constexpr std::uint32_t EMR_POLYTEXTOUTW = 97;
constexpr std::uint32_t EMR_SETICMMODE = 98;
constexpr std::uint32_t EMR_CREATECOLORSPACE = 99;
constexpr std::uint32_t EMR_SETCOLORSPACE = 100;
constexpr std::uint32_t EMR_DELETECOLORSPACE = 101;
constexpr std::uint32_t EMR_GLSRECORD = 102;
constexpr std::uint32_t EMR_GLSBOUNDEDRECORD = 103;
constexpr std::uint32_t EMR_PIXELFORMAT = 104;
constexpr std::uint32_t EMR_DRAWESCAPE = 105;
constexpr std::uint32_t EMR_EXTESCAPE = 106;
constexpr std::uint32_t EMR_SMALLTEXTOUT = 108;
constexpr std::uint32_t EMR_FORCEUFIMAPPING = 109;
constexpr std::uint32_t EMR_NAMEDESCAPE = 110;
constexpr std::uint32_t EMR_COLORCORRECTPALETTE = 111;
constexpr std::uint32_t EMR_SETICMPROFILEA = 112;
constexpr std::uint32_t EMR_SETICMPROFILEW = 113;
constexpr std::uint32_t EMR_ALPHABLEND = 114;
constexpr std::uint32_t EMR_SETLAYOUT = 115;
constexpr std::uint32_t EMR_TRANSPARENTBLT = 116;
constexpr std::uint32_t EMR_GRADIENTFILL = 118;
constexpr std::uint32_t EMR_SETLINKEDUFIS = 119;
constexpr std::uint32_t EMR_SETTEXTJUSTIFICATION = 120;
constexpr std::uint32_t EMR_COLORMATCHTOTARGETW = 121;
constexpr std::uint32_t EMR_CREATECOLORSPACEW = 122;

// The header's signature " EMF" (MS-EMF 2.1.14 FormatSignature) and format version.
constexpr std::uint32_t ENHMETA_SIGNATURE = 0x464D4520;
constexpr std::uint32_t ENHMETA_VERSION = 0x00010000;

// Stock objects (MS-EMF 2.1.31): an object index with the high bit set names one.
constexpr std::uint32_t STOCK_OBJECT = 0x80000000;
constexpr std::uint32_t WHITE_BRUSH = STOCK_OBJECT | 0;
constexpr std::uint32_t LTGRAY_BRUSH = STOCK_OBJECT | 1;
constexpr std::uint32_t GRAY_BRUSH = STOCK_OBJECT | 2;
constexpr std::uint32_t DKGRAY_BRUSH = STOCK_OBJECT | 3;
constexpr std::uint32_t BLACK_BRUSH = STOCK_OBJECT | 4;
constexpr std::uint32_t NULL_BRUSH = STOCK_OBJECT | 5;
constexpr std::uint32_t WHITE_PEN = STOCK_OBJECT | 6;
constexpr std::uint32_t BLACK_PEN = STOCK_OBJECT | 7;
constexpr std::uint32_t NULL_PEN = STOCK_OBJECT | 8;
constexpr std::uint32_t OEM_FIXED_FONT = STOCK_OBJECT | 10;
constexpr std::uint32_t ANSI_FIXED_FONT = STOCK_OBJECT | 11;
constexpr std::uint32_t ANSI_VAR_FONT = STOCK_OBJECT | 12;
constexpr std::uint32_t SYSTEM_FONT = STOCK_OBJECT | 13;
constexpr std::uint32_t DEVICE_DEFAULT_FONT = STOCK_OBJECT | 14;
constexpr std::uint32_t DEFAULT_PALETTE = STOCK_OBJECT | 15;
constexpr std::uint32_t SYSTEM_FIXED_FONT = STOCK_OBJECT | 16;
constexpr std::uint32_t DEFAULT_GUI_FONT = STOCK_OBJECT | 17;
constexpr std::uint32_t DC_BRUSH = STOCK_OBJECT | 18;
constexpr std::uint32_t DC_PEN = STOCK_OBJECT | 19;

// Pen styles (MS-EMF 2.1.25 PenStyle): the dash style in the low four bits, the end cap in
// bits 8 to 11.
constexpr std::int32_t PS_SOLID = 0x0000;
constexpr std::int32_t PS_DASH = 0x0001;
constexpr std::int32_t PS_DOT = 0x0002;
constexpr std::int32_t PS_DASHDOT = 0x0003;
constexpr std::int32_t PS_DASHDOTDOT = 0x0004;
constexpr std::int32_t PS_NULL = 0x0005;
constexpr std::int32_t PS_STYLE_MASK = 0x000F;
constexpr std::int32_t PS_ENDCAP_ROUND = 0x0000;
constexpr std::int32_t PS_ENDCAP_SQUARE = 0x0100;
constexpr std::int32_t PS_ENDCAP_FLAT = 0x0200;
constexpr std::int32_t PS_ENDCAP_MASK = 0x0F00;

// Brush style without paint (MS-WMF 2.1.1.4 BrushStyle).
constexpr std::int32_t BS_NULL = 1;

// Region combination modes (MS-EMF 2.1.29 RegionMode).
constexpr std::uint32_t RGN_AND = 1;
constexpr std::uint32_t RGN_OR = 2;
constexpr std::uint32_t RGN_XOR = 3;
constexpr std::uint32_t RGN_DIFF = 4;
constexpr std::uint32_t RGN_COPY = 5;

// Point types of EMR_POLYDRAW (MS-EMF 2.3.5.25): PT_CLOSEFIGURE is a bit on the others.
constexpr std::uint8_t PT_CLOSEFIGURE = 0x01;
constexpr std::uint8_t PT_LINETO = 0x02;
constexpr std::uint8_t PT_BEZIERTO = 0x04;
constexpr std::uint8_t PT_MOVETO = 0x06;

// Polygon fill modes (MS-EMF 2.1.27).
constexpr std::int32_t ALTERNATE = 1;
constexpr std::int32_t WINDING = 2;

// Background modes (MS-EMF 2.1.4).
constexpr std::uint32_t TRANSPARENT = 1;
constexpr std::uint32_t OPAQUE = 2;

// Text alignment bits (MS-WMF 2.1.2.3 TextAlignmentMode): TA_LEFT, TA_TOP and
// TA_NOUPDATECP are 0; the horizontal choice is in the bits of TA_CENTER, the vertical one in
// those of TA_BASELINE.
constexpr std::uint32_t TA_NOUPDATECP = 0x0000;
constexpr std::uint32_t TA_UPDATECP = 0x0001;
constexpr std::uint32_t TA_LEFT = 0x0000;
constexpr std::uint32_t TA_RIGHT = 0x0002;
constexpr std::uint32_t TA_CENTER = 0x0006;
constexpr std::uint32_t TA_TOP = 0x0000;
constexpr std::uint32_t TA_BOTTOM = 0x0008;
constexpr std::uint32_t TA_BASELINE = 0x0018;
constexpr std::uint32_t TA_RTLREADING = 0x0100;

// Text-output options of EmrText (MS-EMF 2.1.11 ExtTextOutOptions).
constexpr std::uint32_t ETO_OPAQUE = 0x0002;
constexpr std::uint32_t ETO_CLIPPED = 0x0004;
constexpr std::uint32_t ETO_GLYPH_INDEX = 0x0010;
constexpr std::uint32_t ETO_RTLREADING = 0x0080;
constexpr std::uint32_t ETO_NO_RECT = 0x0100;
constexpr std::uint32_t ETO_PDY = 0x2000;

// Graphics modes (MS-EMF 2.1.16).
constexpr std::uint32_t GM_COMPATIBLE = 1;
constexpr std::uint32_t GM_ADVANCED = 2;

// Map modes (MS-EMF 2.1.21).
constexpr std::int32_t MM_TEXT = 1;
constexpr std::int32_t MM_LOMETRIC = 2;
constexpr std::int32_t MM_HIMETRIC = 3;
constexpr std::int32_t MM_LOENGLISH = 4;
constexpr std::int32_t MM_HIENGLISH = 5;
constexpr std::int32_t MM_TWIPS = 6;
constexpr std::int32_t MM_ISOTROPIC = 7;
constexpr std::int32_t MM_ANISOTROPIC = 8;

// World-transform modification modes (MS-EMF 2.1.24 ModifyWorldTransformMode).
constexpr std::uint32_t MWT_IDENTITY = 1;
constexpr std::uint32_t MWT_LEFTMULTIPLY = 2;
constexpr std::uint32_t MWT_RIGHTMULTIPLY = 3;
constexpr std::uint32_t MWT_SET = 4;

// Raster operations of the bit-block records (MS-WMF 2.1.1.31 TernaryRasterOperation).
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t PATCOPY = 0x00F00021;

// Modes of EMR_GRADIENTFILL (MS-EMF 2.1.13 GradientFill).
constexpr std::uint32_t GRADIENT_FILL_RECT_H = 0;
constexpr std::uint32_t GRADIENT_FILL_RECT_V = 1;
constexpr std::uint32_t GRADIENT_FILL_TRIANGLE = 2;

// Arc directions (MS-EMF 2.1.2).
constexpr std::int32_t AD_COUNTERCLOCKWISE = 1;
constexpr std::int32_t AD_CLOCKWISE = 2;

} // namespace platform
