// Reveal end-cap profiles: one wall end-cap style per reveal, its component
// profiles traced from the wall's layers and the reveal's quoin, bevel and finish.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGePolyline2d.h"
#include "WindowInternal.h"

namespace {

using Points = std::vector<KvGePoint2d>;

// The wall's data the builders use.
struct WallLayers {
    double W = 0.0;
    std::vector<double> widths, offsets;
    int A = 0, B = 0;
    bool several() const { return widths.size() > 1; }
};

QelGePolyline2d chainOf(const Points& pts) {
    QelGePolyline2d c;
    for (size_t i = 1; i < pts.size(); ++i) (void)c.appendSegment(QelGeSegment2d(pts[i - 1], pts[i]));
    return c;
}

const Points kPointProfile = {{0, 0}, {0, 0}};

// Opens the end-cap style for write and drops its profiles; null when it cannot be opened.
QelDbEndcapStyle* openCleared(KvDbObjectId id) {
    QelDbEndcapStyle* style = nullptr;
    if (id.isNull() || kvdbOpenObject(style, id, KvDb::kForWrite) != Korv::eOk) return nullptr;
    style->removeAllProfiles();
    return style;
}

// Single-profile builders: the profile goes to component 0.
bool buildFull(KvDbObjectId id, double ret, const Points& pts) {
    QelDbEndcapStyle* style = openCleared(id);
    if (!style) return false;
    const bool ok = style->setComponentProfile(0, chainOf(pts)) == Korv::eOk;
    style->setReturnValue(ret);
    style->close();
    return ok;
}

// Bevel builders: the full-thickness profile cut into the layers' bands.
bool buildBanded(KvDbObjectId id, double ret, const WallLayers& L, const Points& pts) {
    QelDbEndcapStyle* style = openCleared(id);
    if (!style) return false;
    QelGePolyline2d profile = chainOf(pts);
    profile.translateBy(KvGeVector2d(0.0, *std::min_element(L.offsets.begin(), L.offsets.end())));
    bool ok = true;
    for (size_t k = 0; k < L.widths.size() && ok; ++k) {
        std::unique_ptr<QelGePolyline2d> cut = jnwindow::clipProfileToBand(L.widths[k], L.offsets[k], &profile);
        ok = cut && style->setComponentProfile(static_cast<int>(k), *cut) == Korv::eOk;
    }
    if (!ok) style->removeAllProfiles();
    style->setReturnValue(ret);
    style->close();
    return ok;
}

// Per-layer builders: A, B and each middle layer get their own profile.
bool buildLayers(KvDbObjectId id, double ret, const WallLayers& L, const Points& a, const Points& b,
                 const Points& middle) {
    QelDbEndcapStyle* style = openCleared(id);
    if (!style) return false;
    bool ok = true;
    for (size_t k = 0; k < L.widths.size() && ok; ++k) {
        const int ki = static_cast<int>(k);
        const Points& pts = ki == L.A ? a : ki == L.B ? b : middle;
        ok = style->setComponentProfile(ki, chainOf(pts)) == Korv::eOk;
    }
    style->setReturnValue(ret);
    style->close();
    return ok;
}

// Middle layers of the D rule: each its own width.
bool buildLayersMiddleD(KvDbObjectId id, double ret, const WallLayers& L, const Points& a, const Points& b, double D) {
    QelDbEndcapStyle* style = openCleared(id);
    if (!style) return false;
    bool ok = true;
    for (size_t k = 0; k < L.widths.size() && ok; ++k) {
        const int ki = static_cast<int>(k);
        const double wk = L.widths[k];
        Points pts = ki == L.A                   ? a
                     : ki == L.B                 ? b
                     : D < -jnwindow::kLengthTol ? Points{{0, 0}, {-D, 0}, {-D, wk}, {0, wk}}
                                                 : Points{{0, 0}, {0, wk}};
        ok = style->setComponentProfile(ki, chainOf(pts)) == Korv::eOk;
    }
    style->setReturnValue(ret);
    style->close();
    return ok;
}

Korv::ErrorStatus readWall(KvDbObjectId wallId, WallLayers& L) {
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    L.W = wall->width();
    const KvDbObjectId styleId = wall->styleId();
    wall->close();
    if (L.W < jnwindow::kLengthTol) return Korv::eBadInput;
    QelDbWallStyle* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    qelarch::wallStyleLayersAt(style, L.W, L.widths, L.offsets);
    Korv::ErrorStatus es = Korv::eOk;
    if (L.widths.empty()) es = Korv::eNothingThere;
    else if (L.several())
        es = qelarch::wallStyleOuterComponents(style, 0.0, L.A, L.B) == Korv::eOk ? Korv::eOk : Korv::eNothingThere;
    style->close();
    return es;
}

} // namespace

namespace jnwindow {

std::unique_ptr<QelGePolyline2d> clipProfileToBand(double w, double y0, const QelGePolyline2d* P) {
    if (!P || P->isEmpty()) return nullptr;
    auto out = std::make_unique<QelGePolyline2d>();
    QelGePolyline2d cut;
    if (!qelarch::cutChainBetweenParallels(*P, y0, y0 + w, cut)) {
        (void)out->appendSegment(QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(0, w)));
        return out;
    }
    const KvGePoint2d S = cut.startPoint();
    if (std::abs(S.y) > kLengthTol) cut.translateBy(KvGeVector2d(0.0, -S.y));
    const KvGePoint2d S1 = cut.startPoint();
    if (std::abs(S1.x) > kLengthTol) (void)out->appendSegment(QelGeSegment2d(KvGePoint2d(0, S1.y), S1));
    for (int i = 0; i < cut.numSegments(); ++i) (void)out->appendSegment(*cut.segmentAt(i));
    const KvGePoint2d E = cut.endPoint();
    if (std::abs(E.x) > kLengthTol) (void)out->appendSegment(QelGeSegment2d(E, KvGePoint2d(0, E.y)));
    return out;
}

