#pragma once
/// \file The planes manager of a drawing, one under "QZ_DIX" / "ZINTARELX_PLANES_MANAGER" of the
/// named-objects dictionary: the numbered reference planes (heights building objects follow),
/// the default top and bottom plane, the connection of each connected entity to a bottom and
/// a top plane, and the switches that show or hide entities per kind, connected and
/// unconnected apart. Connection offsets are not filed: they are derived again from the
/// entities' heights when the drawing is prepared (onInitDwg).
///
/// A plane id or index that is not in the list, and a visibility kind of 64 or more, raise an
/// exception whose value is a narrow text ("BadPlaneID", "BadPlaneIndex",
/// "BadVisibilityIndex"); callers inside the module pass only ids and indexes the manager
/// handed out. Services that other modules call validate first.
#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaPlanesDb/ZevaPlanesRx.h"
#include "qelbase/QelDbGeo.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbKeptJournal.h"
#include "qelbase/QelRmCString.h"

class JnPlanesMsgObject;
class QelsDbMember;
class KvDbAuditInfo;
class KvDbDatabase;
class KvDbIdMapping;

class ZEVA_PLANESDB_API ZevaDbPlanesManager : public QelDbDictRecord {
public:
    ZPL_DECLARE_MEMBERS(ZevaDbPlanesManager);

    /// The data version this build files and the highest one it reads.
    static constexpr short kDataVersion = 3;
    static const wchar_t* dictionaryKey() { return L"QZ_DIX"; }
    static const wchar_t* key() { return L"ZINTARELX_PLANES_MANAGER"; }
    /// How many object kinds the switches can hold.
    static constexpr unsigned kVisibilityBits = 64;

    struct JnRefPlane {
        Korv::UInt32 id = 0;
        double elevation = 0.0; // drawing units
        std::wstring name;
    };

    /// Which of an object's heights a connection holds to a single plane (beams, braces,
    /// slabs); the other kinds keep it unchanged.
    enum ConnexType : Korv::Int32 { kConnexTop = 0, kConnexBottom = 1 };

    /// The object kinds the manager tells apart, found from an entity's exact class name
    /// (structural members by their member type, mass groups only as volume rooms).
    enum EntityViz : Korv::Int32 {
        kWall = 0,
        kBeam = 1,
        kBrace = 2,
        kColumn = 3,
        kDoor = 4,
        kWindow = 5,
        kOpening = 6,
        kStair = 7,
        kRailing = 8,
        kMvBlockRef = 9,
        kMassElem = 10,
        kSlab = 11,
        kCurtainWall = 12,
        kWindowAssembly = 13,
        kAreaRoom = 14,
        kRoomGroup = 15,
        kVirtualBoundary = 16,
        kQuantityId = 17,
        kSurfaceId = 18,
        kRoof = 19,
        kRoofSlab = 20,
        kCurtainWallUnit = 21,
        kVolumeRoomGroup = 22,
        kFloorArea = 23,
        kColumnGrid = 24,
        kCeilingGrid = 25,
        kPolygon = 26,
        kCamera = 27,
        kDimensionGroup = 28,
        kRoofWindow = 29,
        kSpace = 30,
        kZone = 31
    };

    /// A connection as callers exchange it: the elevations are filled by getConnexInfo and
    /// ignored by setConnexInfo; offsets are the heights minus the planes' elevations.
    struct ConnexInfo {
        ConnexType type = kConnexTop;
        bool viaAnchor = false;
        Korv::UInt32 bottomPlaneId = 0;
        Korv::UInt32 topPlaneId = 0;
        double bottomElevation = 0.0;
        double topElevation = 0.0;
        double bottomOffset = 0.0;
        double topOffset = 0.0;
    };

    /// What the visibility dialog shows and changes: the drawing, and per kind that has
    /// entities its switch, connected and unconnected apart. The last five fields belong to
    /// the planes plug-in; the manager neither sets nor reads them.
    struct JnVizData {
        std::wstring drawingName;
        std::wstring drawingPath;
        bool currentDrawing = false;
        std::vector<std::pair<EntityViz, bool>> connected;
        std::vector<std::pair<EntityViz, bool>> unconnected;
        bool areasUiPresent = false;
        bool roomHatching = false;
        bool floorAreaHatching = false;
        bool roomGroupHatching = false;
    };

    ZevaDbPlanesManager();
    ~ZevaDbPlanesManager() override;
    ZevaDbPlanesManager(const ZevaDbPlanesManager&) = delete;
    ZevaDbPlanesManager& operator=(const ZevaDbPlanesManager&) = delete;

