#pragma once
/// \file The one implementation of the volume-room manager. Its operations
/// are spread over the sources of this folder: reading and writing
/// (JnDbVolumeRoomManager.cpp), creating and previews (JnDbVolumeRoomCreate.cpp),
/// member solids (JnDbVolumeRoomSolids.cpp), projections
/// (JnDbVolumeRoomProjection.cpp) and the evaluation lists
/// (JnDbVolumeRoomEvaluation.cpp).
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "volumod/Geometry.h"

class KvDbPolyline;
class QelDbMassElem;
class QelDbRoofSlab;

/// A polyline as plane points: what the prism of a roof or floor line works on.
struct VolumePlaneLine {
    std::vector<KvGePoint2d> points; ///< in the line's own plane coordinates
    std::vector<double> bulges;
    KvGeMatrix3d planeToWorld; ///< plane coordinates (z = 0) to world
    bool closed = false;
    KvGeVector3d normal() const;
    KvGePoint3d worldAt(size_t i) const;
};

/// Modeler polygon data of a contour; frees its arc records.
struct VolumePolygon {
    std::vector<Volumod::Point3d> points;
    QzArray<Volumod::PolygonVertexData*> vertexData;
    KvGeVector3d normal{0, 0, 1};
    VolumePolygon() = default;
    VolumePolygon(const VolumePolygon&) = delete;
    VolumePolygon& operator=(const VolumePolygon&) = delete;
    ~VolumePolygon();
    /// The extrusion of the polygon along `dir` (throws what the modeler throws).
    Volumod::Body extrude(const KvGeVector3d& dir);
};

class JnDbVolumeRoomDataManagerImp : public JnDbVolumeRoomManager {
public:
    Korv::ErrorStatus createVolumeRoom(const JnDbVolumeRoomData& data, QelDbMassGroup*& group, const KvGePoint3d& pick,
                                       const KvDbObjectId& picked, const KvGeMatrix3d& xrefMatrix) override;
    Korv::ErrorStatus createVolumeRoomFromObject(const JnDbVolumeRoomData& data, QelDbMassGroup*& group,
                                                 const KvDbObjectId& object, const KvGeMatrix3d& matrix) override;
    Korv::ErrorStatus getVolumeRoomData(QelDbMassGroup* group, JnDbVolumeRoomData& data) override;
    QelDbMassGroup* currentVolumeRoom() override { return mCurrent; }
    Korv::ErrorStatus getVolumeEvaluation(QzArray<VolumeEvalData>& own, QzArray<VolumeEvalData>& files,
                                          int unused) override;
    void getVolumeRooms(KvDbDatabase* database, KvDbObjectIdArray& ids) override;
    bool isVolumeRoomGroup(QelDbMassGroup* group) override;
    Korv::ErrorStatus setVolumeRoomData(QelDbMassGroup* group, JnDbVolumeRoomData& data) override;
    void setCurrentVolumeRoom(QelDbMassGroup* group) override { mCurrent = group; }
    bool getPreviewBody(const JnDbVolumeRoomData& data, const QzDbPropsData* props, Volumod::Body& body) override;
    bool drawPreview(const JnDbVolumeRoomData& data, const QzDbPropsData* props, CDC* dc, const CRect& rect,
                     const QelRmCString& name, unsigned long background = 0) override;
    QelDbMassGroup* newVolumeRoom(const JnDbVolumeRoomData& data, const QzDbPropsData* props) override;
    Korv::ErrorStatus buildProjectionBody(JnDbVolumeRoomData& data, KvDbObjectIdArray ids, bool isRoof,
                                          bool subtractCutter, KvArray<KvGeMatrix3d> matrices) override;
    Korv::ErrorStatus addVolumeRoomsFromDrawing(QzArray<VolumeEvalData>& list, const CString& path,
                                                const QelRmCString& story) override;
    Korv::ErrorStatus saveVolumesForAreaEval(const QzArray<VolumeEvalData>& files,
                                             const QzArray<VolumeEvalData>& own) override;

