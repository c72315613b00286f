/// \file The clip boundaries of a slab under the roofs: the strips of the roofs below their cut
/// that lie over the slab, and the rest of the slab.
#include <algorithm>
#include <memory>
#include <vector>

#include "JnRoofPlanGeometry.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbEntities.h"

using namespace jnroof;

namespace {
// Heights at the cut count as below it, as for walls.
constexpr double kHeightTol = 1e-6;

struct Roof {
    KvDbObjectId id;
    const QelGeProfile* outline;
    double cutElevation;
    const ZevaDbDispPropsGermanRoofPlan* settings;
};
} // namespace

Korv::ErrorStatus JnDbRoofReprDataMgrImp::computeSlabClipBoundaries(const KvDbEntity* slab, JnClipBoundaries& outside,
                                                                    JnClipBoundaries& under,
                                                                    JnRoofPlanPropsList& underProps) {
    outside.RemoveAll();
    under.RemoveAll();
    underProps.RemoveAll();
    if (slab == nullptr) return Korv::eInvalidDrawing;

    KvDbObjectIdArray ids;
    QzArray<QelGeProfile*> outlines;
    QzArray<double> cuts;
    JnRoofPlanPropsList settings;
    collectRoofOutlines(ids, outlines, cuts, settings);
    struct Gathered {
        QzArray<QelGeProfile*>& outlines;
        JnRoofPlanPropsList& settings;
        JnDbRoofReprDataMgrImp& service;
        ~Gathered() {
            for (INT_PTR i = 0; i < outlines.GetSize(); ++i) delete outlines[i];
            service.deleteObjectList(settings);
        }
    } const gathered{outlines, settings, *this};
    if (settings.GetSize() == 0) return Korv::eDataMissing;

    QelGeProfile plan;
    double top = 0.0;
    {
        // The slab as it stands, without the German representation (suspended, nothing written).
        GermanRepSuspension suspended(*this);
        KvDbExtents extents;
        if (kvdbGetGeomExtents(slab, extents) != Korv::eOk || !planOutline(slab, plan) || plan.isEmpty())
            return Korv::eOk;
        top = extents.maxPoint().z;
    }
    // A roof's strip below its cut covers what lies lower than that cut; a slab reaching above
    // the cut is not under it. Where two roofs' strips lie over each other the higher cut decides.
    std::vector<Roof> roofs;
    for (int i = 0; i < ids.length(); ++i)
        if (top <= cuts[i] + kHeightTol) roofs.push_back({ids[i], outlines[i], cuts[i], settings[i]});
    std::stable_sort(roofs.begin(), roofs.end(),
                     [](const Roof& a, const Roof& b) { return a.cutElevation > b.cutElevation; });
    QelGeProfile covered;
    for (const Roof& roof : roofs) {
        // The roof's own regions below its cut: each strip widened beyond its eave, so that a slab
        // edge under the eave lies inside it rather than on its edge (and is drawn once).
        JnClipBoundaries strips, above;
        JnRoofPlanPropsList stripProps;
        {
            KvDbObject* object = nullptr;
            if (!openAs(roof.id, object)) continue;
            (void)collectClipBoundaries(object, strips, above, stripProps);
            object->close();
        }
        deleteObjectList(stripProps);
        // What of the slab lies beyond the roof (a balcony past the eave) is not under it, not
        // even within the widening.
        ProfilePtr beyond(plan.subtract(*roof.outline));
        QelGeProfile taken;
        // Strip by strip: each is one boundary, and a profile of them all would hold the ring
        // they close round the part above the cut as a hole.
        for (INT_PTR k = 0; k < strips.GetSize(); ++k) {
            JnClipBoundaries one;
            one.Add(strips[k]);
            std::unique_ptr<QelGeProfile> piece(profileFromClipBoundaries(one));
            if (piece == nullptr || piece->isEmpty()) continue;
            ProfilePtr over(piece->intersect(plan));
            if (!over || over->isEmpty()) continue;
            for (const QelGeProfile* away : {beyond.get(), &covered}) {
                if (away == nullptr || away->isEmpty() || piece == nullptr) continue;
                piece.reset(piece->subtract(*away));
            }
            if (piece == nullptr || piece->isEmpty()) continue;
            const JnClipBoundaries made = clipBoundariesFromProfile(piece.get());
            for (INT_PTR i = 0; i < made.GetSize(); ++i) {
                under.Add(made[i]);
                underProps.Add(new ZevaDbDispPropsGermanRoofPlan(*roof.settings));
            }
            if (taken.isEmpty()) taken = *piece;
            else if (!takeResult(taken, taken.unite(*piece))) taken.appendRings(*piece);
        }
        if (taken.isEmpty()) continue;
        if (covered.isEmpty()) covered = taken;
        else if (!takeResult(covered, covered.unite(taken))) covered.removeAllRings();
    }
    if (under.GetSize() > 0) computeClipBoundariesOutsideRoofs(slab, under, outside);
    return Korv::eOk;
}
