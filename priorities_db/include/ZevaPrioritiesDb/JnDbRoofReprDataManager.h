#pragma once
/// \file The roof-representation service: roofs, roof slabs and roof-like mass elements drawn in
/// plan after German drawing rules (cut by a horizontal plane at a configurable height). It keeps
/// the process-wide state of that representation, the drawing's switch, the per-object marker
/// and each object's representation record. Callers reach its operations through the virtual
/// table by position: the order below binds, new operations go at the end.
#include <functional>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "qelbase/KvGiClipBoundary.h"

class KvDbEntity;
class KvDbObject;
class KvRxObject;
class KvGeMatrix3d;
class QelDbDispRep;
class QelDbGeo;
class QelDbMassElem;
class QelDbRoof;
class QelDbRoofSlab;
class QelDbWall;
class QelDispCompEnt;
class ZevaIfDormex;
class QelGeProfile;
class QelRoofFaceGeometry;
class QelStreamKorv;
class ZevaDbDispPropsGermanRoofPlan;

using JnClipBoundaries = QzArray<KvGiClipBoundary>;
/// Display-property copies parallel to a list of clip boundaries (the caller frees them with
/// deleteObjectList).
using JnRoofPlanPropsList = QzArray<ZevaDbDispPropsGermanRoofPlan*>;
/// Lines drawn with one display component.
using JnClipLines = QzArray<KvGeLineSeg2d>;
/// Sees the pieces that one ring of a roof result became, by the index the ring (or the ring
/// it was cut from by an earlier roof window) had in the result before the first window.
using JnRingPieces = std::function<void(int ring, QelGeProfile& pieces)>;

class ZEVA_PRIORITIESDB_API JnDbRoofReprDataManager {
public:
    virtual ~JnDbRoofReprDataManager();
    /// The service, made on the first call and kept until the module unloads.
    static JnDbRoofReprDataManager& instance();

