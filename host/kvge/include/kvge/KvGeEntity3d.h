#pragma once
/// \file Base of 3D geometric entities.

#include <kvge/KvGeMatrix3d.h>

class KV_EXPORT KvGeEntity3d {
public:
    virtual ~KvGeEntity3d() = default;
    virtual KvGe::EntityId type() const = 0;
    virtual bool isKindOf(KvGe::EntityId t) const { return t == KvGe::kEntity3d || t == type(); }
    /// A new copy owned by the caller.
    virtual KvGeEntity3d* copy() const = 0;
    virtual KvGeEntity3d& transformBy(const KvGeMatrix3d& m) = 0;
    virtual bool isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol = KvGeContext::gTol) const = 0;
    virtual bool isOn(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const = 0;
    KvGeEntity3d& translateBy(const KvGeVector3d& v) { return transformBy(KvGeMatrix3d::translation(v)); }
};
