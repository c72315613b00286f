#pragma once
/// \file The record of one explode-based conversion run: its settings and state, the two
/// process-wide class lists (objects copied as they are, dimension classes), the output map of
/// produced entities and the record of an object's own block.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZevaUtilUi/JnUi2DElementsDialog.h"
#include "kvbase/export.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class KvDbBlockTableRecord;
class KvDbEntity;

/// Produced entities, not yet in any drawing, by the object they came from (the null id: straight
/// into the target block). Whoever takes an entity out appends it to a drawing or deletes it.
using ZevaUiOutputMap = std::multimap<KvDbObjectId, KvDbEntity*>;

/// The block made for one converted object.
struct KV_EXPORT ObjectBlockRecord {
    KvDbBlockTableRecord* block = nullptr;
    KvGePoint3d insertionPoint;
    std::wstring layerName;
    std::wstring linetypeName;
    std::wstring blockName;
};

class KV_EXPORT ZevaUiConversionJob {
public:
    /// 0 a DXF file or the explode of a selection, 1 a DWG file, 2 in place.
    enum OutputKind { kDxfOrSelection = 0, kDwg = 1, kInPlace = 2 };

    /// A job of the mode; format 2018 drawing (64).
    explicit ZevaUiConversionJob(int mode);
    ~ZevaUiConversionJob();
    ZevaUiConversionJob(const ZevaUiConversionJob&) = delete;
    ZevaUiConversionJob& operator=(const ZevaUiConversionJob&) = delete;

    /// Refills both class lists; the raster image classes join the copied ones only when the host
    /// has them.
    static void resetClassSets();
    /// Takes the first equal name out of the copied classes, so that its objects are exploded.
    static void removeCopiedClass(const wchar_t* className);
    /// Whether the name is a copied class or, with `countDimensions`, a dimension class (exact).
    static bool isCopiedClass(const wchar_t* className, bool countDimensions);
    static const std::vector<std::wstring>& copiedClasses();
    static const std::vector<std::wstring>& dimensionClasses();
    /// Empties both lists (the module's unload).
    static void clearClassSets();

    int outputKind = kDxfOrSelection;
    bool convertRooms = false;
    std::set<std::wstring> thawedLayers;
    std::set<std::wstring> unlockedLayers;
    KvDbIdMapping idMapping;
    int objectCount = 0;
    int convertedCount = 0;
    std::set<std::wstring> neglectedLayers;
    std::map<KvDbEntity*, double> dimensionFactors;
    JnUi2DConversionData settings;
};
