#pragma once
/// \file The attribute tree the quantity output fills and the quantities plug-in
/// reads: a leaf is a keyed, typed cell (a COM VARIANT) with the object it stands
/// for; a node is a leaf with an ordered list of children, which it owns. Keys may
/// repeat and the tree never sorts or looks up: readers pick children by key.
#include <functional>
#include <vector>

#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvcom/comdef.h"
#include "mfcx/CString.h"

class QzAttrNode;

class ZEVA_QNTDB_API QzAttrLeaf {
public:
    QzAttrLeaf();
    virtual ~QzAttrLeaf();
    QzAttrLeaf(const QzAttrLeaf&) = delete;
    QzAttrLeaf& operator=(const QzAttrLeaf&) = delete;

    /// Null for a cell, the node itself for a node: tells a group from a cell.
    virtual QzAttrNode* getNode() { return nullptr; }
    virtual const QzAttrNode* getNode() const { return nullptr; }

    /// Copies key, value (the old value cleared first) and identifier.
    /// Throws _com_error(E_OUTOFMEMORY) when a text value cannot be copied.
    void set(const CString& key, const VARIANT& value, const QzDbObjectId& id);

    const CString& key() const { return mKey; }
    const VARIANT& value() const { return mValue; }
    const QzDbObjectId& id() const { return mId; }

private:
    QzDbObjectId mId;
    CString mKey;
    _variant_t mValue;
};

class ZEVA_QNTDB_API QzAttrNode : public QzAttrLeaf {
public:
    QzAttrNode() = default;
    /// Deletes every child.
    ~QzAttrNode() override;

    QzAttrNode* getNode() override { return this; }
    const QzAttrNode* getNode() const override { return this; }

    /// Appends the child (null is ignored); the node owns it from now on.
    void addChild(QzAttrLeaf* child);
    int childCount() const { return static_cast<int>(mChildren.size()); }
    /// Child i in insertion order; null outside the list.
    QzAttrLeaf* child(int i) const;
    /// Reorders the children in place, equal ones keeping their order (readers
    /// such as the sheet writers sort the entities of a story).
    void sortChildren(const std::function<bool(const QzAttrLeaf&, const QzAttrLeaf&)>& less);

private:
    std::vector<QzAttrLeaf*> mChildren;
};
