// Documents, the document manager and document locks.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kvbase/WinPath.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvStatusBar.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdInputPointManager.h"
#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbHostHooks.h"
#include "kvbase/strings.h"
#include "kvwin/kernel.h"

KvApDocument::KvApDocument(std::unique_ptr<KvDbDatabase> db, std::wstring fileName)
    : mDb(std::move(db)), mInputPoints(new KvEdInputPointManager(this)), mStatusBar(new KvDrawingStatusBar()),
      mFileName(std::move(fileName)) {}
KvApDocument::~KvApDocument() = default;

std::wstring KvApDocument::docTitle() const { return kv::WinPath::fileNameOf(mFileName); }

KvAp::DocLockMode KvApDocument::lockMode(bool) const { return mLockCount > 0 ? KvAp::kWrite : KvAp::kNotLocked; }

KvApDocManagerReactor::~KvApDocManagerReactor() = default;
void KvApDocManagerReactor::documentCreateStarted(KvApDocument*) {}
void KvApDocManagerReactor::documentCreated(KvApDocument*) {}
void KvApDocManagerReactor::documentToBeDestroyed(KvApDocument*) {}
void KvApDocManagerReactor::documentDestroyed(const wchar_t*) {}
void KvApDocManagerReactor::documentLockModeChanged(KvApDocument*, KvAp::DocLockMode, KvAp::DocLockMode,
                                                    KvAp::DocLockMode, const wchar_t*) {}
void KvApDocManagerReactor::documentBecameCurrent(KvApDocument*) {}
void KvApDocManagerReactor::documentToBeActivated(KvApDocument*) {}
void KvApDocManagerReactor::documentToBeDeactivated(KvApDocument*) {}
void KvApDocManagerReactor::documentActivated(KvApDocument*) {}
void KvApDocManagerReactor::documentToBeSaved(KvApDocument*) {}
void KvApDocManagerReactor::documentSaved(KvApDocument*) {}

namespace {
// A write open in a document's drawing outside a command and without the
// document lock is refused with 320 while strict lock checking is on.
[[nodiscard]] Korv::ErrorStatus lockGuard(KvDbDatabase* db) {
    KvApDocManager& dm = KvApDocManager::instance();
    if (!dm.lockChecking() || !db) return Korv::eOk;
    KvApDocument* doc = dm.document(db);
    if (!doc) return Korv::eOk;
    if (doc->lockCount() > 0 || dm.commandDepth() > 0 || KvEdCommandStack::instance().isCommandActive())
        return Korv::eOk;
    return Korv::eLockViolation;
}
} // namespace

KvApDocManager::KvApDocManager() { kvdb::setWriteOpenGuard(&lockGuard); }

KvApDocManager& KvApDocManager::instance() {
    static KvApDocManager dm;
    return dm;
}

KvApDocManager* kvDocManagerPtr() { return &KvApDocManager::instance(); }

std::vector<KvApDocument*> KvApDocManager::documents() const {
    std::vector<KvApDocument*> v;
    for (const auto& d : mDocs) v.push_back(d.get());
    return v;
}

KvApDocument* KvApDocManager::document(const KvDbDatabase* db) const {
    for (const auto& d : mDocs)
        if (d->database() == db) return d.get();
    return nullptr;
}

