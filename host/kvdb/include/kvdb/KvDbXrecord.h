#pragma once
/// \file Xrecords: objects that hold a chain of (group code, value) items.
///
/// Object references (codes 330-369) are held as identifiers and handed out as
/// entity names; they are filed as handles.
#include <memory>

#include "kvdb/KvDbObject.h"

struct KvDbItemList;

class KV_EXPORT KvDbXrecord : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(KvDbXrecord);
    KvDbXrecord();
    ~KvDbXrecord() override;

    /// A copy of the items; the caller releases it with kvutRelRb. A record
    /// without items answers eOk and a null chain.
    [[nodiscard]] Korv::ErrorStatus rbChain(resbuf*& chain, KvDbDatabase* auxDb = nullptr) const;
    /// Replaces every item. 50 for an item whose code the host does not know or
    /// whose entity name names no identifier; the record is then unchanged.
    [[nodiscard]] Korv::ErrorStatus setFromRbChain(const resbuf* chain, KvDbDatabase* auxDb = nullptr);
    int numItems() const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    // Host internals.
    const KvDbItemList& items() const { return *mItems; }

private:
    std::unique_ptr<KvDbItemList> mItems;
};
