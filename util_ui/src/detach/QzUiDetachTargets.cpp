/// \file The detail detach's targets in other drawings: a new drawing from a template, an
/// existing drawing, and the drawing a detail is linked to. The work on the other document runs
/// in the host's application context; the detail travels there as a clone of its block reference,
/// which then leaves the current drawing again.
#include "ZevaUtilUi/QzUiDetachTargets.h"

#include <cwchar>
#include <cwctype>
#include <string>

#include <unistd.h>

#include "ZevaUtilUi/QzUi2DUtils.h"
#include "ZevaUtilUi/QzUiDetachManager.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUiSelection.h"

namespace {

// What a mode routine hands to its callback besides the path: where mode 1 saves, whether it
// registers the new drawing, and the detail's reference in the source drawing.
std::wstring& detachTargetsOutputFolder() {
    static std::wstring folder;
    return folder;
}
bool detachTargetsRegisterNewDrawing = false;
KvDbObjectId detachTargetsSourceReference;

constexpr size_t kDetachTargetsPathLimit = 1023;

std::wstring detachTargetsSysVarText(const wchar_t* name) {
    resbuf rb{};
    if (kvedGetVar(name, &rb) != RTNORM) return std::wstring();
    std::wstring text;
    if (rb.restype == RTSTR && rb.resval.rstring != nullptr) text = rb.resval.rstring;
    if (rb.restype == RTSTR) kvutDelString(rb.resval.rstring);
    return text;
}

// Hands the path to the callbacks; false (nothing handed) for an empty or too long one.
bool detachTargetsSetCallbackPath(const wchar_t* path) {
    if (path == nullptr || *path == L'\0' || std::wcslen(path) > kDetachTargetsPathLimit) return false;
    std::wcsncpy(qzUiDetachCallbackPath(), path, kDetachTargetsPathLimit);
    qzUiDetachCallbackPath()[kDetachTargetsPathLimit] = L'\0';
    return true;
}

// "Die Zeichnung wurde nach <path> geschrieben.": every drawing the detach writes is named in full.
std::wstring detachTargetsWrittenText(const std::wstring& path) {
    std::wstring text = QelResMgr::getString(L"ZevaBaseUi", 10590);
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, path);
    return text;
}

void detachTargetsReport(void* status, Korv::ErrorStatus es) {
    if (status != nullptr) *static_cast<Korv::ErrorStatus*>(status) = es;
}

// The open document of that drawing file, file names compared without regard to case.
KvApDocument* detachTargetsOpenDocument(const wchar_t* path) {
    const std::wstring wanted = kv::fromUtf8(kv::WinPath::toNative(path));
    for (KvApDocument* doc : kvDocManager()->documents()) {
        const std::wstring name = kv::fromUtf8(kv::WinPath::toNative(doc->fileName()));
        if (name.size() != wanted.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < name.size(); ++i) same = std::towlower(name[i]) == std::towlower(wanted[i]);
        if (same) return doc;
    }
    return nullptr;
}

// The current drawing's file: folder (with its backslash) and name.
std::wstring detachTargetsCurrentDrawingPath() {
    return detachTargetsSysVarText(L"DWGPREFIX") + detachTargetsSysVarText(L"DWGNAME");
}

// Registers the drawing when the source drawing belongs to the current project and the
// drawing does not yet.
void detachTargetsRegisterLinkedDrawing(const std::wstring& sourceDrawing, const wchar_t* path) {
    bool currentIsMember = false;
    std::wstring folder;
    bool targetIsMember = true;
    if (isDrawingInProject(sourceDrawing.c_str(), currentIsMember) == Korv::eOk && currentIsMember &&
        projectFolder(folder) == Korv::eOk && isDrawingInProject(path, targetIsMember) == Korv::eOk && !targetIsMember)
        (void)registerInProject(path); // a failure leaves the project as it was
}

