#pragma once
/// \file Render materials: what a surface looks like when shaded or rendered.
/// They are filed by name in the dictionary "KORV_MATERIAL" of the drawing's
/// named objects; an entry's key is the material's name.
#include <string>

#include "kvdb/KvDbObject.h"

class KvDbDatabase;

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

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mDescription;
};
