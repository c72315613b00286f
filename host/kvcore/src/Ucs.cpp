// The user coordinate system of the current document.
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdUcs.h"

namespace kvcore {

KvGeMatrix3d currentUcs() {
    KvApDocument* doc = kvDocManagerPtr()->curDocument();
    return doc ? doc->ucsToWorld() : KvGeMatrix3d();
}

bool setCurrentUcs(const KvGeMatrix3d& ucsToWorld) {
    KvApDocument* doc = kvDocManagerPtr()->curDocument();
    if (!doc) return false;
    doc->ucsToWorld() = ucsToWorld;
    return true;
}

} // namespace kvcore

namespace {
// 0 world, 1 user; -1 for systems the host does not convert.
int systemOf(const resbuf* rb) {
    if (!rb) return -1;
    int code = -1;
    if (rb->restype == RTSHORT) code = rb->resval.rint;
    else if (rb->restype == RTLONG) code = rb->resval.rlong;
    if (code == 2) code = 1;
    return code == 0 || code == 1 ? code : -1;
}
} // namespace

int kvedTrans(const ads_point point, const resbuf* from, const resbuf* to, int disp, ads_point result) {
    int f = systemOf(from), t = systemOf(to);
    if (f < 0 || t < 0 || !point || !result) return RTERROR;
    KvGeMatrix3d ucs = kvcore::currentUcs();
    KvGeMatrix3d m; // identity
    if (f == 1 && t == 0) m = ucs;
    else if (f == 0 && t == 1) m = ucs.inverse();
    double in[3] = {point[0], point[1], point[2]};
    for (int r = 0; r < 3; ++r)
        result[r] = m(r, 0) * in[0] + m(r, 1) * in[1] + m(r, 2) * in[2] + (disp ? 0.0 : m(r, 3));
    return RTNORM;
}
