#pragma once
/// \file The areas and quantities service: implemented by ZevaQuantitiesDb, attached to the
/// run-time class of its settings object "ZevaDbVarsAreasQuantities". Look it up with
/// zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class QelDispComp;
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
    // The 28 further operations of the areas module are declared here by that module.
};
