/// \file Insulation and barrier symbols. Every entity opened here is closed on every path; a
/// prompt that does not end normally ends the command, and in the rectangle form a cancel at a
/// keyword prompt also erases the rectangle it drew.
#include "ZevaUtilUi/QzUiPolyTransform.h"

#include <cmath>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaUtilUi/QzUi2DUtils.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvwin/user.h"
#include "qelbase/QelUiPrompts.h"
#include "qelbase/QelUiSelection.h"

namespace {

using zeva::utilui::kModuleName;
using zeva::utilui::text;

constexpr const wchar_t* kRectKw = L"ZEVA_D2U_RECT_KW";
constexpr const wchar_t* kPolyKw = L"ZEVA_D2U_POLY_KW";
constexpr const wchar_t* kExitKw = L"ZEVA_D2U_EXIT_KW";
constexpr const wchar_t* kHatchKw = L"ZEVA_D2U_HATCH_KW";
constexpr const wchar_t* kYesKw = L"ZEVA_D2U_YES_KW";
constexpr const wchar_t* kNoKw = L"ZEVA_D2U_NO_KW";
// The rectangle's corners have prompts of their own: the line tools' 1009/1010 ask for fence points.
constexpr unsigned kPolyFirstCornerText = 7200;
constexpr unsigned kPolySecondCornerText = 7201;

KvDbDatabase* polyDb() { return kvdbHostApplicationServices()->workingDatabase(); }

double polyRealVar(const wchar_t* name, double fallback) {
    resbuf rb;
    if (kvedGetVar(name, &rb) != RTNORM) return fallback;
    if (rb.restype == RTREAL) return rb.resval.rreal;
    if (rb.restype == RTSHORT) return rb.resval.rint;
    return fallback;
}

void polyHighlight(const KvDbObjectId& id, bool on) {
    ads_name name = {0, 0};
    if (kvdbGetAdsName(name, id) == Korv::eOk) (void)kvedRedraw(name, on ? 3 : 4);
}

// Appends and closes; an entity the space refuses is deleted. A linetype goes on after the
// append, since only an entity in the drawing finds it by name; a drawing without it keeps
// the entity all the same.
Korv::ErrorStatus polyAddAndClose(KvDbEntity* entity, const wchar_t* linetype = nullptr) {
    const Korv::ErrorStatus es = QzUi2DUtils::instance()->appendToCurrentSpace(entity, polyDb());
    if (es != Korv::eOk) {
        delete entity;
        return es;
    }
    if (linetype != nullptr) (void)entity->setLinetype(linetype);
    entity->close();
    return es;
}

void polyErase(const KvDbObjectId& id) {
    KvDbEntity* e = nullptr;
    if (kvdbOpenObject(e, id, KvDb::kForWrite) != Korv::eOk) return;
    (void)e->erase();
    e->close();
}

// A keyword prompt over the list with its default; the answer's global name, or empty.
int polyAskKeyword(unsigned message, const QelUiKeywordList& list, const wchar_t* fallback, std::wstring& answer) {
    QelUiKeywordPrompt prompt(text(message).GetString());
    list.addTo(prompt);
    prompt.setDefault(fallback);
    const int status = prompt.run();
    if (status == QelUiPrompt::kValid) answer = prompt.keyword();
    return status;
}

// Each offset curve that is a polyline goes to `take`, every other one is deleted.
template <class F>
void polyEachOffset(KvArray<void*>& curves, F take) {
    for (int i = 0; i < curves.length(); ++i) {
        auto* entity = static_cast<KvDbEntity*>(curves[i]);
        if (KvDbPolyline* pl = KvDbPolyline::cast(entity)) take(pl);
        else delete entity;
    }
}

} // namespace

QzUiPolyTransform* QzUiPolyTransform::instance() {
    static std::unique_ptr<QzUiPolyTransform> holder(new QzUiPolyTransform);
    return holder.get();
}

QzUiPolyTransform::~QzUiPolyTransform() = default;

Korv::ErrorStatus QzUiPolyTransform::insulation() {
    QelUiKeywordList list(kModuleName);
    list.add(2024, kRectKw);
    list.add(2025, kPolyKw);
    list.add(2028, kExitKw);
    std::wstring answer;
    if (polyAskKeyword(1025, list, kExitKw, answer) != QelUiPrompt::kValid) return Korv::eOk;
    if (answer == kRectKw) return inRectangle();
    if (answer == kPolyKw) return alongPolyline(kInsulation);
    return Korv::eOk; // leave
}

Korv::ErrorStatus QzUiPolyTransform::barrier() { return alongPolyline(kBarrier); }

