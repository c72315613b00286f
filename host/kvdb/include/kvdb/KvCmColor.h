#pragma once
/// \file Colours of entities, layers and display components: by layer, by block,
/// an index into the 256-entry palette, a true colour, or none; their byte form.
#include <memory>
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDwgFiler;

/// A colour as entities carry it: its method and its value.
class KV_EXPORT KvCmEntityColor {
public:
    enum ColorMethod : Korv::UInt8 {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        /// A true colour (red, green, blue).
        kByColor = 0xC2,
        /// An index into the palette (1 to 255).
        kByACI = 0xC3,
        kNone = 0xC8
    };

    KvCmEntityColor() = default;
    ColorMethod colorMethod() const { return mMethod; }
    /// 256 by layer, 0 by block, 257 none, the index for an indexed colour, and
    /// for a true colour the palette index nearest to it.
    Korv::Int16 colorIndex() const;
    Korv::UInt8 red() const;
    Korv::UInt8 green() const;
    Korv::UInt8 blue() const;
    /// The colour as 0x00RRGGBB: a true colour as it is, an indexed colour through
    /// the palette; 0 for by layer, by block and none.
    Korv::UInt32 trueColor() const;

    /// The palette's colour of an index as 0x00RRGGBB (index 0 answers black).
    static Korv::UInt32 lookUpRGB(Korv::UInt8 colorIndex);
    /// The palette index (1 to 255) nearest to a colour.
    static Korv::UInt8 lookUpACI(Korv::UInt8 red, Korv::UInt8 green, Korv::UInt8 blue);

protected:
    friend class KvCmColor;
    ColorMethod mMethod = kByLayer;
    /// Index for kByACI, 0x00RRGGBB for kByColor.
    Korv::UInt32 mValue = 0;
};

/// A colour with its method; by layer when made.
class KV_EXPORT KvCmColor {
public:
    KvCmColor() = default;
    KvCmColor(const KvCmColor& other)
        : mColor(other.mColor), mNames(other.mNames ? new Names(*other.mNames) : nullptr) {}
    KvCmColor(KvCmColor&&) noexcept = default;
    KvCmColor& operator=(const KvCmColor& other) {
        if (this != &other) {
            mColor = other.mColor;
            mNames.reset(other.mNames ? new Names(*other.mNames) : nullptr);
        }
        return *this;
    }
    KvCmColor& operator=(KvCmColor&&) noexcept = default;
    KvCmEntityColor::ColorMethod colorMethod() const { return mColor.mMethod; }
    /// Sets the method alone; an indexed colour takes index 7 and a true colour
    /// black when they had no value of that kind. 3 for an unknown method.
    [[nodiscard]] Korv::ErrorStatus setColorMethod(KvCmEntityColor::ColorMethod method);
    /// 0 by block, 256 by layer, 257 none, 1 to 255 an indexed colour; 7 (out of
    /// range) for anything else, the colour then unchanged.
    [[nodiscard]] Korv::ErrorStatus setColorIndex(Korv::UInt16 index);
    Korv::Int16 colorIndex() const { return mColor.colorIndex(); }
    /// A true colour.
    void setRGB(Korv::UInt8 red, Korv::UInt8 green, Korv::UInt8 blue);
    Korv::UInt8 red() const { return mColor.red(); }
    Korv::UInt8 green() const { return mColor.green(); }
    Korv::UInt8 blue() const { return mColor.blue(); }
    void setByLayer() {
        mColor.mMethod = KvCmEntityColor::kByLayer;
        mColor.mValue = 0;
    }
    void setByBlock() {
        mColor.mMethod = KvCmEntityColor::kByBlock;
        mColor.mValue = 0;
    }
    void setNone() {
        mColor.mMethod = KvCmEntityColor::kNone;
        mColor.mValue = 0;
    }
    bool isByLayer() const { return colorMethod() == KvCmEntityColor::kByLayer; }
    bool isByBlock() const { return colorMethod() == KvCmEntityColor::kByBlock; }
    bool isByColor() const { return colorMethod() == KvCmEntityColor::kByColor; }
    bool isByACI() const { return colorMethod() == KvCmEntityColor::kByACI; }
    bool isNone() const { return colorMethod() == KvCmEntityColor::kNone; }
    const KvCmEntityColor& entityColor() const { return mColor; }
    /// The whole colour in one 32-bit value: the method in the top byte, the index or
    /// 0x00RRGGBB below it.
    Korv::UInt32 color() const;
    /// Sets the colour from such a value; 3, the colour unchanged, for an unknown method, an
    /// index outside 1..255 or a true colour above 0xFFFFFF.
    [[nodiscard]] Korv::ErrorStatus setColor(Korv::UInt32 value);
    /// The colour's own name and the name of the colour book it comes from (both empty for
    /// a colour made from a method, an index or red, green and blue); setNames sets both.
    const std::wstring& colorName() const { return mNames ? mNames->color : noName(); }
    const std::wstring& bookName() const { return mNames ? mNames->book : noName(); }
    void setNames(const std::wstring& colorName, const std::wstring& bookName);
    /// The name the host shows for the colour: "VonLayer", "VonBlock", "Keine",
    /// the seven standard colours by name ("Rot" … "Weiß"), other indexes as
    /// "Farbe 42", true colours as "255,128,0".
    std::wstring colorNameForDisplay() const;
    bool operator==(const KvCmColor& other) const;
    bool operator!=(const KvCmColor& other) const { return !(*this == other); }

