/// \file Posting of the library's shadow faces: one hatch per face group and outline lines along
/// its edges, in a new numbered block referenced in the current space (its description naming the
/// light), or handed to a preview.
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaShadowDb/JnDbShadowEngine.h"
#include "ZevaShadowDb/ZevaShadowRx.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGePlane.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelResMgr.h"

namespace {

bool coincide(const point3d* a, const point3d* b, double tol) {
    return std::fabs(a->x - b->x) < tol && std::fabs(a->y - b->y) < tol && std::fabs(a->z - b->z) < tol;
}

KvGePoint3d toPoint(const point3d* p) { return KvGePoint3d(p->x, p->y, p->z); }

// Twice the signed area of the triangle in each coordinate plane is at most 1e-4.
bool flat(const point3d* p0, const point3d* p1, const point3d* p2) {
    const double xy = (p1->x - p0->x) * (p2->y - p0->y) - (p2->x - p0->x) * (p1->y - p0->y);
    const double xz = (p1->x - p0->x) * (p2->z - p0->z) - (p2->x - p0->x) * (p1->z - p0->z);
    const double yz = (p1->y - p0->y) * (p2->z - p0->z) - (p2->y - p0->y) * (p1->z - p0->z);
    return std::fabs(xy) <= 1e-4 && std::fabs(xz) <= 1e-4 && std::fabs(yz) <= 1e-4;
}

void applyTemplate(KvDbHatch* hatch, const JnDbShadowHatchData& data) {
    (void)hatch->setAssociative(false);
    (void)hatch->setHatchStyle(0);
    hatch->setColor(data.color);
    (void)hatch->setLayer(data.layer.c_str(), true);
    (void)hatch->setLinetype(data.linetype.c_str());
    hatch->setLinetypeScale(data.linetypeScale);
    hatch->setLineWeight(data.lineWeight);
    (void)hatch->setPatternScale(data.patternScale);
    (void)hatch->setPatternSpace(data.patternSpace);
    (void)hatch->setPatternAngle(data.patternAngle * 0.0174532925);
    (void)hatch->setPatternDouble(data.patternDouble);
    if (data.patternType == 0) (void)hatch->setPattern(0, L"");
    else (void)hatch->setPattern(data.patternType, data.patternName.c_str());
}

void applyTemplate(KvDbLine* line, const JnDbShadowContourData& data) {
    line->setColor(data.color);
    (void)line->setLayer(data.layer.c_str(), true);
    (void)line->setLinetype(data.linetype.c_str());
    line->setLinetypeScale(data.linetypeScale);
    line->setLineWeight(data.lineWeight);
    (void)line->setThickness(data.thickness);
}

// The segments' ends by the grid cell they lie in, so that the search for the segment that goes
// on from a point looks at the few ends near it instead of every segment left. Cells are 64
// tolerances wide, so that the search's box around p mostly lies in one; a point within the
// tolerance of p lies in a cell that box touches. Points not finite coincide with none and are not filed.
// The cells' ids lie in one array, cell by cell, found through an open-addressed table of the
// cells' keys: a face group of many segments costs no allocation per cell and no chain of
// buckets per search.
class EndGrid {
public:
    EndGrid(const std::vector<const Segment*>& segments, double tolerance)
        : segments_(segments), taken_(segments.size(), 0), tolerance_(tolerance), cell_(64.0 * tolerance),
          filed_(cell_ > 0.0 && std::isfinite(cell_)) {
        if (!filed_) return;
        // Two passes: the number of ends in each cell, then the ids in their cells' ranges.
        size_t ends = 0;
        for (const Segment* s : segments) ends += (finite(*s->start) ? 1 : 0) + (finite(*s->end) ? 1 : 0);
        size_t capacity = 16;
        while (capacity < 2 * ends) capacity *= 2;
        slots_.assign(capacity, Slot());
        mask_ = capacity - 1;
        std::vector<uint32_t> slotOf;
        slotOf.reserve(ends);
        for (const Segment* s : segments)
            for (const point3d* p : {s->start, s->end})
                if (finite(*p)) {
                    Slot& slot = claim(keyOf(*p));
                    ++slot.end;
                    slotOf.push_back(static_cast<uint32_t>(&slot - slots_.data()));
                }
        uint32_t at = 0;
        for (Slot& slot : slots_) {
            if (!slot.used) continue;
            slot.begin = at;
            at += slot.end;
            slot.end = slot.begin;
        }
        ids_.resize(ends);
        size_t k = 0;
        for (size_t i = 0; i < segments.size(); ++i)
            for (const point3d* p : {segments[i]->start, segments[i]->end})
                if (finite(*p)) {
                    Slot& slot = slots_[slotOf[k++]];
                    ids_[slot.end++] = static_cast<int>(i);
                }
    }
    bool taken(size_t i) const { return taken_[i] != 0; }
    void take(size_t i) { taken_[i] = 1; }
    // The first segment of the list not taken with an end coinciding with p, and its other end;
    // -1 for none.
    int next(const point3d* p, const point3d*& other) {
        int best = -1;
        if (!finite(*p)) return -1; // coincides with nothing
        if (!filed_) return scan(p, other);
        const double v[3] = {p->x, p->y, p->z};
        int64_t lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            // Widened beyond the tolerance by more than the rounding of the sum.
            const double reach = 1.5 * tolerance_ + 1e-15 * std::fabs(v[k]);
            lo[k] = cellOf(v[k] - reach);
            hi[k] = cellOf(v[k] + reach);
        }
        for (int64_t x = lo[0]; x <= hi[0]; ++x)
            for (int64_t y = lo[1]; y <= hi[1]; ++y)
                for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                    Slot* slot = find(key(x, y, z));
                    if (slot == nullptr) continue;
                    for (uint32_t n = slot->begin; n < slot->end;) {
                        const int id = ids_[n];
                        if (taken_[static_cast<size_t>(id)]) { // gone for good: out of the cell
                            ids_[n] = ids_[--slot->end];
                            continue;
                        }
                        ++n;
                        if ((best < 0 || id < best) && touches(id, p)) best = id;
                    }
                }
        if (best >= 0) other = otherEnd(best, p);
        return best;
    }