    virtual void setIgnoreDormers(bool ignore) = 0;
    virtual void setIgnoreRoofWindows(bool ignore) = 0;
    /// Flips the working drawing's German-representation switch (nothing without the roof
    /// module or settings).
    virtual void toggleGermanRep() = 0;
    /// False without the roof module; true when the drawing has no settings to ask.
    virtual bool isGermanRepOn() = 0;
    /// Marks the objects "RepAccToGermanStd" (those not yet marked): 3 for an empty list or the
    /// first failing store, 6 when the record cannot be built.
    [[nodiscard]] virtual Korv::ErrorStatus setRepAccToGermanStd(const KvDbObjectIdArray& ids) = 0;
    /// The status of the last removal; 0 when no object had the marker.
    [[nodiscard]] virtual Korv::ErrorStatus removeRepAccToGermanStd(const KvDbObjectIdArray& ids) = 0;
    /// Writes the 52-item record on every object (the last store's status; 0 for an empty list).
    [[nodiscard]] virtual Korv::ErrorStatus writeRoofRepData(const KvDbObjectIdArray& ids, const double& cutHeight,
                                                             const ZevaDbDispPropsGermanRoofPlan* props) = 0;
    /// readRoofRepData into the service's own cut height and elevation-from-slab switch.
    [[nodiscard]] virtual Korv::ErrorStatus loadRoofRepData(const KvDbObject* object,
                                                            ZevaDbDispPropsGermanRoofPlan* props) = 0;
    /// The object's record into the outputs and the display properties: the xrecord manager's
    /// status when there is none (nothing touched), 3 for an item out of place.
    [[nodiscard]] virtual Korv::ErrorStatus readRoofRepData(const KvDbObject* object, double& cutHeight,
                                                            bool& elevationFromSlab,
                                                            ZevaDbDispPropsGermanRoofPlan* props) = 0;
    virtual bool hasRepAccToGermanStd(const KvDbObjectId& id) = 0;
    virtual bool hasRoofRepData(const KvDbObjectId& id) = 0;
    // The plan geometry and drawing of the representation.
    [[nodiscard]] virtual Korv::ErrorStatus computeRoofPlanLines(const QelDbRoof* roof, QelGeProfile& rings,
                                                                 bool flag) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus computeRoofOutline(const QelDbMassElem* massElement, QelGeProfile& outline,
                                                               bool keepObjectCoordinates, bool rawRings) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus computeRoofSlabPlanLines(const QelDbRoofSlab* roofSlab,
                                                                     QelGeProfile& region, KvGeLineSeg3d& eaveLine,
                                                                     bool flag) = 0;
    virtual void computeClipBoundariesOutsideRoofs(const KvDbEntity* entity, const JnClipBoundaries& roofs,
                                                   JnClipBoundaries& outside) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus collectClipBoundaries(const KvDbObject* object, JnClipBoundaries& below,
                                                                  JnClipBoundaries& above,
                                                                  JnRoofPlanPropsList& props) = 0;
    /// The wall's plan split into boundaries drawn normally, below or above the cut of the roof
    /// over them (each with a copy of that roof's settings) and below the cut but under no
    /// roof hatch; dormer walls also give line lists with their display components (copies the
    /// caller deletes). 20 for no wall, 335 when no roof has a record.
    [[nodiscard]] virtual Korv::ErrorStatus
    computeWallClipBoundaries(const QelDbWall* wall, JnClipBoundaries& normal, JnClipBoundaries& below,
                              JnClipBoundaries& above, JnClipBoundaries& uncovered, JnRoofPlanPropsList& belowProps,
                              JnRoofPlanPropsList& aboveProps, QzArray<JnClipLines>& componentLines,
                              QzArray<QelDispCompEnt*>& components) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getAllRoofClipBoundaries(JnClipBoundaries& boundaries,
                                                                     JnRoofPlanPropsList& props) = 0;
    virtual void drawRoofSlabPlan(const QelDbRoofSlab* roofSlab, const QelDbDispRep* rep, QelStreamKorv* stream) = 0;
    virtual void drawComplexRoofPlan(const QelDbMassElem* massElement, const QelDbDispRep* rep,
                                     QelStreamKorv* stream) = 0;
    virtual void drawRoofPlan(const QelDbRoof* roof, const QelDbDispRep* rep, QelStreamKorv* stream) = 0;
    /// Removes from `segments` what the collinear `covering` segments cover; the final length.
    virtual int subtractCollinearSegments(QzArray<KvGeLineSeg2d>& segments, const QzArray<KvGeLineSeg2d>& covering) = 0;
    /// The top of the nearest slab below the object, from the drawing's elevation engine; false
    /// (output untouched) without one.
    virtual bool getClosestSlabTopElevation(const QelDbGeo* object, double& elevation) = 0;
    virtual bool getClosestSlabTopElevation(const KvDbObjectId& id, double& elevation) = 0;
    // The height lines of the roof, mass-element and roof-slab plan display properties; 0.0,
    // false or nothing for other objects.
    virtual double getCutPlaneElevation(const KvRxObject* props) = 0;
    virtual double getSecondCutPlaneElevation(const KvRxObject* props) = 0;
    virtual bool getElevationFromSlab(KvRxObject* props) = 0;
    virtual void setCutPlaneElevation(KvRxObject* props, const double& elevation) = 0;
    virtual void setSecondCutPlaneElevation(KvRxObject* props, const double& elevation) = 0;
    virtual void setElevationFromSlab(KvRxObject* props, const bool& fromSlab) = 0;
    /// Deletes every object of the list and empties it.
    virtual void deleteObjectList(JnRoofPlanPropsList& objects) = 0;

protected:
    JnDbRoofReprDataManager();

private:
    static std::unique_ptr<JnDbRoofReprDataManager> mInstance;
};

/// The service's implementation. Its state belongs to the process, not to a drawing: every
/// computation for an object loads that object's record first.
class ZEVA_PRIORITIESDB_API JnDbRoofReprDataMgrImp : public JnDbRoofReprDataManager {
public:
    JnDbRoofReprDataMgrImp();
    ~JnDbRoofReprDataMgrImp() override;