Korv::ErrorStatus QzUiPolyTransform::alongPolyline(Kind kind) {
    const unsigned p1 = kind == kInsulation ? 1028 : 1031;
    mLtScale = polyRealVar(L"LTSCALE", 1.0);
    double tolerance = 0.9;
    QzDbUtils::transfFromMetersInDWGUnit(tolerance);
    KvDbObjectId id;
    KvGePoint3d pick, fenceStart, fenceEnd;
    bool arcPick = false;
    for (;;) {
        ads_name name = {0, 0};
        ads_point at = {0, 0, 0};
        const int status = kvedEntSel(text(p1).GetString(), name, at);
        if (status != RTNORM) return Korv::eOk;
        if (kvdbGetObjectId(id, name) != Korv::eOk) continue;
        KvDbPolyline* pl = nullptr;
        const Korv::ErrorStatus opened = kvdbOpenObject(pl, id, KvDb::kForRead);
        if (opened == Korv::eWrongClass) continue; // not a polyline: ask again
        if (opened != Korv::eOk) return opened;
        pick.set(at[0], at[1], at[2]);
        const KvGePoint2d p2d(pick.x, pick.y);
        bool found = false;
        for (unsigned int i = 0; !found && i + 1 < pl->numVerts(); ++i) {
            if (pl->segType(i) == KvDbPolyline::kArc) {
                KvGeCircArc2d arc;
                if (pl->getArcSegAt(i, arc) != Korv::eOk || arc.closestPointTo(p2d).distanceTo(p2d) > tolerance)
                    continue;
                KvGeVector2d tangent = arc.tangentAt(arc.paramOf(arc.closestPointTo(p2d)));
                if (tangent.length() <= 0) continue;
                tangent = tangent / tangent.length();
                fenceStart = pick;
                fenceEnd.set(pick.x + tangent.x, pick.y + tangent.y, pick.z);
                arcPick = found = true;
            } else if (pl->segType(i) == KvDbPolyline::kLine) {
                KvGeLineSeg2d seg;
                if (pl->getLineSegAt(i, seg) != Korv::eOk || seg.closestPointTo(p2d).distanceTo(p2d) > tolerance)
                    continue;
                fenceStart.set(seg.startPoint().x, seg.startPoint().y, 0);
                fenceEnd.set(seg.endPoint().x, seg.endPoint().y, 0);
                arcPick = false;
                found = true;
            }
        }
        pl->close();
        if (found) break;
    }
    polyHighlight(id, true);
    ads_real thickness = 0;
    (void)kvedInitGet(RSG_NOZERO, nullptr);
    const ads_point base = {pick.x, pick.y, pick.z};
    if (kvedGetDist(base, text(kind == kInsulation ? 1029 : 1032).GetString(), &thickness) != RTNORM) {
        polyHighlight(id, false);
        return Korv::eOk;
    }
    double d = thickness;
    for (;;) {
        ads_point side = {0, 0, 0};
        if (kvedGetPoint(base, text(kind == kInsulation ? 1030 : 1033).GetString(), side) != RTNORM) {
            polyHighlight(id, false);
            return Korv::eOk;
        }
        d = thickness;
        if (QzUi2DUtils::instance()->classifyDirection(fenceStart, fenceEnd, KvGePoint3d(side[0], side[1], side[2]),
                                                       d) != 8)
            break;
    }
    if (arcPick) d = -d;
    polyHighlight(id, false);
    if (kind == kBarrier) return offsetBarrier(id, d);
    const Korv::ErrorStatus es = offsetInsulation(id, d);
    if (es == Korv::eOk) polyErase(id); // the insulation line takes the polyline's place
    return es;
}

Korv::ErrorStatus QzUiPolyTransform::offsetInsulation(const KvDbObjectId& polyline, double d) {
    KvDbPolyline* pl = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(pl, polyline, KvDb::kForRead); es != Korv::eOk) return es;
    KvArray<void*> curves;
    const Korv::ErrorStatus es = pl->getOffsetCurves(d / 2, curves);
    pl->close();
    if (es != Korv::eOk) return es;
    double twoMetres = 2.0;
    QzDbUtils::transfFromMetersInDWGUnit(twoMetres);
    polyEachOffset(curves, [&](KvDbPolyline* made) {
        made->setLinetypeScale(std::fabs(d) * (0.0984 / mLtScale) / twoMetres);
        (void)polyAddAndClose(made, L"INSULATION");
    });
    return Korv::eOk;
}

