#pragma once
/// \file Architecture dimensions: creating one from another and turning an
/// associative dimension into a manual one whose points are fixed.
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "qelarch/QelDbDimensionGroup.h"

class KvDbEntity;

class ZEVA_BASEDB_API QzDbDimensionUtils {
public:
    /// Turns the dimension (open) into a manual dimension of the same look in
    /// its drawing, its exploded plain entities (host dimensions left out)
    /// appended to `newEntities`. 15 for a missing or other entity; 0 without
    /// conversion for fewer than two distinct points. The dimension stays open
    /// (for write once the conversion upgraded it) and is not erased.
    [[nodiscard]] static Korv::ErrorStatus convertQelDimToManualQelDim(KvDbEntity* dimension,
                                                                       KvArray<void*>& newEntities);
    /// A new dimension (not in a drawing; the caller adds or deletes it) like the
    /// template, with the given location, style and manual points. 15 for a
    /// missing template or a dimension that cannot be made.
    [[nodiscard]] static Korv::ErrorStatus
    createDimension(const QelDbDimensionGroup* templ, QelDbDimensionGroup*& created, KvGePoint3d* location = nullptr,
                    KvDbObjectId* style = nullptr, KvArray<KvGePoint3d>* points = nullptr,
                    KvArray<int>* chains = nullptr);
    /// The dimension's extension-line records without consecutive duplicates,
    /// with the override points of each chain left out, and the chain of each.
    /// 15 null dimension, 335 no usable records.
    [[nodiscard]] static Korv::ErrorStatus
    processExtLinePoints(QelDbDimensionGroup* dimension, int chainCount,
                         std::vector<QelDimensionBasicTypes::ExtensionLinePoints>& records, QzArray<int>& chainOfPoint,
                         bool applyOverrides);
    /// The dimension's override object, open for read. 15 null dimension or no
    /// overrides dictionary, 22 none in it.
    [[nodiscard]] static Korv::ErrorStatus getDimOverride(QelDbDimensionGroup* dimension,
                                                          QelDbDimensionGroupOverride*& override);
    /// 1, or the annotation scale of an annotative dimension. 15 null dimension.
    [[nodiscard]] static Korv::ErrorStatus getScaleAnnotation(QelDbDimensionGroup* dimension, double& scale);
};
