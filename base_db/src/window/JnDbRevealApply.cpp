// Applying reveals to openings: per selected opening (an end-cap override on its
// anchor) or per wall style (the style's opening end caps for a class), then the
// openings' positions in the wall depth.
#include <algorithm>
#include <map>
#include <vector>

#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "WindowInternal.h"
#include "ZevaBaseDb/QzDbCacheManager.h"

namespace {

// A finish on a wall of at most one layer without quoin and bevel needs no end cap.
bool isFinishOnlyOnOneLayer(const JnDbRevealsData& d, int components) {
    return components <= 1 && d.quoin == 0 && d.bevel == 0 && (d.finish == 1 || d.finish == 2);
}

// The number of components of the wall's style; 15 when the wall or style cannot be opened.
Korv::ErrorStatus componentsOfWallStyle(KvDbObjectId styleId, int& count) {
    QelDbWallStyle* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    std::vector<double> widths, offsets;
    qelarch::wallStyleLayersAt(style, 1.0, widths, offsets);
    count = static_cast<int>(widths.size());
    style->close();
    return Korv::eOk;
}

// The wall an opening or assembly is tied to by an opening-to-wall anchor; null otherwise.
KvDbObjectId wallOfOpening(const QelDbGeo* object) {
    QelDbAnchor* anchorObj = nullptr;
    if (object->openAnchor(anchorObj, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const auto* anchor = QelDbAnchorOpeningToWall::cast(anchorObj);
    const KvDbObjectId wall = anchor ? anchor->wallId() : KvDbObjectId();
    object->closeAnchor(anchorObj);
    return wall;
}

} // namespace

namespace jnwindow {

Korv::ErrorStatus setOpeningEndcapStyle(KvDbObjectId openingId, KvDbObjectId styleId) {
    QelDbGeo* opening = nullptr;
    if (kvdbOpenObject(opening, openingId, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
    QelDbAnchor* anchorObj = nullptr;
    Korv::ErrorStatus es = opening->openAnchor(anchorObj, KvDb::kForWrite);
    auto* anchor = es == Korv::eOk ? QelDbAnchorOpeningToWall::cast(anchorObj) : nullptr;
    if (anchor) anchor->setEndcapOverride(styleId); // closing hands the changed anchor back
    es = anchor ? Korv::eOk : Korv::eNothingThere;
    opening->closeAnchor(anchorObj);
    opening->close();
    return es;
}

Korv::ErrorStatus setWallStyleOpeningEndcap(KvDbObjectId wallId, const KvRxClass* cls, KvDbObjectId styleId) {
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
    QelDbLayeredWallStyle* style = nullptr;
    const Korv::ErrorStatus opened = kvdbOpenObject(style, wall->styleId(), KvDb::kForWrite);
    wall->close();
    if (opened != Korv::eOk) return Korv::eNothingThere;
    const KvRxClass* kinds[] = {QelDbWindow::desc(), QelDbDoor::desc(), QelDbOpening::desc(),
                                QelDbWindowAssembly::desc()};
    Korv::ErrorStatus es = Korv::eOk;
    for (int k = 0; k < 4; ++k)
        if (cls && cls->isDerivedFrom(kinds[k])) {
            es = style->setOpeningEndcapStyle(k, styleId);
            break;
        }
    style->close();
    return es;
}

void collectOpeningsOfWallStyle(KvDbObjectId styleId, const std::vector<KvRxClass*>& classes, KvDbObjectIdArray& out) {
    out.setLogicalLength(0);
    KvArray<KvDbObjectId> walls;
    QzDbCacheManager::instance().getObjectsOfType(QelDbWall::desc(), true, true, true, false, false, walls);
    for (int w = 0; w < walls.length(); ++w) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, walls[w], KvDb::kForRead) != Korv::eOk) continue;
        const std::vector<KvDbObjectId> anchored =
            wall->styleId() == styleId ? wall->openings() : std::vector<KvDbObjectId>();
        wall->close();
        for (const KvDbObjectId& id : anchored) {
            QelDbGeo* object = nullptr;
            if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) {
                out.append(id); // what cannot be looked at stays
                continue;
            }
            const bool ofClass = std::find(classes.begin(), classes.end(), object->isA()) != classes.end();
            bool overridden = false;
            QelDbAnchor* anchorObj = nullptr;
            if (ofClass && object->openAnchor(anchorObj, KvDb::kForRead) == Korv::eOk) {
                const auto* anchor = QelDbAnchorOpeningToWall::cast(anchorObj);
                overridden = anchor && anchor->isEndcapOverrideValid() && !anchor->endcapOverride().isNull();
                object->closeAnchor(anchorObj);
            }
            object->close();
            if (ofClass && !overridden) out.append(id);
        }
    }
}

Korv::ErrorStatus applyRevealsToOpening(KvDbObjectId openingId, const JnDbRevealsData& data) {
    if (!isRevealOn(data)) return Korv::eOk;
    QelDbGeo* opening = nullptr;
    if (kvdbOpenObject(opening, openingId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const KvDbObjectId wallId = wallOfOpening(opening);
    opening->close();
    QelDbWall* wall = nullptr;
    if (wallId.isNull() || kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const KvDbObjectId styleId = wall->styleId();
    wall->close();
    int components = 0;
    if (Korv::ErrorStatus es = componentsOfWallStyle(styleId, components); es != Korv::eOk) return es;
    if (isFinishOnlyOnOneLayer(data, components)) return Korv::eOk;
    KvDbObjectId cap;
    if (Korv::ErrorStatus es = createRevealEndcapStyle(wallId, openingId, nullptr, data, cap); es != Korv::eOk)
        return es;
    if (Korv::ErrorStatus es = setOpeningEndcapStyle(openingId, cap); es != Korv::eOk) return es;
    KvDbObjectIdArray one;
    one.append(openingId);
    (void)applyRevealsPosition(one, data);
    return Korv::eOk;
}

Korv::ErrorStatus applyRevealsData(const JnDbRevealsData& data, const KvDbObjectIdArray& ids, int perObject) {
    const StyleNumberScope numbering;                 // the end caps of all groups are named in one run
    std::map<KvDbObjectId, KvDbObjectIdArray> groups; // by wall, in the host's identifier order
    for (int i = 0; i < ids.length(); ++i) {
        QelDbGeo* object = nullptr;
        if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId wall = isOpeningOrAssembly(object) ? wallOfOpening(object) : KvDbObjectId();
        object->close();
        if (!wall.isNull()) groups[wall].append(ids[i]);
    }
    // Applied to the style, a reveal places or centres every opening of the style
    // of the classes met. That step opens every wall and opening of the style, so
    // it runs once per style, with the classes of all its wall groups, after their
    // end caps; placing and centring depend on nothing another group changes.
    struct StyleStep {
        KvDbObjectId style;
        bool buildCaps;
        std::vector<KvRxClass*> classes;
    };
    std::vector<StyleStep> styleSteps; // in the order the styles are met
    auto stepOf = [&styleSteps](KvDbObjectId styleId, bool buildCaps) -> StyleStep& {
        for (StyleStep& step : styleSteps)
            if (step.style == styleId) return step;
        styleSteps.push_back({styleId, buildCaps, {}});
        return styleSteps.back();
    };
    auto finishStyles = [&styleSteps, &data]() {
        for (const StyleStep& step : styleSteps) {
            KvDbObjectIdArray ofStyle;
            collectOpeningsOfWallStyle(step.style, step.classes, ofStyle);
            if (step.buildCaps) (void)applyRevealsPosition(ofStyle, data);
            else resetWallStyleReveals(step.style, step.classes, ofStyle);
        }
    };
    // A failure ends the work, with the styles done so far finished as before.
    auto fail = [&finishStyles](Korv::ErrorStatus es) {
        finishStyles();
        return es;
    };
    for (const auto& [wallId, openings] : groups) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return fail(Korv::eNothingThere);
        const KvDbObjectId styleId = wall->styleId();
        wall->close();
        std::vector<KvRxClass*> classes;
        for (int i = 0; i < openings.length(); ++i) {
            KvDbObject* o = nullptr;
            if (kvdbOpenObject(o, openings[i], KvDb::kForRead) != Korv::eOk) continue;
            if (std::find(classes.begin(), classes.end(), o->isA()) == classes.end()) classes.push_back(o->isA());
            o->close();
        }
        bool buildCaps = false;
        if (isRevealOn(data)) {
            int components = 0;
            if (Korv::ErrorStatus es = componentsOfWallStyle(styleId, components); es != Korv::eOk) return fail(es);
            buildCaps = !isFinishOnlyOnOneLayer(data, components);
        }
        if (buildCaps && perObject != 0) {
            for (int i = 0; i < openings.length(); ++i) {
                KvDbObjectId cap;
                Korv::ErrorStatus es = createRevealEndcapStyle(wallId, openings[i], nullptr, data, cap);
                if (es == Korv::eOk) es = setOpeningEndcapStyle(openings[i], cap);
                if (es != Korv::eOk) return fail(es);
            }
            (void)applyRevealsPosition(openings, data);
        } else if (perObject != 0) {
            restoreRevealsFromWallStyle(openings);
        } else {
            if (buildCaps)
                for (KvRxClass* cls : classes) {
                    KvDbObjectId cap;
                    Korv::ErrorStatus es = createRevealEndcapStyle(wallId, KvDbObjectId(), cls, data, cap);
                    if (es == Korv::eOk) es = setWallStyleOpeningEndcap(wallId, cls, cap);
                    if (es != Korv::eOk) return fail(es);
                }
            if (!buildCaps) {
                // A reset makes the standard opening end caps when the drawing has none: as
                // early as wall by wall, so that the end caps named after it are named alike.
                QelDbLayeredWallStyle* layered = nullptr;
                if (kvdbOpenObject(layered, styleId, KvDb::kForRead) == Korv::eOk) {
                    KvDbDatabase* db = layered->database();
                    layered->close();
                    (void)qelarch::standardOpeningEndcapStyle(db);
                }
            }
            StyleStep& step = stepOf(styleId, buildCaps);
            for (KvRxClass* cls : classes)
                if (std::find(step.classes.begin(), step.classes.end(), cls) == step.classes.end())
                    step.classes.push_back(cls);
        }
    }
    finishStyles();
    return Korv::eOk;
}

} // namespace jnwindow
