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
};
