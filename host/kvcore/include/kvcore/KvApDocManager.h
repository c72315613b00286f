#pragma once
/// \file Documents: a document owns one drawing database, a lock and a file
/// name; the document manager opens, creates, saves and closes them and tells
/// its reactors.
///
/// Document locks: a lock answers 0, also when the caller holds the document
/// already (nesting is counted) and for a database that has no document.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"

class KvDbDatabase;
class KvApDocument;
class KvEdInputPointManager;
class KvDrawingStatusBar;

namespace KvAp {
enum DocLockMode {
    kNone = 0,
    kAutoWrite = 1,
    kNotLocked = 2,
    kWrite = 4,
    kProtectedAutoWrite = 20,
    kRead = 32,
    kXWrite = 64
};
} // namespace KvAp

class KV_EXPORT KvApDocument {
public:
    ~KvApDocument();
    KvDbDatabase* database() const { return mDb.get(); }
    /// Windows-form file name ("C:\\out\\EFH.dwg"); "Drawing1.dwg" style for a new one.
    const wchar_t* fileName() const { return mFileName.c_str(); }
    /// The name without folder.
    std::wstring docTitle() const;
    /// True for a drawing made new (blank or from a template) and never saved under a name
    /// of its own: its folder is the host's default drawing folder (DWGPREFIX).
    bool isNeverSaved() const { return mNeverSaved; }
    KvAp::DocLockMode lockMode(bool includeMyLocks = true) const;
    int lockCount() const { return mLockCount; }
    bool isReadOnly() const { return mReadOnly; }
    /// The document window's state: 0 normal, 1 minimised, 2 maximised (recorded for tests).
    int windowState() const { return mWindowState; }
    void setWindowState(int state) { mWindowState = state; }

    // Host internals.
    KvApDocument(std::unique_ptr<KvDbDatabase> db, std::wstring fileName);
    void setFileName(const std::wstring& name) { mFileName = name; }
    void setNeverSaved(bool neverSaved) { mNeverSaved = neverSaved; }
    int& lockCounter() { return mLockCount; }
    /// The pick-first selection and the previous selection ("_P"), in order.
    std::vector<KvDbObjectId>& pickFirstIds() { return mPickFirst; }
    std::vector<KvDbObjectId>& previousSelection() { return mPrevious; }
    /// Point monitors and input-context reactors of the document.
    KvEdInputPointManager* inputPointManager() const { return mInputPoints.get(); }
    /// The current user coordinate system: UCS coordinates to world (world by default).
    KvGeMatrix3d& ucsToWorld() { return mUcs; }
    /// The document's drawing status bar (kvedDrawingStatusBar).
    KvDrawingStatusBar* drawingStatusBar() const { return mStatusBar.get(); }

private:
    std::unique_ptr<KvDbDatabase> mDb;
    std::vector<KvDbObjectId> mPickFirst, mPrevious;
    KvGeMatrix3d mUcs;
    std::unique_ptr<KvEdInputPointManager> mInputPoints;
    std::unique_ptr<KvDrawingStatusBar> mStatusBar;
    std::wstring mFileName;
    bool mNeverSaved = false;
    int mLockCount = 0;
    bool mReadOnly = false;
    int mWindowState = 0;
};

/// Receives document events; every callback does nothing by default.
class KV_EXPORT KvApDocManagerReactor {
public:
    virtual ~KvApDocManagerReactor();
    virtual void documentCreateStarted(KvApDocument* doc);
    virtual void documentCreated(KvApDocument* doc);
    virtual void documentToBeDestroyed(KvApDocument* doc);
    virtual void documentDestroyed(const wchar_t* fileName);
    virtual void documentLockModeChanged(KvApDocument* doc, KvAp::DocLockMode myPreviousMode,
                                         KvAp::DocLockMode myCurrentMode, KvAp::DocLockMode currentMode,
                                         const wchar_t* globalCommandName);
    virtual void documentBecameCurrent(KvApDocument* doc);
    virtual void documentToBeActivated(KvApDocument* doc);
    virtual void documentToBeDeactivated(KvApDocument* doc);
    virtual void documentActivated(KvApDocument* doc);
    /// Before the drawing is written (SAVE, SAVEAS).
    virtual void documentToBeSaved(KvApDocument* doc);
    virtual void documentSaved(KvApDocument* doc);
};

