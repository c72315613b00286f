#pragma once
// GDI over pixel buffers: device contexts draw into 32-bit BGRA buffers
// (top-down rows), with pens, brushes, one text font (DejaVu Sans Mono through FreeType,
// advance 0.6 x height), bitmaps, rectangular clip regions, blits and enhanced metafiles in
// our own record format.
#include "kvwin/user.h"

#define CLR_INVALID 0xFFFFFFFF
#define CLR_NONE 0xFFFFFFFFL
#define GDI_ERROR 0xFFFFFFFFL

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19
#define DEFAULT_PALETTE 15
KV_EXPORT HGDIOBJ GetStockObject(int index);

// Pens and brushes.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};
KV_EXPORT HPEN CreatePen(int style, int width, COLORREF color);
KV_EXPORT HPEN CreatePenIndirect(const LOGPEN* pen);
KV_EXPORT HBRUSH CreateSolidBrush(COLORREF color);
KV_EXPORT HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
KV_EXPORT HBRUSH CreateHatchBrush(int hatch, COLORREF color);

// Fonts: every face draws with the text font; the height is the cell height
// in pixels (a negative height is taken as its absolute value).
#define LF_FACESIZE 32
#define FW_NORMAL 400
#define FW_BOLD 700
#define DEFAULT_CHARSET 1
#define ANSI_CHARSET 0
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0
#define FF_SWISS 0x20
struct LOGFONTW {
    LONG lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
    BYTE lfItalic, lfUnderline, lfStrikeOut, lfCharSet, lfOutPrecision, lfClipPrecision, lfQuality, lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTW* LPLOGFONTW;
struct TEXTMETRICW {
    LONG tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading, tmAveCharWidth, tmMaxCharWidth, tmWeight,
        tmOverhang, tmDigitizedAspectX, tmDigitizedAspectY;
    WCHAR tmFirstChar, tmLastChar, tmDefaultChar, tmBreakChar;
    BYTE tmItalic, tmUnderlined, tmStruckOut, tmPitchAndFamily, tmCharSet;
};
typedef TEXTMETRICW* LPTEXTMETRICW;
KV_EXPORT HFONT CreateFontIndirectW(const LOGFONTW* font);
KV_EXPORT HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                            DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                            DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName);
KV_EXPORT BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);
// Spreads `breakExtra` pixels over the next `breakCount` spaces that TextOutW
// draws (GetTextExtentPoint32W counts them too); a count of 0 resets.
KV_EXPORT BOOL SetTextJustification(HDC dc, int breakExtra, int breakCount);
KV_EXPORT BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
KV_EXPORT BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, int* widths);

// Font families. The host reports a fixed, ordered list of families
// (kvwin::setFontFamilies in headless.h replaces it); every face draws with the
// text font. An empty face name enumerates one face per family, a face name
// that family alone (any case); DEFAULT_CHARSET matches every family, another
// character set the families of that set. Enumeration stops when the callback
// answers 0; the answer is the callback's last answer, 1 when nothing matched and
// 0 for a null device context, font or callback.
#define CALLBACK
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define LF_FULLFACESIZE 64
struct ENUMLOGFONTEXW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
    WCHAR elfScript[LF_FACESIZE];
};
struct NEWTEXTMETRICW {
    LONG tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading, tmAveCharWidth, tmMaxCharWidth, tmWeight,
        tmOverhang, tmDigitizedAspectX, tmDigitizedAspectY;
    WCHAR tmFirstChar, tmLastChar, tmDefaultChar, tmBreakChar;
    BYTE tmItalic, tmUnderlined, tmStruckOut, tmPitchAndFamily, tmCharSet;
    DWORD ntmFlags;
    UINT ntmSizeEM, ntmCellHeight, ntmAvgWidth;
};
struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};
struct NEWTEXTMETRICEXW {
    NEWTEXTMETRICW ntmTm;
    FONTSIGNATURE ntmFontSig;
};
// The first argument is an ENUMLOGFONTEXW, the second a NEWTEXTMETRICEXW.
typedef int (*FONTENUMPROCW)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM lParam);
KV_EXPORT int EnumFontFamiliesExW(HDC dc, LPLOGFONTW font, FONTENUMPROCW proc, LPARAM lParam, DWORD flags);

