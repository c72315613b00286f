/// \file Writing member style data into host member styles: the parametric writers build the
/// member body, cut it into node-shape profiles and write the components between them; free
/// components are copied; materials, stored values and the display priority follow.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "ZevaWindowDb/QzStructureShape.h"
#include "ZevaWindowDb/QzStructureType.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

namespace {

constexpr const wchar_t* kPreviewStyleName = L"Sfbmo383";
constexpr const wchar_t* kStoredValuesKey = L"ZINTARELX2000_PROPS";
constexpr const wchar_t* kMaterialDefs = L"QEL_MATERIAL_DEFS";
constexpr const wchar_t* kProfileDefs = L"QEL_PROFILE_DEFS";

KvDbDatabase* writerDrawing() {
    auto* services = kvdbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

// Owns the profiles of a cut until they are handed to node shapes.
struct WriterProfiles {
    QzArray<QelGeProfile*> list;
    ~WriterProfiles() { clear(); }
    void clear() {
        for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
        list.RemoveAll();
    }
    QelGeProfile* at(int i) const { return i < list.GetSize() ? list[i] : nullptr; }
};

// One component of a writer's table: node-shape indexes, offsets and where they are measured.
struct WriterComponent {
    int start, end;
    double startOffset;
    int startRelativeEnd;
    double endOffset;
    int endRelativeEnd;
};

// What a parametric writer hands to the common filing step.
struct WriterPlan {
    std::vector<QelGeProfile*> shapes;  // null: no node shape for that cut
    bool indexedNames = true;           // "<name>_<i>", else the name alone
    std::vector<WriterComponent> components;
    int materials = 1;                  // the material list is padded to this
    WriterPlan() = default;
    WriterPlan(const WriterPlan&) = delete;
    WriterPlan& operator=(const WriterPlan&) = delete;
    ~WriterPlan() {
        for (QelGeProfile* p : shapes) delete p;
    }
    /// Takes the profiles over from the cut.
    void take(WriterProfiles& profiles) {
        for (INT_PTR i = 0; i < profiles.list.GetSize(); ++i) shapes.push_back(profiles.list[i]);
        profiles.list.RemoveAll();
    }
};

QzArray<KvGePlane> writerPlanes(std::initializer_list<double> heights) {
    QzArray<KvGePlane> planes;
    for (double z : heights) planes.Add(KvGePlane(KvGePoint3d(0, 0, z), KvGeVector3d(0, 0, 1)));
    return planes;
}

// The member styles other than `self` that refer to the shape (open for write counts).
int otherStyleUsers(const KvDbObjectId& shape, const KvDbObjectId& self) {
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(shape.database());
    KvDbObjectIdArray referrers;
    if (graph == nullptr || graph->getReferrers(shape, referrers) != Korv::eOk) return 0;
    int count = 0;
    std::vector<KvDbObjectId> seen;
    for (int i = 0; i < referrers.length(); ++i) {
        const KvDbObjectId id = referrers[i];
        if (id == self || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        QelsDbMemberStyle* style = nullptr;
        const Korv::ErrorStatus es = kvdbOpenObject(style, id, KvDb::kForRead);
        if (es == Korv::eNeedsReadOpen) ++count;
        if (es != Korv::eOk || style == nullptr) continue;
        ++count;
        style->close();
    }
    return count;
}

}  // namespace

// ---- node shapes ------------------------------------------------------------------------------

Korv::ErrorStatus QzDbStrStyleManagerImp::writeNodeShape(const CString& name, QelGeProfile* profile, KvDbObjectId& id,
                                                         const KvDbObjectId& owner) {
    QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), writerDrawing());
    const std::unique_ptr<QelGeProfile> owned(profile);
    if (name.IsEmpty() || profile == nullptr) return Korv::eBadInput;
    if (!shapes.isUsable()) return Korv::eNotApplicable;
    id = KvDbObjectId();
    // The rings in reverse order.
    QelGeProfile reversed;
    for (int i = profile->numRings() - 1; i >= 0; --i) (void)reversed.appendRing(*profile->ringAt(i));
    *profile = reversed;
    CString key = name;
    const KvDbObjectId existing = shapes.getAt(key);
    // A same-named shape another member style uses stays as it is: this style's shape is then
    // filed as a new anonymous entry instead of silently changing the other style.
    if (!existing.isNull() && otherStyleUsers(existing, owner) > 0) key = L"*";
    if (key != L"*" && !existing.isNull()) {
        QelsDbMemberNodeShape* shape = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(shape, existing, KvDb::kForWrite); es != Korv::eOk) return es;
        Korv::ErrorStatus es = shape->setProfile(2, *profile);
        if (es == Korv::eOk) es = shape->setProfile(1, *profile);
        if (es == Korv::eOk) es = shape->setProfile(0, *profile);
        shape->close();
        id = existing;
        return es;
    }
    auto* shape = new (std::nothrow) QelsDbMemberNodeShape;
    if (shape == nullptr) return Korv::eOutOfMemory;
    Korv::ErrorStatus es = Korv::eOk;
    for (int level : {2, 1, 0})
        if (es == Korv::eOk) es = shape->setProfile(level, *profile);
    if (es == Korv::eOk) es = shapes.addNewRecord(key, shape, id);
    if (es != Korv::eOk) {
        delete shape;
        id = KvDbObjectId();
    }
    return es;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::createNodeShapes(const CString& name, const QzArray<KvGePlane>& planes,
                                                           const Volumod::Body& body, KvDbObjectIdArray& ids) {
    if (name.IsEmpty() || planes.GetSize() == 0 || body.isNull() || !body.isValid()) return Korv::eBadInput;
    ids = KvDbObjectIdArray();
    WriterProfiles profiles;
    if (Korv::ErrorStatus es = sectionProfiles(body, planes, profiles.list); es != Korv::eOk)
        return es == Korv::eOutOfMemory ? es : Korv::eNotApplicable;
    for (INT_PTR i = 0; i < profiles.list.GetSize(); ++i) {
        CString shapeName = name;
        if (name != L"*") shapeName.Format(L"%s_%d", static_cast<const wchar_t*>(name), static_cast<int>(i));
        KvDbObjectId id;
        QelGeProfile* profile = profiles.list[i];
        profiles.list[i] = nullptr;  // the node shape's now
        if (writeNodeShape(shapeName, profile, id, KvDbObjectId()) != Korv::eOk) {
            if (ids.length() > 0) (void)purgeNodeShapes(ids);
            ids = KvDbObjectIdArray();
            return Korv::eNotApplicable;
        }
        ids.append(id);
    }
    return Korv::eOk;
}