class KV_EXPORT KvApDocManager {
public:
    static KvApDocManager& instance();

    std::vector<KvApDocument*> documents() const;
    int documentCount() const { return static_cast<int>(mDocs.size()); }
    KvApDocument* curDocument() const { return mCurrent; }
    KvApDocument* mdiActiveDocument() const { return mCurrent; }
    /// Makes `doc` current (null: none) and the working database its drawing.
    /// Reactors: documentToBeDeactivated (old), documentToBeActivated,
    /// documentBecameCurrent, documentActivated (new).
    [[nodiscard]] Korv::ErrorStatus setCurDocument(KvApDocument* doc, KvAp::DocLockMode mode = KvAp::kNone,
                                                   bool activate = true);
    /// Makes `doc` the active document; 2 (not applicable) while document
    /// activation is disabled (the current document stays).
    [[nodiscard]] Korv::ErrorStatus activateDocument(KvApDocument* doc, bool bPassScript = false);
    /// Document activation by the user or by activateDocument (opening and
    /// creating documents still make them current).
    [[nodiscard]] Korv::ErrorStatus disableDocumentActivation();
    [[nodiscard]] Korv::ErrorStatus enableDocumentActivation();
    bool isDocumentActivationEnabled() const { return mActivationEnabled; }
    /// Runs the function at once (the host has one thread and no fibres).
    void executeInApplicationContext(void (*function)(void* data), void* data);
    /// The document that owns a database; null for a side database.
    KvApDocument* document(const KvDbDatabase* db) const;

    /// A new document with a default drawing named "DrawingN.dwg"; it becomes
    /// current. eOk with the document in `doc`.
    [[nodiscard]] Korv::ErrorStatus newDocument(KvApDocument*& doc);
    /// The folder of drawings never saved (Windows form, ending in "\\"): KORVEX_DRAWING_FOLDER
    /// when set, else "C:\\Users\\<user>\\Documents\\"; made when it does not exist yet.
    static std::wstring defaultDrawingFolder();
    /// A new document whose drawing is a copy of the template file (Windows-form path), named
    /// "DrawingN.dwg" like newDocument, so a later SAVE never writes over the template; the
    /// template file is not kept open. It becomes current. The statuses of
    /// KvDbDatabase::readDwgFile (76 missing, 364 no drawing file, 358 damaged), 3 for an empty
    /// path; on failure no document is made and the current one stays.
    [[nodiscard]] Korv::ErrorStatus newDocumentFromTemplate(const wchar_t* templatePath, KvApDocument*& doc);
    /// Opens a drawing file (Windows-form path) as a new document that becomes
    /// current; the statuses of KvDbDatabase::readDwgFile. A file that is open
    /// in a document already makes that document current and answers eOk. A
    /// DXF file (.dxf) is read by dxfIn; a damaged one opens with what was read
    /// completely and answers eFileCorrupt with the document set.
    [[nodiscard]] Korv::ErrorStatus openDocument(const wchar_t* winPath, KvApDocument*& doc);
    /// Saves the document's drawing under its name (SAVE); backup as SAVE makes one.
    [[nodiscard]] Korv::ErrorStatus saveDocument(KvApDocument* doc);
    /// Saves under a new name and renames the document (SAVEAS); a name ending
    /// in .dxf writes DXF (also for a later SAVE).
    [[nodiscard]] Korv::ErrorStatus saveDocumentAs(KvApDocument* doc, const wchar_t* winPath);
    /// Closes the document without saving; the next document becomes current.
    [[nodiscard]] Korv::ErrorStatus closeDocument(KvApDocument* doc);
    /// Closes every document (host shut-down and tests).
    void closeAll();

