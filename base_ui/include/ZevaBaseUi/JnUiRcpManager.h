#pragma once
/// \file The keynote service a plug-in registers with ZevaUiApp::setRcpManager:
/// the text of a keynote, and the user's choice of a keynote.
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KV_EXPORT JnUiRcpManager {
public:
    virtual ~JnUiRcpManager() = default;
    // 0 when the keynote is known; `number` is the service's own.
    virtual int getKeynoteText(const CString& keynote, long& number, CString& keynoteText) = 0;
    // True when the user picked a keynote.
    virtual bool selectKeynote(const CString& current, CString& chosen, CString& chosenText) = 0;
};
