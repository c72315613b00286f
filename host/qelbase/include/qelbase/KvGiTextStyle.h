#pragma once
/// \file Text styles for drawing texts into graphics streams: a font file
/// (loaded from the host's fonts, the default font standing in for one it
/// cannot load), text size, x scale, obliquing angle, tracking, and a font
/// description (typeface, bold, italic) that overrides the file's.
///
/// Every font of the stand-in host draws with one built-in metric font whose
/// extents are fixed numbers (register): each character advances 0.6 text
/// sizes, "²" 0.4; characters span 0 to 1 text size in height, the
/// descenders g, j, p, q, y, ',' and ';' reach down to -0.3 text sizes and
/// "²" spans 0.4 to 1. Advances are multiplied by the x scale and by the
/// tracking; an obliquing angle a widens the extents by size · tan(a).
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"

class KV_EXPORT KvGiTextStyle {
public:
    /// Bits of loadStyleRec's answer.
    enum LoadResult { kLoaded = 1, kFontFailed = 2, kBigFontFailed = 4 };

    KvGiTextStyle();
    /// A style of the font file with the given size (x scale 1, no slant, tracking 1).
    KvGiTextStyle(const wchar_t* fileName, double textSize);

    const std::wstring& fileName() const { return mFileName; }
    void setFileName(const wchar_t* name);
    const std::wstring& bigFontFileName() const { return mBigFontFileName; }
    void setBigFontFileName(const wchar_t* name);
    double textSize() const { return mTextSize; }
    void setTextSize(double size) { mTextSize = size; }
    double xScale() const { return mXScale; }
    void setXScale(double scale) { mXScale = scale; }
    /// Radians.
    double obliquingAngle() const { return mOblique; }
    void setObliquingAngle(double angle) { mOblique = angle; }
    /// Factor on every advance (1 = as the font has it).
    double trackingPercent() const { return mTracking; }
    void setTrackingPercent(double tracking) { mTracking = tracking; }

    /// Loads the font files: kLoaded when the font file (or, for an empty
    /// name, the default font) loads; kFontFailed when it does not, and the
    /// default font draws instead; kBigFontFailed when a big font is named and
    /// cannot be loaded. A style is loaded when its answer has kLoaded.
    int loadStyleRec();
    bool isLoaded() const { return mLoaded; }
    /// Whether the default font draws in place of the named one.
    bool usesDefaultFont() const { return mDefaultFont; }

    /// The font description: typeface ("Arial" for arial.ttf; empty for shape
    /// fonts and the default font unless one was set), bold, italic, character
    /// set and pitch and family. 3 before the style is loaded.
    [[nodiscard]] Korv::ErrorStatus font(std::wstring& typeface, bool& bold, bool& italic, int& charset,
                                         int& pitchAndFamily) const;
    /// Sets the description (the font file stays).
    void setFont(const wchar_t* typeface, bool bold, bool italic, int charset = 0, int pitchAndFamily = 0);
    bool isBold() const { return mBold; }
    bool isItalic() const { return mItalic; }

    /// Extents of a text drawn at the origin with this style: lower-left and
    /// upper-right corner. With pen-ups, blanks at either end count; raw texts
    /// are measured as they stand, others with their control codes
    /// ("%%d" degree, "%%p" plus-minus, "%%c" diameter, "%%%" percent, "%%u" and
    /// "%%o" nothing) applied. An empty text has zero extents.
    void extents(const wchar_t* text, bool penups, bool raw, KvGePoint2d& minPoint, KvGePoint2d& maxPoint) const;
    /// The width and height of those extents.
    KvGePoint2d extents(const wchar_t* text, bool penups = true, bool raw = true) const;

    /// The characters a text draws as (control codes applied unless raw).
    static std::wstring drawnText(const wchar_t* text, bool raw);

    /// The name of the drawing's text style the style was loaded from (empty for a style made
    /// without one).
    const std::wstring& styleName() const { return mStyleName; }
    void setStyleName(const wchar_t* name) { mStyleName = name != nullptr ? name : L""; }

private:
    std::wstring mStyleName;
    std::wstring mFileName, mBigFontFileName, mTypeface;
    double mTextSize = 0.0, mXScale = 1.0, mOblique = 0.0, mTracking = 1.0;
    int mCharset = 0, mPitchAndFamily = 0;
    bool mBold = false, mItalic = false, mLoaded = false, mDefaultFont = false, mTypefaceSet = false;
};

/// Loads a text style record of a drawing into the style (font file, big
/// font, size, x scale, obliquing angle) and loads the fonts. 16 for a null
/// id, open failures as they come, 3 when the fonts do not load.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvgiFromTextStyle(KvGiTextStyle& style, KvDbObjectId textStyle);
