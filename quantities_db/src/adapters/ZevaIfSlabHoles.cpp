// The slab adapter's hole quantities: what each hole ring of a slab's outline and each column
// through it takes away from every component of the slab, and which columns of lower display
// priority pass through which slabs.
#include "ZevaQuantitiesDb/ZevaIfSlab.h"

#include "AdapterDrawingGuards.h"
#include "QzAdapterMeasure.h"
#include "SlabMeasures.h"

#include <algorithm>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

namespace {

// One ply of a hole or column record: the measures of the body the slab component loses. With
// the arcs of the hole's ring the faceted body is measured on them, as the slab's own body is.
QzQntSlabPlyData plyOf(const Volumod::Body* removed, double thickness, const KvGePlane& plane,
                       const std::vector<qzslab::ArcCircle>& arcs = std::vector<qzslab::ArcCircle>()) {
    QzQntSlabPlyData ply;
    ply.thickness = thickness;
    if (!qzadapters::present(removed)) return ply;
    ply.volume = qzslab::volumeOnArcs(*removed, arcs);
    const qzslab::FaceTotals faces = qzslab::classify(*removed, plane.normal(), arcs);
    ply.surface = std::max(faces.upper, faces.lower);
    ply.sideArea = faces.edges;
    QelGeProfile projection;
    Volumod::Body copy(*removed);
    if (QzDbBodyUtils::getBodyProjection(copy, projection, plane))
        ply.circumference = qzslab::longestRing(projection, arcs);
    return ply;
}

// The record's totals from its plies.
void totalsOf(QzQntSlabData& record, double totalThickness) {
    record.thickness = totalThickness;
    for (INT_PTR k = 0; k < record.plies.GetSize(); ++k) {
        const QzQntSlabPlyData& ply = record.plies[k];
        record.volume += ply.volume;
        record.sideArea += ply.sideArea;
        record.area = std::max(record.area, ply.surface);
        record.circumference = std::max(record.circumference, ply.circumference);
    }
}

// The host component bodies of a slab in its own coordinates, kept in a list that frees
// them on every path.
struct OwnedBodies {
    KvArray<Volumod::Body*> list;
    OwnedBodies() = default;
    OwnedBodies(const OwnedBodies&) = delete;
    OwnedBodies& operator=(const OwnedBodies&) = delete;
    ~OwnedBodies() { qzadapters::freeBodies(list); }
    const Volumod::Body* at(INT_PTR k) const { return k < list.length() ? list[static_cast<int>(k)] : nullptr; }
};

struct OwnedQzBodies {
    QzArray<Volumod::Body*> list;
    OwnedQzBodies() = default;
    OwnedQzBodies(const OwnedQzBodies&) = delete;
    OwnedQzBodies& operator=(const OwnedQzBodies&) = delete;
    ~OwnedQzBodies() { QzDbBodyUtils::killBodyArray(list); }
    const Volumod::Body* at(INT_PTR k) const { return k < list.GetSize() ? list[k] : nullptr; }
};

// A boolean on copies under the modeler's keep-input rule: null when it throws.
std::unique_ptr<Volumod::Body> booleanOf(const Volumod::Body& a, const Volumod::Body& b, Volumod::BoolOperType kind) {
    Volumod::Body first(a), second(b);
    try {
        return std::make_unique<Volumod::Body>(first.boolOper(second, kind));
    } catch (...) {
        return nullptr;
    }
}

} // namespace

