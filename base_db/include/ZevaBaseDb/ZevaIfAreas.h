#pragma once
/// \file The areas and quantities service: implemented by ZevaQuantitiesDb, attached to the
/// run-time class of its settings object "ZevaDbVarsAreasQuantities". Look it up with
/// zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"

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
    // The 31 further operations of the areas module follow the two defaults are declared here by that module.
};
