// Sample commands of the main job's room-group step. GROUPPLAN regenerates the
// plan of the drawing's area rooms and room groups through the drawing's display
// system (the rooms first, so that the groups find their members' stamps) into a
// stream that records what it is given, and prints per group its stamp lines
// (text and place), its frame and its connection lines. GROUPPICTURE draws the
// same through the framework's device-context stream into a 320 x 200 picture,
// C:\out\house-groups.bmp. QNTNUMBERS gives the drawing's walls, slabs and
// openings their quantity numbers with labels and numbers the surfaces of every
// area room; QNTNUMBERLIST prints every label's number, object and place.
// VOLUMEPLAN draws every mass group through the drawing's sets "Model" and "Plan"
// and prints what the volume-room representations give: the location marker's
// lines of the model view and the outlines of the plan.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "KvDemoPlanPicture.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Body.h"

namespace {

constexpr int kGroupPictureWidth = 320;
constexpr int kGroupPictureHeight = 200;
const wchar_t* const kGroupPicture = L"C:\\out\\house-groups.bmp";

KvArray<KvDbObjectId> groupPlanObjectsOf(KvRxClass* cls) {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(cls, true, false, false, false, false, ids);
    return ids;
}

// Keeps the lines, closed outlines, texts and hatches drawn into it.
class GroupPlanRecorder : public QelStreamKorv {
public:
    struct Text {
        KvGePoint3d at;
        std::wstring text;
    };
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> lines;
    std::vector<std::vector<KvGePoint3d>> outlines;
    std::vector<Text> texts;
    int hatches = 0;
    void clear() {
        lines.clear();
        outlines.clear();
        texts.clear();
        hatches = 0;
        bodies = 0;
        volume = 0.0;
        extents = Volumod::Interval3d();
    }
    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override { lines.emplace_back(start, end); }
    void streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) override {
        if (!closed) {
            QelStreamKorv::streamWcsPolyline(points, closed, kind);
            return;
        }
        outlines.emplace_back();
        for (int i = 0; i < points.length(); ++i) outlines.back().push_back(points[i]);
    }
    void streamWcsText(const KvGePoint3d& at, const wchar_t* text, double, const KvGeVector3d&) override {
        texts.push_back({at, text != nullptr ? text : L""});
    }
    void streamWcsStyledText(const KvGePoint3d& at, const KvGeVector3d&, const KvGeVector3d&, const wchar_t* text, bool,
                             const KvGiTextStyle&) override {
        texts.push_back({at, text != nullptr ? text : L""});
    }
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>&, const wchar_t*, double, double) override {
        ++hatches;
    }
    void stream(const Volumod::Body& body, QelStreamColorToPropsMap*) override {
        ++bodies;
        volume += body.volume();
        const Volumod::Interval3d box = body.interval();
        if (!box.isEmpty()) extents.extend(box);
    }
    int bodies = 0;
    double volume = 0.0;         // of the bodies streamed
    Volumod::Interval3d extents; // of the bodies streamed
    using QelStreamKorv::stream;
    using QelStreamKorv::streamWcs;
};

std::wstring groupPlanPoint(const KvGePoint3d& p) {
    wchar_t buf[96];
    // Rounded to 0.0001, without a negative zero.
    auto r = [](double v) { return std::abs(v) < 5e-5 ? 0.0 : v; };
    swprintf(buf, 96, L"(%.4f, %.4f, %.4f)", r(p.x), r(p.y), r(p.z));
    return buf;
}