private:
    // A cell's ids are ids_[begin, end); ends taken are moved out past end.
    struct Slot {
        uint64_t key = 0;
        uint32_t begin = 0, end = 0;
        bool used = false;
    };
    static bool finite(const point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
    int64_t cellOf(double v) const {
        // Far-out coordinates share the outermost cells rather than overflow the cast.
        return static_cast<int64_t>(std::max(-9e18, std::min(9e18, std::floor(v / cell_))));
    }
    static uint64_t key(int64_t x, int64_t y, int64_t z) {
        uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        return h;
    }
    uint64_t keyOf(const point3d& p) const { return key(cellOf(p.x), cellOf(p.y), cellOf(p.z)); }
    size_t home(uint64_t k) const {
        k ^= k >> 31;
        k *= 0xBF58476D1CE4E5B9ull;
        k ^= k >> 29;
        return static_cast<size_t>(k) & mask_;
    }
    Slot& claim(uint64_t k) {
        for (size_t i = home(k);; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot.used = true;
                slot.key = k;
                return slot;
            }
            if (slot.key == k) return slot;
        }
    }
    Slot* find(uint64_t k) {
        for (size_t i = home(k);; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.key == k) return &slot;
        }
    }
    bool touches(int id, const point3d* p) const {
        const Segment* s = segments_[static_cast<size_t>(id)];
        return coincide(s->start, p, tolerance_) || coincide(s->end, p, tolerance_);
    }
    const point3d* otherEnd(int id, const point3d* p) const {
        const Segment* s = segments_[static_cast<size_t>(id)];
        return coincide(s->start, p, tolerance_) ? s->end : s->start;
    }
    // Without cells (a tolerance of no width or not finite): every segment asked.
    int scan(const point3d* p, const point3d*& other) const {
        for (size_t i = 0; i < segments_.size(); ++i)
            if (!taken_[i] && touches(static_cast<int>(i), p)) {
                other = otherEnd(static_cast<int>(i), p);
                return static_cast<int>(i);
            }
        return -1;
    }
    const std::vector<const Segment*>& segments_;
    std::vector<char> taken_;
    double tolerance_;
    double cell_;
    bool filed_;
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    std::vector<int> ids_;
};

} // namespace

std::vector<std::vector<const point3d*>> zs::hatchLoops(const std::vector<const Segment*>& segments, double tolerance) {
    std::vector<std::vector<const point3d*>> loops;
    EndGrid ends(segments, tolerance);
    for (size_t first = 0; first < segments.size(); ++first) {
        if (ends.taken(first)) continue;
        ends.take(first);
        std::vector<const point3d*> loop{segments[first]->start};
        const point3d* cur = segments[first]->end;
        for (;;) {
            const point3d* other = nullptr;
            const int found = ends.next(cur, other);
            if (found < 0) break;
            loop.push_back(cur);
            cur = other;
            ends.take(static_cast<size_t>(found));
        }
        loop.push_back(cur);
        loops.push_back(std::move(loop));
    }
    return loops;
}

