// Built-in host commands: U, UNDO (number, BEgin, End, Mark, Back), ERASE,
// MOVE, COPY, ROTATE, SCALE, REGEN, REGENALL, ZOOM.
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvge/KvGeMatrix3d.h"

namespace {

void out(const std::wstring& text) { kv::Transcript::instance().write(text); }

KvDbDatabase* curDb() {
    KvApDocument* doc = kvDocManagerPtr()->curDocument();
    return doc ? doc->database() : nullptr;
}

void undoGroups(int count) {
    KvDbDatabase* db = curDb();
    if (!db) return;
    for (int i = 0; i < count; ++i) {
        if (db->numUndoGroups() == 0) {
            out(L"Everything has been undone\n");
            return;
        }
        std::wstring name = db->undoGroupName(0);
        Korv::ErrorStatus es = db->undo(1);
        if (es != Korv::eOk) {
            out(L"Cannot undo " + name + L" (status " + std::to_wstring(static_cast<int>(es)) + L")\n");
            return;
        }
        out(L"Undone: " + name + L"\n");
    }
}

void commandU() { undoGroups(1); }

void commandUndo() {
    KvDbDatabase* db = curDb();
    if (!db) return;
    // "Group" is the older name of BEgin; it is accepted but not shown.
    kvedInitGet(RSG_NOZERO | RSG_NONEG, L"BEgin End Mark Back Group");
    int n = 1;
    int rc = kvedGetInt(L"Enter the number of operations to undo or [BEgin/End/Mark/Back] <1>: ", &n);
    if (rc == RTNONE) n = 1;
    else if (rc == RTCAN || rc == RTERROR) return;
    if (rc == RTKWORD) {
        wchar_t kw[512];
        if (kvedGetInput(kw) != RTNORM) return;
        std::wstring k = kw;
        if (k == L"BEgin" || k == L"Group") {
            // The group stays open after UNDO returns; later commands nest in it.
            (void)db->beginUndoGroup(L"GROUP");  // cannot fail
        } else if (k == L"End") {
            if (db->undoGroupDepth() > 0) (void)db->endUndoGroup();  // a group is open: cannot fail
        } else if (k == L"Mark") {
            (void)db->setUndoMark();  // outside a group: cannot fail
        } else if (k == L"Back") {
            int undone = 0;
            Korv::ErrorStatus es = db->undoBack(&undone);
            if (es == Korv::eOk) out(L"Undone: " + std::to_wstring(undone) + L"\n");
            else out(L"Everything has been undone\n");
        }
        return;
    }
    undoGroups(n);
}

// The objects of a selection prompt; false when nothing was selected.
bool selectObjects(std::vector<KvDbObjectId>& ids) {
    ads_name ss;
    if (kvedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return false;
    kvcore::selectionSetIds(ss, ids);
    kvedSSFree(ss);
    return !ids.empty();
}

// Transforms the objects; prints how many refused.
void transformAll(const std::vector<KvDbObjectId>& ids, const KvGeMatrix3d& m, const wchar_t* verb) {
    const kvcore::TransformSetScope transformed(ids);
    int refused = 0;
    for (const auto& id : ids) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForWrite) != Korv::eOk) {
            ++refused;
            continue;
        }
        if (e->transformBy(m) != Korv::eOk) ++refused;
        e->close();
    }
    if (refused > 0) out(std::to_wstring(refused) + L" objects could not be " + verb + L".\n");
}

bool basePoint(KvGePoint3d& base) {
    ads_point p;
    if (kvedGetPoint(nullptr, L"Specify base point: ", p) != RTNORM) return false;
    base = KvGePoint3d(p[0], p[1], p[2]);
    return true;
}

void commandErase() {
    std::vector<KvDbObjectId> ids;
    if (!selectObjects(ids)) return;
    for (const auto& id : ids) {
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, id, KvDb::kForWrite) != Korv::eOk) continue;
        (void)o->erase();  // an object already erased needs nothing more
        o->close();
    }
    kvcore::setPickFirst({});
}

