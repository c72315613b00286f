#pragma once
/// \file The dormer-roof manager: builds the dormer roof (a free-form host mass element anchored
/// to the dormer's cell) from a dormer record, tells whether an existing one needs rebuilding,
/// locates the dormer on its master roof (top and bottom points, width, walls direction) and
/// gives the roof body, the cutting planes of the dormer walls and the front wall trimmed to the
/// roof. One generator per dormer shape.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGePoint3d.h"

class JnDbDormerData;
class QelDbMassElem;
namespace Volumod {
class Body;
class Face;
} // namespace Volumod

class ZEVA_ROOFDB_API JnDbDormerRoofManager {
public:
    static JnDbDormerRoofManager& instance();
    virtual ~JnDbDormerRoofManager();

    /// A new dormer roof, not yet in a drawing, with its anchor to the dormer's cell (attached
    /// when the roof is added to the drawing); null on failure.
    [[nodiscard]] virtual Korv::ErrorStatus createEntity(JnDbDormerData& data, QelDbMassElem*& roof) = 0;
    /// Rebuilds body, location, style and anchor offset of a roof open for write when the
    /// record's roof bit is set (the bit is cleared first).
    [[nodiscard]] virtual Korv::ErrorStatus applyEntityData(QelDbMassElem*& roof, JnDbDormerData& data) = 0;
    /// Whether applyEntityData would change the roof (open for read).
    virtual bool applyEntityDataIsNeeded(QelDbMassElem*& roof, JnDbDormerData& data) = 0;
    /// Locates the dormer on its master roof: the bottom point (the front's start on the roof)
    /// and the top point (where its ridge or top line meets the roof), the front reference point
    /// when `front` is given; writes the record's width and walls direction. The dormer statuses
    /// of the placement checks.
    [[nodiscard]] virtual Korv::ErrorStatus getDormerTopBottomPoints(JnDbDormerData& data, KvGePoint3d& top,
                                                                     KvGePoint3d& bottom, KvGePoint3d* front) = 0;
    /// zr::eSideNotBelowFront when the record's side and front elevations cannot give its shape a roof: the hip's
    /// sides above its front, the double hip's or the trapezoid's sides not below their front
    /// (their rise is the difference); zr::eRiseNotPositive when the arched dormer's rise (front less side
    /// elevation) is not above zero; else 0. Asked before any body is built for them.
    [[nodiscard]] static Korv::ErrorStatus checkElevations(const JnDbDormerData& data);
    /// Replaces `body` by the dormer roof body.
    [[nodiscard]] virtual Korv::ErrorStatus getDormerRoofBody(JnDbDormerData& data, Volumod::Body& body) = 0;
    /// Cuts the body back by the faces: keeps what lies on the outer side of each face plane
    /// moved inward by `offset`; two faces of a slab (a pair) keep the union of both cuts. With
    /// `check`, zr::eDormerRoofOutsideRoof when the result reaches beyond the faces seen across the first face.
    [[nodiscard]] virtual Korv::ErrorStatus cutBodyWithFaces(Volumod::Body& body, const QzArray<Volumod::Face*>& faces,
                                                             double offset, bool check) = 0;
    /// Appends the planes that cut the top of one wall (0 the side wall at the front start, 1
    /// the front wall, 2 the side wall at the front end) to `planes`.
    [[nodiscard]] virtual Korv::ErrorStatus getDormerWallCuttingPlanes(JnDbDormerData& data, int wall,
                                                                       QzArray<KvGePlane>& planes) = 0;
    /// Cuts the front wall's body down to what lies below the roof's underside.
    [[nodiscard]] virtual Korv::ErrorStatus getDormerFrontWallProjectToRoof(JnDbDormerData& data,
                                                                            Volumod::Body& body) = 0;

protected:
    JnDbDormerRoofManager();

private:
    static QzAutoPtr<JnDbDormerRoofManager> mInstance;
};
