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

// The framework's reactors listen to the host for as long as they exist and
// hand each event to the plug-ins' reactors.
JnUiEditorReactor::JnUiEditorReactor() { kvedEditor()->addReactor(this); }
JnUiEditorReactor::~JnUiEditorReactor() { kvedEditor()->removeReactor(this); }

void JnUiEditorReactor::commandWillStart(const wchar_t* n) { forEach([&](QzUiReactor* r) { r->commandWillStart(n); }); }
void JnUiEditorReactor::commandEnded(const wchar_t* n) { forEach([&](QzUiReactor* r) { r->commandEnded(n); }); }
void JnUiEditorReactor::commandCancelled(const wchar_t* n) { forEach([&](QzUiReactor* r) { r->commandCancelled(n); }); }
void JnUiEditorReactor::commandFailed(const wchar_t* n) { forEach([&](QzUiReactor* r) { r->commandFailed(n); }); }
void JnUiEditorReactor::beginQuit() { forEach([&](QzUiReactor* r) { r->beginQuit(); }); }
void JnUiEditorReactor::beginInsert(KvDbDatabase* to, const wchar_t* blockName, KvDbDatabase* from) {
    forEach([&](QzUiReactor* r) { r->beginInsert(to, blockName, from); });
}
void JnUiEditorReactor::modelessOperationWillStart(const wchar_t* c) {
    forEach([&](QzUiReactor* r) { r->modelessOperationWillStart(c); });
}
void JnUiEditorReactor::modelessOperationEnded(const wchar_t* c) {
    forEach([&](QzUiReactor* r) { r->modelessOperationEnded(c); });
}
void JnUiEditorReactor::beginDeepCloneXlation(KvDbIdMapping& idMap, Korv::ErrorStatus* status) {
    forEach([&](QzUiReactor* r) { r->beginDeepCloneXlation(idMap, status); });
}
void JnUiEditorReactor::endDeepClone(KvDbIdMapping& idMap) { forEach([&](QzUiReactor* r) { r->endDeepClone(idMap); }); }
void JnUiEditorReactor::beginWblock(KvDbDatabase* to, KvDbDatabase* from, const KvGePoint3d*& insertionPoint) {
    forEach([&](QzUiReactor* r) { r->beginWblock(to, from, insertionPoint); });
}
void JnUiEditorReactor::beginWblock(KvDbDatabase* to, KvDbDatabase* from) {
    forEach([&](QzUiReactor* r) { r->beginWblock(to, from); });
}
void JnUiEditorReactor::abortWblock(KvDbDatabase* to) { forEach([&](QzUiReactor* r) { r->abortWblock(to); }); }
void JnUiEditorReactor::endWblock(KvDbDatabase* to) { forEach([&](QzUiReactor* r) { r->endWblock(to); }); }
void JnUiEditorReactor::beginWblockObjects(KvDbDatabase* from, KvDbIdMapping& idMap) {
    forEach([&](QzUiReactor* r) { r->beginWblockObjects(from, idMap); });
}
void JnUiEditorReactor::beginAttach(KvDbDatabase* to, const wchar_t* fileName, KvDbDatabase* from) {
    forEach([&](QzUiReactor* r) { r->beginAttach(to, fileName, from); });
}
void JnUiEditorReactor::beginRestore(KvDbDatabase* to, const wchar_t* fileName, KvDbDatabase* from) {
    forEach([&](QzUiReactor* r) { r->beginRestore(to, fileName, from); });
}
void JnUiEditorReactor::xrefSubcommandBindItem(KvDbDatabase* host, int activity, KvDbObjectId blockId) {
    forEach([&](QzUiReactor* r) { r->xrefSubcommandBindItem(host, activity, blockId); });
}
void JnUiEditorReactor::xrefSubcommandAttachItem(KvDbDatabase* host, int activity, const wchar_t* path) {
    forEach([&](QzUiReactor* r) { r->xrefSubcommandAttachItem(host, activity, path); });
}
void JnUiEditorReactor::xrefSubcommandOverlayItem(KvDbDatabase* host, int activity, const wchar_t* path) {
    forEach([&](QzUiReactor* r) { r->xrefSubcommandOverlayItem(host, activity, path); });
}
void JnUiEditorReactor::xrefSubcommandDetachItem(KvDbDatabase* host, int activity, KvDbObjectId blockId) {
    forEach([&](QzUiReactor* r) { r->xrefSubcommandDetachItem(host, activity, blockId); });
}

JnUiDocMgrReactor::JnUiDocMgrReactor() {
    if (KvApDocManager* docs = kvDocManagerPtr()) docs->addReactor(this);
}
JnUiDocMgrReactor::~JnUiDocMgrReactor() {
    if (KvApDocManager* docs = kvDocManagerPtr()) docs->removeReactor(this);
}
void JnUiDocMgrReactor::documentCreated(KvApDocument* d) { forEach([&](QzUiReactor* r) { r->documentCreated(d); }); }
void JnUiDocMgrReactor::documentToBeDestroyed(KvApDocument* d) {
    forEach([&](QzUiReactor* r) { r->documentToBeDestroyed(d); });
}
void JnUiDocMgrReactor::documentDestroyed(const wchar_t* f) { forEach([&](QzUiReactor* r) { r->documentDestroyed(f); }); }
void JnUiDocMgrReactor::documentBecameCurrent(KvApDocument* d) {
    forEach([&](QzUiReactor* r) { r->documentBecameCurrent(d); });
}
void JnUiDocMgrReactor::documentToBeDeactivated(KvApDocument* d) {
    forEach([&](QzUiReactor* r) { r->documentToBeDeactivated(d); });
}
void JnUiDocMgrReactor::documentActivated(KvApDocument* d) { forEach([&](QzUiReactor* r) { r->documentActivated(d); }); }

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
