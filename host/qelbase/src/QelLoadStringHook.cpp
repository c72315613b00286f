// CString::LoadString of module code is answered by the resource manager: a
// module instance names the resource module of its application, no instance
// means the current resources (the innermost switch, then the chain).
#include "mfcx/CString.h"
#include "qelbase/QelApp.h"
#include "qelbase/QelResMgr.h"

void QelResMgr::installLoadStringHook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    mfcx::setLoadStringHook([](HINSTANCE instance, UINT id, CString& out) {
        std::wstring text;
        bool ok = false;
        if (instance != nullptr) {
            if (QelAppMox* app = QelAppMox::findApp(instance))
                ok = QelResMgr::loadString(app->resourceModuleName(), id, text);
        } else {
            ok = QelResMgr::loadCurrentString(id, text);
        }
        out = text.c_str();
        return ok;
    });
}
