#pragma once
/// \file Base of 2D geometric entities.

#include <kvge/KvGeMatrix2d.h>

class KV_EXPORT KvGeEntity2d {
public:
    virtual ~KvGeEntity2d() = default;
    /// The entity type number (KvGe::EntityId).
    virtual KvGe::EntityId type() const = 0;
    virtual bool isKindOf(KvGe::EntityId t) const { return t == KvGe::kEntity2d || t == type(); }
    /// A new copy owned by the caller.
    virtual KvGeEntity2d* copy() const = 0;
    virtual KvGeEntity2d& transformBy(const KvGeMatrix2d& m) = 0;
    virtual bool isEqualTo(const KvGeEntity2d& other, const KvGeTol& tol = KvGeContext::gTol) const = 0;
    KvGeEntity2d& translateBy(const KvGeVector2d& v) { return transformBy(KvGeMatrix2d::translation(v)); }
};
