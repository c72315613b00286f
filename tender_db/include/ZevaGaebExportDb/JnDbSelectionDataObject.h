#pragma once
/// \file One entry of a style in a selection tree: a drawing object, or the style itself.
#include "ZevaGaebExportDb/JnDbSelectionDataComponent.h"
#include "kvdb/KvDbObjectId.h"

class ZEVA_GAEBDB_API JnDbSelectionDataObject : public JnDbTreeItem {
public:
    enum Type { kNoEntry = -1, kStyleEntry = 0, kObjectEntry = 1 };

    JnDbSelectionDataObject();
    JnDbSelectionDataObject(const JnDbSelectionDataObject&) = default;
    JnDbSelectionDataObject& operator=(const JnDbSelectionDataObject&) = default;
    ~JnDbSelectionDataObject() override = default;

    bool operator==(const JnDbSelectionDataObject& o) const;
    bool operator!=(const JnDbSelectionDataObject& o) const { return !(*this == o); }

    /// No components, empty name, null id; the type stays.
    void reset();
    /// The component holding exactly `material`, depth first; null when none.
    JnDbSelectionDataComponent* getParrent(const JnDbExtCatalogData* material);
    void sort();
    /// The material state that marks a material as set at this entry's level:
    /// 3 for a style entry, 4 for an object entry, -1 otherwise.
    int overrideState() const;

    const CString& getName() const { return mName; }
    void setName(const wchar_t* name);
    const KvDbObjectId& getId() const { return mId; }
    void setId(const KvDbObjectId& id) { mId = id; }
    int getType() const { return mType; }
    void setType(int type) { mType = type; }
    int getSelectionDataType() const { return mSelectionDataType; }
    void setSelectionDataType(int type) { mSelectionDataType = type; }

    /// Assigns to each ticked component; the entry's status is cleared. The last
    /// component's result, 0 when none was ticked.
    [[nodiscard]] Korv::ErrorStatus assign(const QzArray<JnDbExtCatalogData>& source,
                                           JnDbMatToEquivalentMatsPairs& pairs,
                                           const QzArray<JnDbExtCatalogData*>& replacements, int kind);
    /// Component by component, only for equal component counts.
    void assignFrom(const JnDbSelectionDataObject& other, JnDbMatToEquivalentMatsPairs& pairs);
    void removeFound(const JnDbSelectionDataObject& other);
    // ---- materials: assignment and walks over them ----
    /// Recomputes the override bit from the materials' states (every child asked).
    bool checkAndSetOverride();
    void setOverride();
    /// Marks (bit 16) the materials that differ from the reference at the same place;
    /// lists of other lengths are left alone.
    void checkIfEdited(const JnDbSelectionDataObject& reference);
    void colectParams(JnDbDataParameters& params) const;
    void setParamValues(const JnDbDataParameters& params);
    void convertCurrencyTo(const CString& currency);
    bool hasDifferentCurrency(const CString& currency) const;
    void setAliases(JnFastListMaterialAliases& aliases);

    /// The whole-object component and one per ply, with the materials assigned to them.
    void init(int kind);
    /// Adds the entry with the collection's running kind when it is of that type.
    void getAllEntities(KvDbObjectIdArray& ids, QzArray<int>& kinds, int entryType);

    /// Writes the entry's materials to its object (or style) as work-position property
    /// sets, keeps the object-material cache in step and tidies the tree: 0 for an object
    /// of another drawing, 15 without cache entry, else the first failure. A material whose
    /// write failed keeps its status bits and its cache entry stays as it was. On a failure
    /// the entry's name goes to `failedObject` when that is given and still empty.
    [[nodiscard]] Korv::ErrorStatus apply(CString* failedObject = nullptr);
    void getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material);
    void getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials);
    /// Whether the style of the entry's object carries `material` (or, with `anyMaterial`,
    /// any material assigned to it in building-part mode for the object's kind).
    bool styleHasMaterial(const JnDbExtCatalogData* material, bool anyMaterial) const;

    using JnDbTreeItem::setStatus;
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

    QzArray<JnDbSelectionDataComponent> componentArray;

private:
    CString mName;
    KvDbObjectId mId;
    int mType = kNoEntry;
    int mSelectionDataType = kSelectionObjects;
};
