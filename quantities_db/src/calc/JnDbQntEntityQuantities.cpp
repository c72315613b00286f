/// \file Net quantities of an entity from its sub-areas, the sub-areas' area and
/// volume lists, the work positions of a record and the sub-area match.
#include <cmath>

#include "JnDbQntEntityCalc.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaQntFiledObjects.h"

namespace zq::calc {

namespace {

constexpr double kPresence = 0.000001;
// A ply value counts when it is negative or clearly above zero.
bool plyPresent(double v) { return std::fabs(v - kPresence) > kPresence; }
// A record field counts when its magnitude is clearly above zero.
bool fieldPresent(double v) { return std::fabs(std::fabs(v) - kPresence) > kPresence; }

template <class T>
void append(std::vector<double>& out, const QzArray<T>& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out.push_back(list[i]);
}

// The value at i, or nothing: a list shorter than a rule expects leaves the field alone.
bool valueAt(const std::vector<double>& list, size_t i, double& v) {
    if (i >= list.size()) return false;
    v = list[i];
    return true;
}

void addIf(double& field, bool present, const std::vector<double>& list, size_t i, double factor) {
    double v = 0;
    if (present && valueAt(list, i, v)) field += factor * v;
}

// Changes every selected ply whose own value is present: by the ply's own entry when the
// list has one per ply, else by the first entry.
template <class Ply>
void changePerPly(QzArray<Ply>& plies, double Ply::*field, const std::vector<double>& list, size_t start, size_t length,
                  short selectedPly, double factor) {
    if (length == 0) return;
    const size_t n = static_cast<size_t>(plies.GetSize());
    for (size_t k = 0; k < n; ++k) {
        if (selectedPly != -1 && selectedPly != static_cast<short>(k)) continue;
        double& value = plies[static_cast<INT_PTR>(k)].*field;
        if (!plyPresent(value)) continue;
        const size_t at = start + (length == n ? k : 0);
        if (at < list.size()) value += factor * list[at];
    }
}

template <class Ply>
bool anyPlyPresent(const QzArray<Ply>& plies, double Ply::*field) {
    for (INT_PTR k = 0; k < plies.GetSize(); ++k)
        if (plyPresent(plies[k].*field)) return true;
    return false;
}

double sum(const std::vector<double>& list) {
    double s = 0;
    for (double v : list) s += v;
    return s;
}

// What the first applied sub-area fixes for the whole call: which values of the record
// take part (presence, after sub-area 0's record was negated when it subtracts).
struct Presence {
    bool area = false, volume = false;               // walls, slabs; roof slabs: surface and volume
    bool interior = false, exterior = false;         // roof slabs, roofs
    bool girthed = false, footing = false;           // columns, beams
    bool front = false, free = false, upper = false; // beams
    bool ownArea = false, ownVolume = false;         // walls: the wall's own figures
};

void negate(double& v) { v = -v; }

// Prepares the record once: negates the listed fields when sub-area 0 subtracts and takes
// the presence flags from the record as it then stands.
Presence prepare(QzQuantitiesData* record, QzQntEntityType type, bool negated) {
    Presence p;
    switch (type) {
    case QzQntEntityType::kWall:
        if (auto* w = dynamic_cast<QzQntWallData*>(record)) {
            if (negated) negate(w->area), negate(w->volume);
            p.area = anyPlyPresent(w->plies, &QzQntWallPlyData::area);
            p.volume = anyPlyPresent(w->plies, &QzQntWallPlyData::volume);
            // A wall the thickness rule measures by volume only has no area of its own for its
            // openings to reduce (nor one measured by area a volume), whatever its plies measure.
            p.ownArea = fieldPresent(w->area);
            p.ownVolume = fieldPresent(w->volume);
        }
        break;
    case QzQntEntityType::kSlab:
        if (auto* s = dynamic_cast<QzQntSlabData*>(record)) {
            if (negated) negate(s->area), negate(s->volume);
            p.area = anyPlyPresent(s->plies, &QzQntSlabPlyData::surface);
            p.volume = anyPlyPresent(s->plies, &QzQntSlabPlyData::volume);
        }
        break;
    case QzQntEntityType::kRoofSlab:
        if (auto* r = dynamic_cast<QzQntRoofSlabData*>(record)) {
            if (negated) negate(r->area), negate(r->volume);
            p.area = anyPlyPresent(r->plies, &QzQntRoofSlabPlyData::surface);
            p.interior = anyPlyPresent(r->plies, &QzQntRoofSlabPlyData::interiorSurface);
            p.exterior = anyPlyPresent(r->plies, &QzQntRoofSlabPlyData::exteriorSurface);
            p.volume = anyPlyPresent(r->plies, &QzQntRoofSlabPlyData::volume);
        }
        break;
    case QzQntEntityType::kBeam:
        if (auto* b = dynamic_cast<QzQntBeamData*>(record)) {
            if (negated)
                negate(b->area), negate(b->freeSurface), negate(b->frontFaces), negate(b->upperFace), negate(b->volume);
            p.front = fieldPresent(b->frontFaces);
            p.free = fieldPresent(b->freeSurface);
            p.upper = fieldPresent(b->upperFace);
        }
        [[fallthrough]];
    case QzQntEntityType::kColumn:
        if (auto* c = dynamic_cast<QzQntColumnData*>(record)) {
            if (negated && type == QzQntEntityType::kColumn) negate(c->area), negate(c->footingArea), negate(c->volume);
            p.girthed = fieldPresent(c->area);
            p.footing = fieldPresent(c->footingArea);
            p.volume = fieldPresent(c->volume);
        }
        break;
    case QzQntEntityType::kRoof:
        if (auto* r = dynamic_cast<QzQntRoofData*>(record)) {
            if (negated) negate(r->interiorSurface), negate(r->exteriorSurface), negate(r->volume);
            p.interior = fieldPresent(r->interiorSurface);
            p.exterior = fieldPresent(r->exteriorSurface);
            p.volume = fieldPresent(r->volume);
        }
        break;
    default: break;
    }
    return p;
}

// Applies one sub-area's lists to the record by the rules of the entity type.
void apply(QzQuantitiesData* record, QzQntEntityType type, const Presence& p, const std::vector<double>& A,
           const std::vector<double>& V, short ply, double F) {
    switch (type) {
    case QzQntEntityType::kWall:
        if (auto* w = dynamic_cast<QzQntWallData*>(record)) {
            if (p.area) {
                if (p.ownArea) w->area += F * A[0];
                changePerPly(w->plies, &QzQntWallPlyData::area, A, 0, A.size(), ply, F);
            }
            if (p.volume) {
                if (p.ownVolume) w->volume += F * sum(V);
                changePerPly(w->plies, &QzQntWallPlyData::volume, V, 0, V.size(), ply, F);
            }
        }
        break;
    case QzQntEntityType::kSlab:
        if (auto* s = dynamic_cast<QzQntSlabData*>(record)) {
            if (p.area) {
                s->area += F * A[0];
                changePerPly(s->plies, &QzQntSlabPlyData::surface, A, 0, A.size(), ply, F);
            }
            if (p.volume) {
                s->volume += F * sum(V);
                changePerPly(s->plies, &QzQntSlabPlyData::volume, V, 0, V.size(), ply, F);
            }
        }
        break;
    case QzQntEntityType::kRoofSlab:
        if (auto* r = dynamic_cast<QzQntRoofSlabData*>(record)) {
            // Three groups of values: surfaces, interior, exterior surfaces.
            const size_t m = A.size(), g = m / 3;
            struct Group {
                bool on;
                double* field;
                double QzQntRoofSlabPlyData::*plyField;
                size_t start, length;
            } groups[] = {{p.area, &r->area, &QzQntRoofSlabPlyData::surface, 0, g},
                          {p.interior, &r->interiorSurface, &QzQntRoofSlabPlyData::interiorSurface, g, m - 2 * g},
                          {p.exterior, &r->exteriorSurface, &QzQntRoofSlabPlyData::exteriorSurface, m - g, g}};
            for (const Group& gr : groups) {
                // The entity field takes the first value of its own group.
                if (!gr.on || gr.length == 0) continue;
                *gr.field += F * A[gr.start];
                changePerPly(r->plies, gr.plyField, A, gr.start, gr.length, ply, F);
            }
            if (p.volume) {
                r->volume += F * sum(V);
                changePerPly(r->plies, &QzQntRoofSlabPlyData::volume, V, 0, V.size(), ply, F);
            }
        }
        break;
    case QzQntEntityType::kColumn:
    case QzQntEntityType::kBeam:
        if (auto* c = dynamic_cast<QzQntColumnData*>(record)) {
            addIf(c->area, p.girthed, A, 0, F);
            if (auto* b = dynamic_cast<QzQntBeamData*>(record); b != nullptr && type == QzQntEntityType::kBeam) {
                addIf(b->frontFaces, p.front, A, 1, F);
                addIf(b->freeSurface, p.free, A, 2, F);
                addIf(b->upperFace, p.upper, A, 3, F);
            } else {
                addIf(c->footingArea, p.footing, A, 1, F);
            }
            addIf(c->volume, p.volume, V, 0, F);
        }
        break;
    case QzQntEntityType::kRoof:
        if (auto* r = dynamic_cast<QzQntRoofData*>(record)) {
            addIf(r->interiorSurface, p.interior, A, 0, F);
            addIf(r->exteriorSurface, p.exterior, A, 1, F);
            addIf(r->volume, p.volume, V, 0, F);
        }
        break;
    default: break;
    }
}

// The volume field of a record of one of the six part types (null: none).
const double* volumeOf(const QzQuantitiesData* record, QzQntEntityType type) {
    switch (type) {
    case QzQntEntityType::kWall:
        if (auto* w = dynamic_cast<const QzQntWallData*>(record)) return &w->volume;
        break;
    case QzQntEntityType::kColumn:
    case QzQntEntityType::kBeam:
    case QzQntEntityType::kSlab:
    case QzQntEntityType::kRoofSlab:
        if (auto* s = dynamic_cast<const QzQntStructureData*>(record)) return &s->volume;
        break;
    case QzQntEntityType::kRoof:
        if (auto* r = dynamic_cast<const QzQntRoofData*>(record)) return &r->volume;
        break;
    default: break;
    }
    return nullptr;
}

template <class Ply>
void plyVolumes(const QzArray<Ply>& plies, std::vector<double>& out) {
    for (INT_PTR k = 0; k < plies.GetSize(); ++k) out.push_back(plies[k].volume);
}

} // namespace

bool carriesOwnSubArea(QzQntEntityType type) {
    return type == QzQntEntityType::kWall || type == QzQntEntityType::kColumn || type == QzQntEntityType::kBeam ||
           type == QzQntEntityType::kSlab || type == QzQntEntityType::kRoof || type == QzQntEntityType::kRoofSlab;
}

Korv::ErrorStatus quantityValues(const QzQuantitiesData* record, QzQntEntityType type, std::vector<double>& values) {
    QzArray<double> list;
    const Korv::ErrorStatus es = JnDbQntCalculationManagerImp::getQuantityValueList(record, type, list);
    values.assign(list.GetData(), list.GetData() + list.GetSize());
    return es;
}

Korv::ErrorStatus subAreaQuantityLists(QzQntSubAreaData& sub, QzQntEntityType type, std::vector<double>& A,
                                       std::vector<double>& V) {
    A.clear();
    V.clear();
    const QzQuantitiesData* record = sub.quantities();
    switch (sub.type()) {
    case 0: return Korv::eNotApplicable;
    case 1:
    case 2:
        switch (sub.subEntity()) {
        case zeva::kSubAreaDoor:
        case zeva::kSubAreaOpening:
        case zeva::kSubAreaWindow: {
            auto* f = dynamic_cast<const QzQntFilingData*>(record);
            if (f == nullptr) return Korv::eNothingThere;
            append(A, f->plyAreas);
            append(V, f->plyVolumes);
            break;
        }
        case zeva::kSubAreaSlab: {
            auto* s = dynamic_cast<const QzQntSlabData*>(record);
            if (s == nullptr) return Korv::eNothingThere;
            if (type == QzQntEntityType::kWall) {
                for (INT_PTR k = 0; k < s->wallPlys.plies.GetSize(); ++k) {
                    A.push_back(s->wallPlys.plies[k].area);
                    V.push_back(s->wallPlys.plies[k].volume);
                }
            } else {
                (void)quantityValues(s, QzQntEntityType::kSlab, A);
                plyVolumes(s->plies, V);
            }
            break;
        }
        case zeva::kSubAreaRoof: {
            auto* r = dynamic_cast<const QzQntRoofData*>(record);
            if (r == nullptr) return Korv::eNothingThere;
            (void)quantityValues(r, QzQntEntityType::kRoof, A);
            V.push_back(r->volume);
            break;
        }
        case zeva::kSubAreaWindowAssembly: {
            auto* wa = dynamic_cast<const QzQntWindowAssemblyData*>(record);
            if (wa == nullptr) return Korv::eNothingThere;
            (void)quantityValues(wa, QzQntEntityType::kWindowAssembly, A);
            append(V, wa->volumes);
            break;
        }
        case zeva::kSubAreaMassElement: {
            auto* m = dynamic_cast<const QzQnt3dSolidData*>(record);
            if (m == nullptr) return Korv::eNothingThere;
            (void)quantityValues(m, QzQntEntityType::kMassElement, A);
            append(V, m->plyVolumes);
            break;
        }
        case zeva::kSubAreaRoofSlab: {
            auto* r = dynamic_cast<const QzQntRoofSlabData*>(record);
            if (r == nullptr) return Korv::eNothingThere;
            (void)quantityValues(r, QzQntEntityType::kRoofSlab, A);
            plyVolumes(r->plies, V);
            break;
        }
        case zeva::kSubAreaColumn: (void)quantityValues(record, QzQntEntityType::kColumn, A); break;
        default: break;
        }
        break;
    case 3:
        (void)quantityValues(record, type, A);
        if (const double* v = volumeOf(record, type)) V.push_back(*v);
        break;
    case 4:
        if (record == nullptr) {
            QzQntPLineData* built = nullptr;
            const Korv::ErrorStatus es = polylineSubAreaQuantities(sub.entityId(), built);
            if (es != Korv::eOk) return es;
            sub.setQuantities(built);
            delete built;
            record = sub.quantities();
        }
        if (auto* pl = dynamic_cast<const QzQntPLineData*>(record)) A.push_back(pl->area);
        break;
    default: break;
    }
    return A.empty() || V.empty() ? Korv::eDataMissing : Korv::eOk;
}

Korv::ErrorStatus entityQuantities(QzQntEntityData& entity,
                                   const std::function<void(short, QzQuantitiesData*)>& plies) {
    const QzQntEntityType type = entity.type();
    QzArray<QzQntSubAreaData> subs = entity.subAreaArray();
    const INT_PTR n = subs.GetSize();
    if (!carriesOwnSubArea(type) || n == 0) return Korv::eNotApplicable;
    entity.setQuantities(subs[0].quantities());
    QzQuantitiesData* record = entity.quantities();
    bool prepared = false, polylineBuilt = false;
    Presence presence;
    for (INT_PTR i = 1; i < n; ++i) {
        QzQntSubAreaData& sub = subs[i];
        if (sub.subEntity() == zeva::kSubAreaRoof && !sub.subtract() && sub.type() != 3) continue;
        double pieces = 1;
        if (sub.type() != 3) {
            pieces = sub.quantities() != nullptr ? static_cast<double>(sub.quantities()->mainIds.GetSize()) : 0.0;
            if (pieces == 0 && sub.type() == 2) pieces = 1;
        }
        const bool hadRecord = sub.quantities() != nullptr;
        std::vector<double> A, V;
        const Korv::ErrorStatus es = subAreaQuantityLists(sub, type, A, V);
        polylineBuilt = polylineBuilt || (!hadRecord && sub.quantities() != nullptr);
        if (es != Korv::eOk) continue;
        const double sign = sub.subtract() ? -1.0 : 1.0;
        if (type == QzQntEntityType::kWall || type == QzQntEntityType::kSlab) {
            for (size_t k = 0; k < A.size(); ++k)
                if (!sub.vobArea(static_cast<int>(k))) A[k] = 0;
        } else if (type == QzQntEntityType::kRoofSlab) {
            const size_t m = A.size(), g = m / 3;
            for (size_t k = 0; k < g; ++k) {
                if (sub.vobArea(static_cast<int>(k))) continue;
                A[k] = 0;
                A[g + k] = 0;
                A[m - g + k] = 0;
            }
        }
        if (type == QzQntEntityType::kWall || type == QzQntEntityType::kSlab || type == QzQntEntityType::kRoofSlab) {
            for (size_t k = 0; k < V.size(); ++k)
                if (!sub.vobVolume(static_cast<int>(k))) V[k] = 0;
        }
        if (!prepared) {
            presence = prepare(record, type, subs[0].subtract());
            prepared = true;
        }
        const double F = (type == QzQntEntityType::kColumn || type == QzQntEntityType::kBeam) ? sign : sign * pieces;
        apply(record, type, presence, A, V, sub.ply(), F);
    }
    // A polyline record built on the way is kept in its sub-area.
    if (polylineBuilt) entity.setSubAreaArray(subs);
    if (plies) plies(static_cast<short>(type), record);
    return Korv::eOk;
}

void workPositionQuantities(ZevaIfGaebExport* service, short type, QzQuantitiesData* record) {
    if (service == nullptr || record == nullptr) return;
    struct PlyRef {
        QzArray<double>* amounts;
        QzArray<double>* quantities;
        double* total;
    };
    std::vector<PlyRef> plies;
    auto collect = [&plies](auto& list) {
        for (INT_PTR k = 0; k < list.GetSize(); ++k)
            plies.push_back({&list[k].wpAmounts, &list[k].wpQuantities, &list[k].wpTotal});
    };
    if (type == 1) {
        if (auto* w = dynamic_cast<QzQntWallData*>(record)) collect(w->plies);
    } else if (type == 4) {
        if (auto* s = dynamic_cast<QzQntSlabData*>(record)) collect(s->plies);
    } else if (type == 21) {
        if (auto* r = dynamic_cast<QzQntRoofSlabData*>(record)) collect(r->plies);
    }
    const size_t p = plies.size();
    for (PlyRef& ply : plies) {
        ply.amounts->RemoveAll();
        ply.quantities->RemoveAll();
        *ply.total = 0;
    }
    record->wpAmounts.RemoveAll();
    record->wpQuantities.RemoveAll();
    std::vector<double> plySums(p, 0.0);
    double total = 0;
    for (INT_PTR j = 0; j < record->propertySets.GetSize(); ++j) {
        QzArray<double> Q, M;
        const bool ok = service->calculateWorkPosition(record, type, static_cast<int>(j), Q, M) == Korv::eOk;
        // A failed position, and any value an answer leaves out, is recorded as -1 and
        // adds nothing, so every list stays parallel to the property sets.
        auto at = [ok](const QzArray<double>& list, size_t i, bool& present) {
            present = ok && static_cast<INT_PTR>(i) < list.GetSize();
            return present ? list[static_cast<INT_PTR>(i)] : -1.0;
        };
        bool present = false;
        for (size_t k = 0; k < p; ++k) {
            const double amount = at(M, k + 1, present);
            if (present) plySums[k] += amount;
            plies[k].amounts->Add(amount);
            plies[k].quantities->Add(at(Q, k + 1, present));
        }
        const double amount = at(M, 0, present);
        if (present) total += amount;
        record->wpAmounts.Add(amount);
        record->wpQuantities.Add(at(Q, 0, present));
    }
    record->wpTotal = total;
    for (size_t k = 0; k < p; ++k) *plies[k].total += plySums[k];
}

bool sameSubArea(const QzQntSubAreaData& sub, const ZevaQntSubArea& stored) {
    const QzQuantitiesData* record = sub.quantities();
    if (record == nullptr) return false;
    const QzArray<unsigned int>& ids = record->mainIds;
    const QzArray<unsigned int>& filed = stored.mainIds();
    if (ids.GetSize() != filed.GetSize()) return false;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (ids[i] != filed[i]) return false;
    const short ply = stored.distinctionValue();
    if (sub.subEntity() == zeva::kSubAreaSlab) {
        auto* slab = dynamic_cast<const QzQntSlabData*>(record);
        return slab != nullptr && (ply == static_cast<short>(slab->wallPlys.index) || ply == -1);
    }
    if (sub.subEntity() == zeva::kSubAreaRoofSlab)
        return dynamic_cast<const QzQntRoofSlabData*>(record) != nullptr && ply == -1;
    return true;
}

} // namespace zq::calc

// ---- the manager's operations ----------------------------------------------------------

int JnDbQntCalculationManagerImp::calculateEntityQuantities(QzQntEntityData& record) {
    return zq::calc::entityQuantities(
        record, [this](short type, QzQuantitiesData* quantities) { (void)calculatePlyQuantities(type, quantities); });
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculatePlyQuantities(short typeCode, QzQuantitiesData* record) {
    zq::calc::workPositionQuantities(gaebExportService, typeCode, record);
    return Korv::eOk;
}

int JnDbQntCalculationManagerImp::getSubAreaQuantityLists(QzQntSubAreaData& subArea, QzQntEntityType typeCode,
                                                          QzArray<double>& areas, QzArray<double>& volumes) {
    std::vector<double> A, V;
    const Korv::ErrorStatus es = zq::calc::subAreaQuantityLists(subArea, typeCode, A, V);
    areas.RemoveAll();
    volumes.RemoveAll();
    for (double a : A) areas.Add(a);
    for (double v : V) volumes.Add(v);
    return es;
}

bool JnDbQntCalculationManagerImp::isSameSubArea(const QzQntSubAreaData& subArea, const ZevaQntSubArea& stored) const {
    return zq::calc::sameSubArea(subArea, stored);
}
