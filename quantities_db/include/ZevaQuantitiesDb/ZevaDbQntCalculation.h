#pragma once
/// \file Stored calculations: named records of the drawing that say how a
/// quantity take-off runs (output file, range, selection or a manual list of
/// building parts) and keep the results of its last run, so a later run can
/// merge into them. Getters need the record open for read, setters for write.
#include "ZevaQuantitiesDb/ZevaQntFiledObjects.h"
#include "kvdb/KvDbObject.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelRmCString.h"

class KvDbDatabase;

class ZEVA_QNTDB_API ZevaDbQntCalculation : public QelDbDictRecord {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbQntCalculation);
    ZevaDbQntCalculation();
    ~ZevaDbQntCalculation() override;

    const CString& outputFile() const;
    void setOutputFile(const CString& v);
    const KvDbObjectId& selectionId() const;
    virtual void setSelectionId(KvDbObjectId id);
    const KvDbObjectId& rangeId() const;
    void setRangeId(KvDbObjectId id);

    /// 46 unless `other` is a calculation; else its description, ids and output file.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    /// The description's references, then the selection and the range.
    virtual void getReferencedObjects(KvDbObjectIdArray& ids) const;
    virtual void displayName(QelRmCString& name) const;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    /// A DXF file carries the record with its filed data (2); other filers get
    /// the dictionary record's items only.
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    /// Refused (52, reported to the filer) unless the filer modifies an existing record.
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;

    /// Opens the record: 16 for a null id, 46 for an object of another class
    /// (closed again); `out` is null on every failure.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbQntCalculation*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);
    /// The same through the top transaction of the id's drawing (3 without a transaction manager).
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbQntCalculation*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                     bool openErased = false);

    static constexpr short kVersion = 2;

protected:
    /// Reads the framework and class versions of one level (stored framework
    /// version kept in the record; 301 above what this code writes) and lets
    /// the settings migrate the drawing's old values.
    [[nodiscard]] Korv::ErrorStatus readLevelVersions(KvDbDwgFiler* filer, short current, short& version);
    /// The framework and class versions of one level.
    static void writeLevelVersions(KvDbDwgFiler* filer, short version);
    /// The fields of this level alone, read after the base record.
    [[nodiscard]] Korv::ErrorStatus readOwnFields(KvDbDwgFiler* filer);

private:
    KvDbObjectId mSelectionId, mRangeId;
    CString mOutputFile;
};

class ZEVA_QNTDB_API ZevaDbQntBpCalculation : public ZevaDbQntCalculation {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbQntBpCalculation);
    ZevaDbQntBpCalculation();
    ~ZevaDbQntBpCalculation() override;

    const QzArray<ZevaQntEntity>& entityArray() const;
    void setEntityArray(const QzArray<ZevaQntEntity>& v);
    const KvArray<KvDbObjectId>& bpIdArray() const;
    /// Also empties the selection id: a calculation has a selection or a manual list.
    void setBpIdArray(const KvArray<KvDbObjectId>& v);
    const KvArray<KvDbObjectId>& bpXRefIdArray() const;
    void setBpXRefIdArray(const KvArray<KvDbObjectId>& v);
    const QzArray<KvDbHandle>& bpXRefHandles() const;
    void setBpXRefHandles(const QzArray<KvDbHandle>& v);
    const QzArray<QzArray<KvDbHandle>>& bpRefPathArray() const;
    void setBpRefPathArray(const QzArray<QzArray<KvDbHandle>>& v);
    const QzArray<KvDbHandle>& bpHandles() const;
    void setBpHandles(const QzArray<KvDbHandle>& v);
    const bool& selection() const;
    /// Also empties the selection id.
    void setSelection(bool v);
    void setSelectionId(KvDbObjectId id) override;

    /// 46 unless `other` is a building-part calculation; else the base, the
    /// entities, the five building-part lists and the manual flag.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    void displayName(QelRmCString& name) const override;
    /// The standard selection and range of `db` (null where their dictionary
    /// is unusable), no results and no building parts, manual flag set.
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db);
    /// Re-resolves the building parts and sub-areas that lie in attached
    /// references; parts and sub-areas that no longer resolve are removed.
    void updateXRefIds();
    /// Removes the building parts and sub-areas of the given reference blocks.
    void deleteRefToErasedXRef(const KvArray<KvDbObjectId>& definitions);
    /// Removes the building parts and sub-areas seen through the block
    /// reference `referenceHandle` with the nesting path `path` (any order).
    void deleteRefToErasedXRefReference(const KvDbHandle& referenceHandle, const QzArray<KvDbHandle>& path);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbQntBpCalculation*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbQntBpCalculation*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                     bool openErased = false);

    static constexpr short kVersion = 4;

private:
    void removePartAt(INT_PTR i);
    /// Removes, in every entity, the sub-areas for which `drop` is true.
    template <class Pred>
    void removeSubAreas(Pred drop);

    QzArray<ZevaQntEntity> mEntities;
    KvArray<KvDbObjectId> mBpIds, mBpXRefIds;
    QzArray<KvDbHandle> mBpXRefHandles;
    QzArray<QzArray<KvDbHandle>> mBpRefPaths;
    QzArray<KvDbHandle> mBpHandles;
    bool mSelection = true;
};

class ZEVA_QNTDB_API ZevaDbQntRoomCalculation : public ZevaDbQntCalculation {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbQntRoomCalculation);
    ZevaDbQntRoomCalculation();
    ~ZevaDbQntRoomCalculation() override;

    const QzArray<ZevaQntRoom>& roomsArray() const;
    void setRoomsArray(const QzArray<ZevaQntRoom>& v);
    const QzArray<ZevaQntRoomSelection>& selectionArray() const;
    void setSelectionArray(const QzArray<ZevaQntRoomSelection>& v);
    bool allRoomsSelected() const;
    void setAllRoomsSelected(bool v);

    /// 46 unless `other` is a room calculation; else the base, both lists and the flag.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    void displayName(QelRmCString& name) const override;
    /// Sets the given change flags of every stored room (never clears them).
    void markAreaChangingFlag(bool wallAreaChanged, bool slabAreaChanged);
    /// Re-resolves rooms and room choices; those that no longer resolve (or
    /// were erased) are removed.
    void updateXRefIds();
    void deleteRefToErasedXRef(const KvArray<KvDbObjectId>& definitions);
    void deleteRefToErasedXRefReference(const KvDbHandle& referenceHandle, const QzArray<KvDbHandle>& path);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbQntRoomCalculation*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbQntRoomCalculation*& out, KvDbObjectId id,
                                                     KvDb::OpenMode mode, bool openErased = false);

    static constexpr short kVersion = 3;

private:
    QzArray<ZevaQntRoom> mRooms;
    QzArray<ZevaQntRoomSelection> mSelections;
    bool mAllRoomsSelected = true;
};

namespace zq {
/// Re-resolves the building parts and rooms of every stored building-part and
/// room calculation of `db` (each record opened for write in turn). The host
/// resolves attached drawings after a drawing's records were read, so drawing
/// initialisation calls this to find their parts again.
ZEVA_QNTDB_API void updateCalculationXRefIds(KvDbDatabase* db);
/// The same for the building-part calculations only.
ZEVA_QNTDB_API void updateBpCalculationXRefIds(KvDbDatabase* db);
/// The same for the room calculations only.
ZEVA_QNTDB_API void updateRoomCalculationXRefIds(KvDbDatabase* db);
} // namespace zq
