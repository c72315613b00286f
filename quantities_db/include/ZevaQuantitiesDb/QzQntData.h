#pragma once
/// \file In-memory quantity records of the building-part and room
/// calculations: the per-kind quantities records and the entity, sub-area
/// and room-face records that own them. Setters mark their field's bit in
/// the low 32 bits of the record's modified mask.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/QzQntEntityType.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "mfcx/CString.h"


namespace zeva {
/// The kind of object a sub-area stands for (`QzQntSubAreaData::subEntity()`), as filed with the
/// sub-area and compared by the take-off, the room calculation and the outputs. The values are
/// filed: never renumber. Some values are read as more than one thing, on purpose and kept so:
/// see each one.
enum SubAreaKind : int {
    /// No kind: a fresh record, or an object the room calculation does not measure; the
    /// sub-area grids and the outputs also read it as a sub-area the user added by hand.
    kSubAreaNone = 0,
    /// A door in a wall (its filling record). In a room face also the face's own whole-surface
    /// or main sub-area, and a roof's mass element measured as a filling; and `init` gives it a
    /// wall record, as for kSubAreaWall.
    kSubAreaDoor = 1,
    /// An opening (a hole without filling) in a wall.
    kSubAreaOpening = 2,
    /// A window in a wall.
    kSubAreaWindow = 3,
    /// A plain polyline area of a room face; the room side also reads a slab's rings and the
    /// stored own-area records (type 3) as polyline pieces of this kind.
    kSubAreaPolyline = 4,
    /// The wall itself: sub-area 0 of a wall, flags per ply.
    kSubAreaWall = 5,
    /// A beam (and a brace) cutting into the part or the room face.
    kSubAreaBeam = 6,
    /// A column.
    kSubAreaColumn = 7,
    /// A slab: a slab's own sub-area 0 and its holes, a slab cutting a wall, and a column cut
    /// through a slab (then not connected); the room side files slabs and roof slabs alike so.
    kSubAreaSlab = 8,
    /// A roof's own sub-area; on the room side a roof or a mass element.
    kSubAreaRoof = 9,
    /// A window assembly in a wall.
    kSubAreaWindowAssembly = 10,
    /// A mass element cutting a wall.
    kSubAreaMassElement = 11,
    /// Another room bounding this one (its outline, read as a polyline area).
    kSubAreaRoom = 12,
    /// A roof slab: its own sub-area 0 and its holes.
    kSubAreaRoofSlab = 15,
};

/// Whether a room face's sub-area of this kind carries quantity numbers (its pieces are counted
/// by them): fillings, polyline pieces, beams, columns, window assemblies and bounding rooms.
constexpr bool carriesQuantityNumbers(int kind) {
    switch (kind) {
    case kSubAreaDoor:
    case kSubAreaOpening:
    case kSubAreaWindow:
    case kSubAreaPolyline:
    case kSubAreaBeam:
    case kSubAreaColumn:
    case kSubAreaWindowAssembly:
    case kSubAreaRoom: return true;
    default: return false;
    }
}
} // namespace zeva

/// One sub-area of an entity: a face, a ply, an opening area.
class ZEVA_QNTDB_API QzQntSubAreaData : public QzDbData {
public:
    typedef int Type;
    /// A `zeva::SubAreaKind` value, filed as an int.
    typedef int SubEntity;
    QzQntSubAreaData();
    QzQntSubAreaData(const QzQntSubAreaData& other);
    QzQntSubAreaData& operator=(const QzQntSubAreaData& other);
    ~QzQntSubAreaData();

    /// Equal flags, kind, surface, entity, ply and quantities; the name is not compared.
    bool operator==(const QzQntSubAreaData& other) const;
    /// A fresh sub-area for one sub-entity kind (the kind selects the quantities record).
    [[nodiscard]] Korv::ErrorStatus init(const SubEntity& kind);

