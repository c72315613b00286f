// Sample command of the main job: PRIOPLANREPS draws every wall, slab, door and structural member
// of the drawing through the module's plan representation of its class into a counting stream and
// prints per object the representation and the primitives per display component; for each wall
// also its cutting references before, during and after the drawing.
#include <map>
#include <memory>
#include <string>

#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRep.h"

namespace {
// Counts lines, arcs and hatches per display component; notes a wall's references at the first.
class PlanCountStream : public QelStreamKorv {
public:
    struct Counts {
        int lines = 0, arcs = 0, hatches = 0;
    };
    std::map<int, Counts> perComponent;
    const QelDbWall* wall = nullptr;
    int referencesDuring = -1;
    void streamWcs(const KvGePoint3d&, const KvGePoint3d&) override { note().lines++; }
    void streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int) override {
        note().lines += points.length() - (closed ? 0 : 1);
    }
    void streamWcsArc(const KvGePoint3d&, double, const KvGeVector3d&, const KvGePoint3d&,
                      const KvGePoint3d&) override {
        note().arcs++;
    }
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>&, const wchar_t*, double, double) override {
        note().hatches++;
    }

private:
    Counts& note() {
        if (wall != nullptr && referencesDuring < 0) referencesDuring = wall->numCutReferences();
        return perComponent[currentDisplayComponent()];
    }
};

int planRepReferences(const KvDbObjectId& id) {
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) return -1;
    const int n = wall->numCutReferences();
    wall->close();
    return n;
}

void planRepDraw(const QelDbDispRep& rep, const KvDbObjectId& id, const wchar_t* what, int number) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return;
    const bool isWall = QelDbWall::cast(entity) != nullptr;
    const int before = isWall ? planRepReferences(id) : 0;
    PlanCountStream stream;
    stream.setDatabase(entity->database());
    if (isWall) stream.wall = QelDbWall::cast(entity);
    std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    data->setEntity(entity);
    data->setStream(&stream);
    data->setDispProps(props.get());
    stream.pushObject(entity);
    if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
        rep.draw(&stream, data.get());
        rep.postDraw(&stream, data.get());
    }
    stream.popObject();
    entity->close();
    kvutPrintf(L"%ls %d: %ls", what, number, rep.isA()->name());
    for (const auto& [component, counts] : stream.perComponent)
        kvutPrintf(L", component %d: %d lines %d arcs %d hatches", component, counts.lines, counts.arcs,
                   counts.hatches);
    kvutPrintf(L"\n");
    if (isWall)
        kvutPrintf(L"%ls %d references: before %d, during %d, after %d\n", what, number, before,
                   stream.referencesDuring < 0 ? before : stream.referencesDuring, planRepReferences(id));
}
} // namespace

void priorityPlanReps() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"PRIOPLANREPS: no drawing.\n");
        return;
    }
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    const ZevaDbDispRepWallPlan wallPlan;
    const ZevaDbDispRepSlabPlan slabPlan;
    const ZevaDbDispRepDoorPlan doorPlan;
    const ZevaDbDispRepMemberPlan memberPlan;
    const struct {
        const KvRxClass* cls;
        const QelDbDispRep* rep;
        const wchar_t* what;
    } kinds[] = {{QelDbWall::desc(), &wallPlan, L"Wall"},
                 {QelDbSlab::desc(), &slabPlan, L"Slab"},
                 {QelDbDoor::desc(), &doorPlan, L"Door"},
                 {QelsDbMember::desc(), &memberPlan, L"Member"}};
    for (const auto& kind : kinds) {
        int number = 0;
        for (int i = 0; i < ids.length(); ++i) {
            KvDbObject* o = nullptr;
            if (kvdbOpenObject(o, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            const bool ofKind = o->isA() == kind.cls;
            o->close();
            if (ofKind) planRepDraw(*kind.rep, ids[i], kind.what, ++number);
        }
    }
}
