#pragma once
/// \file Doubles of the services that feature modules attach to their settings
/// classes (areas, roof, priorities, refurbishment) and of the UI framework's
/// drawing manager, for the framework module's tests. Each answers what the test
/// scripts and records what it is asked. Built as `ZevaBaseDbTesting` (it links
/// ZevaBaseDb, whose interfaces it implements).
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZevaBaseDb/JnDbDwgManager.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzVarsVersionData.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"

namespace testkit {

/// Attaches a service object to the run-time class of a settings object for the
/// scope: registers the service class, registers the settings class (under
/// KvRxObject) when no module did, attaches the service (addX) and undoes all of
/// it in the destructor. The service object stays the test's.
template <class Service>
class AttachedService {
public:
    AttachedService(const wchar_t* settingsClassName, Service* service) : mName(settingsClassName) {
        if (Service::desc() == nullptr) {
            Service::rxInit();
            mService = Service::desc();
        }
        mSettings = kvrxFindKvRxClass(settingsClassName);
        if (mSettings == nullptr) {
            mSettings = newKvRxClass(settingsClassName, L"KvRxObject", 0, 0, 0, nullptr, nullptr, nullptr);
            mCreated = true;
        }
        mSettings->addX(Service::desc(), service);
    }
    ~AttachedService() {
        if (kvrxFindKvRxClass(mName.c_str()) != mSettings) return; // a module replaced it meanwhile
        mSettings->delX(Service::desc());
        if (mCreated) deleteKvRxClass(mSettings);
        // A service class registered here goes again, as its owning module would
        // delete it, so that a later test finds the class table as it was.
        if (mService != nullptr && Service::desc() == mService) deleteKvRxClass(mService);
    }
    AttachedService(const AttachedService&) = delete;
    AttachedService& operator=(const AttachedService&) = delete;

private:
    std::wstring mName;
    KvRxClass* mSettings = nullptr;
    KvRxClass* mService = nullptr; // the service class when registered here
    bool mCreated = false;
};

/// The areas service on "ZevaDbVarsAreasQuantities": components of the classes
/// named in `fieldClasses` count as room-stamp fields; their data comes from
/// `makeFieldData` and goes back through `applyFieldData` (which only looks at the
/// data: the double then takes it, frees it and sets the pointer to null, as the
/// service does).
class AreasDouble : public ZevaIfAreas {
public:
    std::set<std::wstring> fieldClasses;
    std::function<QzDispCompData*(const QelDispComp*, const wchar_t*)> makeFieldData;
    std::function<void(QelDispComp*, QzDispCompData*)> applyFieldData;
    /// Descriptions by object; `withStory` appends " / " and the story.
    std::map<KvDbObjectId, std::wstring> descriptions, stories;
    int fieldReads = 0, fieldWrites = 0, descriptionCalls = 0;
    /// How often the area settings were asked to scale, and the last factor.
    int scaleVarsCalls = 0;
    double lastScaleFactor = 0.0;