    // ---- the plane list ----
    /// Appends a copy that gets the next plane id (the argument's id is ignored).
    void addPlane(const JnRefPlane& plane);
    /// Inserts a copy with the next plane id before the plane at `index`, which must be below
    /// the count ("BadPlaneIndex"; appending is addPlane's job).
    void insertPlaneAt(unsigned index, const JnRefPlane& plane);
    /// Disconnects the entities that use the plane, then removes it ("BadPlaneID"). The default
    /// ids stay as they are: a caller that deletes a default plane sets new defaults.
    void delPlane(unsigned long id);
    void delPlaneAt(unsigned index);
    /// Takes over the elevation and name of the plane with the argument's id ("BadPlaneID");
    /// connected entities follow only through initUpdate and updateEntitiesConnectedTo.
    void modPlane(const JnRefPlane& plane);
    const JnRefPlane& plane(unsigned long id) const;
    const JnRefPlane& planeAt(unsigned index) const;
    unsigned planeCount() const;
    /// Whether the list has a plane of the id.
    bool hasPlane(unsigned long id) const;
    unsigned long top() const;
    unsigned long bottom() const;
    void setTop(unsigned long id);
    void setBottom(unsigned long id);
    /// The id the next added or inserted plane gets; it only grows.
    Korv::UInt32 nextPlaneId() const;
    /// Keeps an id that names a plane; replaces any other by the default top id when bit
    /// value 2 is set in `which`, else by the default bottom id (1 for bottoms, 2 for tops).
    void validatePlane(Korv::UInt32& id, unsigned char which) const;

    // ---- storage and lifetime ----
    /// Makes sure the drawing has its manager under "QZ_DIX": 0 made or moved there from the
    /// named-objects dictionary, 26 there already, 6 when it cannot be made, else the status
    /// of the failing dictionary call.
    [[nodiscard]] static Korv::ErrorStatus attach(KvDbDatabase* db);
    /// Copies the manager into the "QZ_DIX" dictionary of the destination of a write-block (made
    /// when missing) through the write-block's mapping, as an object the write-block carries
    /// along (not primary), with was-cloned set: 3 no or the same drawing, 26 the destination
    /// has a manager already, else the clone's status.
    [[nodiscard]] Korv::ErrorStatus wblockCloneInto(KvDbDatabase* dest, KvDbIdMapping& map) const;
    /// Erases the drawing's manager: 15 when it cannot be opened.
    [[nodiscard]] static Korv::ErrorStatus detach(KvDbDatabase* db);
    /// The drawing's manager opened in `mode`: 15 without a drawing, the dictionary status when
    /// there is none, 335 when it is a proxy (saved by a newer build). The caller closes it.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbPlanesManager*& out, KvDb::OpenMode mode, KvDbDatabase* db);
    /// Prepares the connections when the drawing starts: drops the records of entities that
    /// are gone and derives the offsets from the entities' heights (write access).
    void onInitDwg();
    /// The host's audit, then every record of an erased or missing entity is reported (and
    /// removed when fixing): 0 nothing found, 120 all fixed, 122 otherwise.
    [[nodiscard]] Korv::ErrorStatus audit(KvDbAuditInfo* info);

    /// Objects were cloned into the drawing from another one: the connected entities' extended
    /// data are refreshed when it is next prepared. Filed.
    bool wasCloned() const;
    void setWasCloned(bool cloned);

