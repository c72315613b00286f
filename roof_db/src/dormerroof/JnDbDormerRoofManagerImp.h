#pragma once
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>
// The dormer-roof manager's implementation: the working state that locating a dormer on its
// master roof fills and the shape generators read, and the generators themselves. A generator
// runs in mode 0 (build the roof body in the box it is given), 3 (collect the cutting planes of
// the wall named by mWallSelector) or 4 (cut the given front-wall body down to the roof's
// underside).
#include "../geometry/DormerTolerance.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "ZevaRoofDb/JnDormerErrorStatus.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeLinearEnt3d.h"
#include "kvge/KvGeVector3d.h"
#include "volumod/Body.h"

class KvGeCurve3d;
class QelGeProfile;

class JnDbDormerRoofManagerImp : public JnDbDormerRoofManager {
public:
    JnDbDormerRoofManagerImp();

    [[nodiscard]] Korv::ErrorStatus createEntity(JnDbDormerData& data, QelDbMassElem*& roof) override;
    [[nodiscard]] Korv::ErrorStatus applyEntityData(QelDbMassElem*& roof, JnDbDormerData& data) override;
    bool applyEntityDataIsNeeded(QelDbMassElem*& roof, JnDbDormerData& data) override;
    [[nodiscard]] Korv::ErrorStatus getDormerTopBottomPoints(JnDbDormerData& data, KvGePoint3d& top,
                                                             KvGePoint3d& bottom, KvGePoint3d* front) override;
    [[nodiscard]] Korv::ErrorStatus getDormerRoofBody(JnDbDormerData& data, Volumod::Body& body) override;
    [[nodiscard]] Korv::ErrorStatus cutBodyWithFaces(Volumod::Body& body, const QzArray<Volumod::Face*>& faces,
                                                     double offset, bool check) override;
    [[nodiscard]] Korv::ErrorStatus getDormerWallCuttingPlanes(JnDbDormerData& data, int wall,
                                                               QzArray<KvGePlane>& planes) override;
    [[nodiscard]] Korv::ErrorStatus getDormerFrontWallProjectToRoof(JnDbDormerData& data, Volumod::Body& body) override;

    [[nodiscard]] Korv::ErrorStatus updateDormerData(JnDbDormerData& data);
    [[nodiscard]] Korv::ErrorStatus calculateWallWidth(const KvGePoint3d& start, const KvGeVector3d& direction,
                                                       JnDbDormerData& data, const KvGePoint3d& first,
                                                       const KvGePoint3d& second, bool straight);

    [[nodiscard]] Korv::ErrorStatus createDormerRoof_Shaded(Volumod::Body& body, JnDbDormerData& data, int mode);
    [[nodiscard]] Korv::ErrorStatus createDormerRoof_Trapezoid(Volumod::Body& body, JnDbDormerData& data, int mode);
    [[nodiscard]] Korv::ErrorStatus createDormerRoof_Triangle(Volumod::Body& body, JnDbDormerData& data, int mode);
    [[nodiscard]] Korv::ErrorStatus createDormerRoof_Gable(Volumod::Body& body, JnDbDormerData& data, int mode);
    [[nodiscard]] Korv::ErrorStatus createDormerRoof_Hip(Volumod::Body& body, JnDbDormerData& data, int mode);
    [[nodiscard]] Korv::ErrorStatus createDormerRoof_DoubleHip(Volumod::Body& body, JnDbDormerData& data, int mode);
    [[nodiscard]] Korv::ErrorStatus createDormerRoof_Round(Volumod::Body& body, JnDbDormerData& data, int mode);
    [[nodiscard]] Korv::ErrorStatus createDormerRoof_Compass(Volumod::Body& body, JnDbDormerData& data, int mode);

    // Shared pieces of the generators.
    static KvGePoint3d midPoint(const KvGePoint3d& a, const KvGePoint3d& b);
    /// The unit normal of the plane through `point` spanned by u and v (both normalised in
    /// place), turned upward (`upward`) or downward; a horizontal normal stays as it is.
    static KvGeVector3d orientedPlaneNormal(const KvGePoint3d& point, KvGeVector3d& u, KvGeVector3d& v, bool upward);
    /// Removes what lies on the side of the plane through `point` into which `normal` points.
    static void sectionBodyByPlane(Volumod::Body& body, const KvGePoint3d& point, const KvGeVector3d& normal);
    /// Keeps the side of the plane away from `reference` (or, with `keepReferenceSide`, its
    /// side); a plane that misses the body leaves it whole.
    static void sectionBodyAwayFrom(Volumod::Body& body, KvGePlane plane, const KvGePoint3d& reference,
                                    bool keepReferenceSide);
    static void appendFacePlanes(const QzArray<Volumod::Face*>& faces, QzArray<KvGePlane>& planes, bool opposite);

