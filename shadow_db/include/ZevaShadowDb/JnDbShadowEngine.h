#pragma once
/// \file The shadow engine: turns the selected objects into planar polygons, feeds them nearest
/// first into the shadow geometry library, lets it build its shadow-volume tree and posts the
/// shadow faces as hatches and outline lines in a new numbered block (or hands them to a
/// preview). One engine serves one computation; the library keeps one computation at a time.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ZevaShadowDb/ZevaDbShadowStyle.h"
#include "ZevaShadowDb/ZevaShadowMathLibrary.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"

class JnDbExplodeStream;
class JnDbShadowSolids;

namespace zs {
/// The plane of a hatch through the face points p0, p1, p2 (not in one line): a face with all
/// three points in x = 0, y = 0 or z = 0 gets that axis and elevation 0; otherwise the plane's
/// offset from the origin, turned round when it points away from `lightPoint` (by more than
/// JnDbShadowEngine::hPI), gives normal and elevation; a plane through the origin gets its unit
/// normal, oriented by the same test, and elevation 0. False when the points form no plane.
ZEVA_SHADOWDB_API bool hatchPlane(const KvGePoint3d& p0, const KvGePoint3d& p1, const KvGePoint3d& p2,
                                  const KvGePoint3d& lightPoint, KvGeVector3d& normal, double& elevation);

/// The hatch loops of a face group's outline: chains of segments joined end to start (or end to
/// end) where their points coincide within `tolerance` in each coordinate. A loop starts with
/// the first segment not yet taken, its start and end, and goes on with the first segment of
/// the list not yet taken that has an end at the loop's last point (its start tried before its
/// end), adding the segment's other end, until none has. The points are the segments' own.
ZEVA_SHADOWDB_API std::vector<std::vector<const point3d*>> hatchLoops(const std::vector<const Segment*>& segments,
                                                                      double tolerance);
} // namespace zs
class KvDbDatabase;
class KvDbEntity;
class KvDbHatch;
class KvDbLine;

/// The engine's progress meter: shown at 0, moved (0 to 100), removed.
class ZEVA_SHADOWDB_API JnDbProgressMeter {
public:
    virtual ~JnDbProgressMeter();
    virtual int start() = 0;
    virtual int setPosition(int position) = 0;
    virtual void stop() = 0;
};

class ZEVA_SHADOWDB_API JnDbShadowEngine {
public:
    /// The angle between a face's plane offset and the light point beyond which a hatch normal
    /// is turned round.
    static const double hPI;

    JnDbShadowEngine();
    virtual ~JnDbShadowEngine();
    JnDbShadowEngine(const JnDbShadowEngine&) = delete;
    JnDbShadowEngine& operator=(const JnDbShadowEngine&) = delete;

    /// The style record and the meter; the engine owns both from here on.
    void setStyleData(JnDbShadowStyleData* data) { mStyle.reset(data); }
    void setProgressMeter(JnDbProgressMeter* meter) { mMeter.reset(meter); }
    const JnDbShadowStyleData* styleData() const { return mStyle.get(); }