Korv::ErrorStatus QzUiPolyTransform::offsetBarrier(const KvDbObjectId& polyline, double d) {
    KvDbPolyline* pl = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(pl, polyline, KvDb::kForRead); es != Korv::eOk) return es;
    KvArray<void*> band;
    if (Korv::ErrorStatus es = pl->getOffsetCurves(d / 2, band); es != Korv::eOk) {
        pl->close();
        return es;
    }
    polyEachOffset(band, [&](KvDbPolyline* made) {
        made->setLinetypeScale(0.2 / mLtScale);
        (void)made->setConstantWidth(std::fabs(d));
        (void)polyAddAndClose(made, L"BARRIER");
    });
    KvArray<void*> closing;
    const Korv::ErrorStatus es = pl->getOffsetCurves(d, closing);
    pl->close();
    if (es != Korv::eOk) return es;
    polyEachOffset(closing, [](KvDbPolyline* made) { (void)polyAddAndClose(made); });
    return Korv::eOk;
}

Korv::ErrorStatus QzUiPolyTransform::inRectangle() {
    ads_point a = {0, 0, 0}, b = {0, 0, 0};
    if (kvedGetPoint(nullptr, text(kPolyFirstCornerText).GetString(), a) != RTNORM) return Korv::eOk;
    if (kvedGetPoint(a, text(kPolySecondCornerText).GetString(), b) != RTNORM) return Korv::eOk;
    const KvGePoint3d p1(a[0], a[1], a[2]), p2(b[0], b[1], b[2]);
    auto* rect = new KvDbPolyline();
    const KvGePoint2d corners[] = {{p1.x, p1.y}, {p2.x, p1.y}, {p2.x, p2.y}, {p1.x, p2.y}};
    for (unsigned int i = 0; i < 4; ++i) (void)rect->addVertexAt(i, corners[i]); // appending to a fresh polyline
    rect->setClosed(true);
    if (Korv::ErrorStatus es = QzUi2DUtils::instance()->appendToCurrentSpace(rect, polyDb()); es != Korv::eOk) {
        delete rect;
        return es;
    }
    const KvDbObjectId rectId = rect->objectId();
    rect->close();

    QelUiKeywordList fill(kModuleName);
    fill.add(2010, kHatchKw);
    fill.add(2025, kPolyKw);
    std::wstring answer;
    int status = polyAskKeyword(1026, fill, kHatchKw, answer);
    if (status == QelUiPrompt::kCancel) {
        polyErase(rectId);
        return Korv::eOk;
    }
    if (status != QelUiPrompt::kValid) return Korv::eOk;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    if (answer == kPolyKw) {
        const double height = std::fabs(dy);
        if (dx >= 0 && dy >= 0) return drawInsulationPattern(p1, KvGePoint3d(p2.x, p1.y, p1.z), height);
        if (dx > 0 && dy < 0) return drawInsulationPattern(KvGePoint3d(p1.x, p2.y, p1.z), p2, height);
        if (dx < 0 && dy < 0) return drawInsulationPattern(p2, KvGePoint3d(p1.x, p2.y, p1.z), height);
        if (dx < 0 && dy > 0) return drawInsulationPattern(KvGePoint3d(p2.x, p1.y, p1.z), p1, height);
        return Korv::eOk;
    }
    QelUiKeywordList yesNo(kModuleName);
    yesNo.add(2012, kYesKw);
    yesNo.add(2011, kNoKw);
    answer.clear();
    status = polyAskKeyword(1027, yesNo, kYesKw, answer);
    if (status == QelUiPrompt::kCancel) {
        polyErase(rectId);
        return Korv::eOk;
    }
    if (status != QelUiPrompt::kValid) return Korv::eOk;
    const bool associative = answer != kNoKw;

    resbuf snapBase;
    const bool snapSaved = kvedGetVar(L"SNAPBASE", &snapBase) == RTNORM;
    resbuf corner;
    corner.restype = RTPOINT;
    corner.resval.rpoint[0] = p1.x;
    corner.resval.rpoint[1] = p1.y;
    corner.resval.rpoint[2] = 0;
    corner.rbnext = nullptr;
    (void)kvedSetVar(L"SNAPBASE", &corner); // a point variable takes any point
    const int mode = QzUi2DUtils::instance()->getIntVar(L"HPORIGINMODE");
    const double minX = std::fmin(p1.x, p2.x), maxX = std::fmax(p1.x, p2.x);
    const double minY = std::fmin(p1.y, p2.y), maxY = std::fmax(p1.y, p2.y);
    KvGePoint2d origin = polyDb()->hpOrigin();
    switch (mode) {
    case 1: origin.set(minX, minY); break;
    case 2: origin.set(maxX, minY); break;
    case 3: origin.set(maxX, maxY); break;
    case 4: origin.set(minX, maxY); break;
    case 5: origin.set((minX + maxX) / 2, (minY + maxY) / 2); break;
    default: break;
    }
    const bool falling = (p2.x > p1.x && p1.y > p2.y) || (p1.x > p2.x && p2.y > p1.y);
    const double angle = falling ? 1.57079632679489 : 0.0;
    const double scale = (falling ? std::fabs(dx) : std::fabs(dy)) * 0.05;
    auto* hatch = new KvDbHatch();
    // A fresh hatch takes every value; a missing pattern leaves it without lines, still added.
    (void)hatch->setOriginPoint(origin);
    (void)hatch->setNormal(KvGeVector3d(0, 0, 1));
    (void)hatch->setElevation(p1.z);
    (void)hatch->setPatternAngle(angle);
    (void)hatch->setPatternScale(scale > 0 ? scale : 1.0);
    (void)hatch->setPattern(KvDbHatchDefs::kCustomDefined, L"TrelvoINSULATION");
    (void)hatch->setHatchStyle(KvDbHatchDefs::kNormal);
    (void)hatch->setAssociative(associative);
    KvArray<KvGePoint2d> loop;
    KvArray<double> bulges;
    for (const KvGePoint2d& c : corners) {
        loop.append(c);
        bulges.append(0.0);
    }
    (void)hatch->appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline, loop, bulges);
    (void)hatch->evaluateHatch();
    Korv::ErrorStatus es = QzUi2DUtils::instance()->appendToCurrentSpace(hatch, polyDb());
    if (es != Korv::eOk) {
        delete hatch;
    } else {
        const KvDbObjectId hatchId = hatch->objectId();
        hatch->close();
        KvDbPolyline* boundary = nullptr;
        if (associative && kvdbOpenObject(boundary, rectId, KvDb::kForWrite) == Korv::eOk) {
            boundary->addPersistentReactor(hatchId);
            boundary->close();
        }
    }
    if (snapSaved) (void)kvedSetVar(L"SNAPBASE", &snapBase);
    return es;
}