    // ---- solids (JnDbVolumeRoomSolids.cpp) ----
    /// The polygon of a contour polyline, arcs with the active viewport's circle sides.
    [[nodiscard]] Korv::ErrorStatus polylineToPolygon(const VolumePlaneLine& line, VolumePolygon& polygon);
    [[nodiscard]] Korv::ErrorStatus addMainVolumeFromPolyline(QelDbMassGroup*& group, KvDbPolyline* polyline,
                                                              const KvGeMatrix3d& matrix);
    [[nodiscard]] Korv::ErrorStatus addMainVolumeFromMassElement(QelDbMassGroup*& group, QelDbMassElem* element,
                                                                 const KvGeMatrix3d& matrix);
    /// Dispatches on the object's exact class: 1 for a 3D solid, 46 for others.
    [[nodiscard]] Korv::ErrorStatus addMainVolume(QelDbMassGroup*& group, KvDbEntity* object,
                                                  const KvGeMatrix3d& matrix);
    void putOnSolidLayer(KvDbEntity* entity);
    /// New members for the new entries, additive before subtractive ones.
    void addNewSubVolumes(QelDbMassGroup* group, QzArray<JnDbVolumeRoomData::SubVolumeData>& entries);
    /// Builds a member (free form with `worldBody`, placed at `location` under the
    /// rotation of `frame`, tagged, on the solid layer), appends it to the drawing
    /// and adds it to the group. The member comes back closed.
    [[nodiscard]] Korv::ErrorStatus addMember(QelDbMassGroup* group, const Volumod::Body& worldBody,
                                              const KvGePoint3d& location, const KvGeMatrix3d& frame, short tag,
                                              int operation, const QelRmCString& description, KvDbObjectId& id);

    // ---- projections (JnDbVolumeRoomProjection.cpp) ----
    bool getRoofSlabBody(const QelDbRoofSlab* slab, Volumod::Body& body);
    void buildProfilePrism(const VolumePlaneLine& line, const Volumod::Body& roomBody, const KvGePoint3d& roomLocation,
                           bool isRoof, Volumod::Body& prism, KvGePoint3d& reference, const KvGeMatrix3d& matrix);
    /// The projection cut by a roof or floor line drawn in an upright plane: over the room's
    /// footprint, what lies between the room and the line is added, what of the room lies
    /// beyond the line is taken away.
    Korv::ErrorStatus sectionProjection(JnDbVolumeRoomData& data, const VolumePlaneLine& line,
                                        const Volumod::Body& room, bool isRoof, const KvGeMatrix3d& matrix,
                                        const KvGeMatrix3d& frame);
    /// The record's room body at its height, its bottom centre at the record's location.
    Volumod::Body roomWhereItStands(const JnDbVolumeRoomData& data, Volumod::Body room);
    /// Stores what a construction bounding the room adds (its footprint on the room's side,
    /// outside the room) and takes away (the room beyond it) as the roof or floor projection;
    /// 2 when it does neither.
    Korv::ErrorStatus boundedProjection(JnDbVolumeRoomData& data, const Volumod::Body& room,
                                        const Volumod::Body& roomSide, const Volumod::Body& beyond, bool isRoof,
                                        bool gap, const KvGeMatrix3d& frame);

    /// The latest main volume's base elevation.
    double lastBaseElevation() const { return mLastBaseElevation; }

private:
    /// createVolumeRoom on a group at hand: the contour around the point becomes the main volume.
    [[nodiscard]] Korv::ErrorStatus buildFromContour(const JnDbVolumeRoomData& data, QelDbMassGroup*& group,
                                                     const KvGePoint3d& pick, const KvDbObjectId& picked,
                                                     const KvGeMatrix3d& xrefMatrix);
    /// Anchors the member to the group (closed meanwhile) and reopens the group for write.
    [[nodiscard]] Korv::ErrorStatus anchorToGroup(QelDbMassGroup*& group, const KvDbObjectId& member);
    QelDbMassGroup* mCurrent = nullptr;
    double mLastBaseElevation = 0.0;
};

/// The plane line of a polyline (its vertices, bulges and plane).
VolumePlaneLine planeLineOf(const KvDbPolyline* polyline);
