#pragma once
/// \file The results a stored calculation keeps of its last run: small run-time
/// objects filed inside the calculation record (building parts with their
/// sub-areas, rooms with their bounding parts, the rooms offered to a room
/// calculation). Each names its building part or room by an external-object
/// reference, so the part may lie in the drawing or in an attached reference.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/QzQntEntityType.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

/// The members every filed quantity object below repeats: value copies and moves,
/// and its own DWG and DXF filing over the base's.
#define ZQ_FILED_VALUE_MEMBERS(CLASS_NAME)                                                                             \
    CLASS_NAME(const CLASS_NAME&) = default;                                                                           \
    CLASS_NAME& operator=(const CLASS_NAME&) = default;                                                                \
    CLASS_NAME(CLASS_NAME&&) = default;                                                                                \
    CLASS_NAME& operator=(CLASS_NAME&&) = default;                                                                     \
    ~CLASS_NAME() override;                                                                                            \
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;                                         \
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;                                  \
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;                                         \
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override

class KvDbDwgFiler;
class KvDbDxfFiler;

namespace zq {
/// The five fields that name one object that may lie in an attached reference.
struct ZEVA_QNTDB_API ExtObjectRef {
    KvDbObjectId id;
    /// Block definition of the attached reference; null for objects of the drawing itself.
    KvDbObjectId xrefId;
    /// Handle of that reference's block reference in the host drawing.
    KvDbHandle xrefHandle;
    /// Handle of the object in its own drawing.
    KvDbHandle handle;
    /// Block references of nested references leading to the object.
    QzArray<KvDbHandle> path;

    /// The read-time resolution: a null id with a known reference is looked up
    /// in the resolved reference by the object's handle.
    void resolve();
    /// Re-resolution after references changed (nothing for an object of the
    /// drawing itself): the reference is found again by its handle when its
    /// block is gone, and the id becomes the object's or null.
    void updateXRefIds();
    /// Older files stored the block reference: it becomes its block definition
    /// and its handle; both null when it does not open.
    void convertBlockReference(const KvDbObjectId& blockReference);
    /// Whether the reference path holds the same handles as `path`, in any order.
    bool pathMatches(const QzArray<KvDbHandle>& otherPath) const;
    /// id, reference id, reference handle, object handle, path (in this order);
    /// an id of another drawing than the one being filed is written as null.
    void write(KvDbDwgFiler* filer) const;
};

/// Reads a signed 32-bit count; a negative one or one that runs past the data
/// (each element at least `minBytesPerElement` bytes) is refused as corrupt (358).
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus readCountInt32(KvDbDwgFiler* filer, unsigned& count,
                                                              unsigned minBytesPerElement);
} // namespace zq

class ZEVA_QNTDB_API ZevaQntObject : public KvRxObject {
public:
    ZQ_DECLARE_MEMBERS(ZevaQntObject);
    ZevaQntObject();
    ZevaQntObject(const ZevaQntObject&) = default;
    ZevaQntObject& operator=(const ZevaQntObject&) = default;
    ZevaQntObject(ZevaQntObject&&) = default;
    ZevaQntObject& operator=(ZevaQntObject&&) = default;
    ~ZevaQntObject() override;

    [[nodiscard]] virtual Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer);
    [[nodiscard]] virtual Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const;
    [[nodiscard]] virtual Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer);
    [[nodiscard]] virtual Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const;

    const CString& name() const { return mName; }
    void setName(const CString& v) { mName = v; }
    const QzArray<unsigned int>& mainIds() const { return mMainIds; }
    void setMainIds(const QzArray<unsigned int>& v) { mMainIds = v; }
    void setSingleMainId(unsigned int id);
    /// The only number when there is exactly one, else 0.
    unsigned int singleMainId() const;
    const unsigned int& intQntId() const { return mIntQntId; }
    void setIntQntId(unsigned int v) { mIntQntId = v; }
    const bool& unmatched() const { return mUnmatched; }
    void setUnmatched(bool v) { mUnmatched = v; }

    static constexpr short kVersion = 3;

private:
    QzArray<unsigned int> mMainIds;
    unsigned int mIntQntId = 0;
    CString mName;
    bool mUnmatched = true;
};

class ZEVA_QNTDB_API ZevaQntSubArea : public ZevaQntObject {
public:
    ZQ_DECLARE_MEMBERS(ZevaQntSubArea);
    ZevaQntSubArea();
    ZQ_FILED_VALUE_MEMBERS(ZevaQntSubArea);

