#pragma once
/// \file The order of rooms and room groups in the area evaluation and its
/// template outputs: by number as text.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/export.h"

/// `target` := the entries of `source` sorted by number in ascending ordinal,
/// case-sensitive text order ("10" before "2", capitals before lower case);
/// entries with equal numbers keep their source order.
KV_EXPORT void sortAreaEvalEntries(const QzArray<AreaEvalData>& source, QzArray<AreaEvalData>& target);
