/// \file The utilities service: symbol-line style dictionaries and style copies for the style
/// import and export of the UI framework.
#include "ZevaUtilDb/ZevaIfD2UtilitiesImp.h"

#include "ZevaUtilDb/ZevaDbSymLineStyle.h"

ZevaIfD2UtilitiesImp::ZevaIfD2UtilitiesImp() = default;
ZevaIfD2UtilitiesImp::~ZevaIfD2UtilitiesImp() = default;

QelDict* ZevaIfD2UtilitiesImp::createDictStyle(const KvRxClass*, KvDbDatabase* database) {
    return new ZevaDictSymLineStyle(database);
}

Korv::ErrorStatus ZevaIfD2UtilitiesImp::copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                      QelDbDictRecord* target) {
    if (styleClass == nullptr || styleClass != ZevaDictSymLineStyle::desc()) return Korv::eOk;
    ZevaDbSymLineStyle* from = ZevaDbSymLineStyle::cast(source);
    ZevaDbSymLineStyle* to = ZevaDbSymLineStyle::cast(target);
    if (from == nullptr || to == nullptr) return Korv::eNothingThere;
    to->setStyleData(from->styleData());
    to->setExtDescription(from->extDescription());
    return Korv::eOk;
}