    const bool& subtract() const { return mSubtract; }
    void setSubtract(bool v) { mSubtract = v; }
    const QzArray<bool>& vobArea() const { return mVobArea; }
    void setVobArea(const QzArray<bool>& v) { mVobArea = v; }
    const QzArray<bool>& vobAreaUC() const { return mVobAreaUC; }
    void setVobAreaUC(const QzArray<bool>& v) { mVobAreaUC = v; }
    /// The volume flags (`vobVolume`).
    const QzArray<bool>& flags() const { return mVobVolume; }
    void setFlags(const QzArray<bool>& v) { mVobVolume = v; }
    const QzArray<double>& values() const { return mValues; }
    void setValues(const QzArray<double>& v) { mValues = v; }
    const double& volume() const { return mVolume; }
    void setVolume(double v) { mVolume = v; }
    const CString& surface() const { return mSurface; }
    void setSurface(const CString& v) { mSurface = v; }
    const int& type() const { return mType; }
    void setType(int v) { mType = v; }
    const KvDbObjectId& entityId() const { return mRef.id; }
    void setEntityId(const KvDbObjectId& v) { mRef.id = v; }
    const KvDbObjectId& entityXRefId() const { return mRef.xrefId; }
    void setEntityXRefId(const KvDbObjectId& v) { mRef.xrefId = v; }
    const KvDbHandle& entityXRefHandle() const { return mRef.xrefHandle; }
    void setEntityXRefHandle(const KvDbHandle& v) { mRef.xrefHandle = v; }
    const QzArray<KvDbHandle>& entityXRefPath() const { return mRef.path; }
    void setEntityXRefPath(const QzArray<KvDbHandle>& v) { mRef.path = v; }
    const KvDbHandle& entityHandle() const { return mRef.handle; }
    void setEntityHandle(const KvDbHandle& v) { mRef.handle = v; }
    const unsigned short& reservedValue() const { return mReserved; }
    const short& ply() const { return mPly; }
    void setPly(short v) { mPly = v; }
    const short& refType() const { return mRefType; }
    void setRefType(short v) { mRefType = v; }
    const short& distinctionValue() const { return mDistinction; }
    void setDistinctionValue(short v) { mDistinction = v; }
    const zq::ExtObjectRef& reference() const { return mRef; }
    void updateXRefIds() { mRef.updateXRefIds(); }

    static constexpr short kVersion = 10;

private:
    bool mSubtract = false;
    QzArray<bool> mVobArea, mVobAreaUC, mVobVolume;
    QzArray<double> mValues;
    double mVolume = 0.0;
    CString mSurface;
    int mType = 0;
    zq::ExtObjectRef mRef;
    unsigned short mReserved = 1;
    short mPly = -1, mRefType = -1, mDistinction = -1;
};

class ZEVA_QNTDB_API ZevaQntEntity : public ZevaQntObject {
public:
    ZQ_DECLARE_MEMBERS(ZevaQntEntity);
    ZevaQntEntity();
    ZQ_FILED_VALUE_MEMBERS(ZevaQntEntity);

    const QzArray<ZevaQntSubArea>& subAreaArray() const { return mSubAreas; }
    QzArray<ZevaQntSubArea>& subAreaArray() { return mSubAreas; }
    void setSubAreaArray(const QzArray<ZevaQntSubArea>& v) { mSubAreas = v; }

    static constexpr short kVersion = 1;

private:
    QzArray<ZevaQntSubArea> mSubAreas;
};

class ZEVA_QNTDB_API ZevaQntSubEntity : public ZevaQntEntity {
public:
    typedef int Type;
    typedef int DescriptionState;
    ZQ_DECLARE_MEMBERS(ZevaQntSubEntity);
    ZevaQntSubEntity();
    ZQ_FILED_VALUE_MEMBERS(ZevaQntSubEntity);

    // Getters, and setters named after their field.
    const KvDbObjectId& entityId() const { return mRef.id; }
    void entityId(const KvDbObjectId& v) { mRef.id = v; }
    const KvDbObjectId& entityXRefId() const { return mRef.xrefId; }
    void entityXRefId(const KvDbObjectId& v) { mRef.xrefId = v; }
    const KvDbHandle& entityXRefHandle() const { return mRef.xrefHandle; }
    void entityXRefHandle(const KvDbHandle& v) { mRef.xrefHandle = v; }
    const QzArray<KvDbHandle>& entityXRefPath() const { return mRef.path; }
    void entityXRefPath(const QzArray<KvDbHandle>& v) { mRef.path = v; }
    const KvDbHandle& entityHandle() const { return mRef.handle; }
    void entityHandle(const KvDbHandle& v) { mRef.handle = v; }
    const CString& surface() const { return mSurface; }
    void surface(const CString& v) { mSurface = v; }
    const bool& subtract() const { return mSubtract; }
    void subtract(bool v) { mSubtract = v; }
    const Type& type() const { return mType; }
    void type(Type v) { mType = v; }
    const QzQntEntityType& entityType() const { return mEntityType; }
    void setEntityType(QzQntEntityType v) { mEntityType = v; }
    const short& roomObjType() const { return mRoomObjType; }
    void setRoomObjType(short v) { mRoomObjType = v; }
    const DescriptionState& descriptionState() const { return mDescState; }
    void setDescriptionState(DescriptionState v) { mDescState = v; }
    const short& refType() const { return mRefType; }
    void setRefType(short v) { mRefType = v; }
    /// Re-resolves the bounding part and each of its sub-areas.
    void updateXRefIds();

