/// \file Posting of the library's shadow faces: one hatch per face group and outline lines along
/// its edges, in a new numbered block referenced in the current space, or handed to a preview.
#include <cmath>
#include <cstdio>
#include <memory>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaShadowDb/JnDbShadowEngine.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGePlane.h"
#include "qelbase/QelObjRelGraph.h"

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
    (void)hatch->setColor(data.color);
    (void)hatch->setLayer(data.layer.c_str(), true);
    (void)hatch->setLinetype(data.linetype.c_str());
    (void)hatch->setLinetypeScale(data.linetypeScale);
    (void)hatch->setLineWeight(data.lineWeight);
    (void)hatch->setPatternScale(data.patternScale);
    (void)hatch->setPatternSpace(data.patternSpace);
    (void)hatch->setPatternAngle(data.patternAngle * 0.0174532925);
    (void)hatch->setPatternDouble(data.patternDouble);
    if (data.patternType == 0)
        (void)hatch->setPattern(0, L"");
    else
        (void)hatch->setPattern(data.patternType, data.patternName.c_str());
}

void applyTemplate(KvDbLine* line, const JnDbShadowContourData& data) {
    (void)line->setColor(data.color);
    (void)line->setLayer(data.layer.c_str(), true);
    (void)line->setLinetype(data.linetype.c_str());
    (void)line->setLinetypeScale(data.linetypeScale);
    (void)line->setLineWeight(data.lineWeight);
    (void)line->setThickness(data.thickness);
}

// Unlinks the segment after `before` (null: the list's first) and frees it.
Segment* unlinkAfter(const zs::ShadowMathApi& api, Segment*& list, Segment* before) {
    Segment* gone = before != nullptr ? before->next : list;
    if (gone == nullptr) return nullptr;
    if (before != nullptr)
        before->next = gone->next;
    else
        list = gone->next;
    gone->next = nullptr;
    api.deleteSegment(gone);
    return nullptr;
}

} // namespace

bool zs::hatchPlane(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c,
                    const KvGePoint3d& lightPoint, KvGeVector3d& normal, double& elevation) {
    elevation = 0.0;
    if (a.x == 0 && b.x == 0 && c.x == 0)
        normal = KvGeVector3d(1, 0, 0);
    else if (a.y == 0 && b.y == 0 && c.y == 0)
        normal = KvGeVector3d(0, 1, 0);
    else if (a.z == 0 && b.z == 0 && c.z == 0)
        normal = KvGeVector3d(0, 0, 1);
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

void JnDbShadowEngine::post(double scale, bool preview, KvArray<KvDbHatch*>* hatches,
                            KvArray<KvDbLine*>* lines) {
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
                if (preview)
                    lines->append(line);
                else
                    mLines.push_back(line);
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
                const bool formed =
                    zs::hatchPlane(toPoint(p0), toPoint(p1), toPoint(p2), mLight, normal, elevation);
                if (formed && std::fabs(normal.lengthSqrd() - 1.0) <= 1e-6) {
                    const KvGePlane plane(KvGePoint3d::kOrigin, normal);
                    (void)hatch->setNormal(normal);
                    (void)hatch->setElevation(elevation);
                    // Loops: chains of segments joined end to start (or end to end).
                    unlinkAfter(api, list, nullptr); // the empty head
                    while (list != nullptr) {
                        KvArray<KvGePoint2d> vertices;
                        auto add = [&](const point3d* p) {
                            vertices.append(toPoint(p).orthoProject(plane).convert2d(plane));
                        };
                        add(list->start);
                        const point3d* cur = list->end;
                        unlinkAfter(api, list, nullptr);
                        for (;;) {
                            Segment* before = nullptr;
                            Segment* found = list;
                            const point3d* other = nullptr;
                            for (; found != nullptr; before = found, found = found->next) {
                                if (coincide(found->start, cur, tol)) {
                                    other = found->end;
                                    break;
                                }
                                if (coincide(found->end, cur, tol)) {
                                    other = found->start;
                                    break;
                                }
                            }
                            if (found == nullptr) break;
                            add(cur);
                            cur = other;
                            unlinkAfter(api, list, before);
                        }
                        add(cur);
                        if (!(vertices.last() == vertices.first())) vertices.append(vertices.first());
                        KvArray<double> bulges;
                        for (int i = 0; i < vertices.length(); ++i) bulges.append(0.0);
                        (void)hatch->appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline, vertices,
                                                bulges);
                    }
                    head = nullptr;
                    if (preview)
                        hatches->append(hatch.release());
                    else if (hatch->evaluateHatch() == Korv::eOk)
                        mHatches.push_back(hatch.release());
                }
            }
        }
        // What remains of the segments goes.
        if (head == nullptr)
            api.deleteSegments(list);
        else
            api.deleteSegments(head);
    }
}