// Draws every area room of the drawing through the display system, so that the
// groups drawn afterwards find their members' stamp outlines.
void drawRoomsInto(QelStreamKorv& stream) {
    const KvArray<KvDbObjectId> rooms = groupPlanObjectsOf(ZevaDbAreaRoom::desc());
    for (int i = 0; i < rooms.length(); ++i) {
        KvDbEntity* room = nullptr;
        if (kvdbOpenObject(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
        (void)QelDispRepManager::drawThroughDispRep(room, &stream); // a room without representation draws nothing
        room->close();
    }
}

void groupPlan() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"GROUPPLAN: no drawing.\n");
        return;
    }
    GroupPlanRecorder stream;
    stream.setDatabase(db);
    drawRoomsInto(stream);
    const KvArray<KvDbObjectId> groups = groupPlanObjectsOf(ZevaDbRoomGroup::desc());
    if (groups.isEmpty()) kvutPrintf(L"GROUPPLAN: the drawing has no room group.\n");
    for (int g = 0; g < groups.length(); ++g) {
        ZevaDbRoomGroup* group = nullptr;
        if (kvdbOpenObject(group, groups[g], KvDb::kForRead) != Korv::eOk) continue;
        stream.clear();
        const bool drawn = QelDispRepManager::drawThroughDispRep(group, &stream);
        kvutPrintf(L"Room group %s \"%s\":%s\n", group->roomGroupNumber().GetString(), group->description().GetString(),
                   drawn ? L"" : L" not drawn");
        group->close();
        kvutPrintf(L"  member hatches: %d\n", stream.hatches);
        for (const auto& t : stream.texts)
            kvutPrintf(L"  stamp line \"%s\" at %s\n", t.text.c_str(), groupPlanPoint(t.at).c_str());
        for (const auto& outline : stream.outlines) {
            std::wstring corners;
            for (const KvGePoint3d& p : outline) corners += L" " + groupPlanPoint(p);
            kvutPrintf(L"  frame%s\n", corners.c_str());
        }
        for (const auto& [from, to] : stream.lines)
            kvutPrintf(L"  connection line %s - %s\n", groupPlanPoint(from).c_str(), groupPlanPoint(to).c_str());
    }
}

void groupPicture() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"GROUPPICTURE: no drawing.\n");
        return;
    }
    KvArray<KvDbObject*> objects;
    KvArray<KvDbObjectId> ids = groupPlanObjectsOf(ZevaDbAreaRoom::desc());
    const KvArray<KvDbObjectId> groups = groupPlanObjectsOf(ZevaDbRoomGroup::desc());
    for (int i = 0; i < groups.length(); ++i) ids.append(groups[i]);
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, ids[i], KvDb::kForRead) == Korv::eOk) objects.append(e);
    }
    const kvdemo::PlanPicture picture =
        kvdemo::writePlanPicture(db, objects, kGroupPictureWidth, kGroupPictureHeight, kGroupPicture);
    for (KvDbObject* o : objects) o->close();
    kvutPrintf(L"Group picture: %d room(s) and group(s) in %d x %d pixels\n", objects.length(), kGroupPictureWidth,
               kGroupPictureHeight);
    if (!picture.drawn) {
        kvutPrintf(L"Group picture: nothing to draw.\n");
    } else {
        kvutPrintf(L"Drawn box: left %d, top %d, right %d, bottom %d\n", picture.left, picture.top, picture.right,
                   picture.bottom);
        kvutPrintf(picture.written ? L"Written: %s\n" : L"Not written: %s\n", kGroupPicture);
    }
}

bool isNumberedBuildingObject(const KvDbEntity* e) {
    return e->isKindOf(QelDbWall::desc()) || e->isKindOf(QelDbSlab::desc()) || e->isKindOf(QelDbOpeningBase::desc());
}

QzDbObjectId ownIdentity(const KvDbObjectId& id) { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }

void quantityNumbers() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"QNTNUMBERS: no drawing.\n");
        return;
    }
    JnDbQuantityIdManager& numbers = JnDbQuantityIdManager::instance();
    std::vector<KvDbObjectId> objects;
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) == Korv::eOk) {
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        for (int i = 0; i < ids.length(); ++i) objects.push_back(ids[i]);
    }
    int numbered = 0;
    for (const KvDbObjectId& id : objects) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        if (isNumberedBuildingObject(e)) {
            const Korv::ErrorStatus es = numbers.createQuantityId(e, ownIdentity(id), false);
            if (es == Korv::eOk) ++numbered;
            else
                kvutPrintf(L"QNTNUMBERS: h:%s not numbered (status %d)\n", id.handle().ascii().c_str(),
                           static_cast<int>(es));
        }
        e->close();
    }
    const KvArray<KvDbObjectId> rooms = groupPlanObjectsOf(ZevaDbAreaRoom::desc());
    for (int i = 0; i < rooms.length(); ++i) {
        const Korv::ErrorStatus es = numbers.createSurfaceIds(ownIdentity(rooms[i]));
        if (es != Korv::eOk)
            kvutPrintf(L"QNTNUMBERS: surfaces of h:%s not numbered (status %d)\n", rooms[i].handle().ascii().c_str(),
                       static_cast<int>(es));
    }
    kvutPrintf(L"QNTNUMBERS: %d building object(s) numbered, surfaces of %d room(s)\n", numbered, rooms.length());
}

// One label: its number, the class and handle of its object, and where its text stands.
struct NumberLabelLine {
    bool surface = false;
    unsigned number = 0;
    std::wstring line;
};

void quantityNumberList() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"QNTNUMBERLIST: no drawing.\n");
        return;
    }
    std::vector<NumberLabelLine> lines;
    KvArray<KvDbObjectId> labels = groupPlanObjectsOf(ZevaDbQuantityId::desc());
    const KvArray<KvDbObjectId> surfaces = groupPlanObjectsOf(ZevaDbSurfaceId::desc());
    for (int i = 0; i < surfaces.length(); ++i)
        if (!labels.contains(surfaces[i])) labels.append(surfaces[i]);
    for (int i = 0; i < labels.length(); ++i) {
        KvDbEntity* opened = nullptr;
        if (kvdbOpenObject(opened, labels[i], KvDb::kForRead) != Korv::eOk) continue;
        ZevaDbQuantityId* label = ZevaDbQuantityId::cast(opened);
        if (label == nullptr) {
            opened->close();
            continue;
        }
        NumberLabelLine l;
        l.surface = ZevaDbSurfaceId::cast(label) != nullptr;
        l.number = label->value();
        std::wstring object = L"(none)";
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, label->entityId(), KvDb::kForRead) == Korv::eOk) {
            object = std::wstring(e->isA()->name()) + L" h:" + label->entityId().handle().ascii();
            e->close();
        }
        const KvGePoint3d at = label->location();
        const KvGeVector2d offset = label->labelOffset();
        const KvGePoint3d text(at.x + offset.x, at.y + offset.y, at.z);
        wchar_t buf[64];
        swprintf(buf, 64, L"%u", l.number);
        l.line = std::wstring(l.surface ? L"surface " : L"quantity ") + buf + L" of " + object + L": label at " +
                 groupPlanPoint(at) + L", text at " + groupPlanPoint(text);
        lines.push_back(std::move(l));
        label->close();
    }
    std::stable_sort(lines.begin(), lines.end(), [](const NumberLabelLine& a, const NumberLabelLine& b) {
        return a.surface != b.surface ? !a.surface : a.number < b.number;
    });
    kvutPrintf(L"QNTNUMBERLIST: %d label(s)\n", static_cast<int>(lines.size()));
    for (const NumberLabelLine& l : lines) kvutPrintf(L"  %s\n", l.line.c_str());
}

// Draws the mass group through one display set of the drawing into the recorder.
bool drawMassGroupIn(KvDbDatabase* db, const wchar_t* set, KvDbEntity* group, GroupPlanRecorder& stream) {
    stream.clear();
    stream.pushDisplaySet(QelDispRepManager::getDisplaySet(db, set));
    const bool drawn = QelDispRepManager::drawThroughDispRep(group, &stream);
    stream.popDisplaySet();
    return drawn;
}

