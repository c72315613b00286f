#pragma once
/// \file The area room: a closed floor outline with its sub-areas, reductions,
/// usage, story, free attributes, bounding objects and the layout of its area
/// dissection; filed in the drawing, every older format still read.
#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector2d.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"

inline constexpr short m_QelBirthVersionZevaDbAreaRoom = 20;
inline constexpr short m_QelCurrentVersionZevaDbAreaRoom = 80;

class ZEVA_QNTDB_API ZevaDbAreaRoom : public QelDbGeo {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbAreaRoom);
    ZevaDbAreaRoom();
    ~ZevaDbAreaRoom() override;

    enum CollectionType { kDin277_1987 = 0, kDin277_2005 = 1, kDin277_2016 = 2 };
    enum RefurbishClassification { kUnclassified = 0, kRefurbishClass1 = 1, kRefurbishClass2 = 2 };
    using HeightLimit = JnDbAreaRoomData::SubAreaData::HeightLimit;
    using SubAreaData = JnDbAreaRoomData::SubAreaData;
    using FreeAttr = JnDbAreaRoomData::FreeAttr;

    /// The framework and own format versions the room files, and the oldest
    /// framework version it was born with.
    static constexpr short kBirthVersion = m_QelBirthVersionZevaDbAreaRoom;
    static constexpr short kCurrentVersion = m_QelCurrentVersionZevaDbAreaRoom;
    static constexpr short kFormatVersion = 24;

    /// Opens `id` as an area room: 16 for a null id, 46 for another class
    /// (a room kept as a proxy included); `room` is null on every failure.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbAreaRoom*& room, const KvDbObjectId& id, KvDb::OpenMode mode,
                                                bool openErased = false);
    /// The same through the transaction manager of the id's drawing (3 without one).
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbAreaRoom*& room, const KvDbObjectId& id, KvDb::OpenMode mode,
                                                     bool openErased = false);

    /// The dissection step the room uses for its outlines (the area dissection by
    /// default): (working copy, figures out, triangulate) → result; 0 is success,
    /// kDissectRetryMirrored asks for the mirrored retry. Replaceable so that a test
    /// can provoke either answer.
    static constexpr int kDissectOk = 0;
    static constexpr int kDissectRetryMirrored = 3;
    using Dissector = std::function<int(QelGeProfile&, QelGeProfile&, bool)>;
    static Dissector dissector;
    static Dissector defaultDissector();

    // ---- texts and numbers ----
    const QelRmCString& roomNumber() const;
    void setRoomNumber(const QelRmCString& v);
    const QelRmCString& description() const;
    void setDescription(const QelRmCString& v);
    const QelRmCString& roomType() const;
    void setRoomType(const QelRmCString& v);
    unsigned short accountability() const;
    void setAccountability(unsigned short v);
    wchar_t sector() const;
    void setSector(wchar_t v);
    /// The usage type; setting it keeps the previous value for lastUsageType.
    const QelRmCString& usageType() const;
    void setUsageType(const QelRmCString& v);
    /// The previous usage type, once: a second call answers the current one.
    QelRmCString lastUsageType() const;
    const QelRmCString& detailedUsage() const;
    void setDetailedUsage(const QelRmCString& v);
    const QelRmCString& NFADivision() const;
    void setNFADivision(const QelRmCString& v);
    QelRmCString lastNFADivision() const;
    const QelRmCString& floorFinish() const;
    void setFloorFinish(const QelRmCString& v);
    bool isFixedReduction() const;
    void setIsFixedReduction(bool v);
    double propReduction() const;
    void setPropReduction(double v);
    double fixedReduction() const;
    void setFixedReduction(double v);
    bool isGlobalFixedReduction() const;
    void setIsGlobalFixedReduction(bool v);
    /// A copy of the per-edge reductions (one per edge of the first outline ring).
    QzArray<double> fixedReductionByEdgesArray() const;
    void setFixedReductionByEdgesArray(const QzArray<double>& v);
    const QelRmCString& tluf() const;
    void setTLUF(const QelRmCString& v);
    const QelRmCString& tlff() const;
    void setTLFF(const QelRmCString& v);
    const QzArray<FreeAttr>& freeAttributes() const;
    void setFreeAttributes(const QzArray<FreeAttr>& v);
    /// The room's reference point: its stamp stands at start point + position offset.
    const KvGePoint2d& startPoint() const;
    void setStartPoint(const KvGePoint2d& v);
    /// The start point an outline gives a room: the outline's centre point, well inside it
    /// (its centroid where that has room around it), so that a stamp without offset stands in
    /// its room whatever the shape; the origin for an empty outline.
    static KvGePoint2d referencePointOf(const QelGeProfile& outline);
    /// After the outline changed from `before` to the current one: the start point moves as far
    /// as the outline's reference point moved. A start point at the old reference point becomes
    /// the new one; one filed elsewhere (older drawings kept the outline's first vertex) keeps its
    /// distance from it, so that every stamp keeps its place in its room.
    void followOutline(const QelGeProfile& before);
    const KvGePoint2d& insertPoint() const;
    void setInsertPoint(const KvGePoint2d& v);
    bool getIsAutomatic() const;
    void setIsAutomatic(bool v);
    bool considerBoundSpaces() const;
    void setConsiderBoundSpaces(bool v);
    const KvGeVector2d& positionOffset() const;
    void setPositionOffset(const KvGeVector2d& v);
    const QelRmCString& creationLevel() const;
    void setCreationLevel(const QelRmCString& v);
    const KvDbObjectId& creationLevelId() const;
    void setCreationLevelId(const KvDbObjectId& v);
    double creationElevation() const;
    void setCreationElevation(double v);
    HeightLimit height() const;
    void setHeight(HeightLimit v);
    const QelRmCString& mainAreaName() const;
    void setMainAreaName(const QelRmCString& v);
    bool isDirty() const;
    /// Marks the room for recalculation; allowed on a room open for read.
    void setDirty(bool v) { mF.isDirty = v; }
    bool skipColumns() const;
    void setSkipColumns(bool v);
    double defRotation() const;
    void setDefRotation(double v);
    const QelRmCString& surfMaterialStyle() const;
    void setSurfMaterialStyle(const QelRmCString& v);
    CollectionType collectionType() const;
    void setCollectionType(CollectionType v);
    RefurbishClassification refurbishClassification() const;
    void setRefurbishClassification(RefurbishClassification v);

    /// The story text ("" = no story). Setting an empty text takes the
    /// room's story from the story manager's list when it has one.
    const std::wstring& level() const {
        assertReadEnabled();
        return mF.level;
    }
    [[nodiscard]] Korv::ErrorStatus setLevel(const wchar_t* level);

    // ---- outline, dissection and sub-areas ----
    const QelGeProfile& profile() const;
    /// The outline; with `inWorld` transformed by the room's coordinate system.
    void getProfile(QelGeProfile& out, bool inWorld) const;
    /// Stores the outline and dissects it anew.
    void setProfile(const QelGeProfile& profile);
    const QelGeProfile& dissectProfile() const;
    const QzArray<SubAreaData>& subAreas() const;
    /// Stores the sub-areas and dissects each of them anew.
    void setSubAreas(const QzArray<SubAreaData>& subAreas);
    /// Replaces the outline of sub-area `index` (an invalid or empty profile is ignored).
    void setSubAreaProfile(const QelGeProfile& profile, int index);
    /// These four change nothing for an index outside the sub-areas.
    void setSubAreaIdsAt(const KvArray<KvDbObjectId>& ids, int index);
    void setSubAreaXRefIdsAt(const KvArray<KvDbObjectId>& ids, int index);
    void setSubAreaInsPointAt(const KvGePoint2d& point, int index);
    void setPositionOffsetAt(int index, const KvGeVector2d& offset);
    /// Per dissection group (0 the room, i + 1 sub-area i): computed on the mirrored outline.
    const QzArray<bool>& isMirroredArray() const;

    // ---- dissection layout (group 0 the room, group i + 1 sub-area i) ----
    const QzArray<KvArray<KvGePoint3d>>& disPosArray() const;
    void setDisPosArray(const QzArray<KvArray<KvGePoint3d>>& v);
    const QzArray<KvArray<KvGePoint2d>>& disStartArray() const;
    void setDisStartArray(const QzArray<KvArray<KvGePoint2d>>& v);
    const QzArray<KvArray<KvGePoint2d>>& disEndArray() const;
    void setDisEndArray(const QzArray<KvArray<KvGePoint2d>>& v);
    const QzArray<QzArray<KvGeMatrix3d>>& disLabelMatArray() const;
    void setDisLabelMatArray(const QzArray<QzArray<KvGeMatrix3d>>& v);
    const QzArray<QzArray<KvGeMatrix3d>>& disLabelRotArray() const;
    void setDisLabelRotArray(const QzArray<QzArray<KvGeMatrix3d>>& v);
    const QzArray<KvArray<KvGePoint3d>>& disRPosArray() const;
    void setDisRPosArray(const QzArray<KvArray<KvGePoint3d>>& v);

    // ---- bounding objects (parallel lists) ----
    /// Walls with their external-reference handles and paths (parallel lists).
    KvArray<KvDbObjectId>& getRoomWalls(KvArray<KvDbObjectId>& out) const;
    QzArray<QzDbObjectId>& getRoomWalls(QzArray<QzDbObjectId>& out) const;
    void setRoomWalls(const KvArray<KvDbObjectId>& walls, const QzArray<KvDbHandle>& xrefHandles,
                      const QzArray<QzArray<KvDbHandle>>& paths);
    const QzArray<KvDbHandle>& getRoomWallsHandles() const;
    QzArray<KvDbHandle>& getRoomWallsHandles(QzArray<KvDbHandle>& out) const;
    /// The handles of the room walls, in order.
    void setRoomWallsHandles();
    /// Forgets the bounding objects of the room and of every sub-area (open for
    /// write; else nothing); outline and automatic switch stay (ZevaDbAreaRoomManual.cpp).
    void makeMeManual();
    KvArray<KvDbObjectId>& getWallsXRefs(KvArray<KvDbObjectId>& out) const;
    void setWallsXRefs(const KvArray<KvDbObjectId>& v);
    QzArray<KvDbHandle>& getWallsXRefHandles(QzArray<KvDbHandle>& out) const;
    void setWallsXRefHandles(const QzArray<KvDbHandle>& v);
    QzArray<QzArray<KvDbHandle>>& getWallsRefPathArray(QzArray<QzArray<KvDbHandle>>& out) const;
    void setWallsRefPathArray(const QzArray<QzArray<KvDbHandle>>& v);
    /// Resolves the objects of external references anew (room, outline segments,
    /// sub-areas; open for write): entries of unloaded or unreachable references
    /// stay, entries whose object is gone are dropped (ZevaDbAreaRoomXRefs.cpp).
    void updateXRefIds();

    /// Profiles cut by roof objects with the sub-area point they belong to (in memory only).
    using RoofCuttingLines = std::list<std::pair<KvGePoint2d, QelGeProfile>>;
    const RoofCuttingLines& roofCuttingLines() const;

    // ---- style ----
    /// The stored style when it opens, else the drawing's standard room style.
    KvDbObjectId styleId() const;
    /// 16 for a null id, 34 for an object that is not a room style; the same id changes nothing.
    [[nodiscard]] Korv::ErrorStatus setStyleId(const KvDbObjectId& id);

    /// "ROOM".
    const wchar_t* getLayerKey(QelRmCString& key) const;
    bool layerKey(std::wstring& key) const override;
    /// The class's display name (module text 8069).
    static std::wstring displayName();
    short QelBirthVersion() const { return kBirthVersion; }
    short QelCurrentVersion() const { return kCurrentVersion; }

    /// LIST's lines of the room: number, name, storey, area, perimeter, and where the storey's
    /// walls give one its height (floor to where the walls standing at its floor end) with the
    /// volume of its area over that height (ZevaDbAreaRoomValues.cpp).
    void list(std::vector<std::wstring>& lines) const override;
    /// The height `list` gives; false where no wall stands at the room's floor and no
    /// story band gives one.
    bool roomHeight(double& height) const;

    // ---- area values (nothing stored; see ZevaDbAreaRoomValues.cpp) ----
    double area() const;
    double livingArea() const;
    double livingAreaWithoutAccountability() const;
    double livingAreaWithoutReduction() const;
    double unfinishedArea() const;
    /// Area and living area of the main outline less a global reduction in
    /// percent, with the sub-areas unreduced (room groups); 0 gives the
    /// unfinished area and the living area without reduction.
    double areaByGlobalReduction(double percent) const;
    double livingAreaByGlobalReduction(double percent) const;
    /// Length of every ring of the outline, holes included.
    double perimeter() const;
    /// Area, living area and unfinished area as the sum of their shown parts:
    /// the outline and each counted sub-area unreduced, each scaled by
    /// `factor` (square drawing units to the unit shown) and rounded to
    /// `decimals`, less the reduction rounded once. A figure written this way
    /// is the sum of the parts a form or file lists for the room.
    double areaOfShownParts(double factor, int decimals) const;
    double livingAreaOfShownParts(double factor, int decimals) const;
    double unfinishedAreaOfShownParts(double factor, int decimals) const;

    /// Recalculates the room from its boundaries (ZevaDbAreaRoomRecalc.cpp): the
    /// story name; for an automatic room the outline searched again among the
    /// bounding objects with its lists, edge reductions, layout, start point and
    /// refurbishment class; every sub-area's class and, where its objects allow,
    /// its outline; then the dormer-wall sub-areas. `ignoreOldWalls` false keeps
    /// a room on no story to the objects that bounded it; `eraseIfLost` erases a
    /// room whose contour is lost (else it becomes manual); `fromInsertPointOnly`
    /// searches at the insertion point alone. 0, 2 for a room of another drawing
    /// than the working one (nothing changed), 335 when the contour is lost.
    [[nodiscard]] Korv::ErrorStatus updateDirtyAreaRoom(bool ignoreOldWalls, bool eraseIfLost,
                                                        bool fromInsertPointOnly);
    /// While one exists (the update queue's pass at the end of a command, when
    /// nothing moves between its rooms), the recalculations share one fresh run of
    /// the contour engine over the same objects; outside a pass every
    /// recalculation runs the engine afresh.
    class ZEVA_QNTDB_API RecalculationPass {
    public:
        RecalculationPass();
        ~RecalculationPass();
        RecalculationPass(const RecalculationPass&) = delete;
        RecalculationPass& operator=(const RecalculationPass&) = delete;
    };
    /// How many recalculations ran, and how many of them inside a transaction.
    static int recalculations;
    static int recalculationsInTransaction;
    /// Test double knob: the next recalculation throws (a failing room part).
    static bool throwOnNextUpdate;

    // ---- references to bounding objects (ZevaDbAreaRoomReferences.cpp; open for write) ----
    /// Forgets every bounding object lying in one of the references (block table records).
    void deleteRefToErasedXRef(const KvArray<KvDbObjectId>& xrefs);
    /// Forgets every bounding object seen through the insert with the path (same
    /// length, every handle of `path` in the entry's path).
    void deleteRefToErasedXRefReference(const KvDbHandle& insert, const QzArray<KvDbHandle>& path);
    /// Forgets the room-level bounding objects and the creating objects of the
    /// outline's segments (rooms of the working drawing only).
    void resetContourObjects();
    void appendRoofCuttingLinesProfile(const QelGeProfile& profile, const KvGePoint2d& point);
    void resetRoofCuttingLinesProfile();
    /// Rebuilds the roof cutting lines from one roof object (nothing for other objects).
    void updateCuttingLinesProfile(const KvDbObject* roof);

    // ---- notifications, transformation, erasing (ZevaDbAreaRoomReactions.cpp) ----
    /// A bounding object changed or was erased: with the automatic room update on,
    /// the room queues itself for recalculation at the end of the module command.
    virtual void message(const KvDbObject* notifier, int, int, int&);
    /// The relation graph's message to the room `roomId` (opened for read for the call).
    static void relationMessage(const KvDbObjectId& roomId, const KvDbObject* changed, int flags);
    /// MOVE and ROTATE without the bounding objects move the room's labels
    /// only; every other transformation (or one that carries the walls along)
    /// moves outline, sub-areas and dissection layout. The coordinate system stays.
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus subTransformBy(const KvGeMatrix3d& xform);
    /// Erasing removes the room's grouping entry.
    [[nodiscard]] Korv::ErrorStatus subErase(bool erasing) override;
    /// A plain copy (deep clone in the copy context) forgets its bounding objects.
    void subDeepCloned(KvDbObject* clone, const KvDbIdMapping& mapping, bool primary) const override;
    /// Number and name with the story in front ("EG-1.01") where the style asks for it.
    QelRmCString roomNumberWithStory() const;
    QelRmCString descriptionWithStory() const;

    /// Every filed field of `other` except skipColumns; 3 when it is no area room.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    /// The fields the room files, kept together so that a read fills a fresh
    /// set and the room takes it over only when the whole record was read.
    struct Fields {
        QelRmCString roomNumber, description, roomType = L"Living/Sleeping";
        unsigned short accountability = 50;
        wchar_t sector = L'R';
        QelRmCString usageType, detailedUsage, NFADivision, floorFinish;
        bool isFixedReduction = false;
        double propReduction = 0.0, fixedReduction = 0.0;
        bool isGlobalFixedReduction = false;
        QzArray<double> fixedReductionByEdges;
        QelRmCString tluf, tlff;
        QzArray<FreeAttr> freeAttributes;
        KvGePoint2d startPoint, insertPoint;
        QelGeProfile profile, dissectProfile;
        bool isAutomatic = false, considerBoundSpaces = true;
        KvArray<KvDbObjectId> walls;
        QzArray<KvDbHandle> wallHandles;
        KvArray<KvDbObjectId> wallXRefs;
        QzArray<KvDbHandle> wallXRefHandles;
        QzArray<QzArray<KvDbHandle>> wallPaths;
        KvGeVector2d positionOffset;
        QelRmCString creationLevel;
        KvDbObjectId creationLevelId;
        double creationElevation = 0.0;
        HeightLimit height = JnDbAreaRoomData::SubAreaData::kBelow150;
        QelRmCString mainAreaName = L"Main Area";
        QzArray<SubAreaData> subAreas;
        KvDbObjectId styleId;
        bool skipColumns = false;
        double defRotation = 0.0;
        QelRmCString surfMaterialStyle = L"Standard";
        QzArray<KvArray<KvGePoint3d>> disPos;
        QzArray<KvArray<KvGePoint2d>> disStart, disEnd;
        QzArray<QzArray<KvGeMatrix3d>> disLabelMat, disLabelRot;
        QzArray<KvArray<KvGePoint3d>> disRPos;
        CollectionType collectionType = kDin277_2016;
        RefurbishClassification refurbishClassification = kUnclassified;
        std::wstring level;
        bool isDirty = false;
    };

protected:
    /// Gives the room a "-" sub-area for every contour of dormer walls at its
    /// height that neither the room nor a sub-area lists yet; the last step of a
    /// recalculation.
    void updateDormerWallsSubArea();

private:
    /// Dissects `outline` into `figures` for group `group`, with the mirrored retry.
    void dissectGroup(const QelGeProfile& outline, QelGeProfile& figures, int group, bool clearLabelPositions);
    void storeMirrored(int group, bool mirrored);

    Fields mF;
    mutable QelRmCString mLastUsageType, mLastNFADivision;
    QzArray<bool> mIsMirrored;
    RoofCuttingLines mRoofCuttingLines;
};
