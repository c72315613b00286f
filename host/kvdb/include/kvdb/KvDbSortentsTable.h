#pragma once
/// \file The draw order of the entities of one block: filed under
/// "KORV_SORTENTS" in the extension dictionary of its block table record.
/// Entities the table does not list are drawn after the listed ones, in the
/// block's own order.
#include "kvdb/KvDbObject.h"

class KV_EXPORT KvDbSortentsTable : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(KvDbSortentsTable);
    KvDbSortentsTable();
    ~KvDbSortentsTable() override;

    /// The key of the table in a block's extension dictionary.
    static const wchar_t* dictionaryKey() { return L"KORV_SORTENTS"; }

    KvDbObjectId blockId() const {
        assertReadEnabled();
        return mBlock;
    }
    void setBlockId(const KvDbObjectId& block);

    /// Every entity of the block, erased ones left out, bottom (drawn first) to top.
    [[nodiscard]] Korv::ErrorStatus getFullDrawOrder(KvDbObjectIdArray& order) const;
    /// Puts `ids` (in their present relative order) directly above `target`.
    /// 3 for a target that is not an entity of the block or that is among `ids`.
    [[nodiscard]] Korv::ErrorStatus moveAbove(const KvDbObjectIdArray& ids, const KvDbObjectId& target);
    /// Lists `ids`, bottom to top, as the draw order; the block's other entities follow
    /// them in block order. 3 for an id that is no entity of the block, or listed twice.
    [[nodiscard]] Korv::ErrorStatus setRelativeDrawOrder(const KvDbObjectIdArray& ids);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectId mBlock;
    KvDbObjectIdArray mOrder;
};