    bool subtract() const { return mSubtract; }
    void setSubtract(bool v);
    const QzArray<bool>& vobAreaArray() const { return mVobArea; }
    const bool& vobArea(int i) const;
    void setVobArea(const bool& v, int i);
    [[nodiscard]] bool setVobAreaLength(const int& n);
    const QzArray<bool>& vobAreaUCArray() const { return mVobAreaUC; }
    void setVobAreaUC(const bool& v, int i);
    [[nodiscard]] bool setVobAreaUCLength(const int& n);
    const QzArray<bool>& vobVolumeArray() const { return mVobVolume; }
    const bool& vobVolume(int i) const;
    void setVobVolume(const bool& v, int i);
    [[nodiscard]] bool setVobVolumeLength(const int& n);
    const QzQuantitiesData* quantities() const { return mQuantities; }
    QzQuantitiesData* quantities() { return mQuantities; }
    void setQuantities(const QzQuantitiesData* q);
    void setIntQntId(const unsigned long& id);
    Type type() const { return mType; }
    void setType(const Type& t);
    SubEntity subEntity() const { return mSubEntity; }
    void setSubEntity(const SubEntity& s) { mSubEntity = s; }
    const CString& surface() const { return mSurface; }
    void setSurface(const CString& s);
    const CString& name() const { return mName; }
    void setName(const CString& s);
    const QzDbObjectId& entityId() const { return mEntityId; }
    void setEntityId(const QzDbObjectId& id) { mEntityId = id; }
    short ply() const { return mPly; }
    void setPly(short p) { mPly = p; }
    bool isReused() const { return mReused; }
    void setIsReused(bool r) { mReused = r; }
    short refType() const { return mRefType; }
    void setRefType(short r) { mRefType = r; }

private:
    bool mSubtract = false;
    QzArray<bool> mVobArea, mVobAreaUC, mVobVolume;
    QzQuantitiesData* mQuantities = nullptr;
    Type mType = 0;
    SubEntity mSubEntity = 0;
    CString mSurface, mName;
    QzDbObjectId mEntityId;
    short mPly = -1;
    bool mReused = false;
    short mRefType = -1;
};

/// One building part, or one room face in the room calculation.
class ZEVA_QNTDB_API QzQntEntityData : public QzDbData {
public:
    using EntityType = QzQntEntityType;
    QzQntEntityData();
    QzQntEntityData(const QzQntEntityData& other);
    QzQntEntityData& operator=(const QzQntEntityData& other);
    virtual ~QzQntEntityData();

    EntityType type() const { return mType; }
    void setType(const EntityType& t) { mType = t; }
    const CString& description() const { return mDescription; }
    void setDescription(const CString& d);
    const QzQuantitiesData* quantities() const { return mQuantities; }
    QzQuantitiesData* quantities() { return mQuantities; }
    void setQuantities(const QzQuantitiesData* q);
    void setIntQntId(const unsigned long& id);
    const QzArray<QzQntSubAreaData>& subAreaArray() const { return mSubAreas; }
    void setSubAreaArray(const QzArray<QzQntSubAreaData>& list);
    void addSubArea(const QzQntSubAreaData& sub);
    /// Removes sub-area i when it exists and is of type 3.
    void removeAt(int i);
    /// Appends a main identifier to the quantities of sub-area 0 for walls,
    /// columns, beams, slabs, roofs and roof slabs; nothing when there is no
    /// such sub-area or quantities record.
    void addMainId(const unsigned long& id);
    const QzDbObjectId& entityId() const { return mEntityId; }
    void setEntityId(const QzDbObjectId& id);
    /// The quantity records it holds, its own and its sub-areas'. Records are copied
    /// without exceptions: a copy made when memory ran out holds fewer than its source.
    int heldRecords() const;

private:
    EntityType mType = EntityType::kNone;
    CString mDescription;
    QzQuantitiesData* mQuantities = nullptr;
    QzArray<QzQntSubAreaData> mSubAreas;
    QzDbObjectId mEntityId;
};

/// One face of a room against a bounding building part.
class ZEVA_QNTDB_API QzQntSubEntityData : public QzQntEntityData {
public:
    typedef int calcType;
    typedef int DescriptionState;
    QzQntSubEntityData() = default;
    QzQntSubEntityData(const QzQntSubEntityData& other);
    QzQntSubEntityData& operator=(const QzQntSubEntityData& other);
    ~QzQntSubEntityData() override;

    const CString& surface() const { return mSurface; }
    void setSurface(const CString& s);
    bool subtract() const { return mSubtract; }
    void setSubtract(bool v);
    calcType calculationType() const { return mCalcType; }
    void setCalculationType(const calcType& t);
    short roomObjType() const { return mRoomObjType; }
    void setRoomObjType(short t);
    short number() const { return mNumber; }
    void setNumber(short n);
    DescriptionState descriptionState() const { return mDescState; }
    void setDescriptionState(const DescriptionState& s);
    short refType() const { return mRefType; }
    void setRefType(short r) { mRefType = r; }

private:
    CString mSurface;
    bool mSubtract = false;
    calcType mCalcType = 1;
    short mRoomObjType = 0;
    short mNumber = 1;
    DescriptionState mDescState = 0;
    short mRefType = -1;
};