// ---- the common filing step ------------------------------------------------------------------

namespace {

// The working state of one applyStyleData call.
struct WriterJob {
    QelsDbMemberStyle* style = nullptr;
    KvDbDatabase* db = nullptr;
    KvDbObjectIdArray materials;
    KvDbObjectIdArray oldShapes;  // the node shapes the style used before
    bool purgeOld = true;
};

// Pads the material list to `count` entries with its first (the drawing's default when empty).
Korv::ErrorStatus writerPadMaterials(KvDbObjectIdArray& materials, int count) {
    if (materials.length() == 0) {
        KvDbDatabase* db = writerDrawing();
        if (db == nullptr) return Korv::eNoDrawing;
        materials.append(QelDbMaterialDef::defaultId(db));
    }
    while (materials.length() < count) materials.append(materials[0]);
    return Korv::eOk;
}

}  // namespace

namespace {

// Files the plan's node shapes and writes its components into the style.
Korv::ErrorStatus writerFile(QzDbStrStyleManagerImp& m, WriterPlan& plan, const CString& name, WriterJob& job) {
    // Only now that the body and its cuts exist are the old node shapes given up: a failing
    // engine or cut leaves the style and its shapes as they were.
    bool anonymous = false;
    if (job.purgeOld && job.oldShapes.length() > 0) {
        (void)m.purgeNodeShapes(job.oldShapes);
        anonymous = job.oldShapes.length() > 0;
    }
    KvDbObjectIdArray made;
    std::vector<KvDbObjectId> ids(plan.shapes.size());
    for (size_t i = 0; i < plan.shapes.size(); ++i) {
        QelGeProfile* profile = plan.shapes[i];
        plan.shapes[i] = nullptr;
        if (profile == nullptr) continue;
        CString shapeName = name;
        if (anonymous)
            shapeName = L"*";
        else if (plan.indexedNames)
            shapeName.Format(L"%s_%d", static_cast<const wchar_t*>(name), static_cast<int>(i));
        if (Korv::ErrorStatus es = m.writeNodeShape(shapeName, profile, ids[i], job.style->objectId());
            es != Korv::eOk) {
            for (size_t k = i + 1; k < plan.shapes.size(); ++k) delete plan.shapes[k], plan.shapes[k] = nullptr;
            if (made.length() > 0) (void)m.purgeNodeShapes(made);
            return es;
        }
        made.append(ids[i]);
    }
    if (Korv::ErrorStatus es = writerPadMaterials(job.materials, plan.materials); es != Korv::eOk) return es;
    // The style's components become the plan's.
    while (job.style->numMemberComponents() > 0)
        if (Korv::ErrorStatus es = job.style->removeMemberComponentAt(0); es != Korv::eOk) return es;
    for (size_t k = 0; k < plan.components.size(); ++k) {
        const WriterComponent& c = plan.components[k];
        CString text;
        text.Format(L"%d", static_cast<int>(k));
        const KvDbObjectId material =
            static_cast<int>(k) < job.materials.length() ? job.materials[static_cast<int>(k)] : job.materials[0];
        if (Korv::ErrorStatus es = m.createComponent(job.style, text, ids[static_cast<size_t>(c.start)],
                                                   ids[static_cast<size_t>(c.end)], c.startOffset, c.endOffset,
                                                   c.startRelativeEnd, c.endRelativeEnd, material);
            es != Korv::eOk)
            return es;
    }
    return Korv::eOk;
}

}  // namespace