void commandMove() {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!selectObjects(ids) || !basePoint(base)) return;
    ads_point b = {base.x, base.y, base.z}, to;
    if (kvedGetPoint(b, L"Specify second point: ", to) != RTNORM) return;
    transformAll(ids, KvGeMatrix3d::translation(KvGePoint3d(to[0], to[1], to[2]) - base), L"moved");
}

void commandCopy() {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!selectObjects(ids) || !basePoint(base)) return;
    KvDbDatabase* db = ids.front().database();
    if (!db) return;
    for (;;) {
        ads_point b = {base.x, base.y, base.z}, to;
        kvedInitGet(0, L"Exit");
        if (kvedGetPoint(b, L"Specify second point or [Exit] <Exit>: ", to) != RTNORM) return;
        KvDbObjectIdArray list;
        for (const auto& id : ids) list.append(id);
        KvDbIdMapping map;
        KvDbObjectId owner = KvDbObjectId();
        {
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, ids.front(), KvDb::kForRead) != Korv::eOk) return;
            owner = e->ownerId();
            e->close();
        }
        if (db->deepCloneObjects(list, owner, map) != Korv::eOk) {
            out(L"The objects could not be copied.\n");
            return;
        }
        std::vector<KvDbObjectId> copies;
        for (const auto& id : ids) {
            KvDbIdPair pair(id, KvDbObjectId(), false);
            if (map.compute(pair) && !pair.value().isNull()) copies.push_back(pair.value());
        }
        transformAll(copies, KvGeMatrix3d::translation(KvGePoint3d(to[0], to[1], to[2]) - base), L"copied");
    }
}

void commandRotate() {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!selectObjects(ids) || !basePoint(base)) return;
    ads_point b = {base.x, base.y, base.z};
    double angle = 0;
    if (kvedGetAngle(b, L"Specify rotation angle: ", &angle) != RTNORM) return;
    transformAll(ids, KvGeMatrix3d::rotation(angle, KvGeVector3d(0, 0, 1), base), L"rotated");
}

void commandScale() {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!selectObjects(ids) || !basePoint(base)) return;
    ads_point b = {base.x, base.y, base.z};
    double factor = 1;
    kvedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    if (kvedGetDist(b, L"Specify scale factor: ", &factor) != RTNORM) return;
    transformAll(ids, KvGeMatrix3d::scaling(factor, base), L"scaled");
}

void noOp() {}

const bool gRegistered = [] {
    KvEdCommandStack& cs = KvEdCommandStack::instance();
    // The host's own names are unique in their group, so a refusal is a bug here.
    auto add = [&cs](const wchar_t* name, int flags, void (*handler)()) {
        [[maybe_unused]] Korv::ErrorStatus es = cs.addCommand(L"KORVEX_HOST", name, name, flags, handler);
        assert(es == Korv::eOk && "a host command name is registered twice");
    };
    const int undoFlags = KvEd::kModal | KvEd::kNoUndoMarker;
    add(L"U", undoFlags, &commandU);
    add(L"UNDO", undoFlags, &commandUndo);
    add(L"ERASE", KvEd::kModal | KvEd::kUsePickSet, &commandErase);
    add(L"MOVE", KvEd::kModal | KvEd::kUsePickSet, &commandMove);
    add(L"COPY", KvEd::kModal | KvEd::kUsePickSet, &commandCopy);
    add(L"ROTATE", KvEd::kModal | KvEd::kUsePickSet, &commandRotate);
    add(L"SCALE", KvEd::kModal | KvEd::kUsePickSet, &commandScale);
    add(L"REGEN", KvEd::kNoUndoMarker, &noOp);
    add(L"REGENALL", KvEd::kNoUndoMarker, &noOp);
    add(L"ZOOM", KvEd::kTransparent | KvEd::kNoUndoMarker, &noOp);
    return true;
}();

} // namespace