Korv::ErrorStatus KvApDocManager::setCurDocument(KvApDocument* doc, KvAp::DocLockMode, bool) {
    if (doc && std::none_of(mDocs.begin(), mDocs.end(), [&](const auto& d) { return d.get() == doc; }))
        return Korv::eBadInput;
    if (doc == mCurrent) {
        kvdbHostApplicationServices()->setWorkingDatabase(doc ? doc->database() : nullptr);
        return Korv::eOk;
    }
    std::vector<KvApDocManagerReactor*> rs = mReactors;
    if (mCurrent)
        for (auto* r : rs) r->documentToBeDeactivated(mCurrent);
    if (doc)
        for (auto* r : rs) r->documentToBeActivated(doc);
    mCurrent = doc;
    kvdbHostApplicationServices()->setWorkingDatabase(doc ? doc->database() : nullptr);
    if (doc) {
        for (auto* r : rs) r->documentBecameCurrent(doc);
        for (auto* r : rs) r->documentActivated(doc);
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvApDocManager::adoptDocument(std::unique_ptr<KvDbDatabase> db, const std::wstring& name,
                                                KvApDocument*& doc) {
    mDocs.emplace_back(new KvApDocument(std::move(db), name));
    doc = mDocs.back().get();
    std::vector<KvApDocManagerReactor*> rs = mReactors;
    for (auto* r : rs) r->documentCreated(doc);
    return setCurDocument(doc);
}

std::wstring KvApDocManager::defaultDrawingFolder() {
    std::wstring folder;
    if (const char* set = std::getenv("KORVEX_DRAWING_FOLDER"); set != nullptr && *set != '\0') {
        folder = kv::fromUtf8(set);
    } else {
        wchar_t user[256] = {};
        DWORD size = 256;
        folder = L"C:\\Users\\" + std::wstring(GetUserNameW(user, &size) ? user : L"user") + L"\\Documents";
    }
    folder = kv::WinPath::toWindows(kv::WinPath::toNative(folder));
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    std::error_code ignored; // a folder that cannot be made fails the save into it, which names it
    std::filesystem::create_directories(kv::WinPath::toNative(folder), ignored);
    return folder + L"\\";
}

Korv::ErrorStatus KvApDocManager::newDocument(KvApDocument*& doc) {
    doc = nullptr;
    std::vector<KvApDocManagerReactor*> rs = mReactors;
    for (auto* r : rs) r->documentCreateStarted(nullptr);
    std::unique_ptr<KvDbDatabase> db(new KvDbDatabase(true, false));
    std::wstring name = L"Drawing" + std::to_wstring(++mNewCounter) + L".dwg";
    db->setFilename(name.c_str());
    const Korv::ErrorStatus es = adoptDocument(std::move(db), name, doc);
    if (doc != nullptr) doc->setNeverSaved(true);
    return es;
}

Korv::ErrorStatus KvApDocManager::newDocumentFromTemplate(const wchar_t* templatePath, KvApDocument*& doc) {
    doc = nullptr;
    if (!templatePath || !*templatePath) return Korv::eBadInput;
    std::unique_ptr<KvDbDatabase> db(new KvDbDatabase(false, false));
    if (Korv::ErrorStatus es = db->readDwgFile(templatePath, _SH_DENYWR); es != Korv::eOk) return es;
    (void)db->closeInput(); // the template is read completely: nothing is kept open
    std::vector<KvApDocManagerReactor*> rs = mReactors;
    for (auto* r : rs) r->documentCreateStarted(nullptr);
    std::wstring name = L"Drawing" + std::to_wstring(++mNewCounter) + L".dwg";
    db->setFilename(name.c_str());
    const Korv::ErrorStatus es = adoptDocument(std::move(db), name, doc);
    if (doc != nullptr) doc->setNeverSaved(true);
    return es;
}

Korv::ErrorStatus KvApDocManager::openDocument(const wchar_t* winPath, KvApDocument*& doc) {
    doc = nullptr;
    if (!winPath || !*winPath) return Korv::eBadInput;
    std::string native = kv::WinPath::toNative(winPath);
    for (const auto& d : mDocs)
        if (kv::WinPath::toNative(d->fileName()) == native) {
            doc = d.get();
            return setCurDocument(doc);
        }
    std::vector<KvApDocManagerReactor*> rs = mReactors;
    for (auto* r : rs) r->documentCreateStarted(nullptr);
    std::unique_ptr<KvDbDatabase> db(new KvDbDatabase(false, false));
    if (kvdbIsDxfFileName(winPath)) {
        // A damaged DXF file opens with what was read completely; the status says so.
        Korv::ErrorStatus es = db->dxfIn(winPath);
        if (es != Korv::eOk && (es != Korv::eFileCorrupt || db->blockTableId().isNull())) return es;
        Korv::ErrorStatus adopted = adoptDocument(std::move(db), winPath, doc);
        return adopted != Korv::eOk ? adopted : es;
    }
    Korv::ErrorStatus es = db->readDwgFile(winPath, _SH_DENYWR);
    if (es != Korv::eOk) return es;
    return adoptDocument(std::move(db), winPath, doc);
}

void KvApDocManager::notifyToBeSaved(KvApDocument* doc) {
    std::vector<KvApDocManagerReactor*> rs = mReactors;
    for (auto* r : rs) r->documentToBeSaved(doc);
}
void KvApDocManager::notifySaved(KvApDocument* doc) {
    std::vector<KvApDocManagerReactor*> rs = mReactors;
    for (auto* r : rs) r->documentSaved(doc);
}

namespace {
// Editor events around writing a document's drawing.
void editorSaveEvents(KvApDocument* doc, const wchar_t* name, bool before) {
    KvDbDatabase* db = doc->database();
    std::wstring n = name;
    kvedEditor()->forEachReactor([&](KvEditorReactor* r) {
        if (before) r->beginSave(db, n.c_str());
        else r->saveComplete(db, n.c_str());
    });
}
// A name ending in .dxf is written as DXF, any other as our drawing file.
Korv::ErrorStatus writeDrawing(KvDbDatabase* db, const std::wstring& name, bool backup) {
    if (kvdbIsDxfFileName(name)) return db->dxfOut(name.c_str());
    return db->saveAs(name.c_str(), backup);
}
} // namespace

Korv::ErrorStatus KvApDocManager::saveDocument(KvApDocument* doc) {
    if (!doc) return Korv::eBadInput;
    notifyToBeSaved(doc);
    std::wstring name = doc->fileName();
    editorSaveEvents(doc, name.c_str(), true);
    Korv::ErrorStatus es = writeDrawing(doc->database(), name, true);
    if (es == Korv::eOk) {
        editorSaveEvents(doc, name.c_str(), false);
        notifySaved(doc);
    }
    return es;
}

Korv::ErrorStatus KvApDocManager::saveDocumentAs(KvApDocument* doc, const wchar_t* winPath) {
    if (!doc || !winPath || !*winPath) return Korv::eBadInput;
    notifyToBeSaved(doc);
    editorSaveEvents(doc, winPath, true);
    Korv::ErrorStatus es = writeDrawing(doc->database(), winPath, false);
    if (es != Korv::eOk) return es;
    doc->setFileName(winPath);
    doc->setNeverSaved(false);
    editorSaveEvents(doc, winPath, false);
    notifySaved(doc);
    return Korv::eOk;
}

Korv::ErrorStatus KvApDocManager::closeDocument(KvApDocument* doc) {
    auto it = std::find_if(mDocs.begin(), mDocs.end(), [&](const auto& d) { return d.get() == doc; });
    if (it == mDocs.end()) return Korv::eBadInput;
    std::vector<KvApDocManagerReactor*> rs = mReactors;
    for (auto* r : rs) r->documentToBeDestroyed(doc);
    if (mCurrent == doc) {
        KvApDocument* next = nullptr;
        for (const auto& d : mDocs)
            if (d.get() != doc) next = d.get();
        (void)setCurDocument(next); // another listed document, or none: cannot fail
    }
    std::wstring name = doc->fileName();
    std::unique_ptr<KvApDocument> gone = std::move(*it);
    mDocs.erase(it);
    gone.reset();
    for (auto* r : rs) r->documentDestroyed(name.c_str());
    return Korv::eOk;
}

void KvApDocManager::closeAll() {
    while (!mDocs.empty()) (void)closeDocument(mDocs.back().get()); // a listed document: cannot fail
    mNewCounter = 0;
}

Korv::ErrorStatus KvApDocManager::lockDocument(KvApDocument* doc, KvAp::DocLockMode mode, const wchar_t* global,
                                               const wchar_t*, bool) {
    if (!doc) return Korv::eBadInput;
    if (mRefuseLocks) return Korv::eInvalidContext;
    KvAp::DocLockMode before = doc->lockMode();
    ++doc->lockCounter();
    if (before != doc->lockMode()) {
        std::vector<KvApDocManagerReactor*> rs = mReactors;
        for (auto* r : rs) r->documentLockModeChanged(doc, before, mode, mode, global ? global : L"");
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvApDocManager::unlockDocument(KvApDocument* doc) {
    if (!doc) return Korv::eBadInput;
    if (doc->lockCounter() <= 0) return Korv::eNotApplicable;
    --doc->lockCounter();
    return Korv::eOk;
}

void KvApDocManager::addReactor(KvApDocManagerReactor* r) {
    if (r && std::find(mReactors.begin(), mReactors.end(), r) == mReactors.end()) mReactors.push_back(r);
}
void KvApDocManager::removeReactor(KvApDocManagerReactor* r) {
    mReactors.erase(std::remove(mReactors.begin(), mReactors.end(), r), mReactors.end());
}
void KvApDocManager::setLockChecking(bool on) { mLockChecking = on; }

Korv::ErrorStatus KvApDocManager::activateDocument(KvApDocument* doc, bool) {
    if (!mActivationEnabled && doc != mCurrent) return Korv::eNotApplicable;
    return setCurDocument(doc);
}
Korv::ErrorStatus KvApDocManager::disableDocumentActivation() {
    mActivationEnabled = false;
    return Korv::eOk;
}
Korv::ErrorStatus KvApDocManager::enableDocumentActivation() {
    mActivationEnabled = true;
    return Korv::eOk;
}
void KvApDocManager::executeInApplicationContext(void (*function)(void*), void* data) {
    if (function) function(data);
}

Korv::ErrorStatus KvApDocManager::sendStringToExecute(KvApDocument* doc, const wchar_t* text, bool activate, bool,
                                                      bool echoString) {
    if (!doc || !text) return Korv::eBadInput;
    if (std::none_of(mDocs.begin(), mDocs.end(), [&](const auto& d) { return d.get() == doc; })) return Korv::eBadInput;
    if (activate && doc != mCurrent) (void)activateDocument(doc); // listed, checked above: cannot fail
    // Split into inputs: a line end (or carriage return) ends one, the
    // character 27 is Escape; text after the last line end is one input too.
    std::vector<kvcore::InputItem> items;
    std::wstring cur;
    bool pendingText = false;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'\n' || *p == L'\r') {
            kvcore::InputItem it;
            it.kind = cur.empty() ? kvcore::InputItem::kEnter : kvcore::InputItem::kText;
            it.text = cur;
            items.push_back(it);
            cur.clear();
            pendingText = false;
        } else if (*p == 27) {
            if (pendingText) {
                kvcore::InputItem it;
                it.text = cur;
                items.push_back(it);
                cur.clear();
                pendingText = false;
            }
            kvcore::InputItem esc;
            esc.kind = kvcore::InputItem::kEscape;
            items.push_back(esc);
        } else {
            cur += *p;
            pendingText = true;
        }
    }
    if (pendingText) {
        kvcore::InputItem it;
        it.text = cur;
        items.push_back(it);
    }
    for (auto& it : items) it.echoed = echoString;
    if (KvEdCommandStack::instance().isCommandActive() && doc == mCurrent) {
        for (auto& it : items) it.sentToExecute = true;
        // Read by the next prompts before anything queued.
        kvcore::InputQueue::instance().pushFront(items);
        return Korv::eOk;
    }
    for (const auto& it : items) {
        if (it.kind == kvcore::InputItem::kEscape) continue; // nothing to cancel
        mPending.emplace_back(it.kind == kvcore::InputItem::kText ? it.text : std::wstring(), echoString);
    }
    return Korv::eOk;
}

void KvApDocManager::runPendingCommandText(const std::function<void(const std::wstring& line, bool echo)>& run) {
    while (!mPending.empty()) {
        const std::pair<std::wstring, bool> line = mPending.front();
        mPending.erase(mPending.begin());
        if (run) run(line.first, line.second);
    }
}

// ---- scoped locks ----------------------------------------------------------------------
KvAxDocLock::KvAxDocLock() { lock(KvApDocManager::instance().curDocument()); }
KvAxDocLock::KvAxDocLock(KvDbDatabase* db, DocLockType) {
    lock(db ? KvApDocManager::instance().document(db) : nullptr);
}
KvAxDocLock::KvAxDocLock(const KvDbObjectId& id, DocLockType) {
    KvDbDatabase* db = id.database();
    lock(db ? KvApDocManager::instance().document(db) : nullptr);
}
void KvAxDocLock::lock(KvApDocument* doc) {
    mDoc = doc;
    if (!doc) {
        mStatus = Korv::eOk; // a database without a document needs no lock
        return;
    }
    mStatus = KvApDocManager::instance().lockDocument(doc);
    mLocked = mStatus == Korv::eOk;
}
KvAxDocLock::~KvAxDocLock() {
    if (mLocked) (void)KvApDocManager::instance().unlockDocument(mDoc); // the lock taken by the constructor
}
