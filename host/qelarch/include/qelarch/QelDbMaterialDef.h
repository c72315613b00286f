#pragma once
/// \file Material definitions, filed by name in "QEL_MATERIAL_DEFS": what a
/// component of a building object is made of.
#include "qelbase/QelDbGeo.h"

class KV_EXPORT QelDbMaterialDef : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbMaterialDef);
    QelDbMaterialDef();
    ~QelDbMaterialDef() override;
    /// The dictionary of material definitions: "QEL_MATERIAL_DEFS".
    static const wchar_t* dictionaryName();
    /// The drawing's default material definition: the one filed as "Standard", made (with
    /// that description) when missing; null without a drawing or when it cannot be made.
    static KvDbObjectId defaultId(KvDbDatabase* db);
    /// The material display properties (a QelDbDispPropsMaterial the definition
    /// refers to); null when it has none.
    KvDbObjectId dispPropsId() const { return mDispProps; }
    [[nodiscard]] Korv::ErrorStatus setDispPropsId(KvDbObjectId props);
    /// Files a new definition under the name in `db`'s dictionary (made on
    /// demand). 124 null drawing, 24 empty name, 23 taken name.
    [[nodiscard]] static Korv::ErrorStatus create(KvDbDatabase* db, const wchar_t* name, const wchar_t* description,
                                                  KvDbObjectId& id);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectId mDispProps;
};
