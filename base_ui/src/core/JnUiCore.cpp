/// \file The framework's drawing manager and its editor and document-manager
/// reactors with their fan-out to the plug-ins.
#include <algorithm>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/JnUiDwgManager.h"
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaBaseUi/QzUiTaskDialog.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvrx/KvRxDictionary.h"
#include "kvwin/msgbox.h"
#include "mfcx/CWnd.h"

// ---- reactor lists ----

QzUiReactor::~QzUiReactor() = default;
JnUiReactorList::~JnUiReactorList() = default;

void JnUiReactorList::addReactor(QzUiReactor* reactor) {
    if (reactor != nullptr) mReactors.Add(reactor);
}

void JnUiReactorList::remove(QzUiReactor* reactor) {
    for (INT_PTR i = mReactors.GetSize() - 1; i >= 0; --i)
        if (mReactors.GetAt(i) == reactor) mReactors.RemoveAt(i);
}

std::vector<QzUiReactor*> JnUiReactorList::reactors() const {
    return std::vector<QzUiReactor*>(mReactors.GetData(), mReactors.GetData() + mReactors.GetSize());
}

bool JnUiReactorList::isListed(QzUiReactor* reactor) const {
    for (INT_PTR i = 0; i < mReactors.GetSize(); ++i)
        if (mReactors.GetAt(i) == reactor) return true;
    return false;
}

// ---- editor reactor ----

namespace {
KvEditor* hostEditor() { return KvEditor::cast(kvrxSysRegistry()->at(L"KvEditor")); }
} // namespace

JnUiEditorReactor::JnUiEditorReactor() {
    if (KvEditor* ed = hostEditor()) ed->addReactor(this);
}

JnUiEditorReactor::~JnUiEditorReactor() {
    if (KvEditor* ed = hostEditor()) ed->removeReactor(this);
    clearList();
}

void JnUiEditorReactor::commandWillStart(const wchar_t* c) {
    fanOut([&](QzUiReactor* r) { r->commandWillStart(c); });
}
void JnUiEditorReactor::commandEnded(const wchar_t* c) {
    fanOut([&](QzUiReactor* r) { r->commandEnded(c); });
}
void JnUiEditorReactor::commandCancelled(const wchar_t* c) {
    fanOut([&](QzUiReactor* r) { r->commandCancelled(c); });
}
void JnUiEditorReactor::commandFailed(const wchar_t* c) {
    fanOut([&](QzUiReactor* r) { r->commandFailed(c); });
}
void JnUiEditorReactor::beginQuit() {
    fanOut([&](QzUiReactor* r) { r->beginQuit(); });
}
void JnUiEditorReactor::beginInsert(KvDbDatabase* to, const wchar_t* name, KvDbDatabase* from) {
    fanOut([&](QzUiReactor* r) { r->beginInsert(to, name, from); });
}
void JnUiEditorReactor::modelessOperationWillStart(const wchar_t* c) {
    fanOut([&](QzUiReactor* r) { r->modelessOperationWillStart(c); });
}
void JnUiEditorReactor::modelessOperationEnded(const wchar_t* c) {
    fanOut([&](QzUiReactor* r) { r->modelessOperationEnded(c); });
}
void JnUiEditorReactor::beginDeepCloneXlation(KvDbIdMapping& m, Korv::ErrorStatus* es) {
    fanOut([&](QzUiReactor* r) { r->beginDeepCloneXlation(m, es); });
}
void JnUiEditorReactor::endDeepClone(KvDbIdMapping& m) {
    KvEditorReactor::endDeepClone(m);
    fanOut([&](QzUiReactor* r) { r->endDeepClone(m); });
}
void JnUiEditorReactor::beginWblock(KvDbDatabase* to, KvDbDatabase* from, const KvGePoint3d*& at) {
    fanOut([&](QzUiReactor* r) { r->beginWblock(to, from, at); });
}
void JnUiEditorReactor::beginWblock(KvDbDatabase* to, KvDbDatabase* from) {
    fanOut([&](QzUiReactor* r) { r->beginWblock(to, from); });
}
void JnUiEditorReactor::abortWblock(KvDbDatabase* to) {
    fanOut([&](QzUiReactor* r) { r->abortWblock(to); });
}
void JnUiEditorReactor::endWblock(KvDbDatabase* to) {
    fanOut([&](QzUiReactor* r) { r->endWblock(to); });
}
void JnUiEditorReactor::beginWblockObjects(KvDbDatabase* from, KvDbIdMapping& m) {
    fanOut([&](QzUiReactor* r) { r->beginWblockObjects(from, m); });
}
void JnUiEditorReactor::beginAttach(KvDbDatabase* to, const wchar_t* file, KvDbDatabase* from) {
    fanOut([&](QzUiReactor* r) { r->beginAttach(to, file, from); });
}
void JnUiEditorReactor::beginRestore(KvDbDatabase* to, const wchar_t* file, KvDbDatabase* from) {
    fanOut([&](QzUiReactor* r) { r->beginRestore(to, file, from); });
}
void JnUiEditorReactor::xrefSubcommandBindItem(KvDbDatabase* host, int activity, KvDbObjectId id) {
    fanOut([&](QzUiReactor* r) { r->xrefSubcommandBindItem(host, activity, id); });
}
void JnUiEditorReactor::xrefSubcommandAttachItem(KvDbDatabase* host, int activity, const wchar_t* path) {
    fanOut([&](QzUiReactor* r) { r->xrefSubcommandAttachItem(host, activity, path); });
}
void JnUiEditorReactor::xrefSubcommandOverlayItem(KvDbDatabase* host, int activity, const wchar_t* path) {
    fanOut([&](QzUiReactor* r) { r->xrefSubcommandOverlayItem(host, activity, path); });
}
void JnUiEditorReactor::xrefSubcommandDetachItem(KvDbDatabase* host, int activity, KvDbObjectId id) {
    fanOut([&](QzUiReactor* r) { r->xrefSubcommandDetachItem(host, activity, id); });
}

