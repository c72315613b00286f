// The service look-ups of the body functions, and the entity functions they use.
#include "ZevaBaseDb/QzDbDisplayServices.h"

#include <memory>

#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qeldisplay/QelDispRepManager.h"

QzDbAreasBodyOps::~QzDbAreasBodyOps() = default;

ZevaIfAreas* queryIfAreas() { return zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); }
ZevaIfPriorities* queryIfPriorities() { return zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities"); }

QzDbAreasBodyOps* areasBodyOps(ZevaIfAreas* service) { return dynamic_cast<QzDbAreasBodyOps*>(service); }