    /// Computes the shadow of the objects and posts it into the working drawing. The light is a
    /// direction towards the light (kind 0), a position (kind 1) or a position with the target
    /// on the cone axis and the full opening angle in degrees (kind 2). 3, nothing done, when
    /// the library is not bound, there is no style record, a direction is shorter than 1e-6,
    /// a spot target lies on the light or the cone angle is not within (0°, 180°); else the
    /// status of the posting (postToDatabase), 0 when there was nothing to draw (which the
    /// posting names as a result). Every failure is named on the command line and
    /// counted as a command that could not do what it was asked (kv::reportCommandRefused), as
    /// is a light from below the ground plane (status 0, nothing drawn).
    [[nodiscard]] Korv::ErrorStatus builtUSVBSP(const KvArray<KvDbObjectId>& ids, point3d light, point3d target,
                                                double coneAngle, double scale);
    /// The same on open entities that are in no drawing (3D faces only): the hatches and lines
    /// are appended to the arrays and belong to the caller.
    [[nodiscard]] Korv::ErrorStatus builtPreviewUSVBSP(const KvArray<KvDbEntity*>& entities, point3d light,
                                                       point3d target, double coneAngle, double scale,
                                                       KvArray<KvDbHatch*>& hatches, KvArray<KvDbLine*>& lines);
    /// Adds the entity's planar polygons to the library.
    void explodeEnt(KvDbEntity* entity);
    /// −2 skip, −1 after all others, else the distance to the light (smaller first).
    double manageEnt(KvDbEntity* entity, bool layerZeroExcluded);
    /// Posting of the library's faces (after the tree, before delVals): 0, 3 when nothing was
    /// produced (nothing written), 6 when the block record cannot be made, else the failing
    /// host call's status; a block that cannot be placed in the current space is taken out
    /// again. Nothing to draw is said on the command line; what it could not write (a block
    /// layer that cannot be made, objects the block refuses, the block itself) is named in one
    /// message and counted with kv::reportCommandRefused.
    [[nodiscard]] Korv::ErrorStatus postToDatabase(double scale);
    void postToPreview(double scale, KvArray<KvDbHatch*>& hatches, KvArray<KvDbLine*>& lines);

    /// The light point: the light position, or the far plane's unit normal of a parallel light.
    const KvGePoint3d& lightPoint() const { return mLight; }
    bool hadUnsupportedObjects() const { return mUnsupported; }
    /// Computes with another binding of the library than the module's (null: the module's).
    void setLibrary(const zs::ShadowMathApi* api) { mInstalledApi = api; }
    /// The number of cone segments used for `requested` (clamped to 3 … 300).
    static int coneSegmentsFor(int requested);

private:
    struct Ordered;
    // Checks the light input: 0 when it can give shadows, else the module text that says what
    // is wrong with it (1013 a direction of no length, 1014 a position that is no coordinate,
    // 1015 a spot target on the light, 1016 a cone angle not within (0°, 180°), 1017 a light
    // kind the engine does not know). Sets the plane constant to 0.
    unsigned lightFault(point3d& light, const point3d& target, double coneAngle, double& planeD) const;
    /// With a ground plane: a light that comes from on or below it (a parallel light whose
    /// direction does not point up, a point or spot light not above the ground elevation).
    bool lightBelowGround(const point3d& light) const;
    void initLibrary(point3d light, double planeD, point3d target, double coneAngle, double scale, double halfSize);
    void orderAndExplode(const KvDbObjectIdArray& ids, bool layerZeroExcluded, bool withProgress);
    void explodeBlockReference(KvDbEntity* reference);
    void explodeModelerBody(KvDbEntity* entity);
    // A loose polygon, held back with the run's bodies while they are collected.
    void handPolygon(const KvGePoint3d* points, int n);
    void advance();
    void buildTree(bool withProgress);
    void post(double scale, bool preview, KvArray<KvDbHatch*>* hatches, KvArray<KvDbLine*>* lines);
    // The shadow block and its reference written into the drawing; what was written only in
    // part is added to `problems`.
    Korv::ErrorStatus writeBlock(KvDbDatabase* db, std::vector<std::wstring>& problems);

    std::unique_ptr<JnDbShadowStyleData> mStyle;
    std::unique_ptr<JnDbProgressMeter> mMeter;
    JnDbExplodeStream* mStream = nullptr;
    JnDbShadowSolids* mSolids = nullptr;
    bool mUnsupported = false;
    KvGePoint3d mLight;
    const zs::ShadowMathApi* mApi = nullptr;
    const zs::ShadowMathApi* mInstalledApi = nullptr;
    // The meter positions still to come, taken from the front one by one.
    std::deque<int> mProgress;
    // Posting results kept for the block (postToDatabase).
    std::vector<KvDbHatch*> mHatches;
    std::vector<KvDbLine*> mLines;
};