// ---- document-manager reactor ----

JnUiDocMgrReactor::JnUiDocMgrReactor() { kvDocManagerPtr()->addReactor(this); }

JnUiDocMgrReactor::~JnUiDocMgrReactor() {
    kvDocManagerPtr()->removeReactor(this);
    clearList();
}

void JnUiDocMgrReactor::documentCreated(KvApDocument* doc) {
    fanOut([&](QzUiReactor* r) { r->documentCreated(doc); });
}

void JnUiDocMgrReactor::documentToBeDestroyed(KvApDocument* doc) {
    CString name = doc != nullptr ? CString(doc->fileName()) : CString();
    // An unsaved drawing has a bare name: its caches are kept under the current path.
    if (name.Find(L'\\') < 0) name = ZevaDbApp::getCurDwgPathAndName();
    ZevaDbApp::deleteObjFromXRefsMap(name);
    ZevaDbApp::deleteXRefsMap(name);
    ZevaDbApp::clearSuppressNotificationStack();
    fanOut([&](QzUiReactor* r) { r->documentToBeDestroyed(doc); });
}

void JnUiDocMgrReactor::documentDestroyed(const wchar_t* file) {
    fanOut([&](QzUiReactor* r) { r->documentDestroyed(file); });
}

void JnUiDocMgrReactor::documentBecameCurrent(KvApDocument* doc) {
    ZevaDbApp::clearSuppressNotificationStack();
    fanOut([&](QzUiReactor* r) { r->documentBecameCurrent(doc); });
}

void JnUiDocMgrReactor::documentToBeDeactivated(KvApDocument* doc) {
    ZevaDbApp::clearSuppressNotificationStack();
    fanOut([&](QzUiReactor* r) { r->documentToBeDeactivated(doc); });
}

void JnUiDocMgrReactor::documentActivated(KvApDocument* doc) {
    fanOut([&](QzUiReactor* r) { r->documentActivated(doc); });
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

bool JnUiDwgManager::readDrawing(const CString path, KvDbDatabase*& database, int sharingMode) {
    database = new KvDbDatabase(false, true);
    if (database->readDwgFile(path.GetString(), static_cast<KvDb::OpenFileMode>(sharingMode), false, nullptr) ==
        Korv::eOk)
        return true;
    delete database; // a failed read leaves no side database behind
    database = nullptr;
    return false;
}

bool JnUiDwgManager::saveDrawingAs(const CString path, KvDbDatabase* database) {
    if (database == nullptr) return false;
    return database->saveAs(path.GetString(), true, KvDb::kDHL_Current) == Korv::eOk;
}

int JnUiDwgManager::messageBox(const CString text, const CString caption, UINT type) {
    CWnd* frame = kvedGetKorvFrame();
    return MessageBoxW(frame != nullptr ? frame->m_hWnd : nullptr, text.GetString(), caption.GetString(), type);
}

unsigned JnUiDwgManager::taskDialog(CWnd* parent, const CString text1, const CString text2, const CString text3,
                                    const CString text4, const CString text5, unsigned number1, unsigned number2,
                                    bool useRemembered) {
    return QzUiTaskDialog::ShowDialog(parent != nullptr ? parent : kvedGetKorvFrame(), text1, text2, text3, text4,
                                      text5, number1, number2, useRemembered);
}
