// The framework's entity-selection prompt and object isolation.
#include "qelbase/QelUiSelection.h"

#include <string>

#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdFilteredMessage.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxObject.h"

namespace {

std::vector<KvDbObjectId>& isolation() {
    static std::vector<KvDbObjectId> ids;
    return ids;
}
bool gIsolating = false;

bool ofClasses(const KvDbObjectId& id, const std::vector<KvRxClass*>& classes) {
    if (classes.empty()) return true;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    bool kind = false;
    for (KvRxClass* c : classes) kind = kind || (c != nullptr && object->isKindOf(c));
    object->close();
    return kind;
}

// A picked object of another class: said, and the prompt asks again; a script that gave the pick
// ends at its line (its next line would otherwise answer the prompt asked again).
void notOfTheClasses() {
    const std::wstring refusal = kvcore::wrongTypeText();
    kvutPrintf(L"%s\n", refusal.c_str());
    kvedAnswerRefused(refusal.c_str());
}

// The objects of a selection set.
std::vector<KvDbObjectId> setObjects(const ads_name set) {
    std::vector<KvDbObjectId> ids;
    int32_t length = 0;
    if (kvedSSLength(set, &length) != RTNORM) return ids;
    for (int32_t i = 0; i < length; ++i) {
        ads_name entity;
        KvDbObjectId id;
        if (kvedSSName(set, i, entity) == RTNORM && kvdbGetObjectId(id, entity) == Korv::eOk) ids.push_back(id);
    }
    return ids;
}

void isolateObjects() {
    ads_name set;
    if (kvedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) return;
    isolation() = setObjects(set);
    kvedSSFree(set);
    gIsolating = true;
    kvutPrintf(L"%d object(s) isolated\n", static_cast<int>(isolation().size()));
}

void unIsolateObjects() {
    isolation().clear();
    gIsolating = false;
    kvutPrintf(L"All objects shown\n");
}

const bool gIsolationRegistered = [] {
    KvEdCommandStack& cs = KvEdCommandStack::instance();
    (void)cs.addCommand(L"QEL_FRAMEWORK", L"QelIsolateObjects", L"QelIsolateObjects", KvEd::kModal, &isolateObjects);
    (void)cs.addCommand(L"QEL_FRAMEWORK", L"QelUnIsolateObjects", L"QelUnIsolateObjects", KvEd::kModal,
                        &unIsolateObjects);
    return true;
}();

} // namespace

int qel::selectEntities(const wchar_t* prompt, const std::vector<KvRxClass*>& classes, KvDbObjectIdArray& ids) {
    // The selection asks with the message in place of the host's own prompt, ended by ": ".
    std::wstring own = prompt != nullptr ? prompt : L"";
    while (!own.empty() && (own.back() == L' ' || own.back() == L'\n')) own.pop_back();
    if (!own.empty()) own = L"\n" + own + (own.back() == L':' ? L" " : L": ");
    const wchar_t* prompts[2] = {own.c_str(), own.c_str()};
    ads_name set;
    const int rc = own.empty() ? kvedSSGet(nullptr, nullptr, nullptr, nullptr, set)
                               : kvedSSGet(L":$", prompts, nullptr, nullptr, set);
    if (rc == RTCAN) return kSelectCancelled;
    if (rc != RTNORM) return kSelectNothing;
    std::vector<KvDbObjectId> chosen;
    const std::vector<KvDbObjectId> selected = setObjects(set);
    for (const KvDbObjectId& id : selected)
        if (ofClasses(id, classes)) chosen.push_back(id);
    kvedSSFree(set);
    if (chosen.size() != selected.size())
        kvutPrintf(L"%s", kvcore::filteredOut(selected.size() - chosen.size()).c_str());
    if (chosen.empty()) return kSelectNothing;
    ids.setLogicalLength(0);
    for (const KvDbObjectId& id : chosen) ids.append(id);
    return kSelectDone;
}