    void scaleVars(const QelScaleInfo& info) override;
    QzDispCompData* getFieldCompData(const QelDispComp* comp, const wchar_t* name) override;
    void setDispCompData(QelDispComp* comp, QzDispCompData*& data) override;
    /// eOk with the text; 22 (text unchanged) for an object without description.
    using ZevaIfAreas::getDescription;
    [[nodiscard]] Korv::ErrorStatus getDescription(const KvDbObjectId& id, CString& text, bool withStory) override;
    /// The identifiers replaced, each by an invisible point at the origin in the owner block.
    std::vector<KvDbObjectId> replacedIdentifiers;
    [[nodiscard]] Korv::ErrorStatus createIdentifierReplacement(KvDbBlockTableRecord* owner, KvDbEntity* identifier,
                                                                KvDbObjectId& id) override;

private:
    bool isField(const QelDispComp* comp) const;
};

/// The planes service on "ZevaDbVarsPlanes": a planes manager whose default
/// bottom and top planes lie at `bottom` and `top` (with `managerOpens` false
/// the outputs keep their values); nothing is connected. Class visibility
/// switches are recorded by class name, the last one counting.
class PlanesDouble : public ZevaIfPlanes {
public:
    double bottom = 0.0, top = 2750.0;
    bool managerOpens = true;
    std::map<std::wstring, bool> classVisible;
    void getConnectionElevations(const KvDbEntity* entity, bool& connected, double& low, double& high,
                                 bool flag) override;
    bool connectEntity(KvDbEntity* entity, bool connect) override;
    void setClassVisible(KvRxClass* cls, bool visible) override;
    /// The objects tied to the planes: the bottom plane's elevation and the offset above it;
    /// `getConnection` answers them connected (the planes' ids 1 and 2), any other object as
    /// the default does (15).
    struct Tie {
        double bottomPlane = 0.0, bottomOffset = 0.0;
    };
    std::map<KvDbObjectId, Tie> ties;
    Korv::ErrorStatus getConnection(const KvDbEntity* entity, bool& connected, double& bottom, double& top,
                                    double& bottomOffset, double& topOffset, Korv::UInt32& topPlaneId,
                                    Korv::UInt32& bottomPlaneId, int& type, bool flag) override;
    /// The changed objects the relation engine handed over.
    int changedNotices = 0;
    void notifyObjectChanged(const KvDbObject*) override { ++changedNotices; }
};

/// The roof service on "ZevaDbVarsRoof": the roof-window block of each drawing
/// (null drawing: the working one), and the objects that count as roof windows
/// with the host window each wraps.
class RoofDouble : public ZevaIfDormex {
public:
    struct HostWindow {
        KvDbObjectId styleId;
        double width = 0.0, height = 0.0, rise = 0.0;
        bool measuredToFrameOutside = false;
    };
    std::map<const KvDbDatabase*, KvDbObjectId> roofWindowBlocks;
    std::map<KvDbObjectId, HostWindow> roofWindows;
    int calls = 0;
    KvDbObjectId getRoofWindowBlockId(KvDbDatabase* db = nullptr) override;
    QelDbWindow* getHostWindow(const KvDbObject* roofWindow) override;
    /// A listed roof window's style; for any other building object its host style id.
    KvDbObjectId getRoofWindowStyleId(const KvDbObject* roofWindow) override;
    /// The roof windows that open on a lower or upper side (true) or on neither (false);
    /// other objects are no roof windows (15).
    std::map<KvDbObjectId, bool> openingSides;
    [[nodiscard]] Korv::ErrorStatus hasRoofWindowOpeningSides(const KvRxObject* roofWindow, bool& sides) override;