    void setIgnoreDormers(bool ignore) override { mIgnoreDormers = ignore; }
    void setIgnoreRoofWindows(bool ignore) override { mIgnoreRoofWindows = ignore; }
    void toggleGermanRep() override;
    bool isGermanRepOn() override;
    [[nodiscard]] Korv::ErrorStatus setRepAccToGermanStd(const KvDbObjectIdArray& ids) override;
    [[nodiscard]] Korv::ErrorStatus removeRepAccToGermanStd(const KvDbObjectIdArray& ids) override;
    [[nodiscard]] Korv::ErrorStatus writeRoofRepData(const KvDbObjectIdArray& ids, const double& cutHeight,
                                                     const ZevaDbDispPropsGermanRoofPlan* props) override;
    [[nodiscard]] Korv::ErrorStatus loadRoofRepData(const KvDbObject* object,
                                                    ZevaDbDispPropsGermanRoofPlan* props) override;
    [[nodiscard]] Korv::ErrorStatus readRoofRepData(const KvDbObject* object, double& cutHeight,
                                                    bool& elevationFromSlab,
                                                    ZevaDbDispPropsGermanRoofPlan* props) override;
    bool hasRepAccToGermanStd(const KvDbObjectId& id) override;
    bool hasRoofRepData(const KvDbObjectId& id) override;
    // The plan geometry of roofs, composite roofs and roof slabs (JnDbRoofFaceRings.cpp,
    // JnDbRoofOutline.cpp, JnDbRoofSlabLines.cpp).
    [[nodiscard]] Korv::ErrorStatus computeRoofPlanLines(const QelDbRoof* roof, QelGeProfile& rings,
                                                         bool flag) override;
    [[nodiscard]] Korv::ErrorStatus computeRoofOutline(const QelDbMassElem* massElement, QelGeProfile& outline,
                                                       bool keepObjectCoordinates, bool rawRings) override;
    [[nodiscard]] Korv::ErrorStatus computeRoofSlabPlanLines(const QelDbRoofSlab* roofSlab, QelGeProfile& region,
                                                             KvGeLineSeg3d& eaveLine, bool flag) override;
    void computeClipBoundariesOutsideRoofs(const KvDbEntity* entity, const JnClipBoundaries& roofs,
                                           JnClipBoundaries& outside) override;
    [[nodiscard]] Korv::ErrorStatus collectClipBoundaries(const KvDbObject* object, JnClipBoundaries& below,
                                                          JnClipBoundaries& above, JnRoofPlanPropsList& props) override;
    [[nodiscard]] Korv::ErrorStatus
    computeWallClipBoundaries(const QelDbWall* wall, JnClipBoundaries& normal, JnClipBoundaries& below,
                              JnClipBoundaries& above, JnClipBoundaries& uncovered, JnRoofPlanPropsList& belowProps,
                              JnRoofPlanPropsList& aboveProps, QzArray<JnClipLines>& componentLines,
                              QzArray<QelDispCompEnt*>& components) override;
    [[nodiscard]] Korv::ErrorStatus getAllRoofClipBoundaries(JnClipBoundaries& boundaries,
                                                             JnRoofPlanPropsList& props) override;
    void drawRoofSlabPlan(const QelDbRoofSlab* roofSlab, const QelDbDispRep* rep, QelStreamKorv* stream) override;
    void drawComplexRoofPlan(const QelDbMassElem* massElement, const QelDbDispRep* rep, QelStreamKorv* stream) override;
    void drawRoofPlan(const QelDbRoof* roof, const QelDbDispRep* rep, QelStreamKorv* stream) override;
    int subtractCollinearSegments(QzArray<KvGeLineSeg2d>& segments, const QzArray<KvGeLineSeg2d>& covering) override;
    bool getClosestSlabTopElevation(const QelDbGeo* object, double& elevation) override;
    bool getClosestSlabTopElevation(const KvDbObjectId& id, double& elevation) override;
    double getCutPlaneElevation(const KvRxObject* props) override;
    double getSecondCutPlaneElevation(const KvRxObject* props) override;
    bool getElevationFromSlab(KvRxObject* props) override;
    void setCutPlaneElevation(KvRxObject* props, const double& elevation) override;
    void setSecondCutPlaneElevation(KvRxObject* props, const double& elevation) override;
    void setElevationFromSlab(KvRxObject* props, const bool& fromSlab) override;
    void deleteObjectList(JnRoofPlanPropsList& objects) override;

    /// The plan region of a complex-roof mass element below the cut that no region above the cut
    /// covers, from computeRoofOutline's raw rings: a new profile the caller owns (3 and null
    /// for a null object).
    [[nodiscard]] Korv::ErrorStatus computeMassElementHoleProfile(const QelDbMassElem* massElement,
                                                                  QelGeProfile*& holes);

    // ---- clip boundaries and roof collections ----
    /// Resets a boundary: identity transforms, no clipping, not drawn, normal +Z, point at the
    /// origin (its points and distances stay).
    static void initClipBoundary(KvGiClipBoundary& boundary);
    /// One boundary per ring with more than two points (segments under 1e-4 skipped, an arc as
    /// 40 points ending at its end); empty for null.
    static JnClipBoundaries clipBoundariesFromProfile(const QelGeProfile* profile);
    /// A new profile (the caller's): one counter-clockwise ring per boundary.
    static QelGeProfile* profileFromClipBoundaries(const JnClipBoundaries& boundaries);
    /// Widens every ring by 0.15 along the edges that lie on none of the other profiles' edges
    /// (half the shortest edge when that collapses it).
    static void offsetFreeEdges(QelGeProfile& profile, const std::vector<const QelGeProfile*>& others);
    /// The roofs, composite roofs and roof slabs of the working drawing's blocks (appended).
    Korv::ErrorStatus collectRoofIds(KvDbObjectIdArray& roofs, KvDbObjectIdArray& complexRoofs,
                                     KvDbObjectIdArray& roofSlabs);
    /// The object's plan outline in drawing coordinates (a roof's with its overhangs).
    static bool planOutline(const KvDbEntity* object, QelGeProfile& outline);
    /// Per roof object with a record: its id, its hatch profile and its settings (new, the
    /// caller's), kind by kind (roofs, composite roofs, roof slabs). The last kind's status.
    Korv::ErrorStatus collectRoofHatchProfiles(KvDbObjectIdArray& ids, QzArray<QelGeProfile*>& profiles,
                                               JnRoofPlanPropsList& settings);
    /// Per roof object with a record: its id, plan outline, cut elevation and settings.
    void collectRoofOutlines(KvDbObjectIdArray& ids, QzArray<QelGeProfile*>& outlines, QzArray<double>& cutElevations,
                             JnRoofPlanPropsList& settings);
    /// While one lives, isGermanRepOn answers false; nothing is written to the drawing.
    struct GermanRepSuspension {
        explicit GermanRepSuspension(JnDbRoofReprDataMgrImp& s) : service(s) { ++service.mGermanRepSuspended; }
        ~GermanRepSuspension() { --service.mGermanRepSuspended; }
        GermanRepSuspension(const GermanRepSuspension&) = delete;
        GermanRepSuspension& operator=(const GermanRepSuspension&) = delete;
        JnDbRoofReprDataMgrImp& service;
    };

