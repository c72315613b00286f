/// \file The line editing commands. The fence of break and trim and the two-point boundary of
/// expand are a temporary red line that never stays in the drawing; a picked boundary gets its
/// colour back on every path.
#include "ZevaUtilUi/JnUiLineCommands.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaUtilUi/QzUi2DUtils.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeLinearEnt3d.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelUiSelection.h"

namespace zeva::utilui::lines {

namespace {

KvDbDatabase* working() { return kvdbHostApplicationServices()->workingDatabase(); }

void redraw(const KvDbObjectId& id, int mode) {
    ads_name name = {0, 0};
    if (kvdbGetAdsName(name, id) == Korv::eOk) (void)kvedRedraw(name, mode);
}

// A point; `base` draws the rubber band from it. RTNORM, RTNONE or another end.
int askPoint(unsigned message, const KvGePoint3d* base, KvGePoint3d& out) {
    ads_point result = {0, 0, 0};
    int status = RTERROR;
    if (base != nullptr) {
        const ads_point from = {base->x, base->y, base->z};
        status = kvedGetPoint(from, text(message).GetString(), result);
    } else {
        status = kvedGetPoint(nullptr, text(message).GetString(), result);
    }
    if (status == RTNORM) out.set(result[0], result[1], result[2]);
    return status;
}

// A line of exactly the line class; asks again for one of another class or for `refused`.
int pickLine(unsigned message, KvDbObjectId& id, const KvDbObjectId& refused = KvDbObjectId()) {
    for (;;) {
        QelUiEntityPrompt prompt(text(message).GetString(), {KvDbLine::desc()}, false);
        const QzUiSelectionText::InForce selectionTexts;
        const int status = prompt.run();
        if (status != QelUiPrompt::kValid) return status;
        if (prompt.id() == refused) continue;
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, prompt.id(), KvDb::kForRead) != Korv::eOk) continue;
        const bool exact = e->isA() == KvDbLine::desc();
        e->close();
        if (!exact) continue;
        id = prompt.id();
        return status;
    }
}

// The red construction line A–B in the space the user works in (model space for `toModel`).
KvDbObjectId drawConstructionLine(const KvGePoint3d& a, const KvGePoint3d& b, bool toModel) {
    KvDbDatabase* db = working();
    if (db == nullptr) return KvDbObjectId();
    auto* line = new KvDbLine(a, b);
    line->setDatabaseDefaults(db);
    kv::setConstantColorIndex<1>(line);
    Korv::ErrorStatus es = Korv::eOk;
    if (toModel) {
        KvDbBlockTableRecord* model = nullptr;
        es = kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForWrite);
        if (es == Korv::eOk) {
            es = model->appendKvDbEntity(line);
            model->close();
        }
    } else {
        es = QzUi2DUtils::instance()->appendToCurrentSpace(line, db);
    }
    if (es != Korv::eOk) {
        delete line;
        return KvDbObjectId();
    }
    const KvDbObjectId id = line->objectId();
    line->close();
    return id;
}

void eraseObject(const KvDbObjectId& id) {
    KvDbEntity* e = nullptr;
    if (kvdbOpenObject(e, id, KvDb::kForWrite) != Korv::eOk) return;
    (void)e->erase();
    e->close();
}

// Every plain line of model space (exactly the line class) but `skip` that meets the line
// `fence` within both, with the first point met.
std::vector<std::pair<KvDbObjectId, KvGePoint3d>> linesCrossing(const KvDbObjectId& fence) {
    std::vector<std::pair<KvDbObjectId, KvGePoint3d>> found;
    KvDbDatabase* db = working();
    KvDbEntity* fenceLine = nullptr;
    if (db == nullptr || kvdbOpenObject(fenceLine, fence, KvDb::kForRead) != Korv::eOk) return found;
    KvDbBlockTableRecord* model = nullptr;
    if (kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead) == Korv::eOk) {
        KvDbBlockTableRecordIterator* raw = nullptr;
        if (model->newIterator(raw) == Korv::eOk) {
            std::unique_ptr<KvDbBlockTableRecordIterator> it(raw);
            for (; !it->done(); it->step()) {
                KvDbEntity* e = nullptr;
                if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
                if (e->isA() == KvDbLine::desc() && e->objectId() != fence) {
                    KvArray<KvGePoint3d> points;
                    if (e->intersectWith(fenceLine, KvDb::kOnBothOperands, points) == Korv::eOk && points.length() > 0)
                        found.emplace_back(e->objectId(), points[0]);
                }
                e->close();
            }
        }
        model->close();
    }
    fenceLine->close();
    return found;
}

