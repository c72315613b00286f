#include "qelbase/KvGiTextStyle.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "kvdb/KvDbSymbolTable.h"

namespace {

constexpr double kAdvance = 0.6;
constexpr double kSuperscriptAdvance = 0.4;
constexpr double kDescender = -0.3;
constexpr double kSuperscriptBottom = 0.4;
constexpr wchar_t kSuperscriptTwo = L'\u00B2';

std::wstring lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

std::wstring baseName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::wstring& s, const wchar_t* tail) {
    const std::wstring t = tail;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The font file the name loads, or empty when the host has none: the name
// itself, else the name with ".ttf" or ".shx" added.
std::wstring resolveFont(const std::wstring& name) {
    if (kvdbIsKnownFont(name)) return name;
    for (const wchar_t* ext : {L".ttf", L".shx"})
        if (kvdbIsKnownFont(name + ext)) return name + ext;
    return std::wstring();
}

// The typeface a TrueType file describes; empty for shape fonts.
std::wstring typefaceOf(const std::wstring& file) {
    const std::wstring base = lower(baseName(file));
    if (!endsWith(base, L".ttf")) return std::wstring();
    static const struct {
        const wchar_t* file;
        const wchar_t* face;
    } kFaces[] = {{L"arial.ttf", L"Arial"},      {L"arialbd.ttf", L"Arial"},   {L"times.ttf", L"Times New Roman"},
                  {L"cour.ttf", L"Courier New"}, {L"calibri.ttf", L"Calibri"}, {L"verdana.ttf", L"Verdana"}};
    for (const auto& f : kFaces)
        if (base == f.file) return f.face;
    const std::wstring stem = baseName(file);
    return stem.substr(0, stem.size() - 4);
}

bool isDescender(wchar_t c) { return std::wstring(L"gjpqy,;").find(c) != std::wstring::npos; }

} // namespace

KvGiTextStyle::KvGiTextStyle() = default;

KvGiTextStyle::KvGiTextStyle(const wchar_t* fileName, double textSize) : mTextSize(textSize) { setFileName(fileName); }

void KvGiTextStyle::setFileName(const wchar_t* name) {
    mFileName = name ? name : L"";
    mLoaded = false;
}

void KvGiTextStyle::setBigFontFileName(const wchar_t* name) {
    mBigFontFileName = name ? name : L"";
    mLoaded = false;
}

int KvGiTextStyle::loadStyleRec() {
    int result = 0;
    const std::wstring file = mFileName.empty() ? std::wstring() : resolveFont(mFileName);
    mDefaultFont = file.empty();
    if (mFileName.empty() || !file.empty()) result |= kLoaded;
    else result |= kFontFailed;
    if (!mBigFontFileName.empty() && resolveFont(mBigFontFileName).empty()) result |= kBigFontFailed;
    mLoaded = (result & kLoaded) != 0;
    if (!mTypefaceSet) mTypeface = mLoaded ? typefaceOf(file) : std::wstring();
    return result;
}

Korv::ErrorStatus KvGiTextStyle::font(std::wstring& typeface, bool& bold, bool& italic, int& charset,
                                      int& pitchAndFamily) const {
    if (!mLoaded && !mTypefaceSet) return Korv::eBadInput;
    typeface = mTypeface;
    bold = mBold;
    italic = mItalic;
    charset = mCharset;
    pitchAndFamily = mPitchAndFamily;
    return Korv::eOk;
}

void KvGiTextStyle::setFont(const wchar_t* typeface, bool bold, bool italic, int charset, int pitchAndFamily) {
    mTypeface = typeface ? typeface : L"";
    mTypefaceSet = true;
    mBold = bold;
    mItalic = italic;
    mCharset = charset;
    mPitchAndFamily = pitchAndFamily;
}

std::wstring KvGiTextStyle::drawnText(const wchar_t* text, bool raw) {
    std::wstring in = text ? text : L"";
    if (raw) return in;
    std::wstring out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == L'%' && i + 2 < in.size() && in[i + 1] == L'%') {
            const wchar_t code = static_cast<wchar_t>(std::towlower(in[i + 2]));
            const wchar_t* replacement = code == L'd'                     ? L"\u00B0"
                                         : code == L'p'                   ? L"\u00B1"
                                         : code == L'c'                   ? L"\u2300"
                                         : code == L'%'                   ? L"%"
                                         : (code == L'u' || code == L'o') ? L""
                                                                          : nullptr;
            if (replacement) {
                out += replacement;
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return out;
}

void KvGiTextStyle::extents(const wchar_t* text, bool penups, bool raw, KvGePoint2d& minPoint,
                            KvGePoint2d& maxPoint) const {
    std::wstring s = drawnText(text, raw);
    minPoint = KvGePoint2d(0, 0);
    maxPoint = KvGePoint2d(0, 0);
    size_t first = 0, last = s.size();
    if (!penups) {
        while (first < last && s[first] == L' ') ++first;
        while (last > first && s[last - 1] == L' ') --last;
    }
    if (first == last) return;
    double x = 0.0, x0 = 0.0, bottom = 1.0, top = kDescender;
    for (size_t i = 0; i < s.size() && i < last; ++i) {
        const wchar_t c = s[i];
        const double advance =
            (c == kSuperscriptTwo ? kSuperscriptAdvance : kAdvance) * mTextSize * mXScale * mTracking;
        if (i == first) x0 = x;
        if (i >= first) {
            const double lo = c == kSuperscriptTwo ? kSuperscriptBottom : isDescender(c) ? kDescender : 0.0;
            bottom = std::min(bottom, lo);
            top = std::max(top, 1.0);
        }
        x += advance;
    }
    const double slant = mTextSize * std::tan(mOblique);
    minPoint = KvGePoint2d(x0 + std::min(0.0, slant), bottom * mTextSize);
    maxPoint = KvGePoint2d(x + std::max(0.0, slant), top * mTextSize);
}

KvGePoint2d KvGiTextStyle::extents(const wchar_t* text, bool penups, bool raw) const {
    KvGePoint2d lo, hi;
    extents(text, penups, raw, lo, hi);
    return KvGePoint2d(hi.x - lo.x, hi.y - lo.y);
}

Korv::ErrorStatus kvgiFromTextStyle(KvGiTextStyle& style, KvDbObjectId textStyle) {
    if (textStyle.isNull()) return Korv::eNullId;
    KvDbTextStyleTableRecord* rec = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(rec, textStyle, KvDb::kForRead); es != Korv::eOk) return es;
    const wchar_t* file = nullptr;
    (void)rec->fileName(file);
    style.setFileName(file);
    style.setTextSize(rec->textSize());
    style.setXScale(rec->xScale());
    style.setObliquingAngle(rec->obliquingAngle());
    const wchar_t* name = nullptr;
    if (rec->getName(name) == Korv::eOk) style.setStyleName(name);
    rec->close();
    return (style.loadStyleRec() & KvGiTextStyle::kLoaded) ? Korv::eOk : Korv::eBadInput;
}
