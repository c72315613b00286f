#pragma once
/// \file A selection style of the tender export, filed in "JN_EXTERNALMATERIAL_SELECTION":
/// the ticked part of a selection tree (criteria, kinds and style names); objects,
/// components and materials come from the drawing when the style is used.
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "qelbase/QelDbGeo.h"

class KvDbAuditInfo;
class KvDbDxfFiler;
class QelRmCString;

class ZEVA_GAEBDB_API ZevaDbExtMatSelection : public QelDbDictRecord {
public:
    ZG_DECLARE_DB_MEMBERS(ZevaDbExtMatSelection);
    /// The data version this record files.
    static constexpr short kDataVersion = 5;

    ZevaDbExtMatSelection();
    ~ZevaDbExtMatSelection() override;

    /// 16 for a null id, 46 for another class (closed again).
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbExtMatSelection*& out, const KvDbObjectId& id,
                                                KvDb::OpenMode mode, bool openErased = false);
    /// Through the drawing's top transaction; 3 without a transaction manager.
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbExtMatSelection*& out, const KvDbObjectId& id,
                                                     KvDb::OpenMode mode, bool openErased = false);

    const JnDbExtMatSelectionData& getData() const { return mData; }
    JnDbExtMatSelectionData& getData() { return mData; }
    void setData(JnDbExtMatSelectionData data);

    /// 3 (tree unchanged) when `other` is no selection style.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    /// The host's audit of the record (its own data needs none); its status.
    [[nodiscard]] Korv::ErrorStatus audit(KvDbAuditInfo* info);
    /// The framework's standard values and the standard selection of the drawing.
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db);
    /// Nothing of a selection depends on lengths.
    [[nodiscard]] Korv::ErrorStatus scaleBy(double factor);
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    /// "External Material Selection".
    void displayName(QelRmCString& name) const;
    short QelBirthVersion() const override;
    short QelCurrentVersion() const override;

    /// 301 for a newer class or data version (the tree unchanged); else the filer's status.
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    /// No DXF groups of its own: 52 for input that would make an object; a DXF file
    /// gets 2 and keeps the selection with its filed data.
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    JnDbExtMatSelectionData mData;
};
