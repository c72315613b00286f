#pragma once
/// \file A selection style of the tender export, filed in "JN_EXTERNALMATERIAL_SELECTION":
/// the ticked part of a selection tree (criteria, kinds and style names); objects,
/// components and materials come from the drawing when the style is used.
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "qelbase/QelDbGeo.h"

class ZEVA_GAEBDB_API ZevaDbExtMatSelection : public QelDbDictRecord {
public:
    ZG_DECLARE_MEMBERS(ZevaDbExtMatSelection);
    /// The class version of the framework's class versioning, and the data version.
    static constexpr short kClassVersion = 80;
    static constexpr short kBirthVersion = 20;
    static constexpr short kDataVersion = 5;

    ZevaDbExtMatSelection();
    ~ZevaDbExtMatSelection() override;

    /// 16 for a null id, 46 for another class (closed again).
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbExtMatSelection*& out, const KvDbObjectId& id,
                                                KvDb::OpenMode mode, bool openErased = false);

    const JnDbExtMatSelectionData& getData() const { return mData; }
    JnDbExtMatSelectionData& getData() { return mData; }
    void setData(JnDbExtMatSelectionData data);

    /// 3 (tree unchanged) when `other` is no selection style.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    /// The framework's standard values and the standard selection of the drawing.
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db);
    /// Nothing of a selection depends on lengths.
    [[nodiscard]] Korv::ErrorStatus scaleBy(double factor);
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    void displayName(CString& name) const;
    short QelBirthVersion() const override { return kBirthVersion; }
    short QelCurrentVersion() const override { return kClassVersion; }

    /// 301 for a newer class or data version (the tree unchanged); else the filer's status.
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    JnDbExtMatSelectionData mData;
};
