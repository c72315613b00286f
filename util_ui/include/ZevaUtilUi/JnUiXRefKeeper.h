#pragma once
/// \file The keeper of a drawing's external references while a detail is detached: it records
/// every reference (block, file, place, scale, rotation and the block that holds it), binds or
/// detaches the references for the detach run, and afterwards attaches the files again and
/// puts each reference back into the block it came from. References whose file is unloaded or
/// could not be read are left as they are: they could not be attached again.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeScale3d.h"

class KvDbDatabase;

class KV_EXPORT JnUiXRefKeeper {
public:
    /// The one record, made empty on first use and kept while the plug-in is loaded.
    static JnUiXRefKeeper& instance();

    void clear();
    /// The ids and names of the drawing's external-reference blocks (null: the working drawing).
    [[nodiscard]] Korv::ErrorStatus listXRefBlocks(std::vector<KvDbObjectId>& ids, std::vector<std::wstring>& names,
                                                   KvDbDatabase* db = nullptr);
    [[nodiscard]] Korv::ErrorStatus collect(KvDbDatabase* db = nullptr);
    [[nodiscard]] Korv::ErrorStatus detachAll(KvDbDatabase* db = nullptr);
    [[nodiscard]] Korv::ErrorStatus bindAll(bool insert, KvDbDatabase* db = nullptr);
    [[nodiscard]] Korv::ErrorStatus reattach(KvDbDatabase* db = nullptr);

    // One entry per recorded reference.
    std::vector<std::wstring> names;
    /// Empty for a reference that lies inside another external reference.
    std::vector<std::wstring> paths;
    std::vector<KvGePoint3d> insertionPoints;
    std::vector<KvGeScale3d> scales;
    std::vector<double> rotations;
    /// The block (a space, a layout or a block definition) that holds the reference.
    std::vector<KvDbObjectId> owners;
};
