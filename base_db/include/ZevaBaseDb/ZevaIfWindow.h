#pragma once
/// \file The window service: implemented by ZevaWindowDb, attached to the
/// run-time class of its settings object "ZevaDbVarsWindow". Look it up with
/// zevaQueryService<ZevaIfWindow>(L"ZevaDbVarsWindow"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"

class ZEVA_BASEDB_API ZevaIfWindow : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfWindow);

public:
    ZevaIfWindow();
    ~ZevaIfWindow() override;
    ZevaIfWindow(const ZevaIfWindow&) = delete;
    ZevaIfWindow& operator=(const ZevaIfWindow&) = delete;

    /// Copies a style's module data from `source` to `target`; the default reports 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                          QelDbDictRecord* target);
};
