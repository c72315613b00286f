#pragma once
/// \file The drawing utilities service: implemented by ZevaUtilDb, attached to the
/// run-time class of its settings object "ZevaDbVarsUtil". Look it up with
/// zevaQueryService<ZevaIfD2Utilities>(L"ZevaDbVarsUtil"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"

class ZEVA_BASEDB_API ZevaIfD2Utilities : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfD2Utilities);

public:
    ZevaIfD2Utilities();
    ~ZevaIfD2Utilities() override;
    ZevaIfD2Utilities(const ZevaIfD2Utilities&) = delete;
    ZevaIfD2Utilities& operator=(const ZevaIfD2Utilities&) = delete;

    /// Creates the style dictionary of `styleClass` in `database`; the default creates none (null).
    virtual QelDict* createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database);
    /// Copies a style's module data from `source` to `target`; the default reports 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                          QelDbDictRecord* target);
};
