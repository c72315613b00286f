/// \file The framework's drawing manager, reactor lists and command object in
/// their present form.
#include <algorithm>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/JnUiCmdBase.h"
#include "ZevaBaseUi/JnUiDwgManager.h"
#include "ZevaBaseUi/JnUiReactors.h"
#include "kvcore/KvEdSysVars.h"
#include "kvwin/msgbox.h"

// ---- reactors ----

QzUiReactor::~QzUiReactor() = default;
JnUiReactorList::~JnUiReactorList() = default;

void JnUiReactorList::append(QzUiReactor* reactor) {
    if (reactor != nullptr) mReactors.push_back(reactor);
}

void JnUiReactorList::remove(QzUiReactor* reactor) {
    mReactors.erase(std::remove(mReactors.begin(), mReactors.end(), reactor), mReactors.end());
}

// ---- command object ----

bool JnUiCmdBase::registerModifyCommandOnce() {
    if (mModifyRequested) return false;
    if (!ZevaDbApp::isLoadedAreasUi() && !ZevaDbApp::isLoadedDormexUi() && !ZevaDbApp::isLoadedWindowUi()) return false;
    mModifyRequested = true;
    return true;
}

// ---- drawing manager ----

namespace {

CString sysVarText(const wchar_t* name) {
    resbuf rb = {};
    if (kvedGetVar(name, &rb) != RTNORM) return CString();
    CString text;
    if (rb.restype == RTSTR && rb.resval.rstring != nullptr) text = rb.resval.rstring;
    if (rb.restype == RTSTR) kvutDelString(rb.resval.rstring);
    return text;
}

} // namespace

CString JnUiDwgManager::getCurDwgPathAndName() {
    CString path = sysVarText(L"DWGPREFIX");
    path += sysVarText(L"DWGNAME");
    return path;
}

bool JnUiDwgManager::readDrawing(const CString, KvDbDatabase*& database, int) {
    database = nullptr;
    return false;
}

bool JnUiDwgManager::saveDrawingAs(const CString, KvDbDatabase*) { return false; }

int JnUiDwgManager::messageBox(const CString, const CString, UINT) { return IDCANCEL; }

unsigned JnUiDwgManager::taskDialog(CWnd*, const CString, const CString, const CString, const CString, const CString,
                                    unsigned, unsigned, bool) {
    return IDCANCEL;
}
