/// \file The dormer-wall manager's singleton, the wall-style width services and the face profile
/// of a dormer wall.
#include "JnDbDormerWallManagerImp.h"

#include <cmath>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"

QzAutoPtr<JnDbDormerWallManager> JnDbDormerWallManager::mInstance;

JnDbDormerWallManager::JnDbDormerWallManager() = default;
JnDbDormerWallManager::~JnDbDormerWallManager() = default;

JnDbDormerWallManager& JnDbDormerWallManager::instance() {
    if (!mInstance) mInstance.reset(new JnDbDormerWallManagerImp);
    return *mInstance;
}

bool styleUsesBaseWidth(const KvDbObjectId& wallStyleId, bool& usesBaseWidth) {
    usesBaseWidth = false;
    if (wallStyleId.isNull()) return false;
    QelDbWallStyle* style = nullptr;
    if (kvdbOpenObject(style, wallStyleId, KvDb::kForRead) != Korv::eOk) return false;
    const int n = static_cast<int>(style->wallComponents().size());
    for (int i = 0; i < n && !usesBaseWidth; ++i)
        usesBaseWidth = style->widthDefinedByBaseWidth(i) == 1 || style->edgeOffsetDefinedByBaseWidth(i) == 1;
    style->close();
    return true;
}

bool JnDbDormerWallManagerImp::getStyleWidth(const KvDbObjectId& wallStyleId, const double& baseWidth, double& width) {
    width = 0.0;
    QelDbWallStyle* style = nullptr;
    if (kvdbOpenObject(style, wallStyleId, KvDb::kForRead) != Korv::eOk) return false;
    width = style->totalWidth(baseWidth);
    style->close();
    return true;
}

namespace {
bool nearlyZero(double v) { return std::fabs(v - 1e-6) <= 1e-6; }
} // namespace

bool JnDbDormerWallManagerImp::getWallBodyInWorld(QelDbWall* wall, Volumod::Body& body) {
    if (wall == nullptr) return false;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    const KvGeMatrix3d ecs = wall->getEcs();
    KvArray<void*> bodies;
    if (wall->getComponentBodies(bodies, true, false, false, false, true, false, true) != Korv::eOk) return false;
    for (void* p : bodies) {
        auto* part = static_cast<Volumod::Body*>(p);
        if (part == nullptr) continue;
        try {
            part->transform(Volumod::Transf3d(ecs));
            body += *part;
        } catch (...) {
            // A part the modeler refuses is left out.
        }
        delete part;
    }
    if (nearlyZero(body.volume())) {
        body.init(true);
        return false;
    }
    return true;
}

bool JnDbDormerWallManagerImp::getWallFaceProfile(const JnDbDormerData& data, const KvDbObjectId& wallId,
                                                  const KvGeVector2d& direction, QelGeProfile& profile) {
    profile.removeAllRings();
    const KvGeTol tol(1e-6, 1e-6);
    if (wallId.isNull() || direction.isZeroLength(tol)) return false;
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return false;
    Volumod::Body body;
    try {
        KvGeVector2d along(wall->endPoint().x - wall->startPoint().x, wall->endPoint().y - wall->startPoint().y);
        const bool usable = wall->baselineKind() == 1 && !wall->anchorId().isNull() && !along.isZeroLength(tol) &&
                            along.isPerpendicularTo(direction, tol);
        if (!usable || !getWallBodyInWorld(wall, body)) {
            wall->close();
            return false;
        }
        // Below the dormer's base the wall is no part of the face.
        const Volumod::Plane base(Volumod::Point3d(0, 0, data.firstPointTransf().z), Volumod::Vector3d(0, 0, -1));
        if (body.planeIntersectsBody(base) && (data.interruptEave() || !data.wallsOnTop())) body.section(base);
        wall->close();
    } catch (...) {
        wall->close();
        return false;
    }
    // The face ends under the dormer's roof. A round dormer's roof manager builds the front
    // itself; a compass dormer's wall keeps what lies below the springing of its arch and gets
    // the arch's front from the roof manager.
    JnDbDormerData record(data);
    JnDbDormerRoofManager& roofs = JnDbDormerRoofManager::instance();
    try {
        if (data.shape() == ZevaDbDormer::kRound) {
            body.init(true);
            if (roofs.getDormerFrontWallProjectToRoof(record, body) != Korv::eOk) return false;
        } else if (data.shape() == ZevaDbDormer::kCompass) {
            const Volumod::Plane springing(
                Volumod::Point3d(0, 0, data.firstPointTransf().z + data.roofData().sideElevation()),
                Volumod::Vector3d(0, 0, 1));
            if (body.planeIntersectsBody(springing)) body.section(springing);
            Volumod::Body front;
            if (roofs.getDormerFrontWallProjectToRoof(record, front) != Korv::eOk) return false;
            body += front;
        } else if (roofs.getDormerFrontWallProjectToRoof(record, body) != Korv::eOk) {
            return false;
        }
    } catch (...) {
        return false;
    }
    const Volumod::Vector3d wanted(direction.x, direction.y, 0.0);
    Volumod::Face* found = nullptr;
    int count = 0;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        Volumod::Vector3d n = f->plane().normal();
        if ((n - wanted.normal()).length() <= 1e-6) {
            found = f;
            ++count;
        }
    }
    if (count != 1) return false;
    const KvGePoint3d origin = found->interval().mid();
    QzDbBodyUtils::bodyFaceToProfile(found, origin, profile, true, false, nullptr);
    if (std::fabs(std::fabs(profile.area()) - found->area()) > 1e-6) {
        profile.removeAllRings();
        return false;
    }
    return true;
}

std::unique_ptr<QelGeProfile> JnDbDormerWallManager::frontWallFaceProfile(const JnDbDormerData& data) {
    if (data.wallsId().isEmpty()) return nullptr;
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, data.wallsId()[0], KvDb::kForRead) != Korv::eOk || wall == nullptr) return nullptr;
    const KvGeVector3d along = wall->direction();
    wall->close();
    // The face looking away from the dormer: the wall's plan normal, reversed.
    const KvGeVector3d across = -KvGeVector3d(-along.y, along.x, 0.0);
    auto profile = std::make_unique<QelGeProfile>();
    if (!getWallFaceProfile(data, data.wallsId()[0], KvGeVector2d(across.x, across.y), *profile)) return nullptr;
    return profile;
}