void volumePlan() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"VOLUMEPLAN: no drawing.\n");
        return;
    }
    const KvArray<KvDbObjectId> groups = groupPlanObjectsOf(QelDbMassGroup::desc());
    if (groups.isEmpty()) kvutPrintf(L"VOLUMEPLAN: the drawing has no mass group.\n");
    GroupPlanRecorder stream;
    stream.setDatabase(db);
    for (int g = 0; g < groups.length(); ++g) {
        KvDbEntity* group = nullptr;
        if (kvdbOpenObject(group, groups[g], KvDb::kForRead) != Korv::eOk) continue;
        const KvGePoint3d at = QelDbMassGroup::cast(group)->location();
        kvutPrintf(L"Mass group h:%s at %s\n", groups[g].handle().ascii().c_str(), groupPlanPoint(at).c_str());
        const bool model = drawMassGroupIn(db, L"Model", group, stream);
        kvutPrintf(L"  model view:%s %d bod%s\n", model ? L"" : L" not drawn,", stream.bodies,
                   stream.bodies == 1 ? L"y" : L"ies");
        if (stream.bodies > 0 && !stream.extents.isEmpty()) {
            const Volumod::Point3d lo = stream.extents.lower(), hi = stream.extents.upper();
            kvutPrintf(L"  model body: volume %.4f, extents %s to %s\n", stream.volume,
                       groupPlanPoint(KvGePoint3d(lo.x, lo.y, lo.z)).c_str(),
                       groupPlanPoint(KvGePoint3d(hi.x, hi.y, hi.z)).c_str());
        }
        for (const auto& [from, to] : stream.lines)
            kvutPrintf(L"  marker line %s - %s\n", groupPlanPoint(from).c_str(), groupPlanPoint(to).c_str());
        const bool plan = drawMassGroupIn(db, L"Plan", group, stream);
        // The projection also closes the edges of the upright faces, which enclose nothing.
        std::vector<const std::vector<KvGePoint3d>*> areas;
        for (const auto& outline : stream.outlines) {
            double twice = 0.0;
            for (size_t i = 0; i < outline.size(); ++i) {
                const KvGePoint3d& p = outline[i];
                const KvGePoint3d& q = outline[(i + 1) % outline.size()];
                twice += p.x * q.y - q.x * p.y;
            }
            if (std::abs(twice) > 1e-8) areas.push_back(&outline);
        }
        kvutPrintf(L"  plan view:%s %d closed outline(s), %d of them round an area\n", plan ? L"" : L" not drawn,",
                   static_cast<int>(stream.outlines.size()), static_cast<int>(areas.size()));
        for (const auto* outline : areas) {
            std::wstring corners;
            for (const KvGePoint3d& p : *outline) corners += L" " + groupPlanPoint(p);
            kvutPrintf(L"  outline%s\n", corners.c_str());
        }
        group->close();
    }
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        KvEdCommandStack& commands = KvEdCommandStack::instance();
        if (commands.addCommand(L"KVDEMOGROUPPLAN", L"GROUPPLAN", L"GROUPPLAN", KvEd::kModal, &groupPlan) !=
                Korv::eOk ||
            commands.addCommand(L"KVDEMOGROUPPLAN", L"GROUPPICTURE", L"GROUPPICTURE", KvEd::kModal, &groupPicture) !=
                Korv::eOk ||
            commands.addCommand(L"KVDEMOGROUPPLAN", L"QNTNUMBERS", L"QNTNUMBERS", KvEd::kModal, &quantityNumbers) !=
                Korv::eOk ||
            commands.addCommand(L"KVDEMOGROUPPLAN", L"QNTNUMBERLIST", L"QNTNUMBERLIST", KvEd::kModal,
                                &quantityNumberList) != Korv::eOk ||
            commands.addCommand(L"KVDEMOGROUPPLAN", L"VOLUMEPLAN", L"VOLUMEPLAN", KvEd::kModal, &volumePlan) !=
                Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(
            L"KVDEMOGROUPPLAN"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}