// A block name the target drawing does not use yet: the source's own, else "name_n" free in
// both drawings.
Korv::ErrorStatus detachTargetsFreeBlockName(KvDbDatabase* target, const KvDbObjectId& source) {
    if (source.database() == target) return Korv::eOk; // the clone shows the same block
    KvDbBlockReference* reference = nullptr;
    if (kvdbOpenObject(reference, source, KvDb::kForRead) != Korv::eOk) return Korv::eOk; // not a reference
    const KvDbObjectId blockId = reference->blockTableRecord();
    reference->close();
    KvDbBlockTable* targetTable = nullptr;
    if (const Korv::ErrorStatus es = target->getBlockTable(targetTable, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbBlockTableRecord* block = nullptr;
    if (const Korv::ErrorStatus es = kvdbOpenObject(block, blockId, KvDb::kForWrite); es != Korv::eOk) {
        targetTable->close();
        return es;
    }
    std::wstring name;
    (void)block->getName(name); // an open record always has a name
    Korv::ErrorStatus es = Korv::eOk;
    if (targetTable->has(name.c_str())) {
        KvDbBlockTable* sourceTable = nullptr;
        es = source.database()->getBlockTable(sourceTable, KvDb::kForRead);
        if (es == Korv::eOk) {
            std::wstring candidate;
            for (int n = 1;; ++n) {
                candidate = name + L"_" + std::to_wstring(n);
                if (!targetTable->has(candidate.c_str()) && !sourceTable->has(candidate.c_str())) break;
            }
            sourceTable->close();
            es = block->setName(candidate.c_str());
            QzUiDetachManager* manager = QzUiDetachManager::instance();
            if (es == Korv::eOk && manager->label == CString(name.c_str())) manager->label = candidate.c_str();
        }
    }
    block->close();
    targetTable->close();
    return es;
}

// Whether the drawing file may be written by this process (a file not there yet may be made).
bool detachTargetsWritable(const wchar_t* path) {
    const std::string native = kv::WinPath::toNative(path);
    return ::access(native.c_str(), F_OK) != 0 || ::access(native.c_str(), W_OK) == 0;
}

void detachTargetsZoomExtents(KvApDocument* doc) {
    (void)kvDocManager()->sendStringToExecute(doc, L"_Zoom\n", true, false, true);
    (void)kvDocManager()->sendStringToExecute(doc, L"_e\n", true, false, true);
}

// Runs a callback for a mode routine and gives its status; 124 without a current document.
Korv::ErrorStatus detachTargetsRun(void (*callback)(void*), const wchar_t* path) {
    if (kvDocManager()->curDocument() == nullptr) return Korv::eNoDrawing;
    if (!detachTargetsSetCallbackPath(path)) return Korv::eBadInput;
    Korv::ErrorStatus status = Korv::eOk;
    // The other document becomes the active one, but the command that asked goes on in its own
    // drawing (its references and marker are restored there), as it would until it ends.
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    kvDocManager()->executeInApplicationContext(callback, &status);
    kvdbHostApplicationServices()->setWorkingDatabase(working);
    return status;
}

// The other half of a mode routine: the detail's temporary block leaves the current drawing.
void detachTargetsDropSource() {
    (void)eraseDeep(detachTargetsSourceReference); // made by this run: it opens
    detachTargetsSourceReference = KvDbObjectId();
}

} // namespace

Korv::ErrorStatus cloneIntoDrawing(KvDbDatabase* target, const KvDbObjectId& source, KvDbObjectId& clone) {
    clone = KvDbObjectId();
    if (target == nullptr) return Korv::eNoDrawing;
    if (source.isNull()) return Korv::eDataMissing;
    // Records of the same name are kept in the target; a block of the detail's name there
    // would stand in for the detail, so the detail's block takes a name of its own.
    if (const Korv::ErrorStatus es = detachTargetsFreeBlockName(target, source); es != Korv::eOk) return es;
    const KvDbObjectId space =
        QzUi2DUtils::instance()->isPaperSpace() ? target->paperSpaceId() : target->modelSpaceId();
    KvDbObjectIdArray ids;
    ids.append(source);
    KvDbIdMapping map;
    const Korv::ErrorStatus es = target->wblockCloneObjects(ids, space, map, KvDb::kDrcIgnore);
    KvDbIdPair pair;
    pair.setKey(source);
    if (map.compute(pair) && pair.isCloned()) clone = pair.value();
    return es;
}

KvGePoint3d askInsertionPoint() {
    QelUiPointPrompt prompt(zeva::utilui::text(1054).GetString());
    return prompt.run() == QelUiPrompt::kValid ? prompt.point() : KvGePoint3d::kOrigin;
}

void newDrawingCallback(void* status) {
    KvApDocManager* dm = kvDocManager();
    KvApDocument* source = dm->curDocument();
    KvApDocument* doc = nullptr;
    Korv::ErrorStatus es = dm->newDocumentFromTemplate(qzUiDetachCallbackPath(), doc);
    if (es != Korv::eOk) return detachTargetsReport(status, es); // no document made: the source stays current
    es = dm->lockDocument(doc, KvAp::kWrite, nullptr, nullptr, true);
    QzUiDetachManager* manager = QzUiDetachManager::instance();
    std::wstring path;
    if (es == Korv::eOk) {
        KvDbObjectId clone;
        es = cloneIntoDrawing(doc->database(), detachTargetsSourceReference, clone);
        if (es == Korv::eOk && clone.isNull()) es = Korv::eNotCreated;
        if (es == Korv::eOk) {
            path = uniqueDrawingPath(detachTargetsOutputFolder() + L"\\" + manager->label.GetString());
            kv::noteWriteError(0);
            es = dm->saveDocumentAs(doc, path.c_str());
            if (es != Korv::eOk) kv::reportFailedWrite(path, es); // names the drawing and the reason
        }
        (void)dm->unlockDocument(doc); // locked just above
    }
    if (es != Korv::eOk) {
        // A drawing that was not saved is no detail drawing: it goes, the source comes back.
        (void)dm->closeDocument(doc); // listed: cannot fail
        if (source != nullptr) (void)dm->setCurDocument(source);
        return detachTargetsReport(status, es);
    }
    manager->fileName = path.c_str();
    kvutPrintf(L"\n%s\n", detachTargetsWrittenText(path).c_str());
    if (detachTargetsRegisterNewDrawing) (void)registerInProject(path.c_str()); // a failure leaves the project
    detachTargetsZoomExtents(doc);
    detachTargetsReport(status, Korv::eOk);
}

void openDrawingCallback(void* status) {
    KvApDocManager* dm = kvDocManager();
    KvApDocument* source = dm->curDocument();
    const wchar_t* path = qzUiDetachCallbackPath();
    // A drawing whose file cannot be written would take a detail nobody can keep.
    if (!detachTargetsWritable(path)) return detachTargetsReport(status, Korv::eAccessDenied);
    KvApDocument* doc = detachTargetsOpenDocument(path);
    const bool opened = doc == nullptr;
    Korv::ErrorStatus es = opened ? dm->openDocument(path, doc) : dm->activateDocument(doc);
    if (es != Korv::eOk) {
        if (opened && doc != nullptr) (void)dm->closeDocument(doc); // a damaged file half read
        if (source != nullptr) (void)dm->setCurDocument(source);
        return detachTargetsReport(status, es);
    }
    if ((es = dm->lockDocument(doc, KvAp::kWrite, nullptr, nullptr, true)) != Korv::eOk) {
        if (opened) (void)dm->closeDocument(doc); // nothing changed in it
        if (source != nullptr) (void)dm->setCurDocument(source);
        return detachTargetsReport(status, es);
    }
    KvDbObjectId clone;
    es = cloneIntoDrawing(doc->database(), detachTargetsSourceReference, clone);
    if (es == Korv::eOk && clone.isNull()) es = Korv::eNotCreated;
    QzUiDetachManager* manager = QzUiDetachManager::instance();
    if (es == Korv::eOk) {
        manager->setBasePoint(askInsertionPoint());
        KvDbBlockReference* reference = nullptr;
        if (kvdbOpenObject(reference, clone, KvDb::kForWrite) == Korv::eOk) {
            (void)reference->setPosition(manager->basePoint);
            reference->close();
        }
        (void)dm->sendStringToExecute(doc, L"ZEVA_DUMMY\n", true, false, false);
    }
    (void)dm->unlockDocument(doc); // locked just above
    if (es != Korv::eOk && opened) {
        (void)dm->closeDocument(doc); // nothing was added to it
        if (source != nullptr) (void)dm->setCurDocument(source);
    }
    detachTargetsReport(status, es);
}

void showDrawingCallback(void* status) {
    KvApDocManager* dm = kvDocManager();
    const wchar_t* path = qzUiDetachCallbackPath();
    if (KvApDocument* open = detachTargetsOpenDocument(path)) {
        const Korv::ErrorStatus es = dm->activateDocument(open);
        if (es == Korv::eOk) open->setWindowState(0);
        return detachTargetsReport(status, es);
    }
    KvApDocument* source = dm->curDocument();
    KvApDocument* doc = nullptr;
    const Korv::ErrorStatus es = dm->openDocument(path, doc);
    if (es != Korv::eOk) {
        if (doc != nullptr) (void)dm->closeDocument(doc); // a damaged file half read
        if (source != nullptr) (void)dm->setCurDocument(source);
        return detachTargetsReport(status, es);
    }
    detachTargetsZoomExtents(dm->curDocument());
    detachTargetsReport(status, Korv::eOk);
}

Korv::ErrorStatus showDrawing(const wchar_t* path) { return detachTargetsRun(&showDrawingCallback, path); }

Korv::ErrorStatus QzUiDetachManager::outputToNewDrawing(const CString& templatePath) {
    detachTargetsRegisterNewDrawing = false;
    basePoint = KvGePoint3d::kOrigin;
    fileName = L""; // set once a drawing holds the detail, never left from an earlier run
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return Korv::eNoDrawing;
    if (templatePath.IsEmpty() || static_cast<size_t>(templatePath.GetLength()) > kDetachTargetsPathLimit)
        return Korv::eBadInput; // nothing is built for a template no callback could be given
    const std::wstring prefix = detachTargetsSysVarText(L"DWGPREFIX");
    detachTargetsOutputFolder() = prefix.empty() ? prefix : prefix.substr(0, prefix.size() - 1);
    bool member = false;
    std::wstring folder;
    if (isDrawingInProject((prefix + detachTargetsSysVarText(L"DWGNAME")).c_str(), member) == Korv::eOk && member &&
        projectFolder(folder) == Korv::eOk) {
        detachTargetsOutputFolder() = folder;
        detachTargetsRegisterNewDrawing = true;
    }
    KvDbObjectId reference;
    if (const Korv::ErrorStatus es = buildBlock(reference); es != Korv::eOk) return es;
    detachTargetsSourceReference = reference;
    const Korv::ErrorStatus es = detachTargetsRun(&newDrawingCallback, templatePath.GetString());
    detachTargetsDropSource();
    return es;
}

Korv::ErrorStatus QzUiDetachManager::outputToDrawing(const CString& drawingPath) {
    basePoint = KvGePoint3d::kOrigin;
    fileName = L"";
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return Korv::eNoDrawing;
    if (drawingPath.IsEmpty() || static_cast<size_t>(drawingPath.GetLength()) > kDetachTargetsPathLimit)
        return Korv::eBadInput;
    const std::wstring currentDrawing = detachTargetsCurrentDrawingPath();
    KvDbObjectId reference;
    if (const Korv::ErrorStatus es = buildBlock(reference); es != Korv::eOk) return es;
    detachTargetsSourceReference = reference;
    const Korv::ErrorStatus es = detachTargetsRun(&openDrawingCallback, drawingPath.GetString());
    detachTargetsDropSource();
    if (es != Korv::eOk) return es;
    // The marker names the drawing only once it holds the detail.
    fileName = drawingPath;
    detachTargetsRegisterLinkedDrawing(currentDrawing, drawingPath.GetString());
    return Korv::eOk;
}

Korv::ErrorStatus QzUiDetachManager::linkToDrawing(const CString& drawingPath) {
    fileName = L"";
    const std::wstring path = drawingPath.GetString();
    const std::wstring currentDrawing = detachTargetsCurrentDrawingPath();
    const Korv::ErrorStatus es = showDrawing(path.c_str());
    if (es != Korv::eOk) return es; // the marker names no drawing it cannot show
    fileName = path.c_str();
    detachTargetsRegisterLinkedDrawing(currentDrawing, path.c_str());
    return Korv::eOk;
}
