#pragma once
/// \file A material style of the tender export: a named catalogue tree of one outside
/// catalogue type, filed in the style dictionary of that type.
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "qelbase/QelDbGeo.h"

class KvDbAuditInfo;
class KvDbDxfFiler;
class QelRmCString;
class QelScaleInfo;

/// The style's data, apart from the record that files it. Each setter marks its field
/// (name 1, description 2, catalogue type 4, materials 8).
class ZEVA_GAEBDB_API JnDbExtMaterialStyleData : public JnDbData {
public:
    enum Modified { kName = 1, kDescription = 2, kCatalogType = 4, kMaterials = 8 };
    JnDbExtMaterialStyleData();
    /// Copies the modified bits too.
    JnDbExtMaterialStyleData(const JnDbExtMaterialStyleData& other) = default;
    /// Copies the four fields only: the target keeps its modified bits.
    JnDbExtMaterialStyleData& operator=(const JnDbExtMaterialStyleData& other);

    const CString& getName() const { return mName; }
    CString& getName() { return mName; }
    void setName(const wchar_t* name) {
        setModified(kName, true);
        mName = name ? name : L"";
    }
    const CString& getDescription() const { return mDescription; }
    CString& getDescription() { return mDescription; }
    /// A null text changes nothing.
    void setDescription(const wchar_t* text) {
        if (text == nullptr) return;
        setModified(kDescription, true);
        mDescription = text;
    }
    /// -1 none, 0 DBD, 1 SIRADOS, 2 Heinze (a filed 255 stays 255).
    int getCatalogType() const { return mCatalogType; }
    /// Also gives the catalogue root its type.
    void setCatalogType(int type) {
        setModified(kCatalogType, true);
        mCatalogType = type;
        mRoot.setCatalogType(type);
    }
    const JnDbExtCatalogDataGroup& getMaterials() const { return mRoot; }
    JnDbExtCatalogDataGroup& getMaterials() { return mRoot; }
    void setMaterials(const JnDbExtCatalogDataGroup& materials) {
        setModified(kMaterials, true);
        mRoot = materials;
    }
    const JnDbExtCatalogDataGroup& getRoot() const { return mRoot; }
    JnDbExtCatalogDataGroup& getRoot() { return mRoot; }

private:
    CString mName;
    CString mDescription;
    int mCatalogType = -1;
    JnDbExtCatalogDataGroup mRoot;
};

class ZEVA_GAEBDB_API ZevaDbExtMaterialStyle : public QelDbDictRecord {
public:
    ZG_DECLARE_DB_MEMBERS(ZevaDbExtMaterialStyle);
    /// The data version this record files; the catalogue tree goes in its version-12 form.
    static constexpr short kVersion = 12;

    ZevaDbExtMaterialStyle();
    ~ZevaDbExtMaterialStyle() override;

    /// 16 null id, 46 another class (a proxy too); `out` null on failure.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbExtMaterialStyle*& out, const KvDbObjectId& id,
                                                KvDb::OpenMode mode, bool openErased = false);
    /// Through the drawing's top transaction; 3 without a transaction manager.
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbExtMaterialStyle*& out, const KvDbObjectId& id,
                                                     KvDb::OpenMode mode, bool openErased = false);

    /// The style data, without an open-state check.
    const JnDbExtMaterialStyleData& getData() const { return mData; }
    JnDbExtMaterialStyleData& getData() { return mData; }
    /// Needs a write open; the data's modified bits stay.
    void setData(const JnDbExtMaterialStyleData& data);
    const JnDbExtMaterialStyleData& getStyleData() const;
    /// The data to change (asserts a write open).
    JnDbExtMaterialStyleData& styleData();

    /// 3 when `other` is no material style (the data unchanged).
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    /// The host's audit of the record (its own data needs none); its status.
    [[nodiscard]] Korv::ErrorStatus audit(KvDbAuditInfo* info);
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db);
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    /// "External Material Style".
    void displayName(QelRmCString& name) const;
    short QelBirthVersion() const override;
    short QelCurrentVersion() const override;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    JnDbExtMaterialStyleData mData;
};
