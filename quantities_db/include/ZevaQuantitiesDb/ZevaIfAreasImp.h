#pragma once
/// \file The areas service as this module implements it; other modules find
/// it on the settings class (queryIfAreas) and go on without it when null.
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

/// It also offers the body functions the member marks of volume-room groups (QzDbAreasBodyOps).
class ZEVA_QNTDB_API ZevaIfAreasImp : public ZevaIfAreas, public QzDbAreasBodyOps {
public:
    ZevaIfAreasImp();
    ~ZevaIfAreasImp() override;

    /// A new dictionary object of the asked dictionary class for the drawing
    /// (the caller owns it); null for any other class, the area-room record
    /// dictionary included.
    QelDict* createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database) override;
    /// Copies a style or a take-off record onto another of the same kind (15 when
    /// either is of another kind); calculation dictionaries copy nothing.
    [[nodiscard]] Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                  QelDbDictRecord* target) override;
    /// 15 for anything but an area room; the room forgets its bounding objects.
    [[nodiscard]] Korv::ErrorStatus convertToManual(KvDbObject* object) override;
    [[nodiscard]] Korv::ErrorStatus activateJnPlanInDispConfigs(const KvDbObjectIdArray& configs) override;
    /// 3 for anything but a virtual room boundary; the owner's upgrade or append status.
    [[nodiscard]] Korv::ErrorStatus convertVBToLine(KvDbBlockTableRecord* owner, KvDbObject* object,
                                                    KvDbObjectId& id) override;
    /// 124 without a drawing, 3 for anything but an architecture object.
    [[nodiscard]] Korv::ErrorStatus convertToBlock(KvDbBlockTableRecord* owner, KvDbEntity* entity,
                                                   bool reserved) override;
    /// 124 without a drawing, 3 for anything but a quantity or surface identifier; the
    /// block-table and append statuses otherwise.
    [[nodiscard]] Korv::ErrorStatus createIdentifierReplacement(KvDbBlockTableRecord* owner, KvDbEntity* identifier,
                                                                KvDbObjectId& id) override;
    /// The contour of an area room (exactly that class) in world coordinates; 3 otherwise.
    [[nodiscard]] Korv::ErrorStatus getAreaProfile(const KvDbObject* object, QelGeProfile& profile) override;
    [[nodiscard]] Korv::ErrorStatus getWallAreaBelowHeight(const QzQntEntityData& record, double height,
                                                           double& area) override;
    /// 15 for anything but a room group.
    [[nodiscard]] Korv::ErrorStatus getSubRoomIds(const KvDbObject* object, KvDbObjectIdArray& ids) override;
    /// Building-part caches first, room caches second; the second answer.
    [[nodiscard]] Korv::ErrorStatus setBodyCachesActive(bool active) override;
    /// The range of a stored calculation; null when it does not open.
    KvDbObjectId getCalculationRangeId(const KvDbObjectId& calculation) override;
    bool getBuildPartsRange(const KvDbObjectId& range, QzArray<unsigned int>& first,
                            QzArray<unsigned int>& second) override;
    bool getRoomRangeType(const KvDbObjectId& range, unsigned short& type) override;
    [[nodiscard]] Korv::ErrorStatus collectBpQuantities(QzArray<QzQntEntityData>& records, const CString& name,
                                                        QzProgressMeter* meter) override;
    [[nodiscard]] Korv::ErrorStatus collectRoomQuantities(JnDbQntRoomCalculationData& records, const CString& name,
                                                          QzProgressMeter* meter) override;
    [[nodiscard]] Korv::ErrorStatus calculatePlyQuantities(short partType, QzQuantitiesData* record) override;
    bool isVolumeRoom(const KvDbEntity* entity) override;
    [[nodiscard]] Korv::ErrorStatus calculateRooms(const KvDbObjectIdArray& rooms, QzArray<QzRoomQntData>& records,
                                                   const CString& name) override;
    [[nodiscard]] Korv::ErrorStatus filterHostIdsByRefurbishState(bool ignoreDemolished,
                                                                  KvDbObjectIdArray& ids) override;
    [[nodiscard]] Korv::ErrorStatus filterHostIdsByRefurbishSettings(bool forContour, KvDbObjectIdArray& ids) override;
    [[nodiscard]] Korv::ErrorStatus filterHostIdsAndTypesByRefurbishState(const QzArray<short>& states,
                                                                          KvDbObjectIdArray& ids) override;
    /// Description and number of rooms (with "story-" in front when the room's
    /// style asks for it) and groups; 15 for other objects.
    [[nodiscard]] Korv::ErrorStatus getDescription(const KvDbObject* object, CString& text, bool withStory) override;
    [[nodiscard]] Korv::ErrorStatus getDescription(const KvDbObjectId& id, CString& text, bool withStory) override;
    [[nodiscard]] Korv::ErrorStatus getNumber(const KvDbObject* object, CString& text, bool withStory) override;
    [[nodiscard]] Korv::ErrorStatus getNumber(const KvDbObjectId& id, CString& text, bool withStory) override;
    bool getHatching(bool& rooms, bool& floorAreas, bool& groups) override;
    /// False when the record cannot be opened, or cannot be opened for write when a switch changes.
    bool setHatching(bool rooms, bool floorAreas, bool groups) override;
    /// Only items at the positions the record defines are read; a shorter record answers false / -1.
    bool getTakeFromStory(const KvDbObject* object) override;
    int getVolumePartIndex(const KvDbObject* object) override;
    /// The same first item of the legacy property record as the volume part's index: the
    /// short under code 70, -1 without one.
    short getLegacyProps(const KvDbObject* object) override;
    bool getUseVmrStory() override;
    void scaleVars(const QelScaleInfo& info) override;
    /// Data records of the stamp fields (exact classes); null for other components.
    QzDispCompData* getFieldCompData(const QelDispComp* comp, const wchar_t* name) override;
    void setDispCompData(QelDispComp* comp, QzDispCompData*& data) override;
};
