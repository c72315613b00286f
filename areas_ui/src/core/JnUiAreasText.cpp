/// \file Resource texts of the areas plug-in.
#include "ZevaAreasUi/JnUiAreasText.h"

#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "mfcx/controls.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"

namespace {
CString moduleText(const wchar_t* module, unsigned id) {
    QelRmCString s;
    s.loadString(module, id);
    return CString(s.GetString());
}
} // namespace

CString zeva::areas::text(unsigned id) { return moduleText(L"ZevaAreasUi", id); }
CString zeva::areas::baseUiText(unsigned id) { return moduleText(L"ZevaBaseUi", id); }
CString zeva::areas::qntDbText(unsigned id) { return moduleText(L"ZevaQuantitiesDb", id); }
void zeva::areas::printMessage(unsigned id) { kvutPrintf(L"\n%s", text(id).GetString()); }
void zeva::areas::refuseAnswer(unsigned id) {
    printMessage(id);
    kvedAnswerRefused(text(id).GetString());
}

void zeva::areas::reportUnsaved(unsigned id, Korv::ErrorStatus status) {
    CString message;
    message.Format(text(id).GetString(), static_cast<int>(status), QelResMgr::statusText(status));
    kv::reportCommandRefused(message.GetString());
}

bool zeva::areas::askDrawingFile(CWnd* parent, CString& path) {
    CString filter;
    filter.Format(L"%s (*.dwg)|*.dwg|%s (*.dwt)|*.dwt||", baseUiText(10581).GetString(), baseUiText(10582).GetString());
    CFileDialog dialog(TRUE, L"dwg", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter.GetString(), parent);
    if (dialog.DoModal() != IDOK) return false;
    path = dialog.GetPathName();
    return true;
}
