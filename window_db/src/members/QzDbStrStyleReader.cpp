/// \file Reading member style data from host member styles: the record filled from the style,
/// its stored values and its components, and the verdict whether the components are still
/// what the stored values make (else the style is one of free components).
#include <cmath>
#include <memory>
#include <string>

#include "QzDbStrStylePlans.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"

namespace {

// One end of a component in comparison form: the node values and the node shape's profiles of
// levels 2, 1 and 0.
struct CmpNode : QzNodeComponent {
    QelGeProfile levels[3];
};

struct CmpComponent {
    CmpNode start, end;
    double startOffset = 0.0, endOffset = 0.0;
    uint16_t componentNumber = 0;
    int32_t value = 0;
};

bool cmpNear(double a, double b) { return std::fabs(a - b) <= 1e-6; }

// Equal within the member tolerances: areas, centroids up to 2e-6 apart, and what is left of
// each profile after taking the other away.
bool cmpEqualProfiles(const QelGeProfile& a, const QelGeProfile& b, const KvGeTol& tol) {
    if (!cmpNear(a.area(), b.area())) return false;
    const KvGePoint2d ca = a.centroid(), cb = b.centroid();
    const double d = std::hypot(ca.x - cb.x, ca.y - cb.y);
    if (std::fabs(d - 1e-6) > 1e-6) return false;
    if (a.isEmpty() && b.isEmpty()) return true;
    const std::unique_ptr<QelGeProfile> d1(a.subtract(b, tol)), d2(b.subtract(a, tol));
    const bool has1 = d1 != nullptr && !d1->isEmpty(), has2 = d2 != nullptr && !d2->isEmpty();
    if (!has1 && !has2) return true;
    if (has1 != has2) return false;
    const double s1 = std::fabs(d1->area()), s2 = std::fabs(d2->area());
    return cmpNear(s1, s2) && std::fabs(s1 - 1e-6) <= 1e-6;
}

bool cmpEqualNodes(const CmpNode& a, const CmpNode& b) {
    const QzTolerance tolerance;
    const KvGeTol tol(1e-6, 1e-6);
    for (int level = 0; level < 3; ++level)
        if (!cmpEqualProfiles(a.levels[level], b.levels[level], tol)) return false;
    return a.flag == b.flag && cmpNear(a.firstReal, b.firstReal) && cmpNear(a.secondReal, b.secondReal) &&
           cmpNear(a.offset, b.offset) && cmpNear(a.x, b.x) && cmpNear(a.y, b.y) && a.nodeIndex == b.nodeIndex &&
           a.relativeEnd == b.relativeEnd;
}

bool cmpEqualComponents(const CmpComponent& expected, const CmpComponent& actual) {
    return cmpEqualNodes(expected.start, actual.start) && cmpEqualNodes(expected.end, actual.end) &&
           cmpNear(expected.startOffset, actual.startOffset) && cmpNear(expected.endOffset, actual.endOffset) &&
           expected.componentNumber == actual.componentNumber;
}

void cmpSetNode(CmpNode& node, const QelGeProfile* profile, double offset, int relativeEnd) {
    node = CmpNode();
    node.offset = offset;
    node.relativeEnd = relativeEnd;
    if (profile != nullptr)
        for (QelGeProfile& level : node.levels) level = *profile;
}

// The components the stored values make, in comparison form (empty when the plan fails).
std::vector<CmpComponent> cmpExpected(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data) {
    std::vector<CmpComponent> expected;
    if (data.memberType == QzDbStructureStyleData::kFreeComponents) return expected;
    strplan::WriterPlan plan;
    if (strplan::buildStylePlan(m, data, plan) != Korv::eOk) return expected;
    for (const strplan::WriterComponent& c : plan.components) {
        CmpComponent e;
        cmpSetNode(e.start, plan.shapes[static_cast<size_t>(c.start)], c.startOffset, c.startRelativeEnd);
        cmpSetNode(e.end, plan.shapes[static_cast<size_t>(c.end)], c.endOffset, c.endRelativeEnd);
        e.startOffset = c.startOffset;
        e.endOffset = c.endOffset;
        e.componentNumber = 1;
        e.value = 1;
        expected.push_back(e);
    }
    return expected;
}

// One end of the record's component as the host has it; false when its node shape is not there.
bool cmpActualNode(const QelDict& shapes, const QzNodeComponent& node, CmpNode& out) {
    QelsDbMemberNodeShape* shape = nullptr;
    const KvDbObjectId id = shapes.getAt(node.shapeName);
    if (id.isNull() || kvdbOpenObject(shape, id, KvDb::kForRead) != Korv::eOk || shape == nullptr) return false;
    // A shape without a level leaves that profile empty, and the node compares as such.
    for (int level = 0; level < 3; ++level) (void)shape->getProfile(2 - level, out.levels[level]);
    shape->close();
    // The switch and the two reals are the user's to change: they never make a style custom.
    out.offset = node.offset, out.x = node.x, out.y = node.y;
    out.nodeIndex = node.nodeIndex, out.relativeEnd = node.relativeEnd;
    return true;
}

std::vector<CmpComponent> cmpActual(const QelDict& shapes, const QzDbStrStyleData& data) {
    std::vector<CmpComponent> actual(static_cast<size_t>(data.components.GetSize()));
    for (INT_PTR i = 0; i < data.components.GetSize(); ++i) {
        const QzComponentData& c = data.components[i];
        CmpComponent& a = actual[static_cast<size_t>(i)];
        if (!cmpActualNode(shapes, c.start, a.start) || !cmpActualNode(shapes, c.end, a.end)) continue;
        a.startOffset = c.startOffset, a.endOffset = c.endOffset;
        a.componentNumber = c.componentNumber, a.value = c.value;
    }
    return actual;
}

} // namespace

