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