Korv::ErrorStatus JnDbShadowEngine::postToPreview(double scale, KvArray<KvDbHatch*>& hatches,
                                                  KvArray<KvDbLine*>& lines) {
    if (mApi == nullptr || mStyle == nullptr) return Korv::eOk;
    post(scale, true, &hatches, &lines);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbShadowEngine::postToDatabase(double scale) {
    if (mApi == nullptr || mStyle == nullptr) return Korv::eBadInput;
    post(scale, false, nullptr, nullptr);
    if (mHatches.empty() && mLines.empty()) return Korv::eBadInput;
    KvDbDatabase* db = zs::workingDrawing();
    if (db == nullptr) return Korv::eNoDrawing;
    // The command holds (suspends) the drawing's relation graph around the computation; the
    // block is written with the graph running.
    if (QelObjRelGraph* graph = QelObjRelGraph::graphOf(db); graph != nullptr && graph->isSuspended())
        graph->resume();
    // The block layer, made when missing; a layer that cannot be made gives way to layer "0".
    KvDbLayerTable* layers = nullptr;
    if (db->getLayerTable(layers, KvDb::kForRead) == Korv::eOk) {
        const bool exists = !mStyle->layer.empty() && layers->has(mStyle->layer.c_str());
        layers->close();
        if (!exists) {
            std::unique_ptr<KvDbBlockReference> scratch(new KvDbBlockReference);
            if (mStyle->layer.empty() || QzDbLayerManager_::instance().createStandardLayer(
                                             mStyle->layer.c_str(), scratch.get()) != Korv::eOk)
                mStyle->layer = L"0";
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
                (void)record->getName(recordName);
                record->close();
                taken = recordName == candidate ||
                        (recordName.size() > candidate.size() &&
                         recordName.compare(recordName.size() - candidate.size() - 1, std::wstring::npos,
                                            L"|" + candidate) == 0);
            }
            if (!taken) {
                name = candidate;
                break;
            }
        }
        delete it;
    }
    auto* record = new KvDbBlockTableRecord;
    if (record->setName(name.c_str()) != Korv::eOk) {
        delete record;
        table->close();
        return Korv::eBadInput;
    }
    record->setOriginXYZ(0, 0, 0);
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
    for (KvDbHatch* h : mHatches) {
        if (record->appendKvDbEntity(h) == Korv::eOk)
            h->close();
        else
            delete h;
    }
    for (KvDbLine* l : mLines) {
        if (record->appendKvDbEntity(l) == Korv::eOk)
            l->close();
        else
            delete l;
    }
    mHatches.clear();
    mLines.clear();
    record->close();
    auto* reference = new KvDbBlockReference(KvGePoint3d::kOrigin, blockId);
    reference->setDatabaseDefaults(db);
    (void)reference->setLayer(mStyle->layer.c_str(), true);
    KvDbBlockTableRecord* space = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite);
    if (es != Korv::eOk) {
        delete reference;
        return es;
    }
    es = space->appendKvDbEntity(reference);
    if (es == Korv::eOk)
        reference->close();
    else
        delete reference;
    space->close();
    return es;
}
