#include <volumod/Epsilon.h>

#include <atomic>
#include <cmath>

namespace Volumod {

double gEpsAbs = 1e-6;
double gEpsNor = 1e-6;
double gEpsNorSqrd = 1e-12;

namespace {
std::atomic<bool> gKeepInputs{true};
}

void setEpsAbs(double eps) { gEpsAbs = std::fabs(eps); }

void setEpsNor(double eps) {
    gEpsNor = std::fabs(eps);
    gEpsNorSqrd = gEpsNor * gEpsNor;
}

bool keepInputBodiesWhenBooleanOperationsFail() { return gKeepInputs.load(); }

void setKeepInputBodiesWhenBooleanOperationsFail(bool keep) { gKeepInputs.store(keep); }

void resetEpsilons() {
    setEpsAbs(1e-6);
    setEpsNor(1e-6);
    setKeepInputBodiesWhenBooleanOperationsFail(true);
}

} // namespace Volumod
