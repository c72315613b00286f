#pragma once
/// \file Sets the host geometry library's global tolerance for a scope and gives the
/// caller's values back on every path, exceptions included (internal to the module).
#include "kvge/KvGeTol.h"

class QzGeTolScope {
public:
    explicit QzGeTolScope(double both) : mSaved(KvGeContext::gTol) { set(both); }
    ~QzGeTolScope() { KvGeContext::gTol = mSaved; }
    QzGeTolScope(const QzGeTolScope&) = delete;
    QzGeTolScope& operator=(const QzGeTolScope&) = delete;
    void set(double both) {
        KvGeContext::gTol.setEqualPoint(both);
        KvGeContext::gTol.setEqualVector(both);
    }
    void restore() { KvGeContext::gTol = mSaved; }

private:
    KvGeTol mSaved;
};
