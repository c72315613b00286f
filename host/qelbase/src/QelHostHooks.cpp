#include "qelbase/QelHostHooks.h"

namespace qel {

namespace {
ForEachDocumentFn& forEachHook() {
    static auto* hook = new ForEachDocumentFn();
    return *hook;
}
FutureDrawingTest gFutureTest = nullptr;
} // namespace

void setForEachDocument(ForEachDocumentFn fn) { forEachHook() = std::move(fn); }

void forEachDocument(const std::function<void(void* document)>& fn) {
    if (forEachHook()) forEachHook()(fn);
}

void setFutureDrawingTest(FutureDrawingTest test) { gFutureTest = test; }

bool isFutureDrawing(KvDbDatabase* database) {
    if (database == nullptr || gFutureTest == nullptr) return false;
    return gFutureTest(database);
}

} // namespace qel
