/// \file "ZEVA_AREA_GRV_MOVE": the selected volume rooms moved with the host's
/// move command (the user gives base and second point), then redrawn with
/// their members.
#include "JnUiAreasCommands.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMassElem.h"

namespace {

// The mass groups of one selection answer; false when the prompt was cancelled.
bool selectMassGroups(ads_name ss) {
    resbuf filter = {};
    filter.restype = 0;
    filter.resval.rstring = const_cast<wchar_t*>(L"QelDbMassGroup");
    const QzUiSelectionText::InForce selectionTexts;
    const CString prompt = zeva::areas::text(1045) + L": ";
    const wchar_t* prompts[2] = {prompt.GetString(), prompt.GetString()};
    for (;;) {
        const int rc = kvedSSGet(L":$", prompts, nullptr, &filter, ss);
        if (rc == RTNORM) return true;
        if (rc == RTCAN) return false;
    }
}

} // namespace

namespace zeva::areas::cmd {

void areaGrvMove() {
    if (!JnUiCmdAreas::editGuard()) return;
    ads_name picked = {0, 0};
    if (!selectMassGroups(picked)) return;
    ads_name moved = {0, 0};
    bool haveSet = false;
    KvArray<KvDbObjectId> redraw;
    int32_t length = 0;
    (void)kvedSSLength(picked, &length);
    for (int32_t i = 0; i < length; ++i) {
        ads_name e = {0, 0};
        KvDbObjectId id;
        if (kvedSSName(picked, i, e) != RTNORM || kvdbGetObjectId(id, e) != Korv::eOk) continue;
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) continue;
        const QelDbMassGroup* group = QelDbMassGroup::cast(object);
        if (group != nullptr && QzDbDefinesManager::isVolumeRoom(group, true)) {
            (void)kvedSSAdd(e, haveSet ? moved : nullptr, moved);
            haveSet = true;
            redraw.append(id);
            const KvDbObjectIdArray members = group->memberIds();
            for (int m = 0; m < members.length(); ++m) redraw.append(members[m]);
        }
        object->close();
    }
    kvedSSFree(picked);
    if (haveSet) {
        // The move with the set, Enter to end the selection and two pauses for the points.
        resbuf* tokens = kvutBuildList(RTSTR, L"_.move", 0);
        resbuf* set = kvutNewRb(RTPICKS);
        set->resval.rlname[0] = moved[0];
        set->resval.rlname[1] = moved[1];
        tokens->rbnext = set;
        set->rbnext = kvutBuildList(RTSTR, L"", RTSTR, L"\\", RTSTR, L"\\", 0);
        (void)kvedCommandS(tokens);
        kvutRelRb(tokens);
        kvedSSFree(moved);
    }
    // The volume rooms and their members show where they went.
    for (int i = 0; i < redraw.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, redraw[i], KvDb::kForWrite) != Korv::eOk) break;
        entity->recordGraphicsModified(true);
        entity->close();
    }
}

} // namespace zeva::areas::cmd