    /// Locks the document for the caller; 0 on success and on re-entry (counted).
    [[nodiscard]] Korv::ErrorStatus lockDocument(KvApDocument* doc, KvAp::DocLockMode mode = KvAp::kWrite,
                                                 const wchar_t* globalCmdName = nullptr,
                                                 const wchar_t* localCmdName = nullptr, bool prompt = true);
    [[nodiscard]] Korv::ErrorStatus unlockDocument(KvApDocument* doc);
    /// Testing: while set, every lockDocument is refused with 123 (another
    /// process holds the document, as the real host answers).
    void setRefuseLocks(bool on) { mRefuseLocks = on; }
    bool refusesLocks() const { return mRefuseLocks; }

    void addReactor(KvApDocManagerReactor* reactor);
    void removeReactor(KvApDocManagerReactor* reactor);

    /// Strict lock checking: a write open in a document's drawing outside a
    /// command and without the document lock answers 320. Off by default.
    void setLockChecking(bool on);
    bool lockChecking() const { return mLockChecking; }
    /// The command nesting depth the check treats as "inside a command".
    int& commandDepth() { return mCommandDepth; }

    /// Sends text to the document's command line. While a command runs the text
    /// goes to the front of the input queue and the next prompts read it (a line
    /// end ends one input, an empty line is Enter, the character 27 is Escape);
    /// otherwise it waits for the next idle (runPendingCommandText). Without
    /// `echoString` the prompts show nothing of what they read of it.
    [[nodiscard]] Korv::ErrorStatus sendStringToExecute(KvApDocument* doc, const wchar_t* text, bool activate = true,
                                                        bool wrapUpInactiveDoc = false, bool echoString = true);
    /// Host (idle): hands the waiting text of sendStringToExecute to `run`, one
    /// command line at a time with whether it was sent with echo, and forgets it.
    void runPendingCommandText(const std::function<void(const std::wstring& line, bool echo)>& run);
    bool hasPendingCommandText() const { return !mPending.empty(); }

    /// Host: tells the reactors that `doc` is about to be saved / was saved.
    void notifyToBeSaved(KvApDocument* doc);
    void notifySaved(KvApDocument* doc);

private:
    KvApDocManager();
    [[nodiscard]] Korv::ErrorStatus adoptDocument(std::unique_ptr<KvDbDatabase> db, const std::wstring& name,
                                                  KvApDocument*& doc);
    std::vector<std::unique_ptr<KvApDocument>> mDocs;
    std::vector<KvApDocManagerReactor*> mReactors;
    KvApDocument* mCurrent = nullptr;
    std::vector<std::pair<std::wstring, bool>> mPending; // line, echo
    int mNewCounter = 0;
    int mCommandDepth = 0;
    bool mLockChecking = false;
    bool mRefuseLocks = false;
    bool mActivationEnabled = true;
};

/// The document manager.
KV_EXPORT KvApDocManager* kvDocManagerPtr();
inline KvApDocManager* kvDocManager() { return kvDocManagerPtr(); }

/// Scoped document lock. lockStatus() is 0 when the lock is held (also on
/// re-entry and for a database without document); the lock is released by the
/// destructor.
class KV_EXPORT KvAxDocLock {
public:
    enum DocLockType { kNormal = 0, kCurDocSwitch = 1 };
    /// Locks the current document.
    KvAxDocLock();
    /// Locks the document that owns the database.
    explicit KvAxDocLock(KvDbDatabase* db, DocLockType type = kNormal);
    /// Locks the document that owns the object's database.
    explicit KvAxDocLock(const KvDbObjectId& id, DocLockType type = kNormal);
    ~KvAxDocLock();
    [[nodiscard]] Korv::ErrorStatus lockStatus() const { return mStatus; }

private:
    void lock(KvApDocument* doc);
    KvApDocument* mDoc = nullptr;
    Korv::ErrorStatus mStatus = Korv::eOk;
    bool mLocked = false;
    KvAxDocLock(const KvAxDocLock&) = delete;
    KvAxDocLock& operator=(const KvAxDocLock&) = delete;
};