Korv::ErrorStatus buildRevealEndcap(KvDbObjectId wallId, const JnDbRevealsData& d, KvDbObjectId capId) {
    WallLayers L;
    if (Korv::ErrorStatus es = readWall(wallId, L); es != Korv::eOk) return es;
    const double W = L.W, BW = d.distance1, Q = d.distance2, QD = d.distance3, BD = d.distance4;
    const double F1 = d.distance5, F2 = d.distance6, D = F1 - Q;
    const double wA = L.widths[static_cast<size_t>(L.A)], wB = L.widths[static_cast<size_t>(L.B)];
    const double y1 = wA + wB + F2 - W, y2 = W - wB - F2;
    const bool quoin = d.quoin == 1 || d.quoin == 2;
    const double ret = quoin ? -Q : 0.0;
    const bool several = L.several();
    const Points pointP = kPointProfile;
    bool ok = false;
    if (d.quoin == 1 && d.bevel == 0) {
        if (!several) ok = buildFull(capId, ret, {{0, 0}, {0, W - QD}, {Q, W - QD}, {Q, W}, {0, W}});
        else if (d.finish == 1)
            ok = buildLayers(capId, ret, L, {{0, 0}, {F1, 0}, {F1, y2}, {0, y2}, {0, wA}},
                             {{0, 0}, {F1 + Q, 0}, {F1 + Q, wB}, {0, wB}}, pointP);
        else if (d.finish == 2) {
            const Points a = D > kLengthTol ? Points{{0, 0}, {D, 0}, {D, wA}, {0, wA}} : Points{{0, 0}, {0, wA}};
            const Points b = D < -kLengthTol ? Points{{0, 0}, {-D, 0}, {-D, y1}, {Q, y1}, {Q, wB}, {0, wB}}
                                             : Points{{0, 0}, {0, y1}, {F1, y1}, {F1, wB}, {0, wB}};
            ok = buildLayersMiddleD(capId, ret, L, a, b, D);
        } else ok = buildLayers(capId, ret, L, pointP, {{0, 0}, {Q, 0}, {Q, wB}, {0, wB}}, pointP);
    } else if (d.quoin == 1 && d.bevel == 1) {
        ok = buildBanded(capId, ret, L,
                         {{0, 0}, {BW, W - QD - BD}, {BW, W - QD}, {BW + Q, W - QD}, {BW + Q, W}, {0, W}});
    } else if (d.quoin == 2 && d.bevel == 0) {
        if (!several) ok = buildFull(capId, ret, {{0, 0}, {Q, 0}, {Q, W - QD}, {0, W - QD}, {0, W}});
        else if (d.finish == 1) {
            const Points a = D < -kLengthTol ? Points{{0, 0}, {Q, 0}, {Q, y2}, {-D, y2}, {-D, wA}, {0, wA}}
                                             : Points{{0, 0}, {F1, 0}, {F1, y2}, {0, y2}, {0, wA}};
            const Points b = D > kLengthTol ? Points{{0, 0}, {D, 0}, {D, wB}, {0, wB}} : Points{{0, 0}, {0, wB}};
            ok = buildLayersMiddleD(capId, ret, L, a, b, D);
        } else if (d.finish == 2)
            ok = buildLayers(capId, ret, L, {{0, 0}, {F1 + Q, 0}, {F1 + Q, wA}, {0, wA}},
                             {{0, 0}, {0, y1}, {F1, y1}, {F1, wB}, {0, wB}}, pointP);
        else ok = buildLayers(capId, ret, L, {{0, 0}, {Q, 0}, {Q, wA}, {0, wA}}, pointP, pointP);
    } else if (d.quoin == 2 && d.bevel == 2) {
        ok = buildBanded(capId, ret, L,
                         {{0, 0}, {BW + Q, 0}, {BW + Q, W - QD - BD}, {BW, W - QD - BD}, {BW, W - QD}, {0, W}});
    } else if (!quoin) {
        bool bevelOk = false;
        if (d.bevel == 1) bevelOk = buildBanded(capId, ret, L, {{0, 0}, {BW, W - BD}, {BW, W}, {0, W}});
        else if (d.bevel == 2) bevelOk = buildBanded(capId, ret, L, {{0, 0}, {BW, 0}, {BW, W - BD}, {0, W}});
        if (bevelOk || !several) ok = true;
        else if (d.finish == 1)
            ok = buildLayers(capId, ret, L, {{0, 0}, {F1, 0}, {F1, y2}, {0, y2}, {0, wA}},
                             {{0, 0}, {F1, 0}, {F1, wB}, {0, wB}}, pointP);
        else if (d.finish == 2)
            ok = buildLayers(capId, ret, L, {{0, 0}, {F1, 0}, {F1, wA}, {0, wA}},
                             {{0, 0}, {0, y1}, {F1, y1}, {F1, wB}, {0, wB}}, pointP);
    }
    if (!ok) return Korv::eNotApplicable;
    QelDbEndcapStyle* cap = nullptr;
    if (kvdbOpenObject(cap, capId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    Korv::ErrorStatus es = Korv::eOk;
    if (isRevealOn(d)) es = writeRevealsData(cap, d);
    cap->close();
    return es;
}

} // namespace jnwindow