    // What the quantity adapters ask: the dormers and roof windows of each roof with
    // their cut bodies (drawing coordinates), the cutting planes of dormer walls, and
    // the refurbishment state of each dormer or window (kept by `byStates` only when
    // listed). Every question is counted in `quantityCalls`.
    std::map<KvDbObjectId, std::vector<KvDbObjectId>> dormersOfRoof, windowsOfRoof;
    std::map<KvDbObjectId, Volumod::Body> cutBodies;
    std::map<KvDbObjectId, std::vector<KvGePlane>> wallCuttingPlanes;
    std::map<KvDbObjectId, unsigned short> states;
    std::map<KvDbObjectId, KvDbObjectId> dormerOfRoofElement;
    int quantityCalls = 0;
    bool getDormerWallCuttingPlanes(KvDbObject* wall, QzArray<KvGePlane>& planes) override;
    bool getDormersOfRoof(const KvDbObject* object, KvDbObjectIdArray& ids, bool byContourSettings,
                          bool byRoomMaterialSettings, bool byStates, bool allStates,
                          QzArray<unsigned short> states) override;
    [[nodiscard]] Korv::ErrorStatus getRoofWindowsOfRoof(const KvDbObject* object, KvDbObjectIdArray& ids,
                                                         bool byContourSettings, bool byRoomMaterialSettings,
                                                         bool byStates, bool allStates,
                                                         QzArray<unsigned short> states) override;
    /// The dormers whose bodies do not cut the object: answered with the flag false.
    std::set<KvDbObjectId> uncutDormers;
    /// The cut body of every listed dormer that overlaps the object's body (in the walls-on-top
    /// mode the one of `wallsOnTopCutBodies` where given); flags true but for `uncutDormers`.
    bool getDormerBodiesForObject(const KvDbObject* object, const KvDbObjectIdArray& ids,
                                  QzArray<Volumod::Body>& bodies, QzArray<bool>& flags, bool cutWithDormerRoof,
                                  bool honourInterruptEave, bool bypassCache) override;
    /// The cut body of every listed window (the thickness is not looked at).
    bool getRoofWindowCutBodies(const KvDbObjectIdArray& ids, double thickness,
                                QzArray<Volumod::Body>& bodies) override;
    /// The roof's dormers' and windows' cut bodies, moved into the roof's coordinates,
    /// subtracted from each face body they overlap.
    void subtractOpeningBodies(const KvDbObject* roof, const double& thickness, QzArray<Volumod::Body*>& faceBodies,
                               bool allStates, QzArray<unsigned short> states) override;
    bool getDormerOfRoof(const KvDbObject* massElement, KvDbObjectId& dormerId) override;
    /// The slope text of each dormer (by dormer id); a roof answers its dormer's
    /// text, a roof of no dormer (or of a dormer not listed) the empty text.
    std::map<KvDbObjectId, CString> dormerRoofTexts;
    CString getDormerRoofText(const KvDbObject* roof) override;
    /// The dormer walls answered for any outline with rings, each with the
    /// transformation it is seen through; the height asked is kept in `askedHeight`.
    std::vector<std::pair<KvDbObjectId, KvGeMatrix3d>> dormerWalls;
    double askedHeight = 0.0;
    void getDormerWallsAtHeight(const QelGeProfile& outline, double& height, KvDbObjectIdArray& walls,
                                QzArray<KvGeMatrix3d>& transforms, bool skipWallsOnTop) override;
    /// The scripted roof thickness per roof element (false and 0 for one not listed).
    std::map<KvDbObjectId, double> roofThickness;
    /// The mass elements that are roofs of dormers.
    std::set<KvDbObjectId> dormerRoofs;
    bool getRoofThicknessAt(const KvDbObject* roof, double& thickness, const KvGePoint3d* point) override;
    /// The faces whose normal points up (z of the unit normal at least 1e-5), in face order.
    bool getBodyTopFaces(const Volumod::Body& body, QzArray<Volumod::Face*>& faces) override;
    bool isDormerRoof(const KvDbObject* object) override;
    /// What reading a roof window's master roof gives: the volume the window cuts
    /// out of it, or a failing status (then the volume stays 0).
    struct CutVolume {
        double volume = 0.0;
        Korv::ErrorStatus status = Korv::eOk;
    };
    /// Per roof window (an object listed in `roofWindows`); one not listed here
    /// cuts nothing (0, status 0).
    std::map<KvDbObjectId, CutVolume> cutVolumes;
    /// The last roof window made current (null: none).
    KvDbObjectId currentRoofWindow;
    /// A listed roof window becomes the current one (and is answered); any other object
    /// changes nothing and answers null.
    KvDbObject* isDormer(KvDbObject* object) override;
    /// 335 without a current roof window, else its entry of `cutVolumes`.
    [[nodiscard]] Korv::ErrorStatus getRoofWindowCutVolume(double& volume) override;