// ---- the writers of the member types ----------------------------------------------------------

namespace {

constexpr int kFromStart = 0, kFromEnd = 1;

Korv::ErrorStatus writerCapitel(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data, WriterPlan& plan) {
    QzTypeCapitelData capitel = data.capitel;
    QzStructureType engines;
    engines.capitelData = &capitel;
    const double h = capitel.height;
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    if (Korv::ErrorStatus es = engines.columnEngineCapitel(2 * h, body, outline, bulges); es != Korv::eOk) return es;
    WriterProfiles cuts;
    if (Korv::ErrorStatus es =
            m.sectionProfilesByVertices(body, writerPlanes({0, h, h + h / 3, h + 2 * h / 3, 2 * h}), cuts.list);
        es != Korv::eOk)
        return es;
    QelGeProfile* top = cuts.at(4);
    const QelGeProfile* below = cuts.at(3);
    if (top != nullptr && below != nullptr && top->numRings() > 0 && below->numRings() > 0) {
        // Every straight edge of the top ring in four, started where the ring below starts,
        // so the flank's last component lofts vertex to vertex.
        (void)m.splitLineSegments(*top->ringAt(0));
        (void)m.splitLineSegments(*top->ringAt(0));
        (void)top->ringAt(0)->restartAt(below->ringAt(0)->startPoint());
    }
    plan.take(cuts);
    plan.materials = 4;
    plan.components = {{0, 0, 0.0, kFromStart, -h, kFromEnd},
                       {1, 2, -h, kFromEnd, -2.0 / 3.0 * h, kFromEnd},
                       {2, 3, -2.0 / 3.0 * h, kFromEnd, -1.0 / 3.0 * h, kFromEnd},
                       {3, 4, -1.0 / 3.0 * h, kFromEnd, 0.0, kFromEnd}};
    return Korv::eOk;
}

Korv::ErrorStatus writerConsole(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data, WriterPlan& plan) {
    QzTypeConsoleData c = data.console;
    QzStructureType engines;
    engines.consoleData = &c;
    const double U = c.upperOffset, T = c.lowerTop, F = c.upperFaceHeight;
    const double L = U + T + F + 1;
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    if (Korv::ErrorStatus es = engines.columnEngineConsole(L, body, outline, bulges); es != Korv::eOk) return es;
    const double z1 = T - c.lowerFaceHeight, z2 = T - c.lowerEndHeight, z3 = T + 1, z4 = T + 1 + F - c.upperEndHeight;
    WriterProfiles cuts;
    if (Korv::ErrorStatus es = m.sectionProfiles(body, writerPlanes({0, z1, z2, z3, z4}), cuts.list); es != Korv::eOk)
        return es;
    if (Korv::ErrorStatus es = m.createConsoleProfile(c.depth, c.width, c.inset, c.count, cuts.list[1]);
        es != Korv::eOk)
        return es;
    if (cuts.list[3]->numRings() > 0) cuts.list[3]->ringAt(0)->cleanUp();
    const int n = c.count >= 1 && c.count <= 4 ? c.count : 1;
    if (n > 2) {
        // Component 4 starts at the shaft: the cut at lowerTop + 1 is no node shape.
        delete cuts.list[3];
        cuts.list[3] = nullptr;
    }
    plan.take(cuts);
    plan.materials = 7;
    plan.components = {{0, 0, 0.0, kFromStart, z1, kFromStart},
                       {1, 2, z1, kFromStart, z2, kFromStart},
                       {2, 2, z2, kFromStart, T, kFromStart},
                       {0, 0, T, kFromStart, z3 - L, kFromEnd},
                       {n <= 2 ? 3 : 0, 4, z3 - L, kFromEnd, z4 - L, kFromEnd},
                       {4, 4, z4 - L, kFromEnd, T + 1 + F - L, kFromEnd},
                       {0, 0, T + 1 + F - L, kFromEnd, 0.0, kFromEnd}};
    return Korv::eOk;
}

Korv::ErrorStatus writerPolygonal(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data, WriterPlan& plan) {
    QzTypePolygonalData polygon = data.polygonal;
    QzStructureType engines;
    engines.polygonalData = &polygon;
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    if (Korv::ErrorStatus es = engines.columnEnginePolygonal(1.0, body, outline, bulges); es != Korv::eOk) return es;
    WriterProfiles cuts;
    if (Korv::ErrorStatus es = m.sectionProfiles(body, writerPlanes({0}), cuts.list); es != Korv::eOk)
        return Korv::eNotApplicable;
    plan.take(cuts);
    plan.components = {{0, 0, 0.0, kFromStart, 0.0, kFromEnd}};
    return Korv::eOk;
}

Korv::ErrorStatus writerY(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data, WriterPlan& plan) {
    QzTypeYData y = data.y;
    QzStructureType engines;
    engines.yData = &y;
    const double a = y.armHeight, t = y.transitionHeight, L = a + t + 1;
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    if (Korv::ErrorStatus es = engines.columnEngineY(L, body, outline, bulges); es != Korv::eOk) return es;
    const double zt = L - a - t;
    WriterProfiles cuts;
    if (Korv::ErrorStatus es = m.sectionProfiles(body, writerPlanes({0, zt, zt + t}), cuts.list); es != Korv::eOk)
        return es;
    // Each arm on its own: the body cut at x = 0, the part opposite the plane's normal kept.
    for (double side : {-1.0, 1.0}) {
        Volumod::Body arm = body.copy();
        try {
            arm.section(Volumod::Plane(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(side, 0, 0)), true);
        } catch (...) {
            return Korv::eNotApplicable;
        }
        WriterProfiles armCuts;
        if (Korv::ErrorStatus es = m.sectionProfiles(arm, writerPlanes({zt + t, L}), armCuts.list);
            es != Korv::eOk)
            return es;
        for (INT_PTR i = 0; i < armCuts.list.GetSize(); ++i) cuts.list.Add(armCuts.list[i]);
        armCuts.list.RemoveAll();
    }
    for (INT_PTR i = 0; i < cuts.list.GetSize(); ++i) {
        cuts.list[i]->cleanUp();
        for (int r = 0; r < cuts.list[i]->numRings(); ++r) cuts.list[i]->ringAt(r)->setOrientation(true);
    }
    plan.take(cuts);
    plan.materials = 4;
    plan.components = {{0, 0, 0.0, kFromStart, -a - t, kFromEnd},
                       {1, 2, -a - t, kFromEnd, -a, kFromEnd},
                       {3, 4, -a, kFromEnd, 0.0, kFromEnd},
                       {5, 6, -a, kFromEnd, 0.0, kFromEnd}};
    return Korv::eOk;
}

// The regular member's node-shape profile; null (status 0) when the cut gives no valid one.
Korv::ErrorStatus writerRegular(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data, WriterPlan& plan) {
    if (data.memberType >= QzDbStructureStyleData::kCapitel && data.memberType <= QzDbStructureStyleData::kY)
        return Korv::eNotApplicable;
    if (data.memberType == QzDbStructureStyleData::kFreeComponents) return Korv::eNotApplicable;
    if (data.memberType != QzDbStructureStyleData::kRegular) return Korv::eOutOfMemory;
    std::unique_ptr<QzStructureShape> shape;
    switch (data.shapeKind) {
    case QzDbStructureStyleData::kCircular: shape = std::make_unique<QzStructureShapeCircular>(); break;
    case QzDbStructureStyleData::kElliptical: shape = std::make_unique<QzStructureShapeElliptical>(); break;
    case QzDbStructureStyleData::kCustom: {
        auto custom = std::make_unique<QzStructureShapeCustom>();
        (void)custom->setProfileId(data.customProfileId);  // an invalid id makes the engine answer 16
        shape = std::move(custom);
        break;
    }
    case QzDbStructureStyleData::kIBeam: shape = std::make_unique<QzStructureShapeIBeam>(); break;
    case QzDbStructureStyleData::kRectangular: shape = std::make_unique<QzStructureShapeRectangular>(); break;
    default: return Korv::eBadInput;
    }
    for (Korv::ErrorStatus es : {shape->setWidth(data.regular.width), shape->setDepth(data.regular.depth),
                                 shape->setThickness(data.regular.thickness)})
        if (es != Korv::eOk) return es;
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    if (Korv::ErrorStatus es = shape->columnEngine(1.0, body, outline, bulges); es != Korv::eOk) return es;
    auto profile = std::make_unique<QelGeProfile>();
    const KvGePlane base(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1));
    try {
        if (data.shapeKind == QzDbStructureStyleData::kCircular) {
            (void)m.sectionProfileByVertices(body, base, profile.get());
        } else {
            QelSectionStream stream;
            if (stream.setPlane(base) == Korv::eOk && stream.sectionBody(body.copy()) == Korv::eOk)
                profile.reset(stream.takeProfile());
        }
    } catch (...) {
        return Korv::eOk;  // no cut: the style keeps its components
    }
    if (profile == nullptr || profile->isEmpty() || !profile->isValid()) return Korv::eOk;
    profile->cleanUp();
    plan.shapes.push_back(profile.release());
    plan.indexedNames = false;
    plan.components = {{0, 0, 0.0, kFromStart, 0.0, kFromEnd}};
    return Korv::eOk;
}

