#pragma once
// The solid modeler's absolute epsilon set for a scope and restored however the scope ends.
#include "volumod/Epsilon.h"

namespace zr {
class EpsAbsScope {
public:
    explicit EpsAbsScope(double eps) : mPrevious(Volumod::gEpsAbs) { Volumod::setEpsAbs(eps); }
    ~EpsAbsScope() { Volumod::setEpsAbs(mPrevious); }
    EpsAbsScope(const EpsAbsScope&) = delete;
    EpsAbsScope& operator=(const EpsAbsScope&) = delete;

private:
    double mPrevious;
};
} // namespace zr