    // What the roof plan asks about dormers and roof windows, scripted by id: the master roof
    // of a dormer roof, each dormer's roof, eave interruption, wall outline, shape and roof-edge
    // distance, and each roof window's opening outline. A dormer not listed answers as one that
    // does not open.
    std::map<KvDbObjectId, KvDbObjectId> masterRoofs, dormerRoofIds, dormerOfWall;
    /// A wall listed in `dormerOfWall` belongs to that dormer.
    bool getDormerOfWall(const KvDbObject* object, KvDbObjectId& dormerId) override;
    bool isDormerWall(const KvDbObject* object) override;
    std::map<KvDbObjectId, QelGeProfile> eaveInterruptions, dormerWallOutlines, openingOutlines;
    std::map<KvDbObjectId, int> dormerShapes;
    std::map<KvDbObjectId, double> roofEdgeDistances;
    bool getMasterRoofOfElement(const KvDbObject* object, KvDbObjectId& roofId) override;
    KvDbObjectId getDormerRoofId(const KvDbObjectId& dormerId) override;
    void getDormerEaveInterruption(const KvDbObjectIdArray& dormerIds, QzArray<QelGeProfile>& profiles) override;
    bool getDormerWallsOutline(const KvDbObjectId& dormerId, QelGeProfile& outline, bool ignoreWallsOnTop) override;
    int getDormerShape(const KvDbObjectId& dormerId) override;
    double getDormerRoofEdgeDistance(const KvDbObjectId& dormerId) override;
    /// 46 for an object without a scripted opening; otherwise the opening's rings, 0.
    [[nodiscard]] Korv::ErrorStatus getRoofWindowPlanOutline(const KvDbObject* roofWindow,
                                                             QelGeProfile& outline) override;
    /// The cut bodies of dormers on any roof (world coordinates), one per listed dormer that has
    /// one, flags true; while the walls-on-top mode is on, a dormer listed in
    /// `wallsOnTopCutBodies` gives that body instead. False when none was given.
    std::map<KvDbObjectId, Volumod::Body> dormerCutBodies, wallsOnTopCutBodies;
    bool wallsOnTop = false;
    bool getDormerCutBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies,
                            QzArray<bool>& interruptsEave, bool cutWithDormerRoof) override;
    void setWallsOnTopMode(bool on) override { wallsOnTop = on; }
    /// The replacements: a point at the origin on the replaced entity's layer, appended to the
    /// block; each replaced entity's id in `replacedRoofWindows` or `replacedDormers`.
    std::vector<KvDbObjectId> replacedRoofWindows, replacedDormers;
    [[nodiscard]] Korv::ErrorStatus convertRoofWindowToWindow(KvDbObject* blockRecord, KvDbObject* roofWindow,
                                                              KvDbObjectId& windowId) override;
    [[nodiscard]] Korv::ErrorStatus convertDormerToLayoutGrid(KvDbObject* blockRecord, KvDbObject* dormer,
                                                              KvDbObjectId& gridId) override;

private:
    bool listOf(const std::map<KvDbObjectId, std::vector<KvDbObjectId>>& lists, const KvDbObject* object,
                KvDbObjectIdArray& ids, bool byStates, bool noStateFilter, const QzArray<unsigned short>& wanted);
};

/// The priorities service on "ZevaDbVarsPriorities": the settings answers of
/// the working drawing, and the drawings whose entries were renamed.
class PrioritiesDouble : public ZevaIfPriorities {
public:
    int version = -1;
    QzArray<QzVarsVersionData> history;
    std::wstring catalogName;
    bool catalogIsFromDrawing = false;
    std::vector<KvDbDatabase*> renamed;
    Korv::ErrorStatus renameResult = Korv::eOk;

    // What the quantity adapters ask: priorities by object, the wall/mass-element
    // relation switch, a roofs' cutting body (drawing coordinates) per wall, and the
    // cache switch calls (active, clear) in order.
    std::map<KvDbObjectId, unsigned short> priorities;
    bool wallMassElemRelationOff = false;
    std::map<KvDbObjectId, Volumod::Body> roofCuttingBodies;
    std::vector<std::pair<bool, bool>> cacheSwitches;
    unsigned short objPriority(const KvDbObject* object) override;
    unsigned short objPriority(const KvDbObjectId& id) override;
    /// Keeps the priority in `priorities` under the object's id; `setPriorityResult`
    /// other than 0 is answered instead, with nothing kept (3 for a null object).
    Korv::ErrorStatus setPriorityResult = Korv::eOk;
    using ZevaIfPriorities::setObjPriority;
    Korv::ErrorStatus setObjPriority(KvDbObject* object, unsigned short priority) override;
    bool isWallMassElemRelationOff() override { return wallMassElemRelationOff; }
    /// A present body that overlaps the wall's cutting body loses it.
    void subtractRoofsCuttingBody(QelDbWall* wall, QzArray<Volumod::Body*>& bodies) override;
    void setCuttingBodyCache(bool active, bool clear) override { cacheSwitches.emplace_back(active, clear); }
    /// The switch that hides the host framework's own representations (the volume-room display asks it).
    bool hideReps = false;
    bool hideQELReps() override { return hideReps; }