    // The working state of the call in progress.
    double mSideThicknessRun = 0, mFrontThicknessRun = 0, mSideThicknessOffset = 0, mFrontThicknessOffset = 0;
    double mSideOverhangSlope = 0, mSideOverhangDrop = 0, mSideRiseSlope = 0, mSideRiseRun = 0;
    double mFrontOverhangDrop = 0, mFrontOverhangSlope = 0;
    double mHipRise = 0, mHipRiseSlope = 0, mHipRiseRun = 0, mUpperRise = 0, mUpperSlope = 0, mUpperRun = 0;
    double mHipFrontSlope = 0, mHipFrontRun = 0, mUpperFrontSlope = 0, mUpperFrontRun = 0;
    KvGePoint3d mRidgeFrontPoint, mRidgeFrontTopPoint, mRoofContactPoint;
    KvGeVector3d mEaveDirection, mDepthDirection, mRoofFaceNormal, mSlopeNormal, mFrontSlopeDirection;
    bool mPlumbEaves = false;
    int mWallSelector = -1;
    QzArray<KvGePlane> mWallCuttingPlanes;
    /// False when the record gives lengths the modeler cannot take (a zero or right side or
    /// front angle, coincident base points): nothing is built from such a state.
    bool mStateUsable = false;

private:
    // The round (compass false) and compass roofs share one construction.
    Korv::ErrorStatus arched(Volumod::Body& body, JnDbDormerData& data, int mode, bool compass);
    // The roof body built where the record's points and master roof lie.
    Korv::ErrorStatus roofBodyInPlace(JnDbDormerData& data, Volumod::Body& body);
    // One run of the shape's generator; 0 for a shape without one.
    Korv::ErrorStatus runGenerator(Volumod::Body& body, JnDbDormerData& data, int mode);
    bool stateIsUsable(const JnDbDormerData& data) const;
    static Korv::ErrorStatus faceToProfile(const Volumod::Face* face, const KvGePlane& plane, QelGeProfile& profile);
    static Korv::ErrorStatus bodyToProfile(const Volumod::Body& body, const KvGePlane& plane, QelGeProfile& profile);
};