Korv::ErrorStatus writerProfile(const QelGeProfile& section, WriterPlan& plan) {
    if (section.isEmpty() || !section.isValid()) return Korv::eNotApplicable;
    auto copy = std::make_unique<QelGeProfile>(section);
    if (!copy->isValid()) return Korv::eOk;
    plan.shapes.push_back(copy.release());
    plan.indexedNames = false;
    plan.components = {{0, 0, 0.0, kFromStart, 0.0, kFromEnd}};
    return Korv::eOk;
}

// The name the style is filed under in its dictionary (empty when it is filed nowhere).
std::wstring writerStyleName(const KvDbObject* style) {
    std::wstring name;
    KvDbDictionary* dict = nullptr;
    if (style->ownerId().isNull() || kvdbOpenObject(dict, style->ownerId(), KvDb::kForRead) != Korv::eOk)
        return name;
    (void)dict->nameAt(style->objectId(), name);
    dict->close();
    return name;
}

}  // namespace

Korv::ErrorStatus QzDbStrStyleManagerImp::applyStyleData(KvDbObject* object, const QzDbStrStyleData& data) {
    if (object == nullptr) return Korv::eBadInput;
    auto* style = QelsDbMemberStyle::cast(object);
    if (style == nullptr) return Korv::eWrongClass;
    if (!style->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    WriterJob job;
    job.style = style;
    job.db = style->database() != nullptr ? style->database() : writerDrawing();
    if (job.db == nullptr) return Korv::eNoDrawing;
    (void)style->setDescription(data.description);

    KvArray<int> indices;
    QelRmCStringArray names;
    (void)style->getMaterialComponents(indices, names, job.materials);
    const bool preview = writerStyleName(style) == kPreviewStyleName;
    if (job.materials.length() == 0 || preview) {
        job.materials = KvDbObjectIdArray();
        if (data.components.GetSize() > 0) {
            for (INT_PTR i = 0; i < data.components.GetSize(); ++i) job.materials.append(data.components[i].materialId);
        } else {
            job.materials.append(QelDbMaterialDef::defaultId(job.db));
        }
    }
    for (int i = 0; i < job.materials.length(); ++i)
        if (!job.materials[i].isNull() && job.materials[i].database() != job.db)
            job.materials[i] = QelDict::copyDefinition(job.db, kMaterialDefs, job.materials[i], true);
    for (int i = 0; i < style->numMemberComponents(); ++i)
        for (int which : {0, 1}) {
            const KvDbObjectId shape = style->memberComponent(i)->shapeEntry(which);
            if (!shape.isNull() && !job.oldShapes.contains(shape)) job.oldShapes.append(shape);
        }

    if (data.memberType == QzDbStructureStyleData::kFreeComponents) {
        while (style->numMemberComponents() > 0) (void)style->removeMemberComponentAt(0);  // a valid position
        for (INT_PTR j = 0; j < data.components.GetSize(); ++j)
            if (Korv::ErrorStatus es = setComponent(style, data.components[j]); es != Korv::eOk) return es;
    } else {
        job.purgeOld = !(style->database() != nullptr && data.components.GetSize() > 0 &&
                         data.components[0].materialId.database() != style->database());
        WriterPlan plan;
        Korv::ErrorStatus es = Korv::eOk;
        switch (data.memberType) {
        case QzDbStructureStyleData::kCapitel: es = writerCapitel(*this, data, plan); break;
        case QzDbStructureStyleData::kConsole: es = writerConsole(*this, data, plan); break;
        case QzDbStructureStyleData::kPolygonal: es = writerPolygonal(*this, data, plan); break;
        case QzDbStructureStyleData::kY: es = writerY(*this, data, plan); break;
        case QzDbStructureStyleData::kRegular:
            es = data.columnSelector == 1 ? writerRegular(*this, data, plan) : writerProfile(data.sectionProfile, plan);
            break;
        default: es = Korv::eOutOfMemory; break;
        }
        if (es != Korv::eOk) return es;
        if (!plan.shapes.empty()) {
            if (Korv::ErrorStatus filed = writerFile(*this, plan, data.name, job); filed != Korv::eOk) return filed;
        }
    }

    if (style->database() != nullptr) {
        // Materials and node shapes of another drawing are brought into the style's.
        for (int i = 0; i < style->numMemberComponents(); ++i) {
            const KvDbObjectId material = style->memberComponentMaterial(i);
            if (!material.isNull() && material.database() != style->database()) {
                const KvDbObjectId copy = QelDict::copyDefinition(style->database(), kMaterialDefs, material, true);
                if (!copy.isNull()) (void)style->setMemberComponentMaterial(i, copy);
            }
            for (int which : {0, 1}) {
                const KvDbObjectId shape = style->memberComponent(i)->shapeEntry(which);
                if (shape.isNull() || shape.database() == style->database()) continue;
                const KvDbObjectId copy = QelDict::copyDefinition(
                    style->database(), QelsDbMemberNodeShape::dictionaryKey(), shape, false);
                if (copy.isNull()) continue;
                QelsMemberEndShape end = style->memberComponent(i)->ends[which];
                end.setNodeShape(copy);
                (void)style->setMemberEndShape(i, which, end);
            }
        }
    }

    // Stored values: the priority stored before stays with them; the record's goes to the
    // priorities module.
    QzDbStrStyleData stored;
    (void)stored.getNewData(style);
    const uint16_t keptPriority = stored.priority;
    stored.copyFrom(data);
    stored.priority = keptPriority;
    if (!stored.customProfileId.isNull() && stored.customProfileId.database() != job.db)
        stored.customProfileId = QelDict::copyDefinition(job.db, kProfileDefs, stored.customProfileId, true);
    if (!style->objectId().isNull()) {
        resbuf* list = nullptr;
        stored.buildNewDataList(list);
        if (list != nullptr) {
            KvDbObject* target = style;
            (void)QzVoDRecordManager::instance().setXRecordAt(target, 0, list, kStoredValuesKey);
            kvutRelRb(list);
        }
    }
    static ZevaIfPriorities* priorities = nullptr;
    if (priorities == nullptr) priorities = queryIfPriorities();
    if (priorities != nullptr) (void)priorities->setObjPriority(style, data.priority);
    (void)style->update();
    return Korv::eOk;
}