bool zs::hatchPlane(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c, const KvGePoint3d& lightPoint,
                    KvGeVector3d& normal, double& elevation) {
    elevation = 0.0;
    if (a.x == 0 && b.x == 0 && c.x == 0) normal = KvGeVector3d(1, 0, 0);
    else if (a.y == 0 && b.y == 0 && c.y == 0) normal = KvGeVector3d(0, 1, 0);
    else if (a.z == 0 && b.z == 0 && c.z == 0) normal = KvGeVector3d(0, 0, 1);
    else {
        KvGeVector3d n = (b - a).crossProduct(c - a);
        if (!(n.length() > 0.0)) return false;
        n = n.normal();
        // The plane's offset from the origin along its normal.
        const KvGeVector3d v = n * n.dotProduct(a - KvGePoint3d::kOrigin);
        const KvGeVector3d towardsLight = lightPoint - KvGePoint3d::kOrigin;
        if (v.length() < 1e-8) {
            // A plane through the origin: its unit normal, oriented by the same test.
            normal = n.angleTo(towardsLight) > JnDbShadowEngine::hPI ? -n : n;
        } else if (v.angleTo(towardsLight) > JnDbShadowEngine::hPI) {
            elevation = -v.length();
            normal = (-v).normal();
        } else {
            elevation = v.length();
            normal = v.normal();
        }
    }
    return std::fabs(normal.lengthSqrd() - 1.0) <= 1e-6;
}

void JnDbShadowEngine::post(double scale, bool preview, KvArray<KvDbHatch*>* hatches, KvArray<KvDbLine*>* lines) {
    const zs::ShadowMathApi& api = *mApi;
    const double tol = 1e-4 * scale;
    std::unique_ptr<KvDbHatch> hatchTemplate(new KvDbHatch);
    std::unique_ptr<KvDbLine> lineTemplate(new KvDbLine);
    (void)hatchTemplate->setAssociative(false);
    (void)hatchTemplate->setHatchStyle(0);
    if (!preview) {
        applyTemplate(hatchTemplate.get(), mStyle->hatch);
        applyTemplate(lineTemplate.get(), mStyle->contour);
    }
    const bool makeLines = preview || mStyle->createLines;
    const bool makeHatches = preview || mStyle->createHatches;
    int groups = 0;
    for (struct Polygon* g = api.getFaces(); g != nullptr; g = g->next) ++groups;
    if (!preview) {
        mProgress.assign(1, 0);
        for (int i = 0; i < groups; ++i) mProgress.push_back(50 + i * 50 / groups);
    }
    for (struct Polygon* group = api.getFaces(); group != nullptr; group = group->next) {
        if (!preview) advance();
        PointNode* first = group->first;
        if (first != nullptr && first->point == nullptr) first = first->next;
        if (first == nullptr) continue;
        Segment* list = api.computeFaces(first);
        if (list == nullptr) continue;
        Segment* head = list;
        const bool hasSegments = head->next != nullptr;
        if (makeLines && hasSegments) {
            for (Segment* s = head->next; s != nullptr; s = s->next) {
                if (!preview && coincide(s->start, s->end, tol)) continue;
                auto* line = static_cast<KvDbLine*>(lineTemplate->clone());
                (void)line->setStartPoint(toPoint(s->start));
                (void)line->setEndPoint(toPoint(s->end));
                if (preview) lines->append(line);
                else mLines.push_back(line);
            }
        }
        if (makeHatches && hasSegments) {
            const point3d* p0 = head->next->start;
            const point3d *p1 = nullptr, *p2 = nullptr;
            for (Segment* s = head->next->next; s != nullptr; s = s->next) {
                if (!flat(p0, s->start, s->end)) {
                    p1 = s->start;
                    p2 = s->end;
                    break;
                }
            }
            if (p1 != nullptr) {
                std::unique_ptr<KvDbHatch> hatch(static_cast<KvDbHatch*>(hatchTemplate->clone()));
                (void)hatch->setElevation(0.0);
                KvGeVector3d normal;
                double elevation = 0.0;
                const bool formed = zs::hatchPlane(toPoint(p0), toPoint(p1), toPoint(p2), mLight, normal, elevation);
                if (formed && std::fabs(normal.lengthSqrd() - 1.0) <= 1e-6) {
                    const KvGePlane plane(KvGePoint3d::kOrigin, normal);
                    (void)hatch->setNormal(normal);
                    (void)hatch->setElevation(elevation);
                    // Loops: chains of segments joined end to start (or end to end).
                    std::vector<const Segment*> segments;
                    for (const Segment* s = head->next; s != nullptr; s = s->next) segments.push_back(s);
                    for (const std::vector<const point3d*>& loop : zs::hatchLoops(segments, tol)) {
                        KvArray<KvGePoint2d> vertices;
                        for (const point3d* p : loop) vertices.append(toPoint(p).orthoProject(plane).convert2d(plane));
                        if (!(vertices.last() == vertices.first())) vertices.append(vertices.first());
                        KvArray<double> bulges;
                        for (int i = 0; i < vertices.length(); ++i) bulges.append(0.0);
                        (void)hatch->appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline, vertices, bulges);
                    }
                    if (preview) hatches->append(hatch.release());
                    else if (hatch->evaluateHatch() == Korv::eOk) mHatches.push_back(hatch.release());
                }
            }
        }
        api.deleteSegments(head);
    }
}

