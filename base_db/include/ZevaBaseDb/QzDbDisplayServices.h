#pragma once
/// \file Services the body functions reach through the display-properties model,
/// the entity utilities and other modules: the display-properties manager's
/// override look-up, the current model display set, block entities, and the
/// areas and priorities services.
///
/// The areas module implements the operations below on its service object; a
/// service object that does not derive from the operations class answers as if
/// the module were not loaded. The priorities service declares its body
/// operations itself (ZevaIfPriorities).
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "volumod/Body.h"

class KvDbBlockTableRecord;
class KvDbDatabase;
class KvDbDictionary;
class KvDbObject;
class KvRxClass;
class QelDbDispRepSet;
class QelDbGeo;
class ZevaIfAreas;
class ZevaIfPriorities;

/// Operations of the areas service used by the body functions.
class ZEVA_BASEDB_API QzDbAreasBodyOps {
public:
    virtual ~QzDbAreasBodyOps();
    /// The short under item code 70 of the object's "ZINTARELX2000_PROPS" record;
    /// -1 when there is none.
    virtual short getLegacyProps(const KvDbObject* object) = 0;
};

/// The areas module's service; null while the areas module is not loaded.
ZEVA_BASEDB_API ZevaIfAreas* queryIfAreas();
/// The priorities module's service; null while the priorities module is not loaded.
ZEVA_BASEDB_API ZevaIfPriorities* queryIfPriorities();
/// The body operations of the areas service (null for a null service or one that
/// does not offer them).
ZEVA_BASEDB_API QzDbAreasBodyOps* areasBodyOps(ZevaIfAreas* service);

// The current model set (QzDbEntityUtils::getCurrentModelSet) and the other set look-ups.
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