    void setToStandard(KvDbDatabase* db);
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return zeva::kFrameworkVersion; }
    void displayName(QelRmCString& out) const;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

    // ---- connections ----
    /// Connects an entity in a drawing that has no record yet to the default bottom and top
    /// planes (plus the offsets): its heights are set and its record is made; false when the
    /// entity or its kind and type cannot be connected.
    bool connect(const KvDbObjectId& id, ConnexType type);
    bool connect(KvDbEntity* entity, ConnexType type);
    bool connect(const KvDbObjectId& id, ConnexType type, double bottomOffset, double topOffset);
    bool connect(KvDbEntity* entity, ConnexType type, double bottomOffset, double topOffset);
    /// Removes the record of an entity open for write and its two extended-data values, and
    /// applies the switches to it; false without a record.
    bool disconnect(KvDbEntity* entity);
    bool disconnect(const KvDbObjectId& id);
    /// Disconnects every entity whose connection uses the plane, and drops the records of
    /// entities whose kind can no longer be told (erased ones).
    void disconnect(unsigned long planeId);
    /// The entity's connection, its plane ids validated; with `anchorAnswer`, a connection
    /// through its anchor answers true and fills only `viaAnchor`. False without a record.
    bool getConnexInfo(const KvDbEntity* entity, ConnexInfo& info, bool anchorAnswer) const;
    bool getConnexInfo(const KvDbObjectId& id, ConnexInfo& info, bool anchorAnswer) const;
    /// Changes a connected entity's planes (validated), type and offsets and places it anew;
    /// false without a record (nothing changes) or when it cannot be placed. The id form
    /// keeps the record's planes and takes type and offsets only.
    bool setConnexInfo(KvDbEntity* entity, ConnexInfo& info);
    bool setConnexInfo(const KvDbObjectId& id, ConnexInfo& info);
    /// Which planes a kind uses with a type: bit value 1 the bottom, 2 the top.
    static unsigned char validPlanesFor(EntityViz kind, ConnexType type);
    static unsigned char validPlanesFor(const KvDbEntity* entity, ConnexType type);
    static unsigned char validPlanesFor(const KvDbObjectId& id, ConnexType type);
    /// Before updateEntitiesConnectedTo runs for the planes: every record is to be done.
    void initUpdate();
    /// Places every entity not yet done whose connection uses the plane at its planes'
    /// current elevations plus its offsets; each entity once per initUpdate. The first status of
    /// an entity that could not follow (the others still do); eOk when all did.
    [[nodiscard]] Korv::ErrorStatus updateEntitiesConnectedTo(unsigned long planeId);
    /// Writes each connected entity's own handle and the manager's into its extended data.
    void refreshEntityXdata();
    /// Whether updateEntitiesConnectedTo is running.
    bool isUpdating() const { return mUpdating; }

    // ---- following what users do with the objects ----
    /// Registers the manager's message object with the drawing's relation graph for the kinds
    /// it follows, and the connectable kinds with the priorities service's relation engine,
    /// which hands their changes to `message`. The connectable kinds are followed only while
    /// the priorities service is there; the others always. Running it again changes nothing.
    void startMonitoring();
    /// The same registrations taken back; the message object stays.
    void stopMonitoring() const;
    /// Whether the message object is registered for the class in the drawing's graph.
    bool isMonitoring(const KvRxClass* cls) const;
    /// An entity appended to the drawing (event `code`; 5: inside a command): marked "PLAMGR",
    /// and connected with the pending connection when one is armed.
    void entityAppended(const KvDbObject* object, int code);
    /// A changed object of a connectable class: an erased connected entity loses its record, a
    /// hand edit of its heights becomes its offsets, a copy is noted for flush.
    void message(const KvDbObject* object);
    /// Command start: forgets the copies noted and disarms the pending connection (what it
    /// holds stays).
    void reset();
    /// Command end: copies within the drawing take their source's record and marks; copies
    /// from elsewhere lose the marks.
    void flush();
    /// The palette's connection for objects being added; an entity carrying a source's marks
    /// takes that source's connection instead.
    void setJigglerInfo(QelDbEntity* entity, bool requested, ConnexType type, double bottomOffset, double topOffset);
    void getJigglerInfo(bool& requested, ConnexType& type, double& bottomOffset, double& topOffset) const;
    bool isJigglerActive() const;
    /// The structural member under the cursor while beams and braces are added.
    void setApertureId(const KvDbObjectId& id) { mApertureId = id; }
    KvDbObjectId getApertureId() const { return mApertureId; }
    void setWasClonedFlag(bool cloned);

    // ---- connection queries ----
    /// Whether the entity counts as connected: its own record, or (setting `viaAnchor`) the
    /// connection of the object it is anchored to through an opening-to-wall anchor or an
    /// anchor to a reference, when that object has a kind. Never for an entity in no drawing.
    bool isConnected(const KvDbEntity* entity, bool& viaAnchor) const;
    bool isConnected(const KvDbObjectId& id, bool& viaAnchor) const;

    // ---- kinds and visibility ----
    /// The entity's kind; false when it has none.
    static bool getVizFlagFor(const KvDbEntity* entity, EntityViz& kind);
    static bool getVizFlagFor(const KvDbObjectId& id, EntityViz& kind);
    /// The switches of a kind below 64 ("BadVisibilityIndex" otherwise).
    bool isVisible(EntityViz kind) const;
    bool isUnconnectedVisible(EntityViz kind) const;
    void setVisible(EntityViz kind, bool visible);
    void setUnconnectedVisible(EntityViz kind, bool visible);
    /// Both switches of the kind of the class's objects ("NULLclass" for null); a class whose
    /// objects have no kind changes nothing.
    void setVisible(KvRxClass* cls, bool visible);
    /// 2 for an entity without kind; else 0 and the switch that applies to it.
    [[nodiscard]] Korv::ErrorStatus isVisible(const KvDbEntity* entity, bool& visible) const;
    /// True for an entity without kind (or that does not open); else its switch.
    bool isVisible(const KvDbObjectId& id) const;
    /// The drawing and the kinds of the entities of its layouts with their switches.
    void getVisibilityData(JnVizData& data) const;
    /// Takes the switches of the listed kinds over; the entities follow with refreshVisibility.
    void setVisibilityData(const JnVizData& data);
    /// Applies the switches to one entity (open for read or write) or to every entity of every
    /// layout of the drawing.
    void refreshVisibility(KvDbEntity* entity) const;
    void refreshVisibility() const;

    /// How many entities have a connection record.
    size_t connectionCount() const;

