#include "qelbase/QelHostHooks.h"

#include "kvdb/KvDbDatabase.h"

namespace qel {

namespace {
ForEachDocumentFn& forEachHook() {
    static auto* hook = new ForEachDocumentFn();
    return *hook;
}
DocumentLockFn& lockHook() {
    static auto* hook = new DocumentLockFn();
    return *hook;
}
FutureDrawingTest gFutureTest = nullptr;
} // namespace

void setForEachDocument(ForEachDocumentFn fn) { forEachHook() = std::move(fn); }

void forEachDocument(const std::function<void(void* document)>& fn) {
    if (forEachHook()) forEachHook()(fn);
}

void setCurrentDocumentLock(DocumentLockFn fn) { lockHook() = std::move(fn); }

std::function<void()> lockCurrentDocument() { return lockHook() ? lockHook()() : std::function<void()>(); }

void setFutureDrawingTest(FutureDrawingTest test) { gFutureTest = test; }

bool isFutureDrawing(KvDbDatabase* database) {
    if (database == nullptr) return false;
    // Without an installed test the drawing answers for itself: it knows the
    // file version it was read from.
    if (gFutureTest == nullptr) return database->isFutureDrawing();
    return gFutureTest(database);
}

} // namespace qel