// A piece of `old` from `from` to `to` with its colour, layer, linetype, scale, weight and
// thickness, added to model space.
void addPiece(const KvDbLine* old, const KvGePoint3d& from, const KvGePoint3d& to) {
    KvDbDatabase* db = working();
    auto* piece = new KvDbLine(from, to);
    piece->setDatabaseDefaults(db);
    (void)piece->setColorIndex(static_cast<Korv::UInt16>(old->colorIndex()));
    (void)piece->setLayer(old->layerId(), true);
    (void)piece->setLinetype(old->linetype().c_str());
    piece->setLinetypeScale(old->linetypeScale());
    piece->setLineWeight(old->lineWeight());
    (void)piece->setThickness(old->thickness());
    KvDbBlockTableRecord* model = nullptr;
    if (db == nullptr || kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete piece;
        return;
    }
    if (model->appendKvDbEntity(piece) == Korv::eOk) piece->close();
    else delete piece;
    model->close();
}

// Which end of a line (X, Y its direction) the fence's code moves to the crossing: 0 start,
// 1 end, -1 none.
int trimmedEnd(int code, double x, double y) {
    constexpr double e = 1e-5;
    const bool d = y < 0 || (std::fabs(y) < e && x > 0), u = y > 0 || (std::fabs(y) < e && x < 0);
    const bool r = x > 0 || (std::fabs(x) < e && y < 0), l = x < 0 || (std::fabs(x) < e && y > 0);
    const bool l2 = x < 0 || (std::fabs(x) < e && y < 0), r2 = x > 0 || (std::fabs(x) < e && y > 0);
    switch (code) {
    case 0: return d ? 0 : u ? 1 : -1;
    case 1: return d ? 1 : u ? 0 : -1;
    case 2: return r ? 1 : l ? 0 : -1;
    case 3: return r ? 0 : l ? 1 : -1;
    case 4: return l2 ? 0 : r2 ? 1 : -1;
    case 5: return r ? 1 : l ? 0 : -1;
    case 6: return r ? 0 : l ? 1 : -1;
    case 7: return l2 ? 1 : r2 ? 0 : -1;
    default: return -1;
    }
}

} // namespace

int indexOfLargest(double d0, double d1, double d2, double d3) {
    const double d[4] = {d0, d1, d2, d3};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (d[i] > d[best]) best = i;
    return best;
}

void healLines() {
    KvDbObjectId firstId, secondId;
    if (pickLine(1007, firstId) != QelUiPrompt::kValid) return;
    KvDbLine* first = nullptr;
    if (kvdbOpenObject(first, firstId, KvDb::kForRead) != Korv::eOk) return;
    redraw(firstId, 3);
    const int picked = pickLine(1008, secondId, firstId);
    redraw(firstId, 4);
    KvDbLine* second = nullptr;
    if (picked != QelUiPrompt::kValid || kvdbOpenObject(second, secondId, KvDb::kForRead) != Korv::eOk) {
        first->close();
        return;
    }
    const KvGePoint3d s1 = first->startPoint(), e1 = first->endPoint(), s2 = second->startPoint(),
                      e2 = second->endPoint();
    const KvGeLine3d through1(s1, e1), through2(s2, e2);
    if (through1.isColinearTo(through2)) {
        const int k = indexOfLargest(s1.distanceTo(s2), s1.distanceTo(e2), e1.distanceTo(e2), e1.distanceTo(s2));
        if (first->upgradeOpen() != Korv::eOk) {
            first->close();
            second->close();
            QzUiUtils::printFailure(text(4002) + L"\n");
            return;
        }
        switch (k) {
        case 0: (void)first->setEndPoint(s2); break;
        case 1: (void)first->setEndPoint(e2); break;
        case 2: (void)first->setStartPoint(e2); break;
        default: (void)first->setStartPoint(s2); break;
        }
        if (second->upgradeOpen() == Korv::eOk) (void)second->erase();
        first->close();
        second->close();
        return;
    }
    KvArray<KvGePoint3d> points;
    (void)first->intersectWith(second, KvDb::kExtendBoth, points);
    if (points.length() == 0) {
        QzUiUtils::printFailure(text(4001) + L"\n");
        first->close();
        second->close();
        return;
    }
    if (first->upgradeOpen() != Korv::eOk || second->upgradeOpen() != Korv::eOk) {
        first->close();
        second->close();
        QzUiUtils::printFailure(text(4002) + L"\n");
        return;
    }
    const KvGePoint3d p = points[0];
    for (KvDbLine* line : {first, second}) {
        if (line->startPoint().distanceTo(p) > line->endPoint().distanceTo(p)) (void)line->setEndPoint(p);
        else (void)line->setStartPoint(p);
    }
    first->close();
    second->close();
}

