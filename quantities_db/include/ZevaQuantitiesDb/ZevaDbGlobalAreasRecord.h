#pragma once
/// \file The drawing-wide switches of the areas side ("HATCHING_INFO" in the
/// dictionary "QZ_GLOBAL_AREAS"): hatching, automatic updates, dissection and
/// stamps, and the room groups selected for hatching (five parallel lists).
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelbase/QelDbGeo.h"

class ZEVA_QNTDB_API ZevaDbGlobalAreasRecord : public QelDbObject {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbGlobalAreasRecord);
    static constexpr short kVersion = 9;
    static const wchar_t* dictionaryKey() { return L"QZ_GLOBAL_AREAS"; }
    static const wchar_t* recordKey() { return L"HATCHING_INFO"; }

    ZevaDbGlobalAreasRecord();
    ~ZevaDbGlobalAreasRecord() override;

    /// The drawing's record: 15 for a null drawing; look-up statuses of the
    /// host unchanged; nothing is created.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbGlobalAreasRecord*& out, KvDb::OpenMode mode, KvDbDatabase* db);
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbGlobalAreasRecord*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);
    /// Makes the dictionary and the record when missing (the creating
    /// manager's part: roomGroupInfo on). 124 without drawing.
    [[nodiscard]] static Korv::ErrorStatus createIn(KvDbDatabase* db);

    ZQ_VARS_FIELD(bool, roomHatching, setRoomHatching, mRoomHatching)
    ZQ_VARS_FIELD(bool, floorAreaHatching, setFloorAreaHatching, mFloorAreaHatching)
    ZQ_VARS_FIELD(bool, roomGroupInfo, setRoomGroupInfo, mRoomGroupInfo)
    ZQ_VARS_FIELD(bool, roomAutoUpdate, setRoomAutoUpdate, mRoomAutoUpdate)
    ZQ_VARS_FIELD(bool, areasDissection, setAreasDissection, mAreasDissection)
    ZQ_VARS_FIELD(bool, groupAutoUpdate, setGroupAutoUpdate, mGroupAutoUpdate)
    ZQ_VARS_FIELD(bool, floorAutoUpdate, setFloorAutoUpdate, mFloorAutoUpdate)
    ZQ_VARS_FIELD(bool, groupHatching, setGroupHatching, mGroupHatching)
    ZQ_VARS_FIELD(bool, automaticStamp, setAutomaticStamp, mAutomaticStamp)
    ZQ_VARS_FIELD(bool, selHatchAll, setSelHatchAll, mSelHatchAll)
    ZQ_VARS_REF_FIELD(QzArray<KvDbObjectId>, selHatchGroups, setSelHatchGroups, mGroups)
    ZQ_VARS_REF_FIELD(QzArray<KvDbObjectId>, selHatchGroupsXRefs, setSelHatchGroupsXRefs, mXRefs)
    ZQ_VARS_REF_FIELD(QzArray<KvDbHandle>, selHatchGroupsHandles, setSelHatchGroupsHandles, mHandles)
    ZQ_VARS_REF_FIELD(QzArray<KvDbHandle>, selHatchGroupsXRefHandles, setSelHatchGroupsXRefHandles, mXRefHandles)
    ZQ_VARS_REF_FIELD(QzArray<QzArray<KvDbHandle>>, selHatchGroupsXRefPath, setSelHatchGroupsXRefPath, mPaths)

    void updateXRefIds();
    void deleteRefToErasedXRef(const QzArray<KvDbObjectId>& erasedBlocks);
    void deleteRefToErasedXRefReference(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus audit() { return Korv::eOk; }

private:
    /// Removes selection i from all five lists.
    void removeSelection(INT_PTR i);
    /// Makes the five lists the same length (the shorter ones padded with
    /// null entries, as older records carried fewer lists).
    void equaliseLists();

    bool mRoomHatching = true, mFloorAreaHatching = false, mRoomGroupInfo = false, mRoomAutoUpdate = false;
    bool mAreasDissection = false, mGroupAutoUpdate = false, mFloorAutoUpdate = false, mGroupHatching = false;
    bool mAutomaticStamp = true, mSelHatchAll = false;
    QzArray<KvDbObjectId> mGroups, mXRefs;
    QzArray<KvDbHandle> mHandles, mXRefHandles;
    QzArray<QzArray<KvDbHandle>> mPaths;
};