int qel::selectEntity(const wchar_t* prompt, const std::vector<KvRxClass*>& classes, KvDbObjectId& id,
                      const wchar_t* keywords) {
    for (;;) {
        // The keywords hold for every round of the prompt.
        if (keywords != nullptr) (void)kvedInitGet(0, keywords);
        ads_name picked = {0, 0};
        ads_point at = {0, 0, 0};
        const int rc = kvedEntSel(prompt, picked, at);
        if (rc == RTCAN) return kSelectCancelled;
        if (rc == RTNONE) return kSelectNothing;
        if (rc == RTKWORD) return kSelectKeyword;
        if (rc != RTNORM) continue; // "Nothing selected." is the pick's own answer
        KvDbObjectId chosen;
        if (kvdbGetObjectId(chosen, picked) == Korv::eOk && ofClasses(chosen, classes)) {
            id = chosen;
            return kSelectDone;
        }
        notOfTheClasses();
    }
}

const std::vector<KvDbObjectId>& qel::isolatedObjects() { return isolation(); }

bool qel::isIsolating() { return gIsolating; }

int QelUiEntityPrompt::run() {
    for (;;) {
        const int rc = qel::selectEntity(mMessage.c_str(), mClasses, mId);
        if (rc == qel::kSelectCancelled) return kCancel;
        if (rc == qel::kSelectDone) return kValid;
        if (mAllowNone) return kEmpty;
    }
}

int QelUiSingleEntityPrompt::run() {
    for (;;) {
        kvcore::NestedPick pick;
        const int rc = kvcore::getNestedEntity(mMessage.c_str(), pick);
        if (rc == RTCAN) return kCancel;
        if (rc == RTNONE) return kEmpty;
        if (rc != RTNORM) continue; // a pick of nothing: the prompt's own answer, asked again
        if (ofClasses(pick.id, mClasses)) {
            mId = pick.id;
            mPoint = pick.point;
            return kValid;
        }
        notOfTheClasses();
    }
}

int QelUiSelectionPrompt::run() {
    const int rc = qel::selectEntities(mMessage.c_str(), mClasses, mIds);
    if (rc == qel::kSelectCancelled) return kCancel;
    return rc == qel::kSelectDone ? kValid : kEmpty;
}

int QelUiPointPrompt::run() {
    ads_point at = {0, 0, 0};
    const int rc = kvedGetPoint(nullptr, mMessage.c_str(), at);
    if (rc == RTCAN) return kCancel;
    if (rc != RTNORM) return kEmpty;
    mPoint = KvGePoint3d(at[0], at[1], at[2]);
    return kValid;
}

void QelUiKeywordPrompt::addKeyword(const wchar_t* local, const wchar_t* global) {
    mLocal.emplace_back(local ? local : L"");
    mGlobal.emplace_back(global ? global : L"");
}

void QelUiKeywordPrompt::setDefault(const wchar_t* global) { mDefault = global ? global : L""; }

int QelUiKeywordPrompt::run() {
    std::wstring list, shown;
    for (size_t i = 0; i < mLocal.size(); ++i) {
        list += (i ? L" " : L"") + mLocal[i];
        shown += (i ? L"/" : L"") + mLocal[i];
    }
    list += L" _";
    for (const std::wstring& g : mGlobal) list += L" " + g;
    std::wstring message = mMessage + L" [" + shown + L"]";
    for (size_t i = 0; i < mGlobal.size(); ++i)
        if (!mDefault.empty() && mGlobal[i] == mDefault) message += L" <" + mLocal[i] + L">";
    message += L": ";
    for (;;) {
        (void)kvedInitGet(0, list.c_str());
        wchar_t answer[512] = {0};
        const int rc = kvedGetKword(message.c_str(), answer, 512);
        if (rc == RTCAN) return kCancel;
        if (rc == RTNONE && !mDefault.empty()) {
            mKeyword = mDefault;
            return kValid;
        }
        if (rc == RTNONE) return kEmpty;
        if (rc != RTNORM) continue;
        const std::wstring global = kvcore::matchKeyword(list, answer);
        mKeyword = global.empty() ? std::wstring(answer) : global;
        return kValid;
    }
}
