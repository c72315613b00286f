/// \file What the floor-area record computes from drawings: the stories its
/// entries touch, an entry's class, outline and area, and the totals of the
/// floor area of another drawing file.
#include <cmath>

#include "ZevaBaseDb/QzDbUtils.h"
#include "core/ZevaQntLists.h"
#include "core/ZevaQntSideDrawing.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeProfile.h"

namespace zq {
bool constructionOutline(const KvDbObject* obj, QelGeProfile& out);
void exteriorContour(const KvDbObjectId& id, bool collectConnected, QelGeProfile& out);
} // namespace zq

namespace {
// Area precision and collection type of the working drawing (2 without settings).
void drawingRules(double& precision, int& collectionType) {
    precision = 2.0;
    collectionType = 2;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        precision = vars->areaPrecision();
        collectionType = static_cast<int>(vars->collectionType());
        vars->close();
    }
}

// As the forms and the grids show it (an exact half away from zero, also far from the origin).
double rounded(double precision, double value) { return QzDbUtils::shownValue(value, static_cast<int>(precision)); }
} // namespace

void JnDbAreaFloorData::getStories(QzArray<CString>& stories) const {
    for (const FloorArea* list : {&mGFA, &mCFA})
        for (INT_PTR i = 0; i < list->dwgData.GetSize(); ++i) zq::addOnce(stories, list->dwgData[i].story);
    for (INT_PTR i = 0; i < mNFA.dwgData.GetSize(); ++i) zq::addOnce(stories, mNFA.dwgData[i].level);
}

void JnDbFloorPlanAreaDwgData::initData(areaType type) {
    if (type == kCFA) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, objectId, KvDb::kForRead) == Korv::eOk) {
            QelGeProfile outline;
            // An object that yields no outline (a picked closed polyline) keeps
            // the one the entry has, as the floor area's update does.
            if (zq::constructionOutline(obj, outline)) *profile = outline;
            obj->close();
        } else {
            zq::exteriorContour(objectId, false, *profile);
        }
    }
    double precision = 2.0;
    int collectionType = 2;
    drawingRules(precision, collectionType);
    areaClass = collectionType == 2 ? L'R' : L'a';
    // The whole outline (holes included), as the update takes it.
    if (profile->numRings() > 0) area = std::fabs(profile->area());
    area = rounded(precision, area);
    story = L"";
}

Korv::ErrorStatus JnDbFloorPlanAreaExtData::initData(areaType type) {
    if (path.IsEmpty()) return Korv::eBadInput;
    zq::SideDrawing side(path.GetString());
    if (side.status() != Korv::eOk) return Korv::eBadInput;
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, side.db()->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    KvArray<KvDbObjectId> ids;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (ms->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            if (it->getEntityId(id) == Korv::eOk) ids.append(id);
        }
        delete it;
    }
    ms->close();
    ZevaDbFloorArea* floor = nullptr;
    for (int i = 0; i < ids.length() && floor == nullptr; ++i)
        if (ZevaDbFloorArea::open(floor, ids[i], KvDb::kForRead) != Korv::eOk) floor = nullptr;
    if (floor == nullptr) return Korv::eDataMissing;

    double precision = 2.0;
    int collectionType = 2;
    drawingRules(precision, collectionType);
    // The other drawing's file counts as followed, so that its own external
    // entries cannot lead back to it.
    zq::FollowedFile followed(path.GetString());
    if (collectionType == 2) {
        double r = 0.0, s = 0.0;
        if (type == kGFA) floor->computeArea_2016(false, floor->getGFA(), r, s, true);
        else if (type == kCFA) floor->computeArea_2016(true, floor->getCFA(), r, s, false);
        else floor->computeAreaNFA_2016(r, s);
        areaR = rounded(precision, r);
        areaS = rounded(precision, s);
    } else {
        double a = 0.0, b = 0.0, c = 0.0;
        if (type == kGFA) floor->computeArea(false, floor->getGFA(), a, b, c, true);
        else if (type == kCFA) floor->computeArea(true, floor->getCFA(), a, b, c, false);
        else floor->computeAreaNFA(a, b, c);
        areaA = rounded(precision, a);
        areaB = rounded(precision, b);
        areaC = rounded(precision, c);
    }
    floorAreaHandle = floor->handle();
    floor->close();
    return Korv::eOk;
}