private:
    struct ConnexRecord {
        ConnexType type = kConnexTop;
        Korv::UInt32 bottomId = 0;
        Korv::UInt32 topId = 0;
        double topOffset = 0.0;
        double bottomOffset = 0.0;
        unsigned char flags = 0; // bit 0: done (updateEntitiesConnectedTo)
    };
    using Planes = std::vector<JnRefPlane>;
    using Connections = std::map<KvDbObjectId, ConnexRecord>;
    /// Ahead of every change of the entity's connection record (added, changed or removed).
    void beforeConnectionChange(const KvDbObjectId& id) {
        if (mJournal != nullptr) mJournal->before(mConnections, id);
    }
    Planes::iterator findPlane(unsigned long id);
    Planes::const_iterator findPlane(unsigned long id) const;
    /// The layout blocks of the drawing that come from no external reference.
    static void getLayoutBlocks(KvArray<KvDbObjectId>& out, KvDbDatabase* db);
    /// Whether the entity is excluded from kinds and visibility: a mass element that is a
    /// volume room, a mass group that is not.
    static bool isVolumeRoomPart(const KvDbEntity* entity);
    /// Writes the heights into the entity (open for write) as its class takes them: 45 not
    /// open for write, 2 for a class or type it does not take. The extended-data marks are
    /// written first, in every case.
    [[nodiscard]] Korv::ErrorStatus applyConnection(KvDbEntity* entity, ConnexType type, double bottom, double top);
    [[nodiscard]] Korv::ErrorStatus applyConnection(const KvDbObjectId& id, ConnexType type, double bottom, double top);
    /// Reads the entity's heights as applyConnection writes them: 15 null, 2 not taken.
    [[nodiscard]] static Korv::ErrorStatus readConnection(const KvDbEntity* entity, ConnexType type, double& bottom,
                                                          double& top);
    [[nodiscard]] static Korv::ErrorStatus readConnection(const KvDbObjectId& id, ConnexType type, double& bottom,
                                                          double& top);
    /// Whether the block that owns the entity is anonymous (its objects are not followed).
    static bool inAnonymousBlock(const KvDbEntity* entity);
    /// Joins the member (open for write) to the member under the cursor, when one was recorded,
    /// and forgets that member.
    void joinApertureMember(QelsDbMember* member);
    /// Writes "HANDLE" (the entity's) and "PLAMGR HANDLE" (the manager's) into the entity.
    void writeMarks(KvDbEntity* entity) const;
    /// Files the visibility switches and the copy flag, which follow the connection records.
    void writeTail(KvDbDwgFiler* filer) const;
    /// The record count a kept state files instead of the records: they are in the journal.
    static constexpr Korv::UInt32 kConnectionsInJournal = 0xFFFFFFFFu;

    Korv::UInt32 mNextPlaneId = 1;
    Planes mPlanes;
    Korv::UInt32 mTopId = 0;
    Korv::UInt32 mBottomId = 0;
    Connections mConnections;
    // The connection records' changes while a kept state (cancel, transaction, undo) holds on:
    // such a state files its position here, not a copy of every record, so that connecting one
    // room of a large storey costs the same however many are connected already.
    mutable std::shared_ptr<kvdb::MapJournal<Connections>> mJournal;
    bool mWasCloned = false;
    bool mUpdating = false;
    std::map<KvDbObjectId, KvDbObjectId> mPendingAppended;
    ConnexType mPendingType = kConnexTop;
    double mPendingTopOffset = 0.0;
    double mPendingBottomOffset = 0.0;
    bool mPendingRequested = false;
    bool mPendingActive = false;
    bool mPendingSetInCommand = false;
    KvDbObjectId mApertureId;
    JnPlanesMsgObject* mMsgObject = nullptr; // owned
    std::bitset<kVisibilityBits> mVisible;
    std::bitset<kVisibilityBits> mUnconnectedVisible;
};