    int getVersion() override { return version; }
    void getVersionHistory(QzArray<QzVarsVersionData>& out) override;
    void styleCatalogName(std::wstring& name) override;
    bool catalogFromDrawing() override { return catalogIsFromDrawing; }
    void setStyleCatalogName(const std::wstring& name) override { catalogName = name; }
    void setCatalogFromDrawing(bool fromDrawing) override { catalogIsFromDrawing = fromDrawing; }
    void setHideQELReps(bool hide) override { hideReps = hide; }
    /// The relation settings the performance page reads and writes; `relationsReadable`
    /// false answers as a settings object that cannot be opened.
    bool relationsReadable = true;
    bool ignoreAllRelations = false;
    unsigned int relationMasks[6] = {0, 0, 0, 0, 0, 0};
    int relationUpdates = 0;
    bool getPrioritySettings(bool& ignoreAll, unsigned int masks[6]) override {
        if (!relationsReadable) return false;
        ignoreAll = ignoreAllRelations;
        for (int i = 0; i < 6; ++i) masks[i] = relationMasks[i];
        return true;
    }
    void setPrioritySettings(bool ignoreAll, const unsigned int masks[6]) override {
        ignoreAllRelations = ignoreAll;
        for (int i = 0; i < 6; ++i) relationMasks[i] = masks[i];
    }
    void updateRelations() override { ++relationUpdates; }
    [[nodiscard]] Korv::ErrorStatus renameDictEntries(KvDbDatabase* db) override;

    /// What the dormer manager passed: the objects marked modified, and each roof
    /// representation request (master roof, its elevation, dormer roof, walls, windows).
    struct RoofRepRequest {
        KvDbObjectId masterRoof;
        double elevation;
        KvDbObjectId dormerRoof;
        KvDbObjectIdArray walls, windows;
    };
    std::vector<KvDbObjectId> markedModified;
    std::vector<RoofRepRequest> roofRepRequests;
    /// The arguments processMessages was called with, in order.
    std::vector<int> processedMessages;
    void processMessages(bool progress) override { processedMessages.push_back(progress ? 1 : 0); }
    void markModified(const KvDbObjectId& id) override { markedModified.push_back(id); }
    void applyRoofRepToDormer(const KvDbObjectId& masterRoofId, double elevation, const KvDbObjectId& dormerRoofId,
                              const KvDbObjectIdArray& wallIds, const KvDbObjectIdArray& windowIds) override {
        roofRepRequests.push_back({masterRoofId, elevation, dormerRoofId, wallIds, windowIds});
    }

    /// The German roof plan: display properties made here hold its nine components (0 walls,
    /// 1 wall hatch, 2 openings, 3 roof hatch, 4 roof hatch contour, 5 walls above, 6 wall
    /// hatch above, 7 roof lines above, 8 dormer roof lines above; 1, 3 and 6 hatches, the
    /// others line components) named "GermanRoofPlan<index>". `getDataAt` hands out a copy the
    /// caller owns, `setDataAt` copies one back; other properties or indices answer false
    /// (an empty name).
    std::set<const QelDbDispProps*> germanRoofPlans;
    QelDbDispProps* createGermanRoofPlanDispProps() override;
    bool getDataAt(QelDbDispProps* props, int index, QelDispComp*& component) override;
    bool setDataAt(QelDbDispProps* props, int index, QelDispComp* component) override;
    std::wstring getCompNameAt(const QelDbDispProps* props, int index) override;
};

/// The refurbishment service on "ZevaDbVarsRenovation": which mass elements are
/// breakthroughs, new ones or closed ones, and the suppression depth.
class RefurbishDouble : public ZevaIfRefurbish {
public:
    std::set<KvDbObjectId> breakThroughs, newBreakThroughs, closedBreakThroughs;
    std::vector<bool> suppressions;

    void pushSuppressNotification(bool suppress) override { suppressions.push_back(suppress); }
    void popSuppressNotification() override {
        if (!suppressions.empty()) suppressions.pop_back();
    }
    bool isBreakThrough(const KvDbObject* object) override;
    bool isNewBreakThrough(const KvDbObjectId& id) override { return newBreakThroughs.count(id) != 0; }
    bool isNewBreakThrough(const KvDbObject* object) override;
    bool isClosedBreakThrough(const KvDbObjectId& id) override { return closedBreakThroughs.count(id) != 0; }
    bool isClosedBreakThrough(const KvDbObject* object) override;

    // What the quantity adapters ask, scripted per object: the first component list
    // of each style, the mode and the state of each object, the excluded objects.
    std::map<KvDbObjectId, std::vector<int>> componentLists;
    std::map<KvDbObjectId, int> modes;
    std::map<KvDbObjectId, unsigned short> states;
    std::set<KvDbObjectId> excluded;
    [[nodiscard]] Korv::ErrorStatus getComponentLists(const KvDbObject* style, KvArray<int>& first,
                                                      KvArray<int>& second) override;
    int getRefurbishMode(const KvDbObject* object, int flag) override;
    unsigned short getRefurbishState(const KvDbObject* object) override;
    bool excludesObject(const KvDbObject* object) override;

