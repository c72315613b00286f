#pragma once
/// \file The shadow module's implementation of the shadow service (ZevaIfShadow): the style
/// dictionary of a drawing and the copy of shadow styles between drawings.
#include "ZevaBaseDb/ZevaIfShadow.h"
#include "ZevaShadowDb/ZevaShadowRx.h"

class ZEVA_SHADOWDB_API ZevaIfShadowImp : public ZevaIfShadow {
public:
    ZevaIfShadowImp();
    ~ZevaIfShadowImp() override;
    /// A new shadow-style dictionary of `database` (the caller deletes it); the class argument
    /// is not consulted.
    QelDict* createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database) override;
    /// Copies `source` into `target` when `target` is a shadow style and `styleClass` the
    /// shadow-style dictionary class: the copy's status; else 46, nothing copied.
    [[nodiscard]] Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                  QelDbDictRecord* target) override;
};
