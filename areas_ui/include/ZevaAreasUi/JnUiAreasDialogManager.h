#pragma once
/// \file The areas plug-in's dialog manager: the one object through which
/// commands, prompts, pick services and sheets share what outlives one dialog
/// (the dialog mode, name counters, working sub-areas, layer states, the
/// objects being edited) and the last-used settings in the registry.
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialogManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

struct AreaEvalData;
struct VolumeEvalData;
class JnDbAreaFloorData;
class JnDbFloorPlanAreaDwgData;
class JnDbAreaRoomGroupData;
class JnDbVolumeRoomData;
class JnDbVBData;
class KvDbDatabase;
struct JnUiFixedReductionData;
class KvDbEntity;
class QelGeRing;
class ZevaDbAreaRoom;
class ZevaDbFloorArea;
class ZevaDbRoomGroup;

/// One row of the room-parameter table, in its column order.
struct JnUiRoomParameterRow {
    CString description, roomType, accountability, usageType, detailedUsage, nfaDivision, sectorCode, materialStyle;
};

class KV_EXPORT JnUiAreasDialogManager : public QzUiDialogManager {
public:
    /// The manager, made on the first call and kept until the plug-in unloads.
    static JnUiAreasDialogManager& instance();
    ~JnUiAreasDialogManager() override;
    JnUiAreasDialogManager(const JnUiAreasDialogManager&) = delete;
    JnUiAreasDialogManager& operator=(const JnUiAreasDialogManager&) = delete;

    // ---- last-used settings (registry sections "Areas_Room", "Areas_RoomGroup") ----
    bool loadRoomSettings(JnDbAreaRoomData& data);
    bool saveRoomSettings(const JnDbAreaRoomData& data);
    bool loadRoomGroupSettings(JnDbAreaRoomGroupData& data);
    bool saveRoomGroupSettings(const JnDbAreaRoomGroupData& data);
    /// Virtual boundaries (section "VRB"): colour, line type, story, layer and
    /// line-type scale (measured; 0 gives the host's "LTSCALE").
    bool loadVirtualBoundarySettings(JnDbVBData& data);
    bool saveVirtualBoundarySettings(const JnDbVBData& data);
    /// The floor-area style of section "Floor_Area" (the standard style without one).
    bool loadFloorAreaSettings(JnDbAreaFloorData& data);
    bool saveFloorAreaSettings(const JnDbAreaFloorData& data);
    /// The XML folder: "XMLPath" of section "Area_Eval", default "\\Projects\\Xml\\".
    CString loadXmlPath();
    /// The evaluation choices of section "Area_Eval": "ActivePage" (0) and the
    /// switches RoomsAll, GroupsAll (off), Rooms, Groups (on), AllInternalGRV,
    /// AllExternalGRV (off), InternalGRV, ExternalGRV (on); true.
    bool loadEvaluationSettings(short& activePage, bool& roomsAll, bool& groupsAll, bool& rooms, bool& groups,
                                bool& allInternal, bool& allExternal, bool& internal, bool& external);
    bool saveEvaluationSettings(short activePage, bool roomsAll, bool groupsAll, bool rooms, bool groups,
                                bool allInternal, bool allExternal, bool internal, bool external);
    /// The area evaluation sheet on the drawing's evaluation lists; on OK the
    /// choices are stored in the drawing. True when left with OK.
    bool editAreaEvaluation();
    /// Area rooms and room groups picked for the evaluation sheet, with their
    /// reference paths; each pick once.
    void selectEvalRoomsAndGroups(KvArray<KvDbObjectId>& roomIds, KvArray<KvDbObjectId>& groupIds,
                                  QzArray<QzArray<KvDbHandle>>& roomPaths, QzArray<QzArray<KvDbHandle>>& groupPaths);
    /// Volume rooms picked for the evaluation sheet, with their reference paths.
    void selectEvalVolumes(KvArray<KvDbObjectId>& ids, QzArray<QzArray<KvDbHandle>>& paths);
    /// The nine template folders of the evaluations (section "Area_Eval", then the
    /// defaults file's "AREA_EVAL", then the built-in folder); true.
    bool loadOutputPaths(CString& iiBV, CString& dinNfa, CString& dinNra, CString& dinGfa, CString& tableCol,
                         CString& grv, CString& din2016Gfa, CString& din2016TableCol, CString& din2016Grv);

    // ---- the room-group sheet ----
    /// The room-group sheet on `data` in mode 0 (a group being made) or 1 (an
    /// existing group); on OK the record gets the sheet's values. True on OK.
    bool editRoomGroup(int mode, JnDbAreaRoomGroupData& data);