Korv::ErrorStatus ZevaIfSlab::getHoleQuantities(QzArray<QzQuantitiesData*>& records, QzArray<QzDbObjectId>& columns,
                                                const QzDbObjectId& slabId) {
    QelDbSlab* slab = QelDbSlab::cast(mObject);
    if (slab == nullptr) return Korv::eDataMissing;
    const KvGeVector3d reference = slab->normal().normal();
    const KvGePlane plane(slab->location(), reference);
    const Volumod::Transf3d placement(slab->getEcs());
    const double base = slab->thickness();
    const double total = slab->overallThickness(base);

    // The thickness of each component, as many as the style has (a slab without a style
    // that opens is layered by its own components).
    std::vector<double> thickness;
    {
        qzslab::OpenedForRead<QelDbSlabStyle> style;
        if (style.open(slab->styleId()) == Korv::eOk) {
            const int count = style.object->numComponentsFor(base);
            for (int c = 0; c < count; ++c) thickness.push_back(style.object->componentThickness(c, base));
        } else {
            const int count = static_cast<int>(slab->slabComponents().empty() ? 1 : slab->slabComponents().size());
            for (int c = 0; c < count; ++c) thickness.push_back(slab->componentThickness(c, base));
        }
    }
    const INT_PTR components = static_cast<INT_PTR>(thickness.size());

    OwnedQzBodies slabBodies;
    {
        KvArray<int> numbers;
        if (!componentsWithoutHoles(slabBodies.list, numbers, false, true)) return Korv::eDataMissing;
    }

    // Outline holes: each measured on a copy of the slab outside the drawing that keeps only
    // that hole. The copies and the drawing's switch are put back on every path.
    const QelGeProfile& outline = slab->outline();
    if (outline.numRings() > 1) {
        qzadapters::DrawingSwitchOn switchOn(slab->database());
        for (int r = 1; r < outline.numRings(); ++r) {
            if (outline.ringAt(r) == nullptr) {
                records.Add(nullptr);
                continue;
            }
            std::unique_ptr<QzQntSlabData> record(new (std::nothrow) QzQntSlabData());
            if (record == nullptr) {
                records.Add(nullptr);
                continue;
            }
            std::unique_ptr<QelDbSlab> copy(slab->copyNotInDrawing());
            OwnedBodies holeless;
            bool measured = copy != nullptr;
            if (measured) {
                for (int k = outline.numRings() - 1; k >= 1; --k)
                    if (k != r) (void)copy->removeRing(k);
                (void)copy->updateGeometry();
                try {
                    measured = copy->getComponentBodies(holeless.list, true, true, true, true) == Korv::eOk &&
                               holeless.list.length() == components;
                } catch (...) {
                    measured = false;
                }
            }
            // The arcs of this hole's ring alone, in the drawing, for measuring what it takes.
            std::vector<qzslab::ArcCircle> holeArcs;
            {
                QelGeProfile only;
                if (only.appendRing(*outline.ringAt(r)) == Korv::eOk)
                    holeArcs = qzslab::profileArcs(only, slab->getEcs());
            }
            if (measured) {
                for (INT_PTR c = 0; c < components; ++c) {
                    const Volumod::Body* whole = slabBodies.at(c);
                    const Volumod::Body* withHole = holeless.at(c);
                    if (!qzadapters::present(whole) || !qzadapters::present(withHole)) {
                        record->plies.Add(plyOf(nullptr, thickness[static_cast<size_t>(c)], plane));
                        continue;
                    }
                    Volumod::Body placed(*withHole);
                    placed.transform(placement);
                    const std::unique_ptr<Volumod::Body> hole = booleanOf(*whole, placed, Volumod::kBoolOperSubtract);
                    record->plies.Add(plyOf(hole.get(), thickness[static_cast<size_t>(c)], plane, holeArcs));
                }
                totalsOf(*record, total);
            }
            // A copy whose bodies cannot be had leaves a record of zeros.
            records.Add(record.release());
        }
    }

    // Column bodies in the slab's drawing; ids that are no structural member any more go.
    std::vector<std::unique_ptr<Volumod::Body>> columnBodies;
    const KvGeMatrix3d toSlabDrawing = ZevaDbApp::getMatFor(slabId).inverse();
    for (INT_PTR k = 0; k < columns.GetSize();) {
        qzslab::OpenedForRead<QelsDbMember> member;
        if (member.open(columns[k].getId()) != Korv::eOk) {
            columns.RemoveAt(k);
            continue;
        }
        auto body = std::make_unique<Volumod::Body>();
        if (member.object->bodyWorld(*body) != Korv::eOk || body->isNull()) {
            body.reset();
        } else {
            body->transform(Volumod::Transf3d(toSlabDrawing * ZevaDbApp::getMatFor(columns[k])));
        }
        columnBodies.push_back(std::move(body));
        ++k;
    }
    if (columns.GetSize() == 0) return Korv::eOk;

    OwnedBodies withHoles;
    Korv::ErrorStatus es = Korv::eOk;
    try {
        es = getIfComponentBodies(slab, false, true, true, true, withHoles.list);
    } catch (...) {
        es = Korv::eModelerFailed;
    }
    for (int c = 0; c < withHoles.list.length(); ++c)
        if (qzadapters::present(withHoles.list[c])) withHoles.list[c]->transform(placement);

    for (INT_PTR k = 0; k < columns.GetSize() && k < static_cast<INT_PTR>(columnBodies.size()); ++k) {
        const Volumod::Body* column = columnBodies[static_cast<size_t>(k)].get();
        if (column == nullptr) continue;
        auto* record = new (std::nothrow) QzQntSlabData();
        if (record == nullptr) continue;
        for (INT_PTR c = 0; c < components; ++c) {
            const Volumod::Body* part = withHoles.at(c);
            if (!qzadapters::present(part) || !qzadapters::boxesMeet(*part, *column)) {
                record->plies.Add(plyOf(nullptr, thickness[static_cast<size_t>(c)], plane));
                continue;
            }
            std::unique_ptr<Volumod::Body> cut = booleanOf(*part, *column, Volumod::kBoolOperIntersect);
            if (cut == nullptr) {
                // A column face lying in a slab face can defeat the modeler: once more a hair lower.
                Volumod::Body lowered(*column);
                lowered.translate(Volumod::Vector3d(0, 0, -1e-6));
                cut = booleanOf(*part, lowered, Volumod::kBoolOperIntersect);
            }
            record->plies.Add(plyOf(cut.get(), thickness[static_cast<size_t>(c)], plane));
        }
        totalsOf(*record, total);
        qzslab::OpenedForRead<QelsDbMember> member;
        if (member.open(columns[k].getId()) == Korv::eOk) {
            qzslab::OpenedForRead<QelDbStyle> style;
            if (style.open(member.object->styleId()) == Korv::eOk) {
                QelRmCString name;
                if (qzadapters::styleNameOf(member.object->database(), QelsDbMemberStyle::desc(),
                                            member.object->styleId(), name) == Korv::eOk)
                    record->styleName = name;
                CString material;
                if (QzDbMaterialManager::instance().getMaterialText(member.object, style.object, material, true) ==
                    Korv::eOk)
                    record->material = material;
            }
        }
        records.Add(record);
    }
    return es;
}