    /// The dormer wall's boundaries against its master roof and its dormer's roof, the lines
    /// over it on the master roof's hatch edge and that roof's contour component (a new copy).
    [[nodiscard]] Korv::ErrorStatus
    computeDormerWallClipBoundaries(const QelDbWall* wall, const KvDbObjectId& dormerId, JnClipBoundaries& normal,
                                    JnClipBoundaries& below, JnClipBoundaries& above, JnClipBoundaries& uncovered,
                                    JnRoofPlanPropsList& belowProps, JnRoofPlanPropsList& aboveProps,
                                    QzArray<JnClipLines>& componentLines, QzArray<QelDispCompEnt*>& components);
    /// A slab under the strips of the roofs drawn after German drawing rules (their regions below
    /// the cut, where the slab's top lies at or below that cut): `under` the strips over the slab,
    /// each with a copy of its roof's settings in `underProps` (a region under two roofs goes to
    /// the one with the higher cut), `outside` the rest of the slab. All three emptied first; 20
    /// for a null slab, 335 when no roof has German data; none under: `under` stays empty.
    [[nodiscard]] Korv::ErrorStatus computeSlabClipBoundaries(const KvDbEntity* slab, JnClipBoundaries& outside,
                                                              JnClipBoundaries& under, JnRoofPlanPropsList& underProps);
    /// The object's roof contour component (a new one the caller deletes), its by-layer and
    /// by-block values taken from the object and its layer; null for no object.
    QelDispCompEnt* makeRoofContourComponent(const KvDbEntity* object);

    /// The roof's base height: the lowest underside of its faces flatter than a right angle;
    /// 1e100 when it has none (every face then lies below the cut).
    static double roofBaseHeight(const std::vector<QelRoofFaceGeometry>& faces);

    double cutHeight() const { return mCutHeight; }
    bool elevationFromSlab() const { return mElevationFromSlab; }
    bool ignoresDormers() const { return mIgnoreDormers; }
    bool ignoresRoofWindows() const { return mIgnoreRoofWindows; }

private:
    // The dormer regions and dormer-roof outlines of the object's dormers, one each in the
    // roof service's order, with each region's edge moved onto the nearest of `cutEdges`; false
    // when the object has no dormers. The dormer roofs are cut at the object's drawing height
    // (their cut height lowered by their height above `reference`).
    bool dormerRegions(ZevaIfDormex* roofService, const QelDbGeo* object, const QelGeProfile& result, double reference,
                       bool setRoofWindowSwitch, const QzArray<KvGeLineSeg2d>& cutEdges, QzArray<QelGeProfile>& regions,
                       QzArray<QelGeProfile>& roofs);
    void snapToCutEdge(QelGeProfile& v, const QzArray<KvGeLineSeg2d>& cutEdges, const QelGeProfile& roofOutline,
                       bool eaveInterrupting, QelGeProfile& region);
    // Takes the openings of the object's roof windows (demolished ones aside) out of each ring.
    void cutOutRoofWindows(ZevaIfDormex* roofService, const KvDbObject* object, QelGeProfile& result,
                           const KvGeMatrix3d* openingTransform, const JnRingPieces& afterRing);

    // The drawing operations clear the dormer (and roof-window) switches for their call and
    // set them again on every way out.
    struct DrawingSwitches;
    // The object's German roof plan display properties: the drawing's standard, then its record.
    bool loadDrawingProps(const KvDbObject* object, ZevaDbDispPropsGermanRoofPlan& props);

    double mCutHeight = 1.0;
    bool mElevationFromSlab = false;
    bool mIgnoreDormers = true;
    bool mIgnoreRoofWindows = true;
    int mGermanRepSuspended = 0;
};
