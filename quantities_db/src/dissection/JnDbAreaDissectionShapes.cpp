/// \file The figures of a dissection: which figure a ring is, its dimensions, and its area
/// formula with the values filled in.
#include <cmath>

#include "JnDbAreaDissectionUtil.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"

namespace JnDbAreaDissection {

using namespace detail;

namespace {
/// The tolerance of the figure tests, built for the working drawing.
QelGeTol figureTol() { return QelGeTol(kDissectTol, kDissectTol, workingDb()); }

bool parallel(const QelGeRing& ring, int a, int b, const KvGeTol& tol) {
    return side(ring, a).isParallelTo(side(ring, b), tol);
}
bool perpendicular(const QelGeRing& ring, int a, int b, const KvGeTol& tol) {
    return side(ring, a).isPerpendicularTo(side(ring, b), tol);
}
double sideLength(const QelGeRing& ring, int i) { return side(ring, i).length(); }
KvGePoint2d vertex(const QelGeRing& ring, int i) { return ring.segmentAt(i)->startPoint(); }
/// Distance of a point from the unbounded line through a side.
double distanceFromLineOf(const QelGeRing& ring, int i, const KvGePoint2d& p) {
    const KvGeLineSeg2d s = side(ring, i);
    return KvGeLine2d(s.startPoint(), s.endPoint()).distanceTo(p);
}

void detectTriangle(const QelGeRing& ring, JnDissectShape& shape, double& first, double& second) {
    const KvGeTol tol = figureTol();
    static const int kPairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (const auto& pair : kPairs) {
        if (!perpendicular(ring, pair[0], pair[1], tol)) continue;
        shape = kShapeRightTriangle;
        first = sideLength(ring, pair[0]);
        second = sideLength(ring, pair[1]);
        return;
    }
    shape = kShapeTriangle;
    const int longest = longestSegment(ring);
    const KvGeLineSeg2d base = side(ring, longest);
    int apex = 0;
    for (int v = 0; v < 3; ++v)
        if (!base.isOn(vertex(ring, v))) {
            apex = v;
            break;
        }
    first = base.length();
    second = distanceFromLineOf(ring, longest, vertex(ring, apex));
}

void detectQuadrilateral(const QelGeRing& ring, JnDissectShape& shape, double& first, double& second, double& third) {
    const KvGeTol tol = figureTol();
    shape = kShapeTrapezoid;
    if (parallel(ring, 0, 2, tol) && parallel(ring, 1, 3, tol)) {
        shape = kShapeParallelogram;
        const double l0 = sideLength(ring, 0), l1 = sideLength(ring, 1), l2 = sideLength(ring, 2),
                     l3 = sideLength(ring, 3);
        const bool rhombus = l0 == l1 && l1 == l2 && l2 == l3;
        if (rhombus) shape = kShapeRhombus;
        if (perpendicular(ring, 0, 1, tol) || perpendicular(ring, 1, 2, tol) || perpendicular(ring, 2, 3, tol))
            shape = rhombus ? kShapeSquare : kShapeRectangle;
    }
    switch (shape) {
    case kShapeSquare: first = second = sideLength(ring, 0); break;
    case kShapeRectangle:
        first = sideLength(ring, 0);
        second = sideLength(ring, 1);
        break;
    case kShapeParallelogram: {
        // The height is measured between the lines of the longest side and its opposite
        // side, so that base × height is the figure's area however skewed it is.
        const int longest = longestSegment(ring), opposite = (longest + 2) % 4;
        first = sideLength(ring, longest);
        second = distanceFromLineOf(ring, longest, vertex(ring, opposite));
        third = sideLength(ring, opposite);
        break;
    }
    case kShapeRhombus:
        first = vertex(ring, 0).distanceTo(vertex(ring, 2));
        second = vertex(ring, 1).distanceTo(vertex(ring, 3));
        break;
    default: {
        int longer = 0, shorter = 0;
        getParallelSegments(ring, longer, shorter);
        const KvGeLineSeg2d b = side(ring, shorter);
        first = sideLength(ring, longer);
        second = distanceFromLineOf(ring, longer, b.midPoint());
        third = b.length();
        break;
    }
    }
}

/// The most decimals a formula's dimensions are printed with to reproduce the figure's area.
constexpr double kMaxFormulaDecimals = 9.0;

CString formatLength(double precision, double value) {
    CString text;
    if (QzDbUtils::round(precision, value, text, true) != Korv::eOk)
        (void)QzDbUtils::round(2.0, value, text, true); // a precision out of range: two decimals
    return text;
}
} // namespace

int longestSegment(const QelGeRing& ring) {
    if (ring.numSegments() == 0) return -1;
    int best = 0;
    double bestLength = sideLength(ring, 0);
    for (int i = 1; i < ring.numSegments(); ++i) {
        const double len = sideLength(ring, i);
        if (len > bestLength + KvGeContext::gTol.equalPoint()) {
            best = i;
            bestLength = len;
        }
    }
    return best;
}

int longestSegment(const QelGeProfile& profile) {
    return profile.numRings() == 0 ? -1 : longestSegment(*profile.ringAt(0));
}

bool isKnownShape(const QelGeRing& ring) {
    const int n = ring.numSegments();
    if (n == 2 || n == 3) return true;
    if (n != 4) return false;
    return parallel(ring, 0, 2, KvGeContext::gTol) || parallel(ring, 1, 3, KvGeContext::gTol);
}

void getParallelSegments(const QelGeRing& ring, int& longer, int& shorter) {
    if (ring.numSegments() != 4) return;
    const bool first = parallel(ring, 0, 2, figureTol());
    const int a = first ? 0 : 1, b = first ? 2 : 3;
    const bool aLonger = sideLength(ring, a) > sideLength(ring, b);
    longer = aLonger ? a : b;
    shorter = aLonger ? b : a;
}

bool shapeDetector(const QelGeRing& ring, JnDissectShape& shape, double& first, double& second, double& third,
                   KvGeLineSeg2d&, KvGeLineSeg2d&, KvGeLineSeg2d&) {
    shape = kShapeNone;
    switch (ring.numSegments()) {
    case 2: {
        shape = kShapeCircleSegment;
        const QelGeSegment2d* arc = ring.segmentAt(ring.segmentAt(0)->bulge() == 0.0 ? 1 : 0);
        first = arc->arc() ? arc->arc()->radius() : 0.0;
        second = arc->length();
        return true;
    }
    case 3: detectTriangle(ring, shape, first, second); return true;
    case 4: detectQuadrilateral(ring, shape, first, second, third); return true;
    default: return false;
    }
}

void clearShapeRing(QelGeRing& ring) { ring.removeAllSegments(); }

namespace {
/// The operands of one figure at a number of decimals: the text printed and the value that
/// text works out to, so that the text can be checked against the figure's own area.
struct PrintedFigure {
    CString formula;
    double value = 0.0;
};

PrintedFigure printFigure(JnDissectShape shape, double decimals, double first, double second, double third) {
    // Each dimension as the files show figures (a half away from zero, a measure within its last
    // digits of a half as the half), so that the same room reads the same wherever it stands: far
    // from the origin a radius of 6.325 comes out a hair short or long of its half.
    const auto shown = [decimals](double v) {
        double r = QzDbUtils::shownValue(v, static_cast<int>(decimals));
        if (r == v) (void)QzDbUtils::round(decimals, v, r); // more decimals than shown figures take
        return r;
    };
    const double a = shown(first), b = shown(second), c = shown(third);
    const CString at = formatLength(decimals, a), bt = formatLength(decimals, b), ct = formatLength(decimals, c);
    PrintedFigure out;
    switch (shape) {
    case kShapeNone: break;
    case kShapeTriangle:
    case kShapeRightTriangle:
    case kShapeRhombus:
        out.formula.Format(L"(%s * %s) / 2", at.GetString(), bt.GetString());
        out.value = a * b / 2.0;
        break;
    case kShapeSquare:
    case kShapeRectangle:
    case kShapeParallelogram:
        out.formula.Format(L"%s * %s", at.GetString(), bt.GetString());
        out.value = a * b;
        break;
    case kShapeTrapezoid:
        out.formula.Format(L"(%s + %s) * %s / 2", at.GetString(), ct.GetString(), bt.GetString());
        out.value = (a + c) * b / 2.0;
        break;
    case kShapeCircleSegment:
        out.formula.Format(L"%s * %s * (%s/%s - sin(%s/%s)) / 2", at.GetString(), at.GetString(), bt.GetString(),
                           at.GetString(), bt.GetString(), at.GetString());
        out.value = a == 0.0 ? 0.0 : a * a * (b / a - std::sin(b / a)) / 2.0;
        break;
    }
    return out;
}
} // namespace

bool getShapeFormula(KvDbDatabase* database, const QelGeRing& ring, CString& formula, double& area) {
    double precision = 2.0, areaPrecision = 2.0;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        precision = vars->lengthPrecision();
        areaPrecision = vars->areaPrecision();
        vars->close();
    }
    if (precision < 0.0 || precision > 16.0) precision = 2.0; // out of range: two decimals
    JnDissectShape shape = kShapeNone;
    double first = 0.0, second = 0.0, third = 0.0;
    KvGeLineSeg2d unused1, unused2, unused3;
    (void)shapeDetector(ring, shape, first, second, third, unused1, unused2, unused3);
    int mode = 0;
    double factor = 1.0;
    if (QelUnit::conversionToMeters(database, mode, factor) == Korv::eOk && mode == 1) {
        first *= factor;
        second *= factor;
        third *= factor;
    }
    switch (shape) {
    case kShapeNone: {
        const CString zero = formatLength(precision, 0.0);
        formula.Format(L"%s * %s", zero.GetString(), zero.GetString());
        area = 0.0;
        return false;
    }
    case kShapeTriangle:
    case kShapeRightTriangle:
    case kShapeRhombus: area = first * second / 2.0; break;
    case kShapeSquare:
    case kShapeRectangle:
    case kShapeParallelogram: area = first * second; break;
    case kShapeTrapezoid: area = (first + third) * second / 2.0; break;
    case kShapeCircleSegment: {
        if (first == 0.0) return false;
        const double theta = second / first;
        area = first * first * (theta - std::sin(theta)) / 2.0;
        break;
    }
    }
    // A reader works the printed formula out and must get the figure's area as shown: where
    // the dimensions at the length precision do not give it (a circle segment near a half
    // round is sensitive to its arc's last digit), they are printed with as many more
    // decimals as it takes.
    const int shownDecimals = static_cast<int>(areaPrecision);
    const double cell = QzDbUtils::shownValue(area, shownDecimals);
    PrintedFigure printed = printFigure(shape, precision, first, second, third);
    for (double decimals = precision + 1.0;
         decimals <= kMaxFormulaDecimals && QzDbUtils::shownValue(printed.value, shownDecimals) != cell;
         decimals += 1.0)
        printed = printFigure(shape, decimals, first, second, third);
    formula = printed.formula;
    // The segment of an arc that cuts into the room counts negative.
    if (shape == kShapeCircleSegment && ring.area() < 0.0) area = -area;
    return true;
}

} // namespace JnDbAreaDissection