    /// Writes the colour's byte form for a file version: byte 0 is the number of
    /// bytes that follow it, then the method, then the value (two bytes of the
    /// index, little end first, or red, green, blue). `pBuflen` gives the buffer's
    /// capacity and receives the number of bytes written. 3 for null arguments or
    /// a version older than kDHL_1015, 7 when the capacity is too small; the
    /// buffer is then unchanged.
    [[nodiscard]] Korv::ErrorStatus serializeOut(void* buff, int* pBuflen, KvDb::DwgVersion ver) const;
    /// Reads the byte form back. `pBuflen` gives the number of bytes that follow
    /// byte 0, which byte 0 must repeat. 3, the colour unchanged, for null
    /// arguments, a byte 0 that is negative (as a signed byte) or not equal to that
    /// count, an unknown method, an index outside 1..255 or bytes left over.
    [[nodiscard]] Korv::ErrorStatus serializeIn(const void* buff, int* pBuflen);

    /// Files the colour as its method and value, and reads it back (a damaged
    /// method reads as by layer and sets the filer's status).
    void dwgOut(KvDbDwgFiler* filer) const;
    void dwgIn(KvDbDwgFiler* filer);
    /// The method and value as they are filed.
    Korv::UInt8 filedMethod() const { return static_cast<Korv::UInt8>(mColor.mMethod); }
    Korv::UInt32 filedValue() const { return mColor.mValue; }
    /// Whether a filed method and value make a colour (what dwgIn takes).
    static bool isFiledColor(Korv::UInt8 method, Korv::UInt32 value);
    /// Takes a filed method and value that make a colour (the names stay).
    void takeFiled(Korv::UInt8 method, Korv::UInt32 value);

private:
    struct Names {
        std::wstring color, book;
    };
    static const std::wstring& noName();
    KvCmEntityColor mColor;
    // A colour from a colour book is rare, and every entity and layer carries a
    // colour: its names are kept apart, so that a colour is two words.
    std::unique_ptr<Names> mNames;
};

namespace kv {

/// Gives `target` (a colour, an entity, a display component: anything with setColorIndex) the
/// palette index the code names as a constant. Every index from 0 (by block) to 257 (none) is
/// taken; the compiler checks that the constant is one of them, so the answer, a refusal outside
/// that range only, is not tested.
template <int Index, class Target>
void setConstantColorIndex(Target& target) {
    static_assert(Index >= 0 && Index <= 257, "a palette index is 0 to 257");
    (void)target.setColorIndex(Index); // in the palette: taken
}
template <int Index, class Target>
void setConstantColorIndex(Target* target) {
    setConstantColorIndex<Index>(*target);
}

} // namespace kv
