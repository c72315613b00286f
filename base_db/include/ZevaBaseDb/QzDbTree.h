#pragma once
/// \file The display-properties tree: named nodes that own their children and
/// one node-data object each, with change tracking (status bits and the dirty
/// test), and the visitors through which callers get the typed node data.
#include <cstdint>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"

class QzDbAbstractTree;
class QzDbTree;
class QzDbObjForData;
class QzDbViewData;
class QzDbPropsData;

/// The base of the data a tree node carries; the node is its owner node.
class ZEVA_BASEDB_API QzDbAbstractNodeData {
public:
    virtual ~QzDbAbstractNodeData();
    virtual QzDbAbstractNodeData* clone() const;
    virtual void clear();
    const QzDbAbstractTree* ownerNode() const { return mOwnerNode; }
    void setOwnerNode(const QzDbAbstractTree* node) { mOwnerNode = node; }

protected:
    QzDbAbstractNodeData() = default;
    QzDbAbstractNodeData(const QzDbAbstractNodeData&) : mOwnerNode(nullptr) {}
    QzDbAbstractNodeData& operator=(const QzDbAbstractNodeData&) { return *this; }
    /// Marks the owner node modified (nothing without one).
    void markModified() const;

private:
    const QzDbAbstractTree* mOwnerNode = nullptr;
};

class QzDbTreeVisitor;

class ZEVA_BASEDB_API QzDbAbstractTree {
public:
    enum Status : uint16_t { kUnchanged = 0, kModified = 1, kRemoved = 2, kSaved = 4, kCloned = 8 };
    virtual ~QzDbAbstractTree();
    QzDbAbstractTree(const QzDbAbstractTree&) = delete;
    QzDbAbstractTree& operator=(const QzDbAbstractTree&) = delete;

    virtual QzDbAbstractTree* owner() const { return nullptr; }
    virtual void setOwner(QzDbAbstractTree*) {}
    /// The index of the new child, or -1 (the caller keeps the node).
    virtual int64_t add(QzDbAbstractTree*) { return -1; }
    virtual QzDbAbstractTree* remove(const wchar_t*) { return nullptr; }
    virtual bool remove(QzDbAbstractTree*) { return false; }
    virtual QzDbAbstractTree* clone() const;
    virtual void accept(QzDbTreeVisitor&) {}
    virtual uint16_t status() const { return mStatus; }
    virtual void setStatus(const Status& status) { mStatus = status; }
    /// on: adds the bits when none is set; off: removes them when any is set.
    virtual void modifyStatus(const Status& bits, const bool& on);
    /// Neither unchanged nor (only) saved.
    virtual bool isDirty() const { return mStatus != kUnchanged && mStatus != kSaved; }

    const wchar_t* name() const { return mName; }
    void setName(const wchar_t* name);
    int16_t type() const { return mType; }
    void setType(const int16_t& type) { mType = type; }

protected:
    explicit QzDbAbstractTree(const wchar_t* name = nullptr);
    virtual void clear();
    void setStatusBits(uint16_t status) { mStatus = status; }

private:
    wchar_t* mName = nullptr;
    int16_t mType = -1;
    uint16_t mStatus = kUnchanged;
};

class ZEVA_BASEDB_API QzDbTree : public QzDbAbstractTree {
public:
    explicit QzDbTree(const wchar_t* name = nullptr);
    ~QzDbTree() override;

    QzDbAbstractTree* owner() const override { return mOwner; }
    void setOwner(QzDbAbstractTree* node) override { mOwner = node; }
    /// -1 for a node with an owner, without a name, or named like a child.
    int64_t add(QzDbAbstractTree* node) override;
    QzDbAbstractTree* remove(const wchar_t* name) override;
    bool remove(QzDbAbstractTree* node) override;
    /// A deep copy of the subtree (its own status kCloned, plus kModified when it
    /// got children or data); children that are not QzDbTree nodes are left out.
    QzDbAbstractTree* clone() const override;
    void accept(QzDbTreeVisitor& visitor) override;
    /// Takes ownership; the data the node holds is deleted first. Handing the node
    /// the data it already holds changes nothing.
    virtual void setNodeData(QzDbAbstractNodeData* data);
    virtual QzDbAbstractNodeData* nodeData() const { return mData; }
    /// The first child of exactly that name; null for a null or empty name.
    virtual QzDbAbstractTree* child(const wchar_t* name) const;
    const QzArray<QzDbAbstractTree*>& children() const { return mChildren; }

protected:
    void clear() override;

private:
    void detachFromOwner();
    void deleteChildren();

    QzDbAbstractTree* mOwner = nullptr;
    QzArray<QzDbAbstractTree*> mChildren;
    QzDbAbstractNodeData* mData = nullptr;
};

/// Records the visited node's name, root and leaf state; the derived visitors
/// also hand out its typed node data.
class ZEVA_BASEDB_API QzDbTreeVisitor {
public:
    virtual ~QzDbTreeVisitor();
    QzDbTreeVisitor(const QzDbTreeVisitor&) = delete;
    QzDbTreeVisitor& operator=(const QzDbTreeVisitor&) = delete;
    virtual void visitChild(QzDbTree* node);
    virtual void visitWorkWithChild(QzDbTree* node) { visitChild(node); }
    virtual void visitViewChild(QzDbTree* node) { visitChild(node); }
    virtual void visitPropsChild(QzDbTree* node) { visitChild(node); }
    bool isLeaf() const { return mIsLeaf; }
    bool isRoot() const { return mIsRoot; }
    const wchar_t* nodeName() const { return mNodeName; }

protected:
    QzDbTreeVisitor() = default;

private:
    bool mIsLeaf = true;
    bool mIsRoot = true;
    wchar_t* mNodeName = nullptr;
};

class ZEVA_BASEDB_API QzDispWorkWithVisitor : public QzDbTreeVisitor {
public:
    QzDispWorkWithVisitor() = default;
    void visitChild(QzDbTree* node) override { visitWorkWithChild(node); }
    void visitWorkWithChild(QzDbTree* node) override;
    virtual QzDbObjForData* worksWith() const { return mResult; }

private:
    QzDbObjForData* mResult = nullptr;
};

class ZEVA_BASEDB_API QzDispViewVisitor : public QzDbTreeVisitor {
public:
    QzDispViewVisitor() = default;
    void visitChild(QzDbTree* node) override { visitViewChild(node); }
    void visitViewChild(QzDbTree* node) override;
    virtual QzDbViewData* view() const { return mResult; }

private:
    QzDbViewData* mResult = nullptr;
};

class ZEVA_BASEDB_API QzDispPropsVisitor : public QzDbTreeVisitor {
public:
    QzDispPropsVisitor() = default;
    void visitChild(QzDbTree* node) override { visitPropsChild(node); }
    void visitPropsChild(QzDbTree* node) override;
    virtual QzDbPropsData* displayProps() const { return mResult; }

private:
    QzDbPropsData* mResult = nullptr;
};
