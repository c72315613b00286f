#pragma once
// Marks a mass element as a composite roof the way the composite roof command files it: its
// properties record with the version pair and the composite roof's kind, 19.
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvdb/resbuf.h"

namespace testkit {

inline Korv::ErrorStatus markCompositeRoof(const KvDbObjectId& id) {
    resbuf* chain = nullptr;
    resbuf* tail = nullptr;
    for (const int v : {0, 0, 19}) {
        resbuf* rb = kvutNewRb(70);
        rb->resval.rint = static_cast<short>(v);
        (tail != nullptr ? tail->rbnext : chain) = rb;
        tail = rb;
    }
    const Korv::ErrorStatus es = QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, L"ZINTARELX2000_PROPS");
    kvutRelRb(chain);
    return es;
}

} // namespace testkit