void JnDbShadowEngine::postToPreview(double scale, KvArray<KvDbHatch*>& hatches, KvArray<KvDbLine*>& lines) {
    if (mApi == nullptr || mStyle == nullptr) return;
    post(scale, true, &hatches, &lines);
}

namespace {

// "Status 72: bereits zum Schreiben geöffnet", the host's status in the language of the texts.
std::wstring statusText(Korv::ErrorStatus es) {
    return L"Status " + std::to_wstring(static_cast<int>(es)) + L": " + QelResMgr::statusText(es);
}

// The module text `id` with its %s filled in order.
std::wstring filled(unsigned id, std::initializer_list<std::wstring> values) {
    std::wstring text = zs::moduleText(id);
    size_t from = 0;
    for (const std::wstring& value : values) {
        const size_t at = text.find(L"%s", from);
        if (at == std::wstring::npos) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

} // namespace

Korv::ErrorStatus JnDbShadowEngine::postToDatabase(double scale) {
    if (mApi == nullptr || mStyle == nullptr) return Korv::eBadInput;
    post(scale, false, nullptr, nullptr);
    // Objects that cast no shadow in this light leave nothing to draw: the run did what it was
    // asked, and says so.
    if (mHatches.empty() && mLines.empty()) {
        kvutPrintf(L"\n%ls\n", zs::moduleText(1020).c_str());
        return Korv::eBadInput;
    }
    // A run that leaves the drawing without the shadow it computed, or with only part of it,
    // says what is missing and counts as a command that could not do what it was asked: a
    // script run ends with status 1. One message for the run, however many steps failed.
    KvDbDatabase* db = zs::workingDrawing();
    std::vector<std::wstring> problems;
    const Korv::ErrorStatus es = db != nullptr ? writeBlock(db, problems) : Korv::eNoDrawing;
    // Nothing is left drawn then: what the block would have lacked does not matter any more.
    if (es != Korv::eOk) problems.assign(1, filled(1021, {statusText(es)}));
    if (!problems.empty()) {
        std::wstring message;
        for (const std::wstring& problem : problems) message += (message.empty() ? L"" : L"\n") + problem;
        kv::reportCommandRefused(message);
    }
    return es;
}

Korv::ErrorStatus JnDbShadowEngine::writeBlock(KvDbDatabase* db, std::vector<std::wstring>& problems) {
    // The command holds (suspends) the drawing's relation graph around the computation; the
    // block is written with the graph running.
    if (QelObjRelGraph* graph = QelObjRelGraph::graphOf(db); graph != nullptr && graph->isSuspended()) graph->resume();
    // The block layer, made when missing; a layer that cannot be made gives way to layer "0".
    const std::wstring askedLayer = mStyle->layer;
    KvDbLayerTable* layers = nullptr;
    if (db->getLayerTable(layers, KvDb::kForRead) == Korv::eOk) {
        const bool exists = !mStyle->layer.empty() && layers->has(mStyle->layer.c_str());
        layers->close();
        if (!exists) {
            std::unique_ptr<KvDbBlockReference> scratch(new KvDbBlockReference);
            const Korv::ErrorStatus made =
                mStyle->layer.empty()
                    ? Korv::eOk
                    : QzDbLayerManager_::instance().createStandardLayer(mStyle->layer.c_str(), scratch.get());
            if (mStyle->layer.empty() || made != Korv::eOk) mStyle->layer = L"0";
            if (made != Korv::eOk) problems.push_back(filled(1022, {askedLayer, statusText(made), L"0"}));
        }
    }
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    const std::wstring base = zs::moduleText(8226);
    std::wstring name = base;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk && it != nullptr) {
        for (int k = 1;; ++k) {
            const std::wstring candidate = base + std::to_wstring(k);
            bool taken = false;
            for (it->start(true, true); !it->done() && !taken; it->step(true, true)) {
                KvDbObjectId id;
                if (it->getRecordId(id) != Korv::eOk) continue;
                KvDbBlockTableRecord* record = nullptr;
                if (kvdbOpenObject(record, id, KvDb::kForRead) != Korv::eOk) continue;
                std::wstring recordName;
                // An open record has a name.
                (void)record->getName(recordName);
                record->close();
                taken = recordName == candidate || (recordName.size() > candidate.size() &&
                                                    recordName.compare(recordName.size() - candidate.size() - 1,
                                                                       std::wstring::npos, L"|" + candidate) == 0);
            }
            if (!taken) {
                name = candidate;
                break;
            }
        }
        delete it;
    }
    auto* record = new KvDbBlockTableRecord;
    if (Korv::ErrorStatus es = record->setName(name.c_str()); es != Korv::eOk) {
        delete record;
        table->close();
        return es;
    }
    record->setOriginXYZ(0, 0, 0);
    // The block's description names the light it was cast in, which LIST shows with the block: a
    // distant light by the direction towards it (the far plane's normal points away from it).
    const bool distant = mStyle->lightKind == 0;
    const KvGePoint3d light = distant ? KvGePoint3d::kOrigin - (mLight - KvGePoint3d::kOrigin).normal() : mLight;
    (void)record->setComments(filled(distant                  ? 1030
                                     : mStyle->lightKind == 1 ? 1031
                                                              : 1032,
                                     {KvDbEntity::listPoint(L"", light).substr(1)})
                                  .c_str()); // a new record takes any text
    if (Korv::ErrorStatus es = table->upgradeOpen(); es != Korv::eOk) {
        delete record;
        table->close();
        return es;
    }
    KvDbObjectId blockId;
    const Korv::ErrorStatus added = table->add(blockId, record);
    table->close();
    if (added != Korv::eOk) {
        delete record;
        return added;
    }
    // Hatches and lines the block refuses are released and counted.
    const int offered = static_cast<int>(mHatches.size() + mLines.size());
    int refused = 0;
    Korv::ErrorStatus refusal = Korv::eOk;
    const auto append = [&](KvDbEntity* entity) {
        const Korv::ErrorStatus es = record->appendKvDbEntity(entity);
        if (es == Korv::eOk) {
            entity->close();
            return;
        }
        delete entity;
        ++refused;
        refusal = es;
    };
    for (KvDbHatch* h : mHatches) append(h);
    for (KvDbLine* l : mLines) append(l);
    mHatches.clear();
    mLines.clear();
    record->close();
    if (refused > 0)
        problems.push_back(
            filled(1023, {std::to_wstring(refused), std::to_wstring(offered), name, statusText(refusal)}));
    auto* reference = new KvDbBlockReference(KvGePoint3d::kOrigin, blockId);
    reference->setDatabaseDefaults(db);
    if (const Korv::ErrorStatus onLayer = reference->setLayer(mStyle->layer.c_str(), true);
        onLayer != Korv::eOk && mStyle->layer == askedLayer)
        problems.push_back(filled(1022, {askedLayer, statusText(onLayer), reference->layer()}));
    KvDbBlockTableRecord* space = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite);
    if (es == Korv::eOk) {
        es = space->appendKvDbEntity(reference);
        space->close();
    }
    if (es == Korv::eOk) {
        reference->close();
        return es;
    }
    delete reference;
    // A block no reference shows is taken out again: the drawing stays as it was.
    KvDbBlockTableRecord* unused = nullptr;
    if (kvdbOpenObject(unused, blockId, KvDb::kForWrite) == Korv::eOk) {
        (void)unused->erase(); // open for write: erased
        unused->close();
    }
    return es;
}
