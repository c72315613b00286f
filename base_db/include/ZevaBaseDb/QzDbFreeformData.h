#pragma once
/// \file Statuses of the free-form and composite-roof operations, and the input of a free
/// composite roof swept along a curve.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvdb/KvDbObjectId.h"

class ZEVA_BASEDB_API QzDbFreeformData {
public:
    /// What a free-form or composite-roof operation answers; the roof plug-in turns 1 to 8
    /// into messages.
    enum ErrorStatus {
        eOk = 0,
        /// No body: a source that cannot be read, or a Boolean step or the sweep failed.
        eGeometryFailed = 1,
        /// The section of a sweep could not be made.
        eSectionFailed = 2,
        /// A source object does not open for read.
        eSourceNotOpened = 5,
        /// The user cancelled.
        eCancelled = 7,
        /// Too few points for a path, or the element refused the body.
        eBadBody = 8
    };
};

/// A free composite roof: the outline curve, the width of the swept rectangle across the
/// path and its height along the UCS Z axis (drawing units).
struct QzLineToSolidData {
    KvDbObjectId mSourceId;
    double mWidth = 0.0;
    double mHeight = 0.0;
};
