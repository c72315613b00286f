#pragma once
/// \file Render materials: what a surface looks like when shaded or rendered.
/// They are filed by name in the dictionary "KORV_MATERIAL" of the drawing's
/// named objects; an entry's key is the material's name.
#include <string>

#include "kvdb/KvDbObject.h"

class KvDbDatabase;

/// The texture of a material map: an image file (by its source file name) or another kind.
struct KV_EXPORT KvDbMaterialTexture {
    enum Kind { kNone = 0, kImageFile = 1, kProcedural = 2 };
    Kind kind = kNone;
    std::wstring sourceFileName;
    bool operator==(const KvDbMaterialTexture& o) const { return kind == o.kind && sourceFileName == o.sourceFileName; }
};

/// A map of a material channel: where its texture comes from and the texture.
struct KV_EXPORT KvDbMaterialMap {
    enum Source { kScene = 0, kFile = 1, kProcedure = 2 };
    Source source = kScene;
    KvDbMaterialTexture texture;
    bool operator==(const KvDbMaterialMap& o) const { return source == o.source && texture == o.texture; }
};

/// One channel of a material: its map and its value (the colour index of the diffuse and
/// specular channels, the percentage of the opacity channel; 0 for the others).
struct KV_EXPORT KvDbMaterialChannel {
    KvDbMaterialMap map;
    double value = 0.0;
    bool operator==(const KvDbMaterialChannel& o) const { return map == o.map && value == o.value; }
};

class KV_EXPORT KvDbMaterial : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(KvDbMaterial);
    KvDbMaterial();
    ~KvDbMaterial() override;

    /// "KORV_MATERIAL".
    static const wchar_t* dictionaryName();
    /// Files a new render material under the name, the dictionary made on
    /// demand. 124 null drawing, 24 empty name, 23 taken name (case does not count).
    [[nodiscard]] static Korv::ErrorStatus create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id);

    const std::wstring& description() const { return mDescription; }
    [[nodiscard]] Korv::ErrorStatus setDescription(const wchar_t* text);

    /// The channels of the material.
    enum Channel { kDiffuse = 0, kReflection, kOpacity, kBump, kSpecular, kRefraction, kChannelCount };
    /// The channel (an empty one outside the enumeration).
    KvDbMaterialChannel channel(Channel which) const;
    /// 7 outside the enumeration, 45 when the material is not open for write.
    [[nodiscard]] Korv::ErrorStatus setChannel(Channel which, const KvDbMaterialChannel& value);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mDescription;
    KvDbMaterialChannel mChannels[kChannelCount];
};
