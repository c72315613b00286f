/// \file The shadow service.
#include "ZevaShadowDb/ZevaIfShadowImp.h"

#include "ZevaShadowDb/ZevaDbShadowStyle.h"
#include "ZevaShadowDb/ZevaDictShadowStyle.h"

ZevaIfShadowImp::ZevaIfShadowImp() = default;
ZevaIfShadowImp::~ZevaIfShadowImp() = default;

QelDict* ZevaIfShadowImp::createDictStyle(const KvRxClass*, KvDbDatabase* database) {
    return new ZevaDictShadowStyle(database);
}

Korv::ErrorStatus ZevaIfShadowImp::copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                 QelDbDictRecord* target) {
    ZevaDbShadowStyle* style = ZevaDbShadowStyle::cast(target);
    if (style == nullptr || styleClass == nullptr || styleClass != ZevaDictShadowStyle::desc())
        return Korv::eWrongClass;
    return style->copyFrom(source);
}
