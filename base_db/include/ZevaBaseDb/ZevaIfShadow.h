#pragma once
/// \file The shadow service: implemented by ZevaShadowDb, attached to the
/// run-time class of its settings object "ZevaDbVarsShadow". Look it up with
/// zevaQueryService<ZevaIfShadow>(L"ZevaDbVarsShadow"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"

class ZEVA_BASEDB_API ZevaIfShadow : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfShadow);

public:
    ZevaIfShadow();
    ~ZevaIfShadow() override;
    ZevaIfShadow(const ZevaIfShadow&) = delete;
    ZevaIfShadow& operator=(const ZevaIfShadow&) = delete;

    /// Creates the style dictionary of `styleClass` in `database`; the default creates none (null).
    virtual QelDict* createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database);
    /// Copies a style's module data from `source` to `target`; the default reports 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                          QelDbDictRecord* target);
};