// Bitmaps.
#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
struct BITMAP {
    LONG bmType, bmWidth, bmHeight, bmWidthBytes;
    WORD bmPlanes, bmBitsPixel;
    LPVOID bmBits;
};
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth, biHeight;
    WORD biPlanes, biBitCount;
    DWORD biCompression, biSizeImage;
    LONG biXPelsPerMeter, biYPelsPerMeter;
    DWORD biClrUsed, biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
// Bitmaps are 32-bit; a negative biHeight (top-down) and a positive one
// (bottom-up) are both honoured by CreateDIBSection's bits.
KV_EXPORT HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
KV_EXPORT HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
KV_EXPORT HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                   DWORD offset);
KV_EXPORT int GetObjectW(HGDIOBJ object, int size, LPVOID out);
// A [bitmap NAME] of the instance's resource module (a BMP or PNG file).
KV_EXPORT HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);

// Device contexts.
KV_EXPORT HDC CreateCompatibleDC(HDC dc);
KV_EXPORT BOOL DeleteDC(HDC dc);
KV_EXPORT HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
KV_EXPORT BOOL DeleteObject(HGDIOBJ object);
KV_EXPORT HGDIOBJ GetCurrentObject(HDC dc, UINT type);
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_FONT 6
#define OBJ_BITMAP 7
KV_EXPORT int SaveDC(HDC dc);
KV_EXPORT BOOL RestoreDC(HDC dc, int saved);
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define SIZEPALETTE 104
#define COLORRES 108
#define RC_BITBLT 0x0001
#define RC_PALETTE 0x0100
#define RC_DI_BITMAP 0x0080
#define RC_STRETCHBLT 0x0800
// Every device is a 32-bit device without a system palette: RASTERCAPS has no
// RC_PALETTE, SIZEPALETTE is 0 and NUMCOLORS -1; the screen measures 508 x 286 mm
// (1920 x 1080 pixels at 96 per inch) with 24 bits of colour resolution.
KV_EXPORT int GetDeviceCaps(HDC dc, int index);

#define TRANSPARENT 1
#define OPAQUE 2
KV_EXPORT COLORREF SetTextColor(HDC dc, COLORREF color);
KV_EXPORT COLORREF GetTextColor(HDC dc);
KV_EXPORT COLORREF SetBkColor(HDC dc, COLORREF color);
KV_EXPORT COLORREF GetBkColor(HDC dc);
KV_EXPORT int SetBkMode(HDC dc, int mode);
KV_EXPORT int GetBkMode(HDC dc);
KV_EXPORT COLORREF SetDCBrushColor(HDC dc, COLORREF color);
KV_EXPORT COLORREF SetDCPenColor(HDC dc, COLORREF color);
#define TA_LEFT 0
#define TA_TOP 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_BOTTOM 8
#define TA_BASELINE 24
KV_EXPORT UINT SetTextAlign(HDC dc, UINT align);
#define R2_COPYPEN 13
#define R2_NOT 6
#define R2_XORPEN 7
KV_EXPORT int SetROP2(HDC dc, int mode);
#define ALTERNATE 1
#define WINDING 2
KV_EXPORT int SetPolyFillMode(HDC dc, int mode);

// Coordinates: the viewport origin moves drawing (no other mapping modes yet).
KV_EXPORT BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old);
KV_EXPORT BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
KV_EXPORT BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old);
KV_EXPORT BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old);
// The mapping mode is always MM_TEXT, where Windows ignores extents: the
// viewport extent stays (1, 1) and setting it succeeds without effect.
#define MM_TEXT 1
KV_EXPORT BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE old);
KV_EXPORT BOOL GetViewportExtEx(HDC dc, LPSIZE extent);

// Palettes: logical palettes are kept and selected, but no device has a system
// palette, so realising maps nothing (0) and GetSystemPaletteEntries answers 0.
struct PALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
typedef LOGPALETTE* LPLOGPALETTE;
KV_EXPORT HPALETTE CreatePalette(const LOGPALETTE* palette);
KV_EXPORT HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
KV_EXPORT UINT RealizePalette(HDC dc);
KV_EXPORT UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
KV_EXPORT UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY entries);

