/// \file Texts of the resource modules the tender plug-in reads, and its plain message boxes.
#include "ZevaGaebExportUi/GaebUiTexts.h"

#include "kvbase/WriteFailure.h"
#include "kvcore/KvEdFrame.h"
#include "kvwin/user.h"
#include "mfcx/CWnd.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"

namespace {
CString gaebModuleText(const wchar_t* module, unsigned id) {
    QelRmCString s;
    s.loadString(module, id);
    return CString(s.GetString());
}
} // namespace

CString zeva::gaebui::text(unsigned id) { return gaebModuleText(L"ZevaGaebExportUi", id); }
CString zeva::gaebui::dbText(unsigned id) { return gaebModuleText(L"ZevaGaebExportDb", id); }
CString zeva::gaebui::baseUiText(unsigned id) { return gaebModuleText(L"ZevaBaseUi", id); }

int zeva::gaebui::messageBox(unsigned id, unsigned type, HWND owner, const CString& extra) {
    if (owner == nullptr) {
        CWnd* frame = kvedGetKorvFrame();
        owner = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
    }
    CString message = text(id);
    if (!extra.IsEmpty()) message += L"\n" + extra;
    return ::MessageBoxW(owner, message.GetString(), nullptr, type);
}

bool zeva::gaebui::materialsWritten(Korv::ErrorStatus es, const CString& object) {
    if (es == Korv::eOk) return true;
    CString message;
    message.Format(text(4067).GetString(), object.GetString(), static_cast<int>(es), QelResMgr::statusText(es));
    kv::reportCommandRefused(message.GetString());
    return false;
}
