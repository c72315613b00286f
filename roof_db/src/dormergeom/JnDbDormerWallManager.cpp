/// \file The dormer-wall manager; until the wall generators exist, three straight walls on the
/// dormer's outline.
#include "ZevaRoofDb/JnDbDormerWallManager.h"

#include <algorithm>

#include "ElementDrawing.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"

JnDbDormerWallManager::JnDbDormerWallManager() = default;
JnDbDormerWallManager::~JnDbDormerWallManager() = default;

JnDbDormerWallManager& JnDbDormerWallManager::instance() {
    static JnDbDormerWallManagerImp manager;
    return manager;
}

namespace {
bool allPresent(const KvArray<KvDbObjectId>& ids) {
    if (ids.length() != 3) return false;
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i].isNull() || ids[i].isErased()) return false;
    return true;
}

// One wall from a to b, appended to the working drawing and closed.
Korv::ErrorStatus makeWall(const KvGePoint3d& a, const KvGePoint3d& b, double width, double height,
                           KvDbObjectId& id) {
    auto* wall = new QelDbWall;
    Korv::ErrorStatus es = wall->set(a, b, width, height);
    if (es == Korv::eOk) es = zr::appendToModelSpace(wall, id);
    if (es != Korv::eOk) {
        delete wall;
        return es;
    }
    wall->close();
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus JnDbDormerWallManagerImp::applyEntityData(ZevaDbDormer* dormer, JnDbDormerData& data) {
    if (Korv::ErrorStatus es = script.enter("applyEntityData"); es != Korv::eOk) return es;
    if (dormer == nullptr) return Korv::eBadInput;
    if (!data.createWalls() || allPresent(data.wallsId())) return Korv::eOk;
    const KvGePoint3d start = dormer->startPoint(), end = dormer->endPoint();
    KvGeVector3d along = end - start;
    if (along.length() < 1e-9) return Korv::eBadInput;
    along.normalize();
    const double width = dormer->width() > 1e-6 ? dormer->width() : 1.0;
    const KvGeVector3d across = KvGeVector3d(0, 0, 1).crossProduct(along) * width;
    const double thickness = data.sideWalls().styleWidth() > 1e-6 ? data.sideWalls().styleWidth() : 0.2;
    const double height = std::max(dormer->height(), 1.0);
    KvArray<KvDbObjectId> ids;
    const KvGePoint3d from[3] = {start, start, end}, to[3] = {end, start + across, end + across};
    for (int i = 0; i < 3; ++i) {
        KvDbObjectId id;
        if (Korv::ErrorStatus es = makeWall(from[i], to[i], thickness, height, id); es != Korv::eOk)
            return es;
        ids.append(id);
    }
    data.setWallsId(ids);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerWallManagerImp::getDormerWallsData(const ZevaDbDormer*, JnDbDormerData&) {
    return script.enter("getDormerWallsData");
}

Korv::ErrorStatus JnDbDormerWallManagerImp::cutWallsWithRoof(ZevaDbDormer*, JnDbDormerData&) {
    return script.enter("cutWallsWithRoof");
}

bool JnDbDormerWallManagerImp::getWallPlacement(const JnDbDormerData&, const KvDbObjectId&,
                                                const KvGeVector3d&, QelGeProfile&) {
    (void)script.enter("getWallPlacement");
    return placementFound;
}

// The sum of the style's component widths (the base width is not looked at yet).
bool JnDbDormerWallManagerImp::getStyleWidth(const KvDbObjectId& styleId, const double&, double& width) {
    width = 0.0;
    QelDbWallStyle* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return false;
    for (const QelWallComponent& c : style->wallComponents()) width += c.width;
    style->close();
    return true;
}
