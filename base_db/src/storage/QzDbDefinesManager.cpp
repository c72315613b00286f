// The object-kind catalogue: persistent database codes of the object kinds.
#include "ZevaBaseDb/QzDbDefinesManager.h"

namespace {
// Database codes of kinds 0 to 105. Codes are what drawings store: they never
// change once released. Kinds map to codes 1000 + kind, except kind 0 (no
// object), which is filed as 0.
int codeOf(int kind) { return kind == 0 ? 0 : 1000 + kind; }
} // namespace

QzDbDefinesManager::QzDbDefinesManager() {
    for (int kind = 0; kind < kObjectKindCount; ++kind) mKindByCode[codeOf(kind)] = kind;
}

QzDbDefinesManager& QzDbDefinesManager::instance() {
    static QzDbDefinesManager catalogue;
    return catalogue;
}

int QzDbDefinesManager::objectDbCode(int kind) const {
    if (kind < 0 || kind >= kObjectKindCount) return -1;
    return codeOf(kind);
}

int QzDbDefinesManager::objectFromDbCode(int code) const {
    auto it = mKindByCode.find(code);
    return it == mKindByCode.end() ? -1 : it->second;
}
