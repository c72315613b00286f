#pragma once
/// \file Inside the property-set manager: the work-position xrecords and the walks
/// between an object, its property sets and their definitions.
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class QelDbPropertySet;
class QelDbPropertySetDef;

namespace zgps {

inline constexpr const wchar_t* kWorkPositionKey = L"QZ_WORK_POSITION";

/// The set layout (version 6) and the definition layout (version 5): 15 null object,
/// 335 a failed append (the stored xrecord stays), else the status of storing.
Korv::ErrorStatus writeSetXRecord(QelDbPropertySet* set, const JnDbExtCatalogData& material);
Korv::ErrorStatus writeDefinitionXRecord(QelDbPropertySetDef* definition, const JnDbExtCatalogData& material);
/// Set reader: 15 null set, 335 no or an empty xrecord, 3 a malformed chain (what was
/// read before stays in `material`).
Korv::ErrorStatus readSetXRecord(const QelDbPropertySet* set, JnDbExtCatalogData& material, bool switchCodes);
/// Definition reader: 15 null, the fetch status, 335 empty or malformed.
Korv::ErrorStatus readDefinitionXRecord(const QelDbPropertySetDef* definition, JnDbExtCatalogData& material,
                                        bool switchCodes);

/// The object that carries a set: the set's owner is its "QEL_PROPERTY_SETS"
/// dictionary, whose owner is the object's extension dictionary. 15 without working
/// drawing, 335 when the owners are not dictionaries.
Korv::ErrorStatus ownerOfSet(const KvDbObjectId& setId, KvDbObjectId& object);

} // namespace zgps