// Regions: rectangles only.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define ERROR_REGION 0
#define RGN_AND 1
#define RGN_OR 2
#define RGN_COPY 5
KV_EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom);
KV_EXPORT HRGN CreateRectRgnIndirect(const RECT* rect);
KV_EXPORT int SelectClipRgn(HDC dc, HRGN region);
KV_EXPORT int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
KV_EXPORT int GetClipBox(HDC dc, LPRECT rect);
KV_EXPORT int GetRgnBox(HRGN region, LPRECT rect);
KV_EXPORT BOOL PtInRegion(HRGN region, int x, int y);

// Drawing.
KV_EXPORT COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
KV_EXPORT COLORREF GetPixel(HDC dc, int x, int y);
KV_EXPORT BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old);
KV_EXPORT BOOL LineTo(HDC dc, int x, int y);
KV_EXPORT BOOL Polyline(HDC dc, const POINT* points, int count);
KV_EXPORT BOOL Polygon(HDC dc, const POINT* points, int count);
KV_EXPORT BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons);
KV_EXPORT BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Drawn as a rectangle (rounded corners are not modelled).
KV_EXPORT BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
KV_EXPORT BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
KV_EXPORT BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
KV_EXPORT int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
KV_EXPORT int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
KV_EXPORT BOOL InvertRect(HDC dc, const RECT* rect);
KV_EXPORT BOOL DrawFocusRect(HDC dc, const RECT* rect);
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT 0x000F
KV_EXPORT BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);

// Text.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_EDITCONTROL 0x00002000
KV_EXPORT BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
KV_EXPORT BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                           const int* dx);
// Lines break at spaces (DT_WORDBREAK) and at "\n"; a word longer than the
// width stands on a line of its own. Returns the height of the text.
KV_EXPORT int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);

// Blits. Raster operations: SRCCOPY, PATCOPY, BLACKNESS, WHITENESS, SRCAND,
// SRCPAINT, SRCINVERT, DSTINVERT; others copy.
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define NOTSRCCOPY 0x00330008
#define DSTINVERT 0x00550009
#define PATCOPY 0x00F00021
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062
KV_EXPORT BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
KV_EXPORT BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                          int srcHeight, DWORD rop);
KV_EXPORT BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
#define HALFTONE 4
#define COLORONCOLOR 3
KV_EXPORT int SetStretchBltMode(HDC dc, int mode);
KV_EXPORT BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                              int srcHeight, UINT transparent);
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
struct BLENDFUNCTION {
    BYTE BlendOp, BlendFlags, SourceConstantAlpha, AlphaFormat;
};
KV_EXPORT BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                          int srcHeight, BLENDFUNCTION blend);
// Without bits: fills the header (32 bits per pixel, BI_RGB, the image size)
// and answers the height. With bits: 32-bit rows, bottom-up for a positive
// biHeight, top-down for a negative one; other bit counts and compressions are
// refused (0), so a caller's buffer is never overrun.
KV_EXPORT int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
KV_EXPORT int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT start,
                                UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

// Enhanced metafiles: drawing calls on a metafile DC are recorded; the file is
// our own record format. PlayEnhMetaFile replays them scaled into the rectangle.
KV_EXPORT HDC CreateEnhMetaFileW(HDC reference, LPCWSTR fileName, const RECT* frame, LPCWSTR description);
KV_EXPORT HENHMETAFILE CloseEnhMetaFile(HDC dc);
KV_EXPORT HENHMETAFILE GetEnhMetaFileW(LPCWSTR fileName);
KV_EXPORT BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
KV_EXPORT BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// Converts the recorded calls into a Windows metafile (16-bit records, no
// placeable header): window origin and extent from the frame (or the drawn
// bounds without one), pens, brushes, fonts, shapes, text and the end record.
// With a null buffer the size in bytes; else the bytes written, 0 when the
// buffer is too small or a coordinate does not fit 16 bits.
#define MM_ANISOTROPIC 8
KV_EXPORT UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer, INT mapMode, HDC reference);