    /// Whether `members` holds the candidate (the same object in the same reference) already.
    static bool isGroupMember(const QzArray<JnDbAreaRoomGroupData::SubRoom>& members,
                              const JnDbAreaRoomGroupData::SubRoom& candidate);

    // ---- the floor-areas sheet ----
    /// The floor-areas sheet on `data` in mode 0 (a new floor area: all three
    /// areas start as lists) or 1 (edit); on OK the record gets the sheet's
    /// values. True on OK.
    bool editFloorArea(int mode, JnDbAreaFloorData& data);

    // ---- the room sheet ----
    /// The room sheet on `data` in mode 0 (a new room), 1 (one room) or 2
    /// (several rooms at once); on OK the record gets the sheet's values and
    /// `displayChanged` tells whether the display page was used. True on OK.
    bool editAreaRoom(JnDbAreaRoomData& data, int mode, bool* displayChanged = nullptr);
    /// Row `index` of the current drawing's room-parameter table, all columns
    /// but the description and the sector code; false past the last row.
    bool getRoomParameterRow(int index, JnUiRoomParameterRow& row);
    int editMode = 0;
    /// The fixed reduction by edges on `data`: the record gets the dialog's values
    /// on OK (true) and stays as it was on Cancel.
    bool editFixedReduction(JnUiFixedReductionData& data);
    const CString& currentLevel() const { return mCurrentLevel; }
    void setCurrentLevel(const CString& level) { mCurrentLevel = level; }

    // ---- boundary objects ----
    /// Highlights every object of the current space that can bound rooms, waits
    /// for an answer to prompt 1062 and takes the highlight off again.
    void collectBoundaryObjects();
    /// The host highlight of one object on or off; nothing for an id without a name.
    void highlightObject(const KvDbObjectId& id, bool on);

    // ---- precisions and rounding of the drawing ----
    /// The three precisions (2 each without settings); with `roundingType`, the
    /// rounding type and, when rounding is on, the rounding step as area output.
    void getPrecisions(double& length, double& area, double& volume, short* roundingType = nullptr);
    void roundArea(short roundingType, double stepOrPrecision, double value, double& rounded,
                   double* decimals = nullptr);

    // ---- working state shared by the contour operations ----
    /// Sets the eight counters of floor-plan rows (polyline, column, member, wall,
    /// contour, curtain wall, curtain-wall unit, window assembly) one above the
    /// highest number the names of `records` already use, 1 for a kind none uses.
    void initNameCounters(const QzArray<JnDbFloorPlanAreaDwgData>& records);
    int polylineCounter = 0, circleCounter = 0, ellipseCounter = 0, subAreaContourCounter = 0;
    int columnCounter = 0, memberCounter = 0, memberType0Counter = 0, drawnOutlineCounter = 0;
    int wallCounter = 0, contourCounter = 0, roofRegionCounter = 0, curtainWallCounter = 0;
    int curtainWallUnitCounter = 0, windowAssemblyCounter = 0, slabHoleCounter = 0, subVolumeCounter = 0;
    QzArray<JnDbAreaRoomData::SubAreaData> workingSubAreas;
    QzArray<bool> layerStates;
    unsigned char groupRoomsChanged = 0;
    /// The last member a room-group prompt took was an area room.
    bool roomAdded() const { return mRoomAdded; }
    void setRoomAdded(bool added) { mRoomAdded = added; }

    ZevaDbAreaRoom* editedRoom() const { return mEditedRoom; }
    void setEditedRoom(ZevaDbAreaRoom* room) { mEditedRoom = room; }
    ZevaDbRoomGroup* editedRoomGroup() const { return mEditedRoomGroup; }
    void setEditedRoomGroup(ZevaDbRoomGroup* group) { mEditedRoomGroup = group; }
    ZevaDbFloorArea* editedFloorArea() const { return mEditedFloorArea; }
    void setEditedFloorArea(ZevaDbFloorArea* floor) { mEditedFloorArea = floor; }
    const KvDbObjectId& objectId() const { return mObjectId; }
    void setObjectId(const KvDbObjectId& id) { mObjectId = id; }
    const CString& storyName() const { return mStoryName; }
    void setStoryName(const CString& name) { mStoryName = name; }
    KvDbEntity* currentVolumeRoom() const { return mCurrentVolumeRoom; }
    void setCurrentVolumeRoom(KvDbEntity* room) { mCurrentVolumeRoom = room; }
    KvDbEntity* editedVirtualBoundary() const { return mEditedVirtualBoundary; }
    void setEditedVirtualBoundary(KvDbEntity* boundary) { mEditedVirtualBoundary = boundary; }
    const KvArray<KvDbObjectId>& selectedRooms() const { return mSelectedRooms; }
    void setSelectedRooms(const KvArray<KvDbObjectId>& ids) { mSelectedRooms = ids; }
    void clearSelectedRooms() { mSelectedRooms.setLogicalLength(0); }

