#pragma once
/// \file The classes that the module registers and whose behaviour belongs to
/// the neighbouring parts of the areas side (rooms, groups, floor areas,
/// virtual boundaries, labels, quantity records, ranges, selections,
/// calculations, display representations and properties, anchors, stamp
/// fields and contour segments). Here they have their run-time class, their
/// default constructor and the little state the module core needs; their
/// filing, recalculation and managers join these classes later.
#include <map>
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbEntities.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelQuery.h"
#include "qelbase/QelRmCString.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispComp.h"
#include "qelprofile/QelGeSegment2d.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepVolumeRoom.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoomQuery.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroupQuery.h"
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepVB.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaFloor.h"

/// Declares a class with nothing but its run-time members and default constructor.
#define ZQ_SIMPLE_CLASS(CLASS_NAME, CPP_PARENT)                                                                        \
    class ZEVA_QNTDB_API CLASS_NAME : public CPP_PARENT {                                                              \
    public:                                                                                                            \
        ZQ_DECLARE_MEMBERS(CLASS_NAME);                                                                                \
        CLASS_NAME();                                                                                                  \
        ~CLASS_NAME() override;                                                                                        \
    }

// ---- entities of the module's class list --------------------------------------

// The area room: ZevaDbAreaRoom.h.

// The room group: ZevaDbRoomGroup.h.

// The floor area: ZevaDbFloorArea.h.

// The labels, their text and the surface record: ZevaDbQuantityId.h.

// The room-group query: ZevaDbRoomGroupQuery.h.

// ---- anchors (registered under the framework's anchor classes) -------------------

// Entity, quantity-label and surface-label anchors: ZevaDbAnchors.h.

// ---- temporary drawing data of the representations -------------------------------

// ZevaDispRepTDataQuantityId: ZevaDbDispRepQuantityId.h.
// ZevaDispRepTDataAreaRoom: ZevaDbDispRepAreaRoom.h.
// ZevaDispRepTDataAreaRoomGroup: ZevaDbDispRepAreaRoomGroup.h.
// The floor-area representations and their drawing data: ZevaDbDispRepAreaFloor.h.

// ---- display representations and properties --------------------------------------

// The label representations: ZevaDbDispRepQuantityId.h.
// The area-room representations: ZevaDbDispRepAreaRoom.h.
// The room-group representations: ZevaDbDispRepAreaRoomGroup.h.
// ZevaDbDispRepVB: ZevaDbDispRepVB.h.
// The volume-room representations: ZevaDbDispRepVolumeRoom.h.
// The display properties of area rooms, room groups and floor areas: ZevaDbDispProps.h.

// ---- styles, ranges, selections, calculations and records ---------------------------

class ZEVA_QNTDB_API ZevaDbAreaRoomStyle : public QelDbDictRecord {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbAreaRoomStyle);
    ZevaDbAreaRoomStyle();
    ~ZevaDbAreaRoomStyle() override;
    // ZevaQntTakeOffAccess.cpp: read access for the getters, write access for the setters.
    const QelRmCString& extDescription() const;
    [[nodiscard]] Korv::ErrorStatus setExtDescription(const QelRmCString& v);
    const QzArray<JnDbAreaRoomData::FreeAttr>& freeAttributes() const;
    void setFreeAttributes(const QzArray<JnDbAreaRoomData::FreeAttr>& v);
    // ZevaDbAreaRoomStyleFiling.cpp: the own fields are copied (another class gives 3) and filed.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    QelRmCString mExtDescription;
    QzArray<JnDbAreaRoomData::FreeAttr> mFreeAttributes;
};
class ZEVA_QNTDB_API ZevaDbAreaRoomGroupStyle : public QelDbDictRecord {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbAreaRoomGroupStyle);
    ZevaDbAreaRoomGroupStyle();
    ~ZevaDbAreaRoomGroupStyle() override;
    // JnDbAreaRoomGroupManager.cpp: read access for the getters, write access for the setters.
    const QelRmCString& extDescription() const;
    [[nodiscard]] Korv::ErrorStatus setExtDescription(const QelRmCString& v);
    const QzArray<JnDbAreaRoomData::FreeAttr>& freeAttributes() const;
    void setFreeAttributes(const QzArray<JnDbAreaRoomData::FreeAttr>& v);
    /// 16 null id, 46 another class.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbAreaRoomGroupStyle*& out, const KvDbObjectId& id,
                                                KvDb::OpenMode mode, bool openErased = false);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }

private:
    QelRmCString mExtDescription;
    QzArray<JnDbAreaRoomData::FreeAttr> mFreeAttributes;
};
class ZEVA_QNTDB_API ZevaDbAreaFloorStyle : public QelDbDictRecord {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbAreaFloorStyle);
    ZevaDbAreaFloorStyle();
    ~ZevaDbAreaFloorStyle() override;
    static constexpr short kStyleVersion = 1;
    // JnDbAreaFloorManager.cpp: read access for the getter, write access for the setter.
    const QelRmCString& extDescription() const;
    [[nodiscard]] Korv::ErrorStatus setExtDescription(const QelRmCString& v);
    /// 16 null id, 46 another class.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbAreaFloorStyle*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                                bool openErased = false);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }

private:
    QelRmCString mExtDescription;
};
// Take-off records (ZevaQntTakeOffAccess.cpp): getters need read access,
// setters write access and store a copy.
// ZevaDbSelection and ZevaDbBuildPartsRange: ZevaDbTakeOffRecords.h.

class ZEVA_QNTDB_API ZevaDbRoomRange : public QelDbDictRecord {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbRoomRange);
    ZevaDbRoomRange();
    ~ZevaDbRoomRange() override;
    /// Bit i (0 to 5) on: room group i is retained.
    unsigned short range() const;
    void setRange(unsigned short v);

    /// All six groups retained (0x3F), whatever the record held.
    virtual void setToStandard(KvDbDatabase* db);
    /// 3 unless `other` is a room range; else its description (same drawing) and value.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    virtual void displayName(QelRmCString& name) const;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }
    /// Record version 2; version 1 kept bit 0x20 inverted. 301 for a framework
    /// version above 80 or a record version of 3 or above.
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbRoomRange*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);
    /// Through the drawing's top transaction (the object stays with it).
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbRoomRange*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                     bool openErased = false);
    static constexpr short kVersion = 2;
    /// The six room groups.
    static constexpr int kGroups = 6;

private:
    [[nodiscard]] Korv::ErrorStatus readFields(KvDbDwgFiler* filer);
    unsigned short mRange = 0;
};
// The stored calculations: ZevaDbQntCalculation.h.
// ---- filed quantity sub-records -----------------------------------------------------

// ZevaQntObject, ZevaQntEntity, ZevaQntSubArea, ZevaQntSubEntity, ZevaQntRoom and
// ZevaQntRoomSelection: ZevaQntFiledObjects.h.

// ---- stamp fields and contour segments ------------------------------------------------

// The stamp fields ZevaDbDispField and ZevaDbDispFieldText: ZevaDbDispField.h.