Korv::ErrorStatus QzDbStrStyleManagerImp::getStyleData(KvDbObject* object, QzDbStrStyleData& data) {
    if (object == nullptr) return Korv::eBadInput;
    if (!object->isReadEnabled() && !object->isWriteEnabled()) return Korv::eNeedsReadOpen;
    auto* style = QelsDbMemberStyle::cast(object);
    if (style == nullptr) return Korv::eWrongClass;
    const strplan::WorkingDrawingGuard guard(style->database());
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    const QelDict styles(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db);
    const QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), db);
    if (!styles.isUsable() || !shapes.isUsable()) return Korv::eDataMissing;

    std::wstring name;
    KvDbDictionary* owner = nullptr;
    if (!style->ownerId().isNull() && kvdbOpenObject(owner, style->ownerId(), KvDb::kForRead) == Korv::eOk) {
        (void)owner->nameAt(style->objectId(), name);
        owner->close();
    }
    data.name = name.c_str();
    data.description = style->description().c_str();
    const Korv::ErrorStatus stored = data.getNewData(style);
    ZevaIfPriorities* priorities = queryIfPriorities();
    if (priorities != nullptr) data.priority = priorities->objPriority(style);

    data.components.RemoveAll();
    KvArray<int> indices;
    QelRmCStringArray names;
    KvDbObjectIdArray materials;
    // A style without components lists none.
    (void)style->getMaterialComponents(indices, names, materials);
    for (int i = 0; i < style->numMemberComponents(); ++i) {
        const QelsMemberComponent* c = style->memberComponent(i);
        if (c == nullptr) continue;
        QzComponentData read;
        for (int k = 0; k < indices.length(); ++k)
            if (indices[k] == c->index) read.name = names[k], read.materialId = materials[k];
        QzNodeComponent* nodes[2] = {&read.start, &read.end};
        for (int which = 0; which < 2; ++which) {
            const QelsMemberEndShape& end = c->ends[which];
            QzNodeComponent& node = *nodes[which];
            node.flag = end.flag();
            node.firstReal = end.firstReal();
            node.secondReal = end.secondReal();
            node.offset = which == 0 ? c->startOffset : c->endOffset;
            node.x = end.offset().x;
            node.y = end.offset().y;
            std::wstring shapeName;
            if (!end.nodeShape().isNull()) (void)shapes.nameOf(end.nodeShape(), shapeName);
            node.shapeName = shapeName.c_str();
            node.nodeIndex = static_cast<int16_t>(end.nodeId().index);
            node.relativeEnd = end.nodeId().relativeEnd;
        }
        read.startOffset = c->startOffset;
        read.endOffset = c->endOffset;
        read.componentNumber = c->componentNumber;
        read.value = c->value;
        data.components.Add(read);
    }
    if (stored != Korv::eOk || data.memberType == QzDbStructureStyleData::kFreeComponents) {
        data.memberType = QzDbStructureStyleData::kFreeComponents;
        return Korv::eOk;
    }
    const std::vector<CmpComponent> expected = cmpExpected(*this, data);
    const std::vector<CmpComponent> actual = cmpActual(shapes, data);
    bool same = expected.size() == actual.size();
    for (size_t i = 0; same && i < expected.size(); ++i) same = cmpEqualComponents(expected[i], actual[i]);
    if (!same) data.memberType = QzDbStructureStyleData::kFreeComponents;
    return Korv::eOk;
}
