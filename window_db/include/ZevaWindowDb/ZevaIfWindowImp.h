#pragma once
/// \file The window service as the window module implements it, attached to the run-time class
/// of the window settings between initApp and exitApp. Operations it does not override answer
/// as the service's defaults do.
#include "ZevaBaseDb/ZevaIfWindow.h"
#include "ZevaWindowDb/ZevaWindowRx.h"

class ZEVA_WINDOWDB_API ZevaIfWindowImp : public ZevaIfWindow {
public:
    ZevaIfWindowImp();
    ~ZevaIfWindowImp() override;
    /// Copies a member style into another, its parameters included: 3 for a null source or
    /// target, 15 when either is no member style, else the status of reading the source (the
    /// target then written with the source's stored member type when it has one).
    [[nodiscard]] Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                  QelDbDictRecord* target) override;
};