void breakLines() {
    KvGePoint3d a, b;
    if (askPoint(1009, nullptr, a) != RTNORM || askPoint(1010, &a, b) != RTNORM) return;
    const KvDbObjectId fence = drawConstructionLine(a, b, false);
    if (fence.isNull()) return;
    const auto crossing = linesCrossing(fence);
    eraseObject(fence);
    for (const auto& [id, p] : crossing) {
        KvDbLine* old = nullptr;
        if (kvdbOpenObject(old, id, KvDb::kForRead) != Korv::eOk) continue;
        addPiece(old, old->startPoint(), p);
        addPiece(old, p, old->endPoint());
        if (old->upgradeOpen() == Korv::eOk) (void)old->erase();
        old->close();
    }
}

void trimLines() {
    KvGePoint3d a, b, c;
    if (askPoint(1009, nullptr, a) != RTNORM || askPoint(1010, &a, b) != RTNORM) return;
    const KvDbObjectId fence = drawConstructionLine(a, b, false);
    if (fence.isNull()) return;
    if (askPoint(1011, nullptr, c) != RTNORM) {
        eraseObject(fence);
        return;
    }
    double unused = 0;
    const int code = QzUi2DUtils::instance()->classifyDirection(a, b, c, unused);
    if (code != 8)
        for (const auto& [id, p] : linesCrossing(fence)) {
            KvDbLine* line = nullptr;
            if (kvdbOpenObject(line, id, KvDb::kForWrite) != Korv::eOk) continue;
            const KvGeVector3d dir = line->endPoint() - line->startPoint();
            const int end = trimmedEnd(code, dir.x, dir.y);
            if (end == 0) (void)line->setStartPoint(p);
            else if (end == 1) (void)line->setEndPoint(p);
            line->close();
        }
    eraseObject(fence);
}

void expandLines() {
    KvGePoint3d a, b;
    (void)kvedInitGet(0, nullptr);
    const int first = askPoint(1012, nullptr, a);
    KvDbObjectId boundary;
    bool temporary = false;
    if (first == RTNONE) {
        QelUiEntityPrompt prompt(text(1014).GetString(), {}, false);
        const QzUiSelectionText::InForce selectionTexts;
        if (prompt.run() != QelUiPrompt::kValid) return;
        boundary = prompt.id();
    } else if (first == RTNORM) {
        if (askPoint(1010, &a, b) != RTNORM) return;
        boundary = drawConstructionLine(a, b, true);
        temporary = true;
        if (boundary.isNull()) return;
    } else {
        return;
    }
    KvDbEntity* edge = nullptr;
    if (kvdbOpenObject(edge, boundary, KvDb::kForWrite) != Korv::eOk) {
        if (temporary) eraseObject(boundary);
        return;
    }
    const Korv::UInt16 colour = static_cast<Korv::UInt16>(edge->colorIndex());
    kv::setConstantColorIndex<1>(edge);
    edge->downgradeOpen();

    const QzUiSelectionText::InForce selectionTexts;
    QelUiSelectionPrompt select(text(1013).GetString(), {KvDbLine::desc()});
    if (select.run() == QelUiPrompt::kValid) {
        const KvDbObjectIdArray& ids = select.ids();
        for (int i = 0; i < ids.length(); ++i) {
            if (ids[i] == boundary) continue;
            KvDbLine* line = nullptr;
            if (kvdbOpenObject(line, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            KvArray<KvGePoint3d> points;
            if (line->intersectWith(edge, KvDb::kExtendThis, points) == Korv::eOk && points.length() > 0 &&
                line->upgradeOpen() == Korv::eOk) {
                const KvGePoint3d p = points[0];
                if (line->endPoint().distanceTo(p) > line->startPoint().distanceTo(p)) (void)line->setStartPoint(p);
                else (void)line->setEndPoint(p);
            }
            line->close();
        }
    }
    if (edge->upgradeOpen() == Korv::eOk) {
        if (temporary) (void)edge->erase();
        else (void)edge->setColorIndex(colour);
    }
    edge->close();
}

} // namespace zeva::utilui::lines
