// The object-kind catalogue: persistent database codes of the object kinds.
#include "ZevaBaseDb/QzDbDefinesManager.h"

namespace {
// Database codes of kinds 0 to 105, what drawings store: the host's basic
// entities 0 to 39 keep their kind as code, the block definition is 1000, the
// architecture objects 41 to 64 are 2000 to 2023, the system's own entities and
// refined kinds 65 to 74 are 3000 to 3009, the style kinds 75 to 105 are 4001 to 4031.
int codeOf(int kind) {
    if (kind <= 39) return kind;
    if (kind == 40) return 1000;
    if (kind <= 64) return 2000 + (kind - 41);
    if (kind <= 74) return 3000 + (kind - 65);
    return 4001 + (kind - 75);
}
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
