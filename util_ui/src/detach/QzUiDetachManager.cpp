/// \file The detail detach's record of one run and its basic operations.
#include "ZevaUtilUi/QzUiDetachManager.h"

#include "kvdb/KvDbEntity.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

wchar_t detachCallbackPath[1024] = {0};

std::unique_ptr<QzUiDetachManager>& detachManagerHolder() {
    static std::unique_ptr<QzUiDetachManager> holder;
    return holder;
}

} // namespace

wchar_t* qzUiDetachCallbackPath() { return detachCallbackPath; }

QzUiDetachManager* QzUiDetachManager::instance() {
    std::unique_ptr<QzUiDetachManager>& holder = detachManagerHolder();
    if (holder == nullptr) holder.reset(new QzUiDetachManager);
    return holder.get();
}

QzUiDetachManager::QzUiDetachManager() { detachCallbackPath[0] = L'\0'; }

QzUiDetachManager::~QzUiDetachManager() {
    clearEntities();
    clearLabelText();
    delete boundary;
}

void QzUiDetachManager::setLabel(const CString& text) {
    if (!text.IsEmpty()) label = text;
}

void QzUiDetachManager::setBasePoint(const KvGePoint3d& point) { basePoint = KvGePoint3d(point.x, point.y, 0); }

void QzUiDetachManager::clearLabelText() {
    delete labelText;
    labelText = nullptr;
}

void QzUiDetachManager::clearEntities() {
    for (auto& entry : entities) delete entry.second;
    entities.clear();
}

void QzUiDetachManager::computeViewPlane(KvGePlane& plane) const {
    const KvGeVector3d normal = QelDispRepManager::currentViewDirection().normal();
    plane = KvGePlane(KvGePoint3d::kOrigin, normal);
}

void QzUiDetachManager::setTranslation(const KvGePoint3d& to, const KvGePoint3d& from) {
    transform.setToTranslation(KvGeVector3d(to.x - from.x, to.y - from.y, 0));
}
