/// \file The member style store: a named member style read into a style data
/// record, and a record stored as the style of its name.
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "ZevaWindowUi/QzUiStructureDialogManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDict.h"

namespace {

KvDbDatabase* storeDrawing() {
    auto* services = kvdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

// Whether the standard representations are hidden; never without the priorities module.
bool hideStandardReps() {
    ZevaIfPriorities* priorities = queryIfPriorities();
    return priorities != nullptr && priorities->hideQELReps();
}

// The edited display tree and the member class's display properties into an open style.
void writeDisplay(KvDbObject*& style, bool hide) {
    QzDbDispPropsManager& props = QzDbStructuralMemberDisplayManager::baseInstance();
    (void)props.saveCurrentContent();
    (void)props.applyToStyle(QelsDbMember::desc(), style, hide);
}

} // namespace

QzUiStructureStyleManager& QzUiStructureStyleManager::instance() {
    static std::unique_ptr<QzUiStructureStyleManager> holder;
    if (!holder) holder.reset(new QzUiStructureStyleManager());
    return *holder;
}

QzUiStructureStyleManager::~QzUiStructureStyleManager() = default;

std::unique_ptr<QelDict> QzUiStructureStyleManager::openStyleDictionary(const KvRxClass* styleClass, KvDbDatabase* db) {
    if (styleClass != QelsDbMemberStyle::desc()) return nullptr;
    return std::make_unique<QelDict>(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(),
                                     db);
}

bool QzUiStructureStyleManager::getStyleData(QzDbStrStyleData& data, const KvRxClass* styleClass) {
    if (data.name.IsEmpty()) return false;
    std::unique_ptr<QelDict> styles = openStyleDictionary(styleClass, storeDrawing());
    if (!styles || !styles->isUsable()) return false;
    KvDbObjectId id;
    if (styles->getIdExact(data.name, id) != Korv::eOk || id.isNull() || !id.isValid()) return false;
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk || style == nullptr) return false;
    // A style without stored values keeps the record's defaults; one whose values could not be
    // read answers false like a style that does not open.
    const Korv::ErrorStatus read = zeva::unlessMissing(QzDbStrManager::instance().getStyleData(style, data));
    style->close();
    return read == Korv::eOk;
}

bool QzUiStructureStyleManager::saveStyle(const QzDbStrStyleData& data, const KvRxClass*, Korv::ErrorStatus* why) {
    const auto failed = [why](Korv::ErrorStatus status) {
        if (why != nullptr) *why = status;
        return false;
    };
    if (data.name.IsEmpty()) return failed(Korv::eBadInput);
    std::unique_ptr<QelDict> styles = openStyleDictionary(QelsDbMemberStyle::desc(), storeDrawing());
    if (!styles || !styles->isUsable()) return failed(Korv::eNoDrawing);
    const bool hide = hideStandardReps();
    QzDbStrManager& manager = QzDbStrManager::instance();
    KvDbObjectId id;
    const Korv::ErrorStatus lookup = styles->getIdExact(data.name, id);
    if (lookup != Korv::eOk && lookup != Korv::eKeyAbsent) return failed(lookup);
    if (lookup == Korv::eKeyAbsent) {
        KvDbObject* made = nullptr;
        const Korv::ErrorStatus created = manager.createStyle(data, made);
        if (created != Korv::eOk || made == nullptr) {
            delete made;
            return failed(created != Korv::eOk ? created : Korv::eNotCreated);
        }
        auto* record = QelDbDictRecord::cast(made);
        const Korv::ErrorStatus filed =
            record != nullptr ? styles->addNewRecord(data.name, record, id) : Korv::eWrongClass;
        if (filed != Korv::eOk) {
            delete made; // never filed: no orphan style stays behind
            return failed(filed);
        }
        // Filing closed the new style: the display goes in through a write open.
    }
    KvDbObject* style = nullptr;
    const Korv::ErrorStatus opened = kvdbOpenObject(style, id, KvDb::kForWrite);
    if (opened != Korv::eOk || style == nullptr) return failed(opened != Korv::eOk ? opened : Korv::eNullPointer);
    (void)manager.applyStyleData(style, data);
    writeDisplay(style, hide);
    if (style != nullptr) style->close();
    return true;
}
