#pragma once
/// \file One object kind of the style/object branch of a selection tree.
#include "ZevaGaebExportDb/JnDbMatId.h"
#include "ZevaGaebExportDb/JnDbSelectionDataStyle.h"

class ZEVA_GAEBDB_API JnDbSelectionDataObjectType : public JnDbTreeItem {
public:
    JnDbSelectionDataObjectType();
    JnDbSelectionDataObjectType(const JnDbSelectionDataObjectType&) = default;
    JnDbSelectionDataObjectType& operator=(const JnDbSelectionDataObjectType&) = default;
    ~JnDbSelectionDataObjectType() override = default;

    bool operator==(const JnDbSelectionDataObjectType& o) const;
    bool operator!=(const JnDbSelectionDataObjectType& o) const { return !(*this == o); }

    void reset();
    JnDbSelectionDataComponent* getParrent(const JnDbExtCatalogData* material);
    void sort();

    const CString& getName() const { return mName; }
    void setName(const wchar_t* name);
    int getType() const { return mType; }
    void setType(int kind) { mType = kind; }
    bool getHasStyle() const { return mHasStyle; }
    void setHasStyle(bool hasStyle) { mHasStyle = hasStyle; }
    int getSelectionDataType() const { return mSelectionDataType; }
    void setSelectionDataType(int type) { mSelectionDataType = type; }

    [[nodiscard]] Korv::ErrorStatus assign(const QzArray<JnDbExtCatalogData>& source,
                                           JnDbMatToEquivalentMatsPairs& pairs);
    // ---- materials: assignment and walks over them ----
    /// Recomputes the override bit from the materials' states (every child asked).
    bool checkAndSetOverride();
    void setOverride();
    /// Marks (bit 16) the materials that differ from the reference at the same place;
    /// lists of other lengths are left alone.
    void checkIfEdited(const JnDbSelectionDataObjectType& reference);
    void colectParams(JnDbDataParameters& params) const;
    void setParamValues(const JnDbDataParameters& params);
    void convertCurrencyTo(const CString& currency);
    bool hasDifferentCurrency(const CString& currency) const;
    void setAliases(JnFastListMaterialAliases& aliases);

    void getAllEntities(KvDbObjectIdArray& ids, QzArray<int>& kinds, int entryType);

    /// Builds the styles of the kind from its objects and the style ids of its style kind.
    void init(const KvDbObjectIdArray& objectIds, const KvDbObjectIdArray& styleIds);
    void initFromStyle();
    /// Whether the framework keeps the block definition of this name out of block lists.
    static bool filterOutBlockTableRecord(const wchar_t* name);
    /// Ticks the styles the stored kind names; 0.
    [[nodiscard]] Korv::ErrorStatus markForSelection(const JnDbSelectionDataObjectType& stored);
    /// Adds one object picked by hand to the first style, in ascending id order, once.
    void addEntity(const KvDbObjectId& id);

    /// Writes every child; the first failure (0 when none).
    [[nodiscard]] Korv::ErrorStatus apply(CString* failedObject = nullptr);
    void getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material);
    void getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials);

    using JnDbTreeItem::setStatus;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

    QzArray<JnDbSelectionDataStyle> styleArray;

    /// The running material key while a tree is built; keeps its last value afterwards.
    static JnDbMatId mContextMaterialId;
    /// The kind handed to each entry while a collection by entry type runs; -1 otherwise.
    static int mContextObjectType;

private:
    CString mName;
    int mType = -1;
    bool mHasStyle = false;
    int mSelectionDataType = kSelectionObjects;
};
