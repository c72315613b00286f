/// \file Evaluation-list entries: filling one from its object and converting
/// edited lists into the settings object's stored entries.
#include "ZevaQuantitiesDb/AreaEvalData.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaAreaMemberTexts.h"
#include "core/ZevaQntSideDrawing.h"
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "qelprofile/QelGeProfile.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

CString withStory(bool add, const std::wstring& level, const CString& text) {
    if (!add) return text;
    return CString(level.c_str()) + L"-" + text;
}

} // namespace

bool zq::memberTexts(const KvDbObjectId& id, double reduction, bool groupLivingArea, CString& number,
                     CString& description, CString& level, double& area) {
    ZevaDbRoomGroup* group = nullptr;
    if (kvdbOpenObject(group, id, KvDb::kForRead) == Korv::eOk) {
        number = group->roomGroupNumber();
        description = group->description();
        level = group->level().c_str();
        area = groupLivingArea ? group->livingArea() : group->area();
        group->close();
        return true;
    }
    ZevaDbAreaRoom* room = nullptr;
    if (kvdbOpenObject(room, id, KvDb::kForRead) != Korv::eOk) return false;
    bool toName = false, toNumber = false;
    // A style that cannot be read gives no story in front, as a style that adds none.
    (void)JnDbAreaRoomManager::instance().getStoryNaming(room, toName, toNumber);
    description = withStory(toName, room->level(), room->description());
    number = withStory(toNumber, room->level(), room->roomNumber());
    level = room->level().c_str();
    if (reduction == -1.0) {
        area = room->livingArea();
    } else {
        const double full = room->profile().area();
        area = full - full * reduction / 100.0;
    }
    room->close();
    return true;
}

bool zq::isAreaRoom(const KvDbObjectId& id) {
    ZevaDbAreaRoom* room = nullptr;
    if (kvdbOpenObject(room, id, KvDb::kForRead) != Korv::eOk) return false;
    room->close();
    return true;
}

void AreaEvalData::initData(const double& reduction) {
    xrefMissing = false;
    if (xrefName.IsEmpty()) {
        (void)zq::memberTexts(objectId, reduction, false, number, description, level, area);
        return;
    }
    // Others may read the file meanwhile, never write it; the database goes at once.
    const zq::SideDrawing side(xrefName.GetString(), _SH_DENYWR);
    if (side.status() != Korv::eOk) {
        xrefMissing = true;
        return;
    }
    (void)zq::memberTexts(side.idOf(handle), reduction, false, number, description, level, area);
}

namespace {

using Vars = ZevaDbVarsAreasQuantities;

template <class Entry>
Vars::localAreaEval localOf(const Entry& e) {
    Vars::localAreaEval out;
    out.objectId = e.objectId;
    out.handle = e.handle;
    // Stored entries keep the reference's block, as the settings' filing expects.
    const KvDbObjectId& ref = ZevaDbApp::getXRefDefIdFor(e.objectId, e.xrefHandle, e.refPath);
    if (!ref.isNull()) {
        out.xrefId = ref;
        out.xrefHandle = e.xrefHandle;
        out.refPath = e.refPath;
    }
    return out;
}

template <class Entry>
Vars::areaEval namedOf(const Entry& e) {
    Vars::areaEval out;
    out.xrefName = e.xrefName;
    out.handle = e.handle;
    out.selected = e.selected;
    return out;
}

template <class Entry, class Texts>
void store(const QzArray<Entry>& list, QzArray<Vars::localAreaEval>& local, QzArray<Vars::areaEval>& named,
           const Texts& texts) {
    local.RemoveAll();
    named.RemoveAll();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const Entry& e = list[i];
        if (!e.xrefName.IsEmpty()) {
            Vars::areaEval n = namedOf(e);
            texts(e, n);
            named.Add(n);
        } else if (e.selected) {
            local.Add(localOf(e));
        }
    }
}

} // namespace

void AreaEvalLists::toStored(const QzArray<AreaEvalData>& list, QzArray<Vars::localAreaEval>& local,
                             QzArray<Vars::areaEval>& named) {
    store(list, local, named, [](const AreaEvalData& e, Vars::areaEval& n) {
        n.number = e.number;
        n.description = e.description;
        n.level = e.level;
    });
}

void AreaEvalLists::toStored(const QzArray<VolumeEvalData>& list, QzArray<Vars::localAreaEval>& local,
                             QzArray<Vars::areaEval>& named) {
    store(list, local, named, [](const VolumeEvalData&, Vars::areaEval&) {});
}

AreaEvalData AreaEvalLists::fromStored(const Vars::areaEval& stored) {
    AreaEvalData e;
    e.xrefName = stored.xrefName;
    e.handle = stored.handle;
    e.selected = stored.selected;
    e.number = stored.number;
    e.description = stored.description;
    e.level = stored.level;
    return e;
}

bool AreaEvalLists::isListed(const QzArray<Vars::localAreaEval>& local, const KvDbObjectId& id,
                             const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& refPath) {
    for (INT_PTR i = 0; i < local.GetSize(); ++i) {
        const Vars::localAreaEval& e = local[i];
        if (e.objectId == id && e.xrefHandle == xrefHandle && e.refPath == refPath) return true;
    }
    return false;
}
