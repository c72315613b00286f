#pragma once
/// \file The tender export service: implemented by ZevaGaebExportDb, attached to the
/// run-time class of its settings object "ZevaDbVarsGaebExport". Look it up with
/// zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"

class QelDbPropertySetDef;

class ZEVA_BASEDB_API ZevaIfGaebExport : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfGaebExport);

public:
    ZevaIfGaebExport();
    ~ZevaIfGaebExport() override;
    ZevaIfGaebExport(const ZevaIfGaebExport&) = delete;
    ZevaIfGaebExport& operator=(const ZevaIfGaebExport&) = delete;

    /// Creates the style dictionary of `styleClass` in `database`; the default creates none (null).
    virtual QelDict* createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database);
    /// Copies a style's module data from `source` to `target`; the default reports 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                            QelDbDictRecord* target);
    /// Whether the property-set definition is a tender work-position definition: the catalogue data the
    /// tender module stores with it ("QZ_WORK_POSITION") reads back and its material key has apply source 2.
    /// The default answers false (also for null).
    virtual bool isWorkPositionDefinition(QelDbPropertySetDef* definition);
    // The 9 further operations of the tender export module follow the defaults above are declared here by that module.
};
