#pragma once
/// \file One component of a selection entry: the whole object (index 0) or one ply of
/// its style, with the materials assigned to it.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/JnDbMatToEquivalentMatsPair.h"
#include "ZevaGaebExportDb/JnDbSelectionDataType.h"

class JnDbDataCacheObject;

class ZEVA_GAEBDB_API JnDbSelectionDataComponent : public JnDbTreeItem {
public:
    JnDbSelectionDataComponent();
    JnDbSelectionDataComponent(const JnDbSelectionDataComponent&) = default;
    JnDbSelectionDataComponent& operator=(const JnDbSelectionDataComponent&) = default;
    ~JnDbSelectionDataComponent() override = default;

    /// Materials (order-free), name, index and tree-item part; not the selection data type.
    bool operator==(const JnDbSelectionDataComponent& o) const;
    bool operator!=(const JnDbSelectionDataComponent& o) const { return !(*this == o); }

    /// No materials (growing by 128), empty name, index -1.
    void reset();
    /// This component when it holds exactly `material`; else null.
    JnDbSelectionDataComponent* getParrent(const JnDbExtCatalogData* material);
    /// The materials in work-position order.
    void sort();

    const CString& getName() const { return mName; }
    void setName(const wchar_t* name);
    int getIndex() const { return mIndex; }
    void setIndex(int index) { mIndex = index; }
    int getSelectionDataType() const { return mSelectionDataType; }
    void setSelectionDataType(int type) { mSelectionDataType = type; }

    /// Names the component (ply index -1: the whole object) and loads the cached
    /// object's materials that belong to it, in work-position order.
    void init(JnDbDataCacheObject* cache, int plyIndex, int kind);

    // ---- materials: assignment and walks over them ----
    /// Adds the source materials to `target`: a code already there is not added again but
    /// changed (or added again when marked for removal) and listed as a collision pair;
    /// new ones take `replacements[i]` when given, are keyed for `kind` (-1: the room
    /// model's running key) and marked added. Always 0.
    [[nodiscard]] static Korv::ErrorStatus assign(QzArray<JnDbExtCatalogData>& target,
                                                  const QzArray<JnDbExtCatalogData>& source,
                                                  JnDbMatToEquivalentMatsPairs& pairs,
                                                  const QzArray<JnDbExtCatalogData*>& replacements, int kind);
    /// The static form on the own materials; the component's status is cleared.
    [[nodiscard]] Korv::ErrorStatus assign(const QzArray<JnDbExtCatalogData>& source,
                                           JnDbMatToEquivalentMatsPairs& pairs,
                                           const QzArray<JnDbExtCatalogData*>& replacements, int kind);
    /// Takes over the other component's materials (equal keys become collisions).
    void assignFrom(const JnDbSelectionDataComponent& other, JnDbMatToEquivalentMatsPairs& pairs);
    /// Marks for removal each own material whose key the other component holds.
    void removeFound(const JnDbSelectionDataComponent& other);
    /// Removes the first material of that name; nothing for null or none.
    void removeMaterial(const wchar_t* name);
    bool checkAndSetOverride(int state);
    void setOverride(int state);
    void checkIfEdited(const JnDbSelectionDataComponent& reference);
    void colectParams(JnDbDataParameters& params) const;
    void setParamValues(const JnDbDataParameters& params);
    void convertCurrencyTo(const CString& currency, int state);
    bool hasDifferentCurrency(const CString& currency) const;
    void setAliases(JnFastListMaterialAliases& aliases, const KvDbObjectId& entryId);

    using JnDbTreeItem::setStatus;
    /// Any bit but 16; passed to the materials when recursive.
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

    QzArray<JnDbExtCatalogData> materialArray;

private:
    CString mName;
    int mIndex = -1;
    int mSelectionDataType = kSelectionObjects;
};