    /// The scripted break-through data per mass element (unknown elements: 3).
    struct BreakThrough {
        KvDbObjectId origin;
        int componentIndex = -1;
        CString componentText;
        double area = 0.0;
    };
    std::map<KvDbObjectId, BreakThrough> breakThroughData;
    [[nodiscard]] Korv::ErrorStatus getBreakThroughData(const KvDbObject* element, KvDbObjectId* origin, int flag,
                                                        int* componentIndex, CString* componentText,
                                                        double* area) override;

    // What the quantity calculation asks, from the same tables: the state of an id
    // (`states`, unknown ids 0, ids that do not open -1), the reused marks, the
    // ring markers with their targets, and the description labels per state 1, 0, 2.
    std::set<KvDbObjectId> reused;
    std::map<KvDbObjectId, std::pair<KvDbObjectId, int>> ringMarkers;
    struct Labels {
        bool prefixFirst[3] = {false, false, false};
        CString prefix[3], suffix[3];
    } labels;
    int stateQueries = 0;
    int getRefurbishState(const KvDbObjectId& id, int flag) override;
    /// The scripted values of the refurbishment properties (30, 31) per element; an
    /// element without one answers as the service's default does.
    std::map<std::pair<KvDbObjectId, int>, double> selectionValues;
    double getSelectionValue(const KvDbObject* element, int property) override;
    bool isReused(const KvDbObject* object) override;
    bool isRingMarker(const KvDbObjectId& id) override { return ringMarkers.count(id) != 0; }
    [[nodiscard]] Korv::ErrorStatus getRingMarkerTarget(const KvDbObjectId& id, KvDbObjectId& target, int& ring,
                                                        void* reserved1, void* reserved2, void* reserved3) override;
    void getRefurbishLabels(bool& prefixFirst1, bool& prefixFirst0, bool& prefixFirst2, CString& prefix1,
                            CString& prefix0, CString& prefix2, CString& suffix1, CString& suffix0, CString& suffix2,
                            void* reserved) override;
    /// The scripted refurbishment mode per drawing (drawings not listed: 0).
    std::map<const KvDbDatabase*, Korv::Int64> drawingModes;
    Korv::Int64 getDrawingMode(KvDbDatabase* db) override {
        const auto it = drawingModes.find(db);
        return it == drawingModes.end() ? 0 : it->second;
    }
    /// What the display priorities ask: the classification per object (objects not listed:
    /// -1), the elements excluded from cutting and every list handed to updateObjects.
    std::map<KvDbObjectId, int> classifications;
    std::set<KvDbObjectId> excludedElements;
    std::vector<std::vector<KvDbObjectId>> updatedObjects;
    int getClassification(const KvDbObject* object, int flag) override;
    bool isExcludedElement(const KvDbObject* object) override;
    void updateObjects(const KvDbObjectIdArray& ids) override;
};

/// The UI framework's drawing manager, installed into ZevaDbApp for the scope
/// of the double. Reading and saving really happen; messages and task dialogs
/// are recorded and answered from the scripted values.
class DwgManagerDouble : public JnDbDwgManager {
public:
    DwgManagerDouble();
    ~DwgManagerDouble();
    DwgManagerDouble(const DwgManagerDouble&) = delete;
    DwgManagerDouble& operator=(const DwgManagerDouble&) = delete;

    CString currentDrawing;
    std::vector<std::wstring> messages;
    int messageAnswer = 1; // IDOK
    unsigned taskDialogAnswer = 0;
    std::vector<std::wstring> reads, saves;

    CString getCurDwgPathAndName() override { return currentDrawing; }
    /// Open mode 1 shares reading, 2 reads exclusively, 3 shares reading and
    /// writing; other modes read as 1. A new drawing without document.
    bool readDrawing(const CString path, KvDbDatabase*& database, int sharingMode) override;
    bool saveDrawingAs(const CString path, KvDbDatabase* database) override;
    int messageBox(const CString text, const CString caption, UINT type) override;
    unsigned taskDialog(CWnd* parent, const CString text1, const CString text2, const CString text3,
                        const CString text4, const CString text5, unsigned number1, unsigned number2,
                        bool useRemembered) override;

private:
    JnDbDwgManager* mPrevious;
};

} // namespace testkit
