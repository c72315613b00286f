#pragma once
/// \file The tender export service: implemented by ZevaGaebExportDb, attached to the
/// run-time class of its settings object "ZevaDbVarsGaebExport". Look it up with
/// zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"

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
    // The 10 further operations of the tender export module follow the two defaults are declared here by that module.
};