    // ---- collection types ----
    /// While "Display DIN 277 conflict" of section "General" is on (or absent):
    /// shows the collection-type notice once when the drawing `database` (or, for
    /// none, the file at `path`, read for the check) holds area rooms of another
    /// collection type than the current drawing. True when the notice was shown.
    bool checkXRefCollectionTypeConflict(KvDbDatabase* database, const CString& path);
    /// The same check on every room the current drawing's evaluation reaches:
    /// those of every block, the members of its room groups in other drawing
    /// files, the rooms of the net floor areas of other drawings that its last
    /// floor area names, and the other drawings' rooms of the evaluation.
    bool checkCollectionTypeConflict();


    // ---- gross volumes ----
    /// The gross-volume sheet on `data`: `modify` 1 for an existing gross volume,
    /// 0 for a new one; `solidMode` for one built from a solid or mass element.
    /// On OK the record gets the sheet's values. True on OK.
    bool editVolumeRoom(int modify, JnDbVolumeRoomData& data, bool solidMode);
    /// Whether the gross-volume sheet edits an existing gross volume.
    bool isModifying() const { return mModifying; }
    /// The last-used gross-volume values of section "GRV" into `data`; true.
    bool loadGRVSettings(JnDbVolumeRoomData& data);
    bool saveGRVSettings(const JnDbVolumeRoomData& data);
    /// Closed polylines picked by the user (also inside external references,
    /// placed where the references show them) become new sub-volumes of `data`:
    /// name text 5069 "_" running number, the record's height, sign '-', state
    /// new, the outline with its arcs. The prompt is asked again until one is
    /// added, Escape or an empty selection.
    void selectSubVolumePolylines(JnDbVolumeRoomData& data);
    /// Sets `subVolumeCounter` one above the highest number that the names of
    /// `data`'s sub-volumes (deleted ones left out) carry after text 5069 and a
    /// separator.
    void initSubVolumeCounter(JnDbVolumeRoomData data);
    /// The member of the current volume room behind grid row `row` of `data`'s
    /// sub-volumes (deleted ones are not shown and not counted), shown as a
    /// highlighted copy until the user answers prompt 1024 with Enter. False
    /// when the row shows no sub-volume of the drawing.
    bool showSubVolume(const JnDbVolumeRoomData& data, int row);
    /// The roof (`roof`) or floor projection of the object the user picks (a
    /// polyline, mass element, roof or roof slab, also inside an external
    /// reference; after a roof slab further roof slabs) built into `data`. 0 when
    /// the pick was cancelled or its object cannot be opened (message 4031); 1
    /// once the volume-room manager was asked, which prints 4032 (empty) or 4031
    /// when the projection cannot be built.
    int selectProjectionObjects(JnDbVolumeRoomData& data, bool roof, bool option);
    /// The copy of a sub-volume that `showSubVolume` shows while it waits; null otherwise.
    KvDbEntity* highlightCopy() const { return mHighlightCopy; }
    /// The member of the current volume room whose role number is `role`.
    KvDbObjectId volumeRoomMember(int role) const;

    // ---- sub-areas of the room sheet ----
    /// Lets the user define sub-areas of the edited room in the drawing (boundary
    /// objects, closed curves, drawn outlines, slab holes); the new records are
    /// appended to `workingSubAreas`. The list argument is not read. The edited
    /// room is closed meanwhile and held again, open for read, afterwards.
    void defineSubAreas(const QzArray<JnDbAreaRoomData::SubAreaData>& unused, bool onlyBoundingObjects);
    /// The action of one keyword of the sub-area prompt, by its global name; 0.
    int runSubAreaKeyword(const CString& keyword, bool onlyBoundingObjects);
    /// The boundary set the sub-area selection accepts ("FilterBoundarySetSA" of
    /// section "Areas_Room": 0 building parts, 1 2D objects, 2 both).
    short loadSubAreaBoundarySet();
    void saveSubAreaBoundarySet(short value);
    /// Sets the ten sub-area name counters one above the highest number the names
    /// of `subAreas` use, 1 for a kind none uses.
    void initSubAreaCounters(const QzArray<JnDbAreaRoomData::SubAreaData>& subAreas);