namespace zr::dormer_roof {
/// Facet counts handed to the modeler never exceed this.
constexpr int kMaxFacets = 4096;
/// The dormer status for a failed construction.
constexpr Korv::ErrorStatus kFailed = zr::eDormerRoofNotFormed;
/// body := body united with piece (an empty body takes the piece over); false when the modeler
/// refuses the union (the body then stays as it was).
bool unite(Volumod::Body& body, Volumod::Body& piece);
/// Cuts the body by the plane (what lies on the side of its normal goes). A cut the modeler
/// refuses (a plane through the body's vertices can defeat its booleans) or answers with an open
/// body is tried again with the plane moved up to half the modeler's tolerance either way along
/// its normal; when every try is refused it throws.
void sectionRobustly(Volumod::Body& body, const Volumod::Plane& plane);
/// Cuts each piece back by the dormer's roof faces (no check) before the pieces are united: the
/// closing cut of the united body then has nothing left to take, giving the same body (the cuts
/// and the unions commute), and the modeler unites pieces of the dormer's size.
inline void cutPiecesByFaces(JnDbDormerRoofManager& roofs, const JnDbDormerData& data,
                             std::initializer_list<Volumod::Body*> pieces);
/// body := the union of the pieces, in order (body emptied first), each piece cut from `whole`.
/// When the modeler refuses, the pieces are cut back by the roof faces (giving the same final
/// body) and united again, the other way round and near the origin; last, the union is taken as
/// `whole` less what no piece covers. False when every way is refused.
bool uniteAll(JnDbDormerRoofManager& roofs, const JnDbDormerData& data, Volumod::Body& body, const Volumod::Body& whole,
              std::initializer_list<Volumod::Body*> pieces);
/// uniteAll over a list.
ZEVA_ROOFDB_API bool uniteAllOf(JnDbDormerRoofManager& roofs, const JnDbDormerData& data, Volumod::Body& body,
                                const Volumod::Body& whole, const std::vector<Volumod::Body*>& pieces);
/// A plane of a cut, through `point`; `normal` points to the side a piece keeps.
struct KeptSide {
    KvGePoint3d point;
    KvGeVector3d normal;
};
/// body := the union of the parts of `whole` on the kept side of each plane. When the modeler
/// refuses the union, the same body is `whole` less the wedge lying on the other side of every
/// plane (cut by planes alone, which the modeler takes where it refuses to unite pieces sharing
/// faces). False when that is refused too.
bool uniteKeptSides(JnDbDormerRoofManager& roofs, const JnDbDormerData& data, Volumod::Body& body,
                    const Volumod::Body& whole, std::initializer_list<KeptSide> sides);
/// The facets round a full circle that give an arc sweeping `sweep` radians about `segments`
/// facets (truncated), at most kMaxFacets; 0 for no sweep or no segments.
int arcFacetCount(double sweep, unsigned short segments);
/// The baseline (a new curve) and width of a wall, read through a transaction when the host
/// will not open it plainly (86); 15 without a transaction, else the host's open status.
ZEVA_ROOFDB_API Korv::ErrorStatus wallBaselineAndWidth(const KvDbObjectId& wallId,
                                                       std::unique_ptr<KvGeCurve3d>& baseline, double& width);
/// Where the face's line of steepest slope through `point` (for a level face: the line along
/// dir) leaves the face: the lowest and highest crossings and their number. 3 for no face, 2 for
/// a face the vertical line does not meet.
ZEVA_ROOFDB_API Korv::ErrorStatus fallLineCrossings(const Volumod::Face* face, const KvGePoint3d& point,
                                                    const KvGeVector3d& dir, KvGePoint3d& low, KvGePoint3d& high,
                                                    int& count);
/// Appends the faces of body (the arch's inner solid) lying over the wall, walked from the wall's
/// middle along dir (a null wall: from `point` half the dormer's length along dir); then drops
/// the list's null entries and faces looking down. 3 when neither probe meets the body, or the
/// wall's read status, with the list untouched.
ZEVA_ROOFDB_API Korv::ErrorStatus collectWallCuttingFaces(Volumod::Body& body, const KvDbObjectId& wallId,
                                                          const KvGeVector3d& dir, const KvGePoint3d& point,
                                                          const JnDbDormerData& data, QzArray<Volumod::Face*>& faces);
/// body := body united with the part of inner (the arch's inner solid, cut in place) that stands
/// on the wall's footprint above the springing. 3 when the modeler refuses, or the wall's read
/// status with nothing changed.
ZEVA_ROOFDB_API Korv::ErrorStatus fillFrontWallToArch(const KvDbObjectId& wallId, const KvGePoint3d& springing,
                                                      const KvGeVector3d& depth, Volumod::Body& body,
                                                      Volumod::Body& inner);
/// The world Z axis.
inline const KvGeVector3d kUp(0, 0, 1);
inline KvGeVector3d unitOf(const KvGeVector3d& v) { return v.normal(); }
/// The two base points of the record, the second lying along the eave direction from the first.
inline void orderedBasePoints(const KvGePoint3d& first, const KvGePoint3d& second, const KvGeVector3d& eave,
                              KvGePoint3d& b1, KvGePoint3d& b2) {
    b1 = first;
    b2 = second;
    if (!unitOf(b2 - b1).isEqualTo(eave)) std::swap(b1, b2);
}
/// Where two lines meet; false when they do not.
inline bool linesMeet(const KvGePoint3d& p1, const KvGeVector3d& d1, const KvGePoint3d& p2, const KvGeVector3d& d2,
                      KvGePoint3d& at) {
    return KvGeLine3d(p1, d1).intersectWith(KvGeLine3d(p2, d2), at, KvGeContext::gTol);
}
} // namespace zr::dormer_roof

inline void zr::dormer_roof::cutPiecesByFaces(JnDbDormerRoofManager& roofs, const JnDbDormerData& data,
                                              std::initializer_list<Volumod::Body*> pieces) {
    for (Volumod::Body* piece : pieces) (void)roofs.cutBodyWithFaces(*piece, data.selectedFaces(), 0.0, false);
}
