// Colours: the index palette, the byte form and the filed form.
#include "kvdb/KvCmColor.h"

#include <array>
#include <cstring>

#include "kvdb/KvDbDwgFiler.h"

namespace {

using Rgb = std::array<Korv::UInt8, 3>;

// The palette: 1 to 9 the named colours, 10 to 249 twenty-four hues in ten
// shades each (full, half-saturated, at five brightness steps), 250 to 255 greys.
Rgb paletteEntry(int index) {
    static const Rgb named[10] = {{0, 0, 0},   {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
                                  {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
    if (index < 10) return named[index < 0 ? 0 : index];
    if (index >= 250) {
        const int grey = 51 + (index - 250) * 40; // 51, 91, 131, 171, 211, 251
        return {static_cast<Korv::UInt8>(grey), static_cast<Korv::UInt8>(grey), static_cast<Korv::UInt8>(grey)};
    }
    const int hue = (index - 10) / 10;   // 0..23, 15 degrees apart
    const int shade = (index - 10) % 10; // even: full saturation, odd: half
    const double brightness[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    const double v = brightness[shade / 2];
    const double sat = (shade % 2 == 0) ? 1.0 : 0.5;
    const double h = hue * 15.0 / 60.0; // sector 0..6
    const int sector = static_cast<int>(h) % 6;
    const double f = h - static_cast<int>(h);
    const double p = v * (1 - sat), q = v * (1 - sat * f), t = v * (1 - sat * (1 - f));
    double r = v, g = t, b = p;
    switch (sector) {
    case 0:
        r = v;
        g = t;
        b = p;
        break;
    case 1:
        r = q;
        g = v;
        b = p;
        break;
    case 2:
        r = p;
        g = v;
        b = t;
        break;
    case 3:
        r = p;
        g = q;
        b = v;
        break;
    case 4:
        r = t;
        g = p;
        b = v;
        break;
    default:
        r = v;
        g = p;
        b = q;
        break;
    }
    auto byte = [](double x) { return static_cast<Korv::UInt8>(x * 255.0 + 0.5); };
    return {byte(r), byte(g), byte(b)};
}

const std::array<Rgb, 256>& palette() {
    static const std::array<Rgb, 256> table = [] {
        std::array<Rgb, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = paletteEntry(i);
        return t;
    }();
    return table;
}

Korv::UInt32 pack(Korv::UInt8 r, Korv::UInt8 g, Korv::UInt8 b) {
    return (static_cast<Korv::UInt32>(r) << 16) | (static_cast<Korv::UInt32>(g) << 8) | b;
}

bool knownMethod(int m) {
    return m == KvCmEntityColor::kByLayer || m == KvCmEntityColor::kByBlock || m == KvCmEntityColor::kByColor ||
           m == KvCmEntityColor::kByACI || m == KvCmEntityColor::kNone;
}

// Number of value bytes that follow the method byte in the byte form.
int valueBytes(int method) {
    if (method == KvCmEntityColor::kByColor) return 3;
    if (method == KvCmEntityColor::kByACI) return 2;
    return 0;
}

} // namespace

// ---- entity colour ---------------------------------------------------------------------------
Korv::UInt32 KvCmEntityColor::lookUpRGB(Korv::UInt8 colorIndex) {
    const Rgb& c = palette()[colorIndex];
    return pack(c[0], c[1], c[2]);
}

Korv::UInt8 KvCmEntityColor::lookUpACI(Korv::UInt8 red, Korv::UInt8 green, Korv::UInt8 blue) {
    int best = 1;
    long bestDist = -1;
    for (int i = 1; i < 256; ++i) {
        const Rgb& c = palette()[static_cast<size_t>(i)];
        const long dr = c[0] - red, dg = c[1] - green, db = c[2] - blue;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return static_cast<Korv::UInt8>(best);
}

Korv::Int16 KvCmEntityColor::colorIndex() const {
    switch (mMethod) {
    case kByLayer: return 256;
    case kByBlock: return 0;
    case kNone: return 257;
    case kByACI: return static_cast<Korv::Int16>(mValue);
    default: return lookUpACI(red(), green(), blue());
    }
}

Korv::UInt8 KvCmEntityColor::red() const { return static_cast<Korv::UInt8>((trueColor() >> 16) & 0xFF); }
Korv::UInt8 KvCmEntityColor::green() const { return static_cast<Korv::UInt8>((trueColor() >> 8) & 0xFF); }
Korv::UInt8 KvCmEntityColor::blue() const { return static_cast<Korv::UInt8>(trueColor() & 0xFF); }

Korv::UInt32 KvCmEntityColor::trueColor() const {
    if (mMethod == kByColor) return mValue & 0xFFFFFF;
    if (mMethod == kByACI) return lookUpRGB(static_cast<Korv::UInt8>(mValue));
    return 0;
}

// ---- colour --------------------------------------------------------------------------------
Korv::ErrorStatus KvCmColor::setColorMethod(KvCmEntityColor::ColorMethod method) {
    if (!knownMethod(method)) return Korv::eBadInput;
    if (method == mColor.mMethod) return Korv::eOk;
    if (method == KvCmEntityColor::kByACI) mColor.mValue = 7;
    else mColor.mValue = 0;
    mColor.mMethod = method;
    return Korv::eOk;
}

Korv::ErrorStatus KvCmColor::setColorIndex(Korv::UInt16 index) {
    if (index == 256) setByLayer();
    else if (index == 0) setByBlock();
    else if (index == 257) setNone();
    else if (index < 256) {
        mColor.mMethod = KvCmEntityColor::kByACI;
        mColor.mValue = index;
    } else {
        return Korv::eOutOfRange;
    }
    return Korv::eOk;
}

void KvCmColor::setRGB(Korv::UInt8 red, Korv::UInt8 green, Korv::UInt8 blue) {
    mColor.mMethod = KvCmEntityColor::kByColor;
    mColor.mValue = pack(red, green, blue);
}

std::wstring KvCmColor::colorNameForDisplay() const {
    if (isByLayer()) return L"VonLayer";
    if (isByBlock()) return L"VonBlock";
    if (isNone()) return L"Keine";
    if (isByColor()) return std::to_wstring(red()) + L"," + std::to_wstring(green()) + L"," + std::to_wstring(blue());
    static const wchar_t* const names[] = {L"", L"Rot", L"Gelb", L"Grün", L"Cyan", L"Blau", L"Magenta", L"Weiß"};
    int i = colorIndex();
    return i >= 1 && i <= 7 ? std::wstring(names[i]) : L"Farbe " + std::to_wstring(i);
}

Korv::UInt32 KvCmColor::color() const {
    return (static_cast<Korv::UInt32>(mColor.mMethod) << 24) | (mColor.mValue & 0xFFFFFF);
}

Korv::ErrorStatus KvCmColor::setColor(Korv::UInt32 value) {
    const int method = static_cast<int>(value >> 24);
    const Korv::UInt32 rest = value & 0xFFFFFF;
    if (!knownMethod(method)) return Korv::eBadInput;
    if (method == KvCmEntityColor::kByACI && (rest < 1 || rest > 255)) return Korv::eBadInput;
    mColor.mMethod = static_cast<KvCmEntityColor::ColorMethod>(method);
    mColor.mValue = (method == KvCmEntityColor::kByACI || method == KvCmEntityColor::kByColor) ? rest : 0;
    return Korv::eOk;
}

const std::wstring& KvCmColor::noName() {
    static const std::wstring* none = new std::wstring(); // never destroyed: colours outlive static destruction
    return *none;
}

void KvCmColor::setNames(const std::wstring& colorName, const std::wstring& bookName) {
    if (colorName.empty() && bookName.empty()) {
        mNames.reset();
        return;
    }
    if (!mNames) mNames.reset(new Names());
    mNames->color = colorName;
    mNames->book = bookName;
}

bool KvCmColor::operator==(const KvCmColor& other) const {
    return mColor.mMethod == other.mColor.mMethod && mColor.mValue == other.mColor.mValue;
}

Korv::ErrorStatus KvCmColor::serializeOut(void* buff, int* pBuflen, KvDb::DwgVersion ver) const {
    if (!buff || !pBuflen || ver < KvDb::kDHL_1015) return Korv::eBadInput;
    const int method = mColor.mMethod;
    const int n = 1 + valueBytes(method); // bytes after byte 0
    if (*pBuflen < n + 1) return Korv::eOutOfRange;
    Korv::UInt8 out[5] = {static_cast<Korv::UInt8>(n), static_cast<Korv::UInt8>(method), 0, 0, 0};
    if (method == KvCmEntityColor::kByACI) {
        out[2] = static_cast<Korv::UInt8>(mColor.mValue & 0xFF);
        out[3] = static_cast<Korv::UInt8>((mColor.mValue >> 8) & 0xFF);
    } else if (method == KvCmEntityColor::kByColor) {
        out[2] = red();
        out[3] = green();
        out[4] = blue();
    }
    std::memcpy(buff, out, static_cast<size_t>(n + 1));
    *pBuflen = n + 1;
    return Korv::eOk;
}

Korv::ErrorStatus KvCmColor::serializeIn(const void* buff, int* pBuflen) {
    if (!buff || !pBuflen) return Korv::eBadInput;
    const auto* in = static_cast<const Korv::UInt8*>(buff);
    const int first = static_cast<Korv::Int8>(in[0]);
    if (first < 1 || first != *pBuflen) return Korv::eBadInput;
    const int method = in[1];
    if (!knownMethod(method) || first != 1 + valueBytes(method)) return Korv::eBadInput;
    KvCmColor c;
    if (method == KvCmEntityColor::kByACI) {
        const int index = in[2] | (in[3] << 8);
        if (index < 1 || index > 255) return Korv::eBadInput;
        c.mColor.mMethod = KvCmEntityColor::kByACI;
        c.mColor.mValue = static_cast<Korv::UInt32>(index);
    } else if (method == KvCmEntityColor::kByColor) {
        c.setRGB(in[2], in[3], in[4]);
    } else {
        c.mColor.mMethod = static_cast<KvCmEntityColor::ColorMethod>(method);
    }
    *this = c;
    return Korv::eOk;
}

void KvCmColor::dwgOut(KvDbDwgFiler* filer) const {
    filer->writeUInt8(mColor.mMethod);
    filer->writeUInt32(mColor.mValue);
}

void KvCmColor::dwgIn(KvDbDwgFiler* filer) {
    Korv::UInt8 method = KvCmEntityColor::kByLayer;
    Korv::UInt32 value = 0;
    filer->readUInt8(&method);
    filer->readUInt32(&value);
    if (!isFiledColor(method, value)) {
        filer->setFilerStatus(Korv::eInvalidFormat);
        setByLayer();
        return;
    }
    takeFiled(method, value);
}

bool KvCmColor::isFiledColor(Korv::UInt8 method, Korv::UInt32 value) {
    return knownMethod(method) && (method != KvCmEntityColor::kByACI || (value >= 1 && value <= 255)) &&
           (method != KvCmEntityColor::kByColor || value <= 0xFFFFFF);
}

void KvCmColor::takeFiled(Korv::UInt8 method, Korv::UInt32 value) {
    mColor.mMethod = static_cast<KvCmEntityColor::ColorMethod>(method);
    mColor.mValue = (method == KvCmEntityColor::kByACI || method == KvCmEntityColor::kByColor) ? value : 0;
}
