#pragma once
/// \file The style/object branch of a selection tree: object kinds, their styles, the
/// entries of each style, their components and the materials on them.
#include "ZevaGaebExportDb/JnDbSelectionDataObjectType.h"

class ZEVA_GAEBDB_API JnDbSelectionData_ : public JnDbTreeItem {
public:
    JnDbSelectionData_();
    JnDbSelectionData_(const JnDbSelectionData_&) = default;
    JnDbSelectionData_& operator=(const JnDbSelectionData_&) = default;
    ~JnDbSelectionData_() override = default;

    bool operator==(const JnDbSelectionData_& o) const;
    bool operator!=(const JnDbSelectionData_& o) const { return !(*this == o); }

    /// Empties the object kinds; the selection data type and status stay.
    void reset();
    JnDbSelectionDataComponent* getParrent(const JnDbExtCatalogData* material);
    void sort();
    /// Every ticked material becomes marked for removal, every container loses its bits; 0.
    [[nodiscard]] Korv::ErrorStatus markForDelete();

    int getSelectionDataType() const { return mSelectionDataType; }
    void setSelectionDataType(int type) { mSelectionDataType = type; }

    /// Writes every entry's materials to the drawing; the first failure (0 when none).
    /// `failedObject`, when given and still empty, takes the name of the first entry whose
    /// write failed, for the message that names it.
    [[nodiscard]] Korv::ErrorStatus apply(CString* failedObject = nullptr);
    /// The objects (style entries included) that carry the material, each once; 0.
    [[nodiscard]] Korv::ErrorStatus getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material);
    /// The object entries without materials (`withoutMaterials`) or with them, counting
    /// what their style supplies; 0.
    [[nodiscard]] Korv::ErrorStatus getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials);
    /// Keys the source materials for building parts, then assigns to every kind.
    [[nodiscard]] Korv::ErrorStatus assign(QzArray<JnDbExtCatalogData>& source, JnDbMatToEquivalentMatsPairs& pairs);
    /// Links the materials of one object (or style) that share a code as aliases.
    void setAliases();
    // ---- materials: assignment and walks over them ----
    /// Recomputes the override bit from the materials' states (every child asked).
    bool checkAndSetOverride();
    void setOverride();
    /// Marks (bit 16) the materials that differ from the reference at the same place;
    /// lists of other lengths are left alone.
    void checkIfEdited(const JnDbSelectionData_& reference);
    void colectParams(JnDbDataParameters& params) const;
    void setParamValues(const JnDbDataParameters& params);
    void convertCurrencyTo(const CString& currency);
    bool hasDifferentCurrency(const CString& currency) const;
    void setAliases(JnFastListMaterialAliases& aliases);

    /// The entries of that type with their kinds (object kinds for object entries, style
    /// kinds for style entries); 3 unless the branch is of type 1 or 2.
    [[nodiscard]] Korv::ErrorStatus getAllEntities(KvDbObjectIdArray& ids, QzArray<int>& kinds, int entryType);

    /// Builds the branch from the ids (every object of the drawing when null) for its
    /// selection data type; `kinds`, when given, holds each id's kind.
    void init(const KvDbObjectIdArray* ids, const QzArray<int>* kinds);
    /// Rebuilds every valid style from its style object, found by name.
    void initFromStyle();
    /// Ticks the kinds (and their styles) the stored branch holds.
    [[nodiscard]] Korv::ErrorStatus markForSelection(const JnDbSelectionData_& stored);
    /// Adds objects picked by hand to the kind they belong to (the branch holds every
    /// building-part kind in list order); 15 without the list of kinds.
    [[nodiscard]] Korv::ErrorStatus addManualEntities(const KvDbObjectIdArray& ids);
    /// Removes every object entry; style entries stay. 0.
    [[nodiscard]] Korv::ErrorStatus deleteManualEntities();

    using JnDbTreeItem::setStatus;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

    QzArray<JnDbSelectionDataObjectType> objectTypeArray;

private:
    int mSelectionDataType = kSelectionObjects;
};
