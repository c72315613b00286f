#pragma once
/// \file A material style of the tender export: a named catalogue tree of one outside
/// catalogue type, filed in the style dictionary of that type.
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "qelbase/QelDbGeo.h"

/// The style's data, apart from the record that files it.
class ZEVA_GAEBDB_API JnDbExtMaterialStyleData : public JnDbData {
public:
    const CString& getName() const { return mName; }
    void setName(const wchar_t* name) { mName = name ? name : L""; }
    const CString& getDescription() const { return mDescription; }
    void setDescription(const wchar_t* text) { mDescription = text ? text : L""; }
    int getCatalogType() const { return mCatalogType; }
    /// Also gives the catalogue root its type.
    void setCatalogType(int type) {
        mCatalogType = type;
        mRoot.setCatalogType(type);
    }
    const JnDbExtCatalogDataGroup& getRoot() const { return mRoot; }
    JnDbExtCatalogDataGroup& getRoot() { return mRoot; }

private:
    CString mName;
    CString mDescription;
    int mCatalogType = 0;
    JnDbExtCatalogDataGroup mRoot;
};

class ZEVA_GAEBDB_API ZevaDbExtMaterialStyle : public QelDbDictRecord {
public:
    ZG_DECLARE_MEMBERS(ZevaDbExtMaterialStyle);
    /// The record version; the catalogue tree is filed in its version-12 form.
    static constexpr short kVersion = 12;

    ZevaDbExtMaterialStyle();
    ~ZevaDbExtMaterialStyle() override;

    /// 16 null id, 46 another class; `out` null on failure.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbExtMaterialStyle*& out, const KvDbObjectId& id,
                                                KvDb::OpenMode mode, bool openErased = false);

    const JnDbExtMaterialStyleData& getStyleData() const;
    /// The data to change (asserts a write open).
    JnDbExtMaterialStyleData& styleData();

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    JnDbExtMaterialStyleData mData;
};
