/// \file The point monitor of the beam and brace commands.
#include "ZevaPlanesUi/JnUiPlanesPointMonitor.h"

#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvwin/kernel.h"
#include "qelarch/QelDbMembers.h"

namespace {
void recordAperture(const KvDbObjectId& id) {
    ZevaDbPlanesManager* manager = nullptr;
    if (ZevaDbPlanesManager::open(manager, KvDb::kForWrite, kvdbHostApplicationServices()->workingDatabase()) !=
        Korv::eOk)
        return;
    manager->setApertureId(id);
    manager->close();
}

bool addsMembersIgnoringCase(const std::wstring& name) {
    return _wcsicmp(name.c_str(), L"QELSBEAMADD") == 0 || _wcsicmp(name.c_str(), L"QELSBRACEADD") == 0;
}
} // namespace

JnUiPlanesPointMonitor::~JnUiPlanesPointMonitor() = default;

bool JnUiPlanesPointMonitor::excludeFromOsnapCalculation(const KvArray<KvDbObjectId>&, intptr_t) { return false; }

Korv::ErrorStatus JnUiPlanesPointMonitor::monitorInputPoint(const KvEdInputPoint& input, KvEdInputPointMonitorResult&) {
    if (input.pickedEntities().isEmpty()) return Korv::eOk;
    const KvDbObjectId picked = input.pickedEntities()[0];
    std::wstring command;
    if (kvcore::runningCommandName(command) != Korv::eOk || !addsMembersIgnoringCase(command)) return Korv::eOk;

    KvRxClass* cls = QzDbUtils::getClass(picked);
    if (cls == QelsDbMember::desc()) {
        recordAperture(picked);
        return Korv::eOk;
    }
    if (cls != KvDbBlockReference::desc()) return Korv::eOk;

    KvDbBlockReference* reference = nullptr;
    if (kvdbOpenObject(reference, picked, KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    const KvDbObjectId blockId = reference->blockTableRecord();
    reference->close();
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    std::vector<KvDbObjectId> members;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            if (it->getEntityId(id) == Korv::eOk && QzDbUtils::getClass(id) == QelsDbMember::desc())
                members.push_back(id);
        }
        delete it;
    }
    block->close();
    if (members.empty()) return Korv::eOk;

    // Positions as the definition stores them: the reference's placement is not applied.
    KvDbObjectId nearest = members.front();
    double best = 0.0;
    if (QelsDbMember* first = nullptr; kvdbOpenObject(first, nearest, KvDb::kForRead) == Korv::eOk) {
        best = first->closestPointTo(input.lastPoint()).distanceTo(input.lastPoint());
        first->close();
    }
    for (size_t i = 1; i < members.size(); ++i) {
        QelsDbMember* member = nullptr;
        if (kvdbOpenObject(member, members[i], KvDb::kForRead) != Korv::eOk) continue;
        const double distance = member->closestPointTo(input.lastPoint()).distanceTo(input.lastPoint());
        member->close();
        if (distance < best) {
            best = distance;
            nearest = members[i];
        }
    }
    recordAperture(nearest);
    return Korv::eOk;
}
