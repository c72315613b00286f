#include "qelbase/QelStreamKvGi.h"

KV_DEFINE_MEMBERS_CREATABLE(QelStreamKvGi, QelStreamKorv, 0, 0, 0, nullptr, nullptr)

QelStreamKvGi::QelStreamKvGi() = default;
QelStreamKvGi::~QelStreamKvGi() = default;

void QelStreamKvGi::pushClipBoundary(KvGiClipBoundary* boundary) {
    if (boundary != nullptr) mClips.push(*boundary);
}

void QelStreamKvGi::popClipBoundary() { mClips.pop(); }