Korv::ErrorStatus QzUiPolyTransform::drawInsulationPattern(const KvGePoint3d& from, const KvGePoint3d& to, double x) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    // Without a height every step is 0 and the loops would never reach the end.
    if (!(x > 1e-9) || !(length > 1e-9)) return Korv::eBadInput;
    const double u = x * 0.9457 / 255.0;
    const double D = 47.75 * u, E = 66.11 * u, A = -45.02 * u, B = 137.79 * u, C = 95.56 * u;
    const double endX = from.x + length; // computed along +x, turned afterwards
    struct Vertex {
        double x, y, bulge;
    };
    std::vector<Vertex> vs;
    double qx = from.x, qy = from.y;
    vs.push_back({qx, qy, 0.5113});
    qx += D;
    qy += E;
    double s = D;
    vs.push_back({qx, qy, 0});
    const auto at = [&] { return std::fabs(qx - endX) < 1e-4; };
    while (s + C < length) {
        qx += A;
        qy += B;
        if (at()) break;
        s += A;
        vs.push_back({qx, qy, -1.3788});
        qx += C;
        if (at()) break;
        vs.push_back({qx, qy, 0});
        s += C;
        qx += A;
        qy -= B;
        if (at()) break;
        s += A;
        vs.push_back({qx, qy, 1.3788});
        if (at()) break;
        qx += C;
        vs.push_back({qx, qy, 0});
        s += C;
    }
    const struct { double dx, dy, bulge; } closing[] = {{A, B, -1.3788}, {C, 0, 0}, {A, -B, 0.5088}, {D, -E, 0}};
    for (const auto& step : closing) {
        if (qx + step.dx > endX) break;
        qx += step.dx;
        qy += step.dy;
        vs.push_back({qx, qy, step.bulge});
    }
    const double turn = std::atan2(to.y - from.y, to.x - from.x), c = std::cos(turn), sn = std::sin(turn);
    auto* pl = new KvDbPolyline();
    pl->setElevation(from.z);
    for (unsigned int i = 0; i < vs.size(); ++i) {
        const double rx = vs[i].x - from.x, ry = vs[i].y - from.y;
        (void)pl->addVertexAt(i, KvGePoint2d(from.x + rx * c - ry * sn, from.y + rx * sn + ry * c), vs[i].bulge);
    }
    return polyAddAndClose(pl);
}
