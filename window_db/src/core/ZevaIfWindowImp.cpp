/// \file The window module's service object: member styles copied with their parameters.
#include "ZevaWindowDb/ZevaIfWindowImp.h"

#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "qelarch/QelDbStyles.h"

ZevaIfWindowImp::ZevaIfWindowImp() = default;
ZevaIfWindowImp::~ZevaIfWindowImp() = default;

Korv::ErrorStatus ZevaIfWindowImp::copyFromStyle(const KvRxClass* /*styleClass*/, QelDbDictRecord* source,
                                                 QelDbDictRecord* target) {
    QzDbStrStyleData data;
    if (source == nullptr || target == nullptr) return Korv::eBadInput;
    auto* from = QelsDbMemberStyle::cast(source);
    auto* to = QelsDbMemberStyle::cast(target);
    if (from == nullptr || to == nullptr) return Korv::eNothingThere;
    (void)to->prepareCopy();
    // Between two drawings the host's own copy would carry the source drawing's ids over.
    if (to->database() == nullptr || to->database() == from->database()) (void)to->copyFrom(from);
    (void)to->copyStyleContentFrom(from);
    int savedType = QzDbStructureStyleData::kFreeComponents;
    if (data.getNewData(from) == Korv::eOk) savedType = data.memberType;
    const Korv::ErrorStatus status = QzDbStrManager::instance().getStyleData(from, data);
    if (savedType != QzDbStructureStyleData::kFreeComponents) data.memberType = savedType;
    // Materials, node shapes and the profile of another drawing are copied into the target's
    // by the writer.
    if (status == Korv::eOk) (void)QzDbStrManager::instance().applyStyleData(to, data);
    (void)to->completeCopy(from);
    return status;
}