    static constexpr short kVersion = 9;

private:
    zq::ExtObjectRef mRef;
    CString mSurface;
    Type mType = 0;
    bool mSubtract = false;
    QzQntEntityType mEntityType = QzQntEntityType::kNone;
    short mRoomObjType = 0;
    DescriptionState mDescState = 0;
    short mRefType = -1;
};

class ZEVA_QNTDB_API ZevaQntRoom : public ZevaQntObject {
public:
    ZQ_DECLARE_MEMBERS(ZevaQntRoom);
    ZevaQntRoom();
    ZQ_FILED_VALUE_MEMBERS(ZevaQntRoom);

    const double& reduction() const { return mReduction; }
    void setReduction(double v) { mReduction = v; }
    const QzArray<ZevaQntSubEntity>& subEntityArray() const { return mSubEntities; }
    void setSubEntityArray(const QzArray<ZevaQntSubEntity>& v) { mSubEntities = v; }
    const KvDbObjectId& roomId() const { return mRef.id; }
    void setRoomId(const KvDbObjectId& v) { mRef.id = v; }
    const KvDbObjectId& roomXRefId() const { return mRef.xrefId; }
    void setRoomXRefId(const KvDbObjectId& v) { mRef.xrefId = v; }
    const KvDbHandle& roomXRefHandle() const { return mRef.xrefHandle; }
    void setRoomXRefHandle(const KvDbHandle& v) { mRef.xrefHandle = v; }
    const QzArray<KvDbHandle>& roomXRefPath() const { return mRef.path; }
    void setRoomXRefPath(const QzArray<KvDbHandle>& v) { mRef.path = v; }
    const KvDbHandle& roomHandle() const { return mRef.handle; }
    void setRoomHandle(const KvDbHandle& v) { mRef.handle = v; }
    bool wallAreaChanged() const { return mWallAreaChanged; }
    void setWallAreaChanged(bool v) { mWallAreaChanged = v; }
    bool slabAreaChanged() const { return mSlabAreaChanged; }
    void setSlabAreaChanged(bool v) { mSlabAreaChanged = v; }
    const zq::ExtObjectRef& reference() const { return mRef; }
    /// Re-resolves the room, then a copy of each bounding part, stored back.
    void updateXRefIds();

    static constexpr short kVersion = 5;

private:
    double mReduction = 0.0;
    QzArray<ZevaQntSubEntity> mSubEntities;
    zq::ExtObjectRef mRef;
    bool mWallAreaChanged = false, mSlabAreaChanged = false;
};

class ZEVA_QNTDB_API ZevaQntRoomSelection : public KvRxObject {
public:
    ZQ_DECLARE_MEMBERS(ZevaQntRoomSelection);
    ZevaQntRoomSelection();
    ZevaQntRoomSelection(const ZevaQntRoomSelection&) = default;
    ZevaQntRoomSelection& operator=(const ZevaQntRoomSelection&) = default;
    ZevaQntRoomSelection(ZevaQntRoomSelection&&) = default;
    ZevaQntRoomSelection& operator=(ZevaQntRoomSelection&&) = default;
    ~ZevaQntRoomSelection() override;
    [[nodiscard]] virtual Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer);
    [[nodiscard]] virtual Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const;
    [[nodiscard]] virtual Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer);
    [[nodiscard]] virtual Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const;

    const KvDbObjectId& entityId() const { return mRef.id; }
    void setEntityId(const KvDbObjectId& v) { mRef.id = v; }
    const KvDbObjectId& entityXRefId() const { return mRef.xrefId; }
    void setEntityXRefId(const KvDbObjectId& v) { mRef.xrefId = v; }
    const KvDbHandle& entityXRefHandle() const { return mRef.xrefHandle; }
    void setEntityXRefHandle(const KvDbHandle& v) { mRef.xrefHandle = v; }
    const QzArray<KvDbHandle>& entityXRefPath() const { return mRef.path; }
    void setEntityXRefPath(const QzArray<KvDbHandle>& v) { mRef.path = v; }
    const KvDbHandle& entityHandle() const { return mRef.handle; }
    void setEntityHandle(const KvDbHandle& v) { mRef.handle = v; }
    const bool& selected() const { return mSelected; }
    void setSelected(bool v) { mSelected = v; }
    const zq::ExtObjectRef& reference() const { return mRef; }
    void updateXRefIds() { mRef.updateXRefIds(); }

    static constexpr short kVersion = 4;

private:
    zq::ExtObjectRef mRef;
    bool mSelected = false;
};
