#pragma once
// Sets the modeler's absolute epsilon for one scope and puts the old value back.
#include "volumod/Epsilon.h"

class EpsAbsScope {
public:
    explicit EpsAbsScope(double eps) : mOld(Volumod::gEpsAbs) { Volumod::setEpsAbs(eps); }
    ~EpsAbsScope() { Volumod::setEpsAbs(mOld); }
    EpsAbsScope(const EpsAbsScope&) = delete;
    EpsAbsScope& operator=(const EpsAbsScope&) = delete;

private:
    double mOld;
};