    // ---- building parts picked for the floor-areas sheet ----
    /// One construction-floor-area record per picked wall, curtain wall,
    /// curtain-wall unit, window assembly, column or brace and closed polyline
    /// (also inside external references), appended to `records` and named on
    /// from the counters `initNameCounters` set. With `startWithWindowSelection`
    /// the window selection is asked for at once.
    void selectFloorAreaObjects(QzArray<JnDbFloorPlanAreaDwgData>& records, bool startWithWindowSelection);
    /// One gross-floor-area record per picked outer contour: a closed polyline's
    /// outline, or the exterior contour of the walls, curtain walls and window
    /// assemblies joined to a picked one, with the objects that bound it.
    void selectGrossFloorContours(QzArray<JnDbFloorPlanAreaDwgData>& records);

    // ---- pick and show services of the room-group and floor-area sheets ----
    /// Area rooms and room groups picked for the edited room group (also inside
    /// external references) appended to `subRooms`, each filled with `number`
    /// (-1 without one); the group itself and members listed already are refused
    /// with message 4019. An added area room sets `groupRoomsChanged` and the
    /// room-added flag. The held group is closed meanwhile and held again.
    void selectSubRooms(QzArray<JnDbAreaRoomGroupData::SubRoom>& subRooms, const double* number);
    /// Member `row` (from 1) of the held room group highlighted until the user answers.
    void showSubRoom(int row);
    /// The member of `members` (the sheet's current list, which may differ from
    /// the held group's stored one after picks or deletions) at `row`.
    void showSubRoom(int row, const QzArray<JnDbAreaRoomGroupData::SubRoom>& members);
    /// Sub-area `row` (grid row, sub-areas from row 2) of the held room shown
    /// until the user answers; a slab hole as temporary outlines of its rings.
    void showSubArea(int row);
    /// An object seen through the block references `path` (handles, outermost
    /// first) highlighted until the user answers.
    void showFloorAreaObject(const KvDbObjectId& id, QzArray<KvDbHandle> path);
    /// A gross-floor contour shown: its polyline, or the bounding objects that are
    /// not erased, each with its path. Nothing when the record's object does not open.
    void showGrossFloorContour(KvArray<KvDbObjectId> bounding, QzArray<QzArray<KvDbHandle>> boundingPaths,
                               const KvDbObjectId& id, QzArray<KvDbHandle> path);

    // ---- rooms, room groups and volume rooms of other drawing files ----
    /// The drawing file `path` attached as "XRef" for the pick, with every layer
    /// of the current drawing off; on Enter one entry per picked room or group
    /// (with the file path and its handle there, filled with `number`) goes to
    /// the lists. Layers, stamp fields and the held room group are restored on
    /// every way out.
    void selectSubRoomsFromDrawing(const CString& path, QzArray<JnDbAreaRoomGroupData::SubRoom>& subRooms,
                                   const double& number);
    /// The same for the area evaluation: rooms of the current collection type and room groups.
    void selectEvalObjectsFromDrawing(const CString& path, QzArray<AreaEvalData>& rooms, QzArray<AreaEvalData>& groups,
                                      const double& number);
    /// Volume rooms hit along the view direction.
    void selectVolumesFromDrawing(const CString& path, QzArray<VolumeEvalData>& volumes);
    /// With `off`, remembers in `layerStates` which layers are on and switches
    /// every layer off; without, switches on again the layers that were on.
    void switchAllLayersOff(bool off);
    /// The area rooms and room groups of `database`'s model space on visible layers.
    void collectRoomsAndGroups(KvDbDatabase* database, KvDbObjectIdArray& ids);

private:
    JnUiAreasDialogManager() = default;
    friend struct std::default_delete<JnUiAreasDialogManager>;

    ZevaDbAreaRoom* mEditedRoom = nullptr;
    ZevaDbRoomGroup* mEditedRoomGroup = nullptr;
    ZevaDbFloorArea* mEditedFloorArea = nullptr;
    KvDbObjectId mObjectId;
    CString mStoryName;
    CString mCurrentLevel;
    KvDbEntity* mCurrentVolumeRoom = nullptr;
    KvDbEntity* mEditedVirtualBoundary = nullptr;
    KvDbEntity* mHighlightCopy = nullptr;
    KvArray<KvDbObjectId> mSelectedRooms;
    bool mModifying = false;
    bool mRoomAdded = false;
};

// The renovation service is queryIfRefurbish() of ZevaBaseDb/ZevaIfRefurbish.h.
/// True when the ring's signed area is below zero.
KV_EXPORT bool isClockwiseRing(const QelGeRing& ring);
