// A geometric object's own axes and the objects anchored to it; the diagnostic routine.
#include <mutex>
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDiagnostic.h"
#include "qelbase/QelDbGeo.h"

void QelDbGeo::getAxes(KvGeVector3d& xAxis, KvGeVector3d& yAxis, KvGeVector3d& zAxis) const {
    assertReadEnabled();
    KvGeVector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
    for (int c = 0; c < 3; ++c) {
        KvGeVector3d v(mEcs(0, c), mEcs(1, c), mEcs(2, c));
        if (v.length() > 0) v.normalize();
        else v = KvGeVector3d(c == 0 ? 1 : 0, c == 1 ? 1 : 0, c == 2 ? 1 : 0);
        *axes[c] = v;
    }
}

Korv::ErrorStatus QelDbGeo::getAttachedObjects(KvDbObjectIdArray& ids) const {
    assertReadEnabled();
    const KvDbObjectId self = objectId();
    if (self.isNull() || ownerId().isNull()) return Korv::eOk;
    KvDbBlockTableRecord* block = nullptr;
    const Korv::ErrorStatus es = kvdbOpenObject(block, ownerId(), KvDb::kForRead);
    if (es != Korv::eOk) return es;
    for (const KvDbObjectId& id : block->entityIds()) {
        if (id == self) continue;
        QelDbGeo* other = nullptr;
        if (kvdbOpenObject(other, id, KvDb::kForRead) != Korv::eOk) continue;
        QelDbAnchor* anchor = nullptr;
        if (other->openAnchor(anchor, KvDb::kForRead) == Korv::eOk) {
            if (anchor->referencedElementId() == self) ids.append(id);
            other->closeAnchor(anchor);
        }
        other->close();
    }
    block->close();
    return Korv::eOk;
}

// ---- the diagnostic routine ---------------------------------------------------------

namespace {
std::mutex& diagnosticLock() {
    static std::mutex m;
    return m;
}
std::vector<std::wstring>& diagnosticTexts() {
    static std::vector<std::wstring> texts;
    return texts;
}
std::vector<std::wstring>& notImplementedTexts() {
    static std::vector<std::wstring> texts;
    return texts;
}
} // namespace

void qelDiagnostic(const wchar_t* text) {
    std::lock_guard<std::mutex> g(diagnosticLock());
    diagnosticTexts().push_back(text != nullptr ? text : L"");
}

std::vector<std::wstring> qelDiagnostics() {
    std::lock_guard<std::mutex> g(diagnosticLock());
    return diagnosticTexts();
}

void qelClearDiagnostics() {
    std::lock_guard<std::mutex> g(diagnosticLock());
    diagnosticTexts().clear();
    notImplementedTexts().clear();
}

void qelNotImplemented(const wchar_t* operation) {
    std::lock_guard<std::mutex> g(diagnosticLock());
    notImplementedTexts().push_back(operation != nullptr ? operation : L"");
}

std::vector<std::wstring> qelNotImplementedReports() {
    std::lock_guard<std::mutex> g(diagnosticLock());
    return notImplementedTexts();
}