Korv::ErrorStatus ZevaIfSlab::getColumnsFor(const QzArray<QzDbObjectId>& slabs,
                                            std::map<QzDbObjectId, QzArray<QzDbObjectId>>& columnMap) {
    if (slabs.GetSize() == 0) return Korv::eOk;
    // Looked up at every call: the priorities module can be unloaded between calls.
    ZevaIfPriorities* priorities = queryIfPriorities();
    ZevaIfStructure* structure = ZevaIfStructure::instance();

    QzArray<QzDbObjectId> members;
    QzDbCacheManager::instance().getObjectsOfType(QelsDbMember::desc(), true, false, false, true, false, members);
    if (members.GetSize() == 0) return Korv::eOk;

    std::vector<unsigned short> slabPriority;
    unsigned short highestSlab = 0;
    for (INT_PTR s = 0; s < slabs.GetSize(); ++s) {
        slabPriority.push_back(priorities != nullptr ? priorities->objPriority(slabs[s].getId()) : 0);
        highestSlab = std::max(highestSlab, slabPriority.back());
    }

    // The columns below some slab, each with its body in the drawing and its priority.
    struct Column {
        QzDbObjectId id;
        std::unique_ptr<Volumod::Body> body;
        Volumod::Interval3d extents;
        unsigned short priority = 0;
    };
    std::vector<Column> kept;
    for (INT_PTR m = 0; m < members.GetSize(); ++m) {
        qzslab::OpenedForRead<QelsDbMember> member;
        if (member.open(members[m].getId()) != Korv::eOk || member.object->memberType() != QelsDbMember::kColumn)
            continue;
        structure->setObject(member.object);
        const unsigned short priority = priorities != nullptr ? priorities->objPriority(member.object) : 0;
        if (priority >= highestSlab) continue;
        auto body = std::make_unique<Volumod::Body>();
        try {
            if (member.object->bodyWorld(*body) != Korv::eOk) body->init(true);
        } catch (...) {
            body->init(true);
        }
        if (body->isNull()) continue;
        body->transform(Volumod::Transf3d(ZevaDbApp::getMatFor(members[m])));
        const Volumod::Interval3d extents = body->interval();
        kept.push_back({members[m], std::move(body), extents, priority});
    }
    if (kept.empty()) return Korv::eOk;
    // Looked up per slab: the lowest kept priority and the kept columns by object id.
    unsigned short lowestColumn = kept.front().priority;
    std::set<KvDbObjectId> keptIds;
    for (const Column& c : kept) {
        lowestColumn = std::min(lowestColumn, c.priority);
        keptIds.insert(c.id.getId());
    }

    for (INT_PTR s = 0; s < slabs.GetSize(); ++s) {
        const unsigned short priority = slabPriority[static_cast<size_t>(s)];
        if (lowestColumn >= priority) continue; // no column below this slab
        qzslab::OpenedForRead<QelDbSlab> slab;
        if (slab.open(slabs[s].getId()) != Korv::eOk) continue;
        Volumod::Body body;
        try {
            if (getIfShrinkWrapBody(slab.object, false, true, false, true, true, body) != Korv::eOk) body.init(true);
        } catch (...) {
            body.init(true);
        }
        if (body.isNull()) continue;
        body.transform(Volumod::Transf3d(ZevaDbApp::getMatFor(slabs[s]) * slab.object->getEcs()));

        QzArray<QzDbObjectId> through;
        const Volumod::Interval3d slabExtents = body.interval();
        for (const Column& column : kept) {
            // Bodies whose extents do not meet cannot overlap; the modeler is not asked.
            if (column.priority >= priority || slabExtents.isEmpty() || column.extents.isEmpty() ||
                !slabExtents.intersects(column.extents))
                continue;
            try {
                if (body.interfere(*column.body) == 2) through.Add(column.id);
            } catch (...) {
                // a column the modeler cannot test is left out
            }
        }
        for (int k = 0; k < slab.object->numInterferenceItems(); ++k) {
            const QelInterferenceItem* item = slab.object->interferenceItem(k);
            if (item == nullptr || item->kind != 1) continue;
            if (keptIds.count(item->object) != 0) continue; // the overlap test decided about it
            qzslab::OpenedForRead<QelsDbMember> member;
            if (member.open(item->object) != Korv::eOk || member.object->memberType() != QelsDbMember::kColumn)
                continue;
            through.Add(QzDbObjectId(item->object, slabs[s].getXRefHandle(), slabs[s].getRefPath()));
        }
        columnMap.emplace(slabs[s], through);
    }
    return Korv::eOk;
}
