#pragma once
/// \file The areas and quantities service: implemented by ZevaQuantitiesDb, attached to the
/// run-time class of its settings object "ZevaDbVarsAreasQuantities". Look it up with
/// zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); null means the feature is not available.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbBlockTableRecord;
class KvDbEntity;
class KvDbObject;
class JnDbQntRoomCalculationData;
class QelDispComp;
class QelGeProfile;
class QzProgressMeter;
class QzQntEntityData;
class QzQuantitiesData;
struct QzRoomQntData;
class QelScaleInfo;
class QzDispCompData;

class ZEVA_BASEDB_API ZevaIfAreas : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfAreas);

public:
    ZevaIfAreas();
    ~ZevaIfAreas() override;
    ZevaIfAreas(const ZevaIfAreas&) = delete;
    ZevaIfAreas& operator=(const ZevaIfAreas&) = delete;

    // The operations in the order of the service's slots (7 to 39).

    /// Creates the style dictionary of `styleClass` in `database`; the default creates none (null).
    virtual QelDict* createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database);
    /// Copies a style's module data from `source` to `target`; the default reports 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                          QelDbDictRecord* target);
    /// Switches an area room to a manual contour. The defaults of this and the
    /// further status operations report 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus convertToManual(KvDbObject* object);
    /// Switches the areas module's plan representations on in the display configurations.
    [[nodiscard]] virtual Korv::ErrorStatus activateJnPlanInDispConfigs(const KvDbObjectIdArray& configs);
    /// The drawing's hatching switches of rooms, floor areas and room groups; false without
    /// them (the default).
    virtual bool getHatching(bool& rooms, bool& floorAreas, bool& groups);
    virtual bool setHatching(bool rooms, bool floorAreas, bool groups);
    /// A line in `owner` in place of a virtual room boundary.
    [[nodiscard]] virtual Korv::ErrorStatus convertVBToLine(KvDbBlockTableRecord* owner, KvDbObject* object,
                                                            KvDbObjectId& id);
    /// A numbered block of a quantity or surface identifier's graphics and an invisible reference
    /// to it in `owner`, its id handed out.
    [[nodiscard]] virtual Korv::ErrorStatus createIdentifierReplacement(KvDbBlockTableRecord* owner,
                                                                        KvDbEntity* identifier, KvDbObjectId& id);
    /// A new block of the exploded architecture entity and its reference in `owner`
    /// (`reserved` is not used).
    [[nodiscard]] virtual Korv::ErrorStatus convertToBlock(KvDbBlockTableRecord* owner, KvDbEntity* entity,
                                                           bool reserved);
    /// The contour of an area room in world coordinates.
    [[nodiscard]] virtual Korv::ErrorStatus getAreaProfile(const KvDbObject* object, QelGeProfile& profile);
    [[nodiscard]] virtual Korv::ErrorStatus getWallAreaBelowHeight(const QzQntEntityData& record, double height,
                                                                   double& area);
    /// The description of an open area object (room: with its story when the style asks for it).
    /// The default reports 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus getDescription(const KvDbObject* object, CString& text, bool withStory);
    /// The description of an area object, with its story when asked; the default reports 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus getDescription(const KvDbObjectId& id, CString& text, bool withStory);
    /// The number of an area object, as the description; the default reports 1.
    [[nodiscard]] virtual Korv::ErrorStatus getNumber(const KvDbObject* object, CString& text, bool withStory);
    [[nodiscard]] virtual Korv::ErrorStatus getNumber(const KvDbObjectId& id, CString& text, bool withStory);
    /// The member rooms of a room group.
    [[nodiscard]] virtual Korv::ErrorStatus getSubRoomIds(const KvDbObject* object, KvDbObjectIdArray& ids);
    /// Switches the body caches of the quantity take-off on or off.
    [[nodiscard]] virtual Korv::ErrorStatus setBodyCachesActive(bool active);
    /// The range of a stored calculation; null without one (the default).
    virtual KvDbObjectId getCalculationRangeId(const KvDbObjectId& calculation);
    /// The two flag-word lists of a building-parts range; false without it (the default).
    virtual bool getBuildPartsRange(const KvDbObjectId& range, QzArray<unsigned int>& first,
                                    QzArray<unsigned int>& second);
    /// The kind of a room range; false without it (the default).
    virtual bool getRoomRangeType(const KvDbObjectId& range, unsigned short& type);
    /// The building-part quantities of the stored calculation `name` (else of the last one
    /// used, else of the standard selection).
    [[nodiscard]] virtual Korv::ErrorStatus collectBpQuantities(QzArray<QzQntEntityData>& records, const CString& name,
                                                                QzProgressMeter* meter);
    /// The rooms of the stored room calculation `name` (else of the last one used), filled
    /// into the rooms of `records`.
    [[nodiscard]] virtual Korv::ErrorStatus collectRoomQuantities(JnDbQntRoomCalculationData& records,
                                                                  const CString& name, QzProgressMeter* meter);
    [[nodiscard]] virtual Korv::ErrorStatus calculatePlyQuantities(short partType, QzQuantitiesData* record);
    /// Whether a mass element or mass group is a volume room; the default answers false.
    virtual bool isVolumeRoom(const KvDbEntity* entity);
    /// From the object's legacy property record: whether it takes its height from the story,
    /// and the part index of an element of a volume room (-1 without). Defaults false and -1.
    virtual bool getTakeFromStory(const KvDbObject* object);
    virtual int getVolumePartIndex(const KvDbObject* object);
    [[nodiscard]] virtual Korv::ErrorStatus calculateRooms(const KvDbObjectIdArray& rooms,
                                                           QzArray<QzRoomQntData>& records, const CString& name);
    /// For a room-stamp field component: new display-component data named `name` and filled from it (the
    /// caller owns it); null for any other component. The default answers null.
    virtual QzDispCompData* getFieldCompData(const QelDispComp* comp, const wchar_t* name);
    /// For a room-stamp field component: writes matching data into it, deletes `data` and sets it to null;
    /// other components leave `data` as it is. The default does nothing.
    virtual void setDispCompData(QelDispComp* comp, QzDispCompData*& data);
    /// Refurbishment filters of object lists (the defaults leave the list alone and report 1).
    [[nodiscard]] virtual Korv::ErrorStatus filterHostIdsByRefurbishState(bool ignoreDemolished,
                                                                          KvDbObjectIdArray& ids);
    [[nodiscard]] virtual Korv::ErrorStatus filterHostIdsByRefurbishSettings(bool forContour, KvDbObjectIdArray& ids);
    [[nodiscard]] virtual Korv::ErrorStatus filterHostIdsAndTypesByRefurbishState(const QzArray<short>& states,
                                                                                  KvDbObjectIdArray& ids);
    /// Whether the host's stories are used; the default answers false.
    virtual bool getUseVmrStory();
    /// Scales the unit-dependent settings of the working drawing; the default does nothing.
    virtual void scaleVars(const QelScaleInfo& info);
};
