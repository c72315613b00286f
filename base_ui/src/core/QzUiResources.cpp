/// \file Access to the framework's resource module.
#include "ZevaBaseUi/QzUiResources.h"

#include "qelbase/QelResMgr.h"

CString zeva::ui::text(unsigned id) {
    std::wstring value;
    if (!QelResMgr::loadString(kResourceModule, id, value)) return CString();
    return CString(value.c_str());
}
