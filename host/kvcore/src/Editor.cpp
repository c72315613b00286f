// The editor object and the default (empty) editor reactor.
#include <algorithm>

#include "kvcore/KvEdJig.h"
#include "kvcore/KvEditorReactor.h"
#include "kvrx/KvRxDictionary.h"

KV_DEFINE_MEMBERS(KvEditorReactor, KvRxObject)
KV_DEFINE_MEMBERS(KvEditor, KvRxObject)

KvEditorReactor::KvEditorReactor() = default;
KvEditorReactor::~KvEditorReactor() {
    if (KvEditor* ed = KvEditor::cast(kvrxSysRegistry()->at(L"KvEditor"))) ed->removeReactor(this);
}
void KvEditorReactor::commandWillStart(const wchar_t*) {}
void KvEditorReactor::commandEnded(const wchar_t*) {}
void KvEditorReactor::commandCancelled(const wchar_t*) {}
void KvEditorReactor::commandFailed(const wchar_t*) {}
void KvEditorReactor::unknownCommand(const wchar_t*) {}
void KvEditorReactor::beginQuit() {}
void KvEditorReactor::quitAborted() {}
void KvEditorReactor::quitWillStart() {}
void KvEditorReactor::modelessOperationWillStart(const wchar_t*) {}
void KvEditorReactor::modelessOperationEnded(const wchar_t*) {}
void KvEditorReactor::beginInsert(KvDbDatabase*, const wchar_t*, KvDbDatabase*) {}
void KvEditorReactor::beginInsert(KvDbDatabase*, const KvGeMatrix3d&, KvDbDatabase*) {}
void KvEditorReactor::otherInsert(KvDbDatabase*, KvDbIdMapping&, KvDbDatabase*) {}
void KvEditorReactor::abortInsert(KvDbDatabase*) {}
void KvEditorReactor::endInsert(KvDbDatabase*) {}
void KvEditorReactor::beginDeepClone(KvDbDatabase*, KvDbIdMapping&) {}
void KvEditorReactor::beginDeepCloneXlation(KvDbIdMapping&, Korv::ErrorStatus*) {}
void KvEditorReactor::abortDeepClone(KvDbIdMapping&) {}
void KvEditorReactor::endDeepClone(KvDbIdMapping&) {}
void KvEditorReactor::beginWblock(KvDbDatabase*, KvDbDatabase*, const KvGePoint3d*&) {}
void KvEditorReactor::beginWblock(KvDbDatabase*, KvDbDatabase*, KvDbObjectId) {}
void KvEditorReactor::beginWblock(KvDbDatabase*, KvDbDatabase*) {}
void KvEditorReactor::otherWblock(KvDbDatabase*, KvDbIdMapping&, KvDbDatabase*) {}
void KvEditorReactor::abortWblock(KvDbDatabase*) {}
void KvEditorReactor::endWblock(KvDbDatabase*) {}
void KvEditorReactor::beginWblockObjects(KvDbDatabase*, KvDbIdMapping&) {}
void KvEditorReactor::beginAttach(KvDbDatabase*, const wchar_t*, KvDbDatabase*) {}
void KvEditorReactor::otherAttach(KvDbDatabase*, KvDbDatabase*) {}
void KvEditorReactor::abortAttach(KvDbDatabase*) {}
void KvEditorReactor::endAttach(KvDbDatabase*) {}
void KvEditorReactor::beginRestore(KvDbDatabase*, const wchar_t*, KvDbDatabase*) {}
void KvEditorReactor::abortRestore(KvDbDatabase*) {}
void KvEditorReactor::endRestore(KvDbDatabase*) {}
void KvEditorReactor::xrefSubcommandBindItem(KvDbDatabase*, int, KvDbObjectId) {}
void KvEditorReactor::xrefSubcommandAttachItem(KvDbDatabase*, int, const wchar_t*) {}
void KvEditorReactor::xrefSubcommandOverlayItem(KvDbDatabase*, int, const wchar_t*) {}
void KvEditorReactor::xrefSubcommandDetachItem(KvDbDatabase*, int, KvDbObjectId) {}
void KvEditorReactor::xrefSubcommandPathItem(int, KvDbObjectId, const wchar_t*) {}
void KvEditorReactor::xrefSubcommandReloadItem(KvDbDatabase*, int, KvDbObjectId) {}
void KvEditorReactor::xrefSubcommandUnloadItem(KvDbDatabase*, int, KvDbObjectId) {}
void KvEditorReactor::beginSave(KvDbDatabase*, const wchar_t*) {}
void KvEditorReactor::saveComplete(KvDbDatabase*, const wchar_t*) {}
void KvEditorReactor::sysVarWillChange(const wchar_t*) {}
void KvEditorReactor::sysVarChanged(const wchar_t*, bool) {}
void KvEditorReactor::undoSubcommandAuto(int, bool) {}
void KvEditorReactor::undoSubcommandBegin(int) {}
void KvEditorReactor::undoSubcommandEnd(int) {}
void KvEditorReactor::undoSubcommandBack(int) {}
void KvEditorReactor::undoSubcommandNumber(int, int) {}

KvEditor* KvEditor::instance() {
    static KvEditor* ed = [] {
        KvEditor::rxInit();
        KvEditorReactor::rxInit();
        KvEdJig::rxInit();
        auto* e = new KvEditor(); // lives until the process ends
        kvrxSysRegistry()->atPut(L"KvEditor", e);
        return e;
    }();
    return ed;
}

void KvEditor::addReactor(KvEditorReactor* r) {
    if (r && std::find(mReactors.begin(), mReactors.end(), r) == mReactors.end()) mReactors.push_back(r);
}
void KvEditor::removeReactor(KvEditorReactor* r) {
    mReactors.erase(std::remove(mReactors.begin(), mReactors.end(), r), mReactors.end());
}
void KvEditor::forEachReactor(const std::function<void(KvEditorReactor*)>& fn) const {
    std::vector<KvEditorReactor*> copy = mReactors;
    for (auto* r : copy)
        if (std::find(mReactors.begin(), mReactors.end(), r) != mReactors.end()) fn(r);
}

KvEditor* kvedEditor() { return KvEditor::instance(); }

namespace {
// The editor stands in the system registry as soon as the library is loaded,
// so a plug-in finds it by name before the host ran any command.
const bool gEditorInstalled = (KvEditor::instance(), true);
} // namespace
