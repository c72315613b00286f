#pragma once
/// \file One style of an object kind in a selection tree, with its entries.
#include "ZevaGaebExportDb/JnDbSelectionDataObject.h"

class ZEVA_GAEBDB_API JnDbSelectionDataStyle : public JnDbTreeItem {
public:
    JnDbSelectionDataStyle();
    JnDbSelectionDataStyle(const JnDbSelectionDataStyle&) = default;
    JnDbSelectionDataStyle& operator=(const JnDbSelectionDataStyle&) = default;
    ~JnDbSelectionDataStyle() override = default;

    bool operator==(const JnDbSelectionDataStyle& o) const;
    bool operator!=(const JnDbSelectionDataStyle& o) const { return !(*this == o); }

    void reset();
    JnDbSelectionDataComponent* getParrent(const JnDbExtCatalogData* material);
    void sort();

    const CString& getName() const { return mName; }
    void setName(const wchar_t* name);
    int getSelectionDataType() const { return mSelectionDataType; }
    void setSelectionDataType(int type) { mSelectionDataType = type; }
    /// The style is a style object of the drawing and its first entry stands for it.
    bool getIsValid() const { return mIsValid; }
    void setIsValid(bool valid) { mIsValid = valid; }

    /// Assigns to the entries in order; after the style entry, the other entries take
    /// its material of each code instead of the source material.
    [[nodiscard]] Korv::ErrorStatus assign(const QzArray<JnDbExtCatalogData>& source,
                                           JnDbMatToEquivalentMatsPairs& pairs, int kind);
    // ---- materials: assignment and walks over them ----
    /// Recomputes the override bit from the materials' states (every child asked).
    bool checkAndSetOverride();
    void setOverride();
    /// Marks (bit 16) the materials that differ from the reference at the same place;
    /// lists of other lengths are left alone.
    void checkIfEdited(const JnDbSelectionDataStyle& reference);
    void colectParams(JnDbDataParameters& params) const;
    void setParamValues(const JnDbDataParameters& params);
    void convertCurrencyTo(const CString& currency);
    bool hasDifferentCurrency(const CString& currency) const;
    void setAliases(JnFastListMaterialAliases& aliases);

    /// One entry per id: the first a style entry when the style is valid.
    void init(const KvDbObjectIdArray& ids, int kind);
    void getAllEntities(KvDbObjectIdArray& ids, QzArray<int>& kinds, int entryType);

    /// Writes every child; the first failure (0 when none).
    [[nodiscard]] Korv::ErrorStatus apply(CString* failedObject = nullptr);
    void getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material);
    void getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials);

    using JnDbTreeItem::setStatus;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    /// Entries without materials go when `drop` is set or when the first entry is an
    /// object entry or has none itself: entries under a style entry with materials
    /// inherit them and stay.
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

    QzArray<JnDbSelectionDataObject> objectArray;

private:
    CString mName;
    int mSelectionDataType = kSelectionObjects;
    bool mIsValid = false;
};
