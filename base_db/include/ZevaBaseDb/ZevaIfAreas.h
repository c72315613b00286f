#pragma once
/// \file The areas and quantities service: implemented by ZevaQuantitiesDb, attached to the
/// run-time class of its settings object "ZevaDbVarsAreasQuantities". Look it up with
/// zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbObject;
class QelDispComp;
class QelScaleInfo;
class QzDispCompData;

class ZEVA_BASEDB_API ZevaIfAreas : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfAreas);

public:
    ZevaIfAreas();
    ~ZevaIfAreas() override;
    ZevaIfAreas(const ZevaIfAreas&) = delete;
    ZevaIfAreas& operator=(const ZevaIfAreas&) = delete;

    /// Creates the style dictionary of `styleClass` in `database`; the default creates none (null).
    virtual QelDict* createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database);
    /// Copies a style's module data from `source` to `target`; the default reports 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                            QelDbDictRecord* target);
    /// For a room-stamp field component: new display-component data named `name` and filled from it (the
    /// caller owns it); null for any other component. The default answers null.
    virtual QzDispCompData* getFieldCompData(const QelDispComp* comp, const wchar_t* name);
    /// For a room-stamp field component: writes matching data into it, deletes `data` and sets it to null;
    /// other components leave `data` as it is. The default does nothing.
    virtual void setDispCompData(QelDispComp* comp, QzDispCompData*& data);
    /// The description of an area object, with its story when asked; the default reports 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus getDescription(const KvDbObjectId& id, CString& text, bool withStory);
    /// The description of an open area object (room: with its story when the style asks for it).
    /// The default reports 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus getDescription(const KvDbObject* object, CString& text, bool withStory);
    /// The number of an area object, as the description; the default reports 1.
    [[nodiscard]] virtual Korv::ErrorStatus getNumber(const KvDbObject* object, CString& text, bool withStory);
    [[nodiscard]] virtual Korv::ErrorStatus getNumber(const KvDbObjectId& id, CString& text, bool withStory);
    /// The drawing's hatching switches of rooms, floor areas and room groups; false without
    /// them (the default).
    virtual bool getHatching(bool& rooms, bool& floorAreas, bool& groups);
    virtual bool setHatching(bool rooms, bool floorAreas, bool groups);
    /// From the object's legacy property record: whether it takes its height from the story,
    /// and the part index of an element of a volume room (-1 without). Defaults false and -1.
    virtual bool getTakeFromStory(const KvDbObject* object);
    virtual int getVolumePartIndex(const KvDbObject* object);
    /// Whether the host's stories are used; the default answers false.
    virtual bool getUseVmrStory();
    /// Scales the unit-dependent settings of the working drawing; the default does nothing.
    virtual void scaleVars(const QelScaleInfo& info);
    // The further operations of the areas module are declared here by that module.
};
