// Hatch evaluation: user-defined and file patterns clipped to the loops, scale,
// angle and origin, dashes and dots, the look-up of pattern files and the
// bounded work for patterns too dense for their boundary; the area a hatch covers.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <vector>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"

namespace {

void square(KvDbHatch& hatch, double size) {
    KvArray<KvGePoint2d> pts;
    for (auto p :
         {KvGePoint2d(0, 0), KvGePoint2d(size, 0), KvGePoint2d(size, size), KvGePoint2d(0, size), KvGePoint2d(0, 0)})
        pts.append(p);
    KvArray<double> bulges;
    for (int i = 0; i < 5; ++i) bulges.append(0.0);
    ASSERT_EQ(hatch.appendLoop(KvDbHatchDefs::kExternal, pts, bulges), Korv::eOk);
}

// Every piece lies inside the square (with a small tolerance).
void expectInside(const KvDbHatch& hatch, double size) {
    for (int i = 0; i < hatch.numHatchLines(); ++i) {
        KvGePoint2d a, b;
        ASSERT_EQ(hatch.getHatchLineDataAt(i, a, b), Korv::eOk);
        for (const KvGePoint2d& p : {a, b}) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, size + 1e-9);
            EXPECT_GE(p.y, -1e-9);
            EXPECT_LE(p.y, size + 1e-9);
        }
    }
}

TEST(KvDbHatch, UserDefinedLinesAreClippedToTheLoop) {
    KvDbHatch hatch;
    square(hatch, 100);
    ASSERT_EQ(hatch.setPattern(KvDbHatchDefs::kUserDefined, L""), Korv::eOk);
    ASSERT_EQ(hatch.setPatternSpace(10), Korv::eOk);
    ASSERT_EQ(hatch.evaluateHatch(), Korv::eOk);
    EXPECT_EQ(hatch.numHatchLines(), 10) << "y = 0, 10, … 90; the top edge is not hatched twice";
    KvGePoint2d a, b;
    ASSERT_EQ(hatch.getHatchLineDataAt(3, a, b), Korv::eOk);
    EXPECT_NEAR(a.y, 30, 1e-9);
    EXPECT_NEAR(std::fabs(b.x - a.x), 100, 1e-9);
    EXPECT_EQ(hatch.getHatchLineDataAt(10, a, b), Korv::eInvalidIndex);

    ASSERT_EQ(hatch.setPatternAngle(std::atan(1.0)), Korv::eOk);
    ASSERT_EQ(hatch.setPatternDouble(true), Korv::eOk);
    ASSERT_EQ(hatch.evaluateHatch(), Korv::eOk);
    const int crossed = hatch.numHatchLines();
    EXPECT_GT(crossed, 24);
    EXPECT_LT(crossed, 32);
    expectInside(hatch, 100);
    ASSERT_EQ(hatch.getHatchLineDataAt(crossed / 4, a, b), Korv::eOk);
    EXPECT_NEAR(std::fabs(b.x - a.x), std::fabs(b.y - a.y), 1e-9) << "45 degrees";

    ASSERT_EQ(hatch.setPatternSpace(0), Korv::eOk);
    EXPECT_EQ(hatch.evaluateHatch(), Korv::eBadInput);
    EXPECT_EQ(hatch.numHatchLines(), 0);
}

// User-defined lines as every row once asked every edge of the boundary: rows of the line
// family through the base point, each row's crossings with all edges sorted and paired.
std::vector<std::pair<KvGePoint2d, KvGePoint2d>> linesByWalk(const std::vector<std::vector<KvGePoint2d>>& loops,
                                                             double space, double patternAngle, bool twice,
                                                             KvGePoint2d origin) {
    std::vector<std::pair<KvGePoint2d, KvGePoint2d>> edges, result;
    for (const auto& loop : loops)
        for (size_t i = 0; i < loop.size(); ++i) {
            const KvGePoint2d& a = loop[i];
            const KvGePoint2d& b = loop[(i + 1) % loop.size()];
            if (i + 1 == loop.size() && a.x == b.x && a.y == b.y) continue;
            edges.emplace_back(a, b);
        }
    double minX = edges[0].first.x, maxX = minX, minY = edges[0].first.y, maxY = minY;
    for (const auto& e : edges)
        for (const KvGePoint2d& p : {e.first, e.second}) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    const double corners[4][2] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
    const double kPi = 3.14159265358979323846, scale = 1.0, zero = 0.0;
    std::vector<double> crossings;
    for (const double familyAngle : twice ? std::vector<double>{0.0, 90.0} : std::vector<double>{0.0}) {
        const double angle = (familyAngle * kPi / 180.0) + patternAngle;
        const double ux = std::cos(angle), uy = std::sin(angle), nx = -uy, ny = ux;
        const double ca = std::cos(patternAngle), sa = std::sin(patternAngle);
        const double bx = origin.x + scale * (zero * ca - zero * sa), by = origin.y + scale * (zero * sa + zero * ca);
        const double dAlong = scale * zero, dAcross = scale * space;
        double lo = 1e300, hi = -1e300;
        for (const auto& c : corners) {
            const double d = ((c[0] - bx) * nx + (c[1] - by) * ny) / dAcross;
            lo = std::min(lo, d), hi = std::max(hi, d);
        }
        for (long long k = static_cast<long long>(std::floor(lo)); k <= static_cast<long long>(std::ceil(hi)); ++k) {
            const double px = bx + k * (dAlong * ux + dAcross * nx), py = by + k * (dAlong * uy + dAcross * ny);
            crossings.clear();
            for (const auto& e : edges) {
                const double da = (e.first.x - px) * nx + (e.first.y - py) * ny;
                const double db = (e.second.x - px) * nx + (e.second.y - py) * ny;
                if ((da > 0) == (db > 0)) continue;
                const double t = da / (da - db);
                const double x = e.first.x + (e.second.x - e.first.x) * t, y = e.first.y + (e.second.y - e.first.y) * t;
                crossings.push_back((x - px) * ux + (y - py) * uy);
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                if (crossings[i + 1] > crossings[i])
                    result.emplace_back(KvGePoint2d(px + crossings[i] * ux, py + crossings[i] * uy),
                                        KvGePoint2d(px + crossings[i + 1] * ux, py + crossings[i + 1] * uy));
        }
    }
    return result;
}

// A row asks only the edges whose ends lie on both sides of it (within a margin), and gives the
// lines of the walk over every edge to the last bit: rooms in rows with corners on the rows
// themselves, triangles, one long slanting edge over all rows, at the origin and 3.7e6 off it,
// under angles that make the rows fall on corners and between them, single and crossed.
TEST(KvDbHatch, RowsAskOnlyTheEdgesSpanningThemAndGiveTheLinesOfTheWalk) {
    for (const double far : {0.0, 3.7e6})
        for (const double angle : {0.0, 0.3, std::atan(1.0), 2.0})
            for (const bool twice : {false, true}) {
                std::vector<std::vector<KvGePoint2d>> loops;
                for (int j = 0; j < 12; ++j)
                    for (int i = 0; i < 15; ++i) {
                        const double x = far + 1.2 * i, y = far + 0.9 * j, w = 1.0 + 0.01 * (i % 3);
                        loops.push_back({{x, y}, {x + w, y}, {x + w, y + 0.8}, {x, y + 0.8}, {x, y}});
                        if ((i + j) % 4 == 0)
                            loops.push_back({{x + 0.2, y + 0.1}, {x + 0.7, y + 0.4}, {x + 0.3, y + 0.7}});
                    }
                loops.push_back({{far - 1, far - 1}, {far + 19, far + 11}, {far + 19.5, far + 11}});
                const double space = 0.2;
                const KvGePoint2d origin(far + 0.05, far - 0.03);
                KvDbHatch hatch;
                for (const auto& loop : loops) {
                    KvArray<KvGePoint2d> pts;
                    KvArray<double> bulges;
                    for (const KvGePoint2d& p : loop) pts.append(p), bulges.append(0.0);
                    ASSERT_EQ(hatch.appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline, pts, bulges),
                              Korv::eOk);
                }
                ASSERT_EQ(hatch.setPattern(KvDbHatchDefs::kUserDefined, L""), Korv::eOk);
                ASSERT_EQ(hatch.setPatternSpace(space), Korv::eOk);
                ASSERT_EQ(hatch.setPatternAngle(angle), Korv::eOk);
                ASSERT_EQ(hatch.setPatternDouble(twice), Korv::eOk);
                ASSERT_EQ(hatch.setOriginPoint(origin), Korv::eOk);
                ASSERT_EQ(hatch.evaluateHatch(), Korv::eOk);
                const auto walked = linesByWalk(loops, space, angle, twice, origin);
                ASSERT_EQ(hatch.numHatchLines(), static_cast<int>(walked.size()))
                    << far << " " << angle << " " << twice;
                for (int i = 0; i < hatch.numHatchLines(); ++i) {
                    KvGePoint2d a, b;
                    ASSERT_EQ(hatch.getHatchLineDataAt(i, a, b), Korv::eOk);
                    const auto& w = walked[static_cast<size_t>(i)];
                    EXPECT_TRUE(a.x == w.first.x && a.y == w.first.y && b.x == w.second.x && b.y == w.second.y)
                        << far << " " << angle << " " << twice << ", line " << i;
                }
                EXPECT_GT(walked.size(), 500u);
            }
}

TEST(KvDbHatch, FilePatternsScaleOriginAndFailures) {
    KvDbHatch hatch;
    EXPECT_EQ(hatch.evaluateHatch(), Korv::eInvalidExtents) << "no loop";
    square(hatch, 100);
    ASSERT_EQ(hatch.setPattern(KvDbHatchDefs::kPreDefined, L"ansi31"), Korv::eOk);
    ASSERT_EQ(hatch.evaluateHatch(), Korv::eOk) << "the shipped standard file has ANSI31";
    const int plain = hatch.numHatchLines();
    EXPECT_NEAR(plain, 100 * std::sqrt(2.0) / 3.175, 2);
    expectInside(hatch, 100);
    ASSERT_EQ(hatch.setPatternScale(2), Korv::eOk);
    ASSERT_EQ(hatch.evaluateHatch(), Korv::eOk);
    EXPECT_NEAR(hatch.numHatchLines(), plain / 2.0, 2);
    ASSERT_EQ(hatch.setOriginPoint(KvGePoint2d(1.5, 0)), Korv::eOk);
    ASSERT_EQ(hatch.evaluateHatch(), Korv::eOk);
    EXPECT_NEAR(hatch.numHatchLines(), plain / 2.0, 2);

    ASSERT_EQ(hatch.setPattern(KvDbHatchDefs::kPreDefined, L"SOLID"), Korv::eOk);
    EXPECT_EQ(hatch.evaluateHatch(), Korv::eOk);
    EXPECT_EQ(hatch.numHatchLines(), 0) << "a fill has no lines";
    ASSERT_EQ(hatch.setPattern(KvDbHatchDefs::kPreDefined, L"NO-SUCH-PATTERN"), Korv::eOk);
    EXPECT_EQ(hatch.evaluateHatch(), Korv::eNotFound);
    EXPECT_EQ(hatch.numHatchLines(), 0);

    // Dots: pieces with equal ends.
    ASSERT_EQ(hatch.setPattern(KvDbHatchDefs::kPreDefined, L"DOTS"), Korv::eOk);
    ASSERT_EQ(hatch.setPatternScale(10), Korv::eOk);
    ASSERT_EQ(hatch.evaluateHatch(), Korv::eOk);
    ASSERT_GT(hatch.numHatchLines(), 0);
    KvGePoint2d a, b;
    ASSERT_EQ(hatch.getHatchLineDataAt(0, a, b), Korv::eOk);
    EXPECT_TRUE(a.x == b.x && a.y == b.y);

    // Too dense for the boundary: a stated failure and no lines, in bounded time.
    ASSERT_EQ(hatch.setPatternScale(1e-6), Korv::eOk);
    EXPECT_EQ(hatch.evaluateHatch(), Korv::eOutOfRange);
    EXPECT_EQ(hatch.numHatchLines(), 0);
}

TEST(KvDbHatch, PatternFilesOnTheSupportPath) {
    TempDir dir;
    {
        std::ofstream out(dir.native("Mine.pat"));
        out << ";; one family\n*MINE, My lines\n0, 0,0, 0,10\n";
        std::ofstream bad(dir.native("bad.pat"));
        bad << "*GOOD,first\n0,0,0,0,1\n*BAD,second\n0,0,x,0,1\n";
    }
    std::vector<kvdb::HatchPatternDef> read;
    EXPECT_EQ(kvdb::readHatchPatternFile(dir.file("bad.pat"), read), Korv::eInvalidFormat);
    ASSERT_EQ(read.size(), 2u) << "what came before the bad line is kept";
    EXPECT_EQ(read[0].families.size(), 1u);
    EXPECT_EQ(kvdb::readHatchPatternFile(dir.file("none.pat"), read), Korv::eFileNotFound);

    kvdb::HatchPatternDef def;
    EXPECT_EQ(kvdb::findHatchPattern(L"mine", nullptr, def), Korv::eNotFound) << "not on any path yet";
    std::wstring folder = dir.file("");
    kvdbSetSupportPath(L"C:\\nowhere;" + folder);
    ASSERT_EQ(kvdb::findHatchPattern(L"mine", nullptr, def), Korv::eOk);
    EXPECT_EQ(def.name, L"MINE");
    EXPECT_EQ(def.description, L"My lines");
    KvDbHatch hatch;
    square(hatch, 100);
    ASSERT_EQ(hatch.setPattern(KvDbHatchDefs::kCustomDefined, L"MINE"), Korv::eOk);
    EXPECT_EQ(hatch.evaluateHatch(), Korv::eOk);
    EXPECT_EQ(hatch.numHatchLines(), 10);
    kvdbSetSupportPath(L"");
    // A pattern name that names a file elsewhere (a drawing may carry any name) is no file look-up.
    EXPECT_EQ(kvdb::findHatchPattern((folder + L"mine").c_str(), nullptr, def), Korv::eNotFound);
    EXPECT_STREQ(kvdb::standardHatchPatternFile(nullptr), L"korviso.pat");
}

} // namespace

// The ISO line patterns of both shipped files: rows 5 mm apart of dashes 12 mm long with gaps
// of 3 mm (dashed), of dots (dotted), for a pen width of 1 mm.
TEST(KvDbHatch, TheShippedFilesHoldTheIsoLinePatterns) {
    for (KvDb::MeasurementValue measurement : {KvDb::kMetric, KvDb::kEnglish}) {
        const double mm = measurement == KvDb::kMetric ? 1.0 : 1 / 25.4;
        KvDbDatabase db;
        ASSERT_EQ(db.setMeasurement(measurement), Korv::eOk);
        auto* hatch = new KvDbHatch;
        square(*hatch, 100 * mm);
        const KvDbObjectId id = addEntity(&db, hatch);
        KvDbObjectPointer<KvDbHatch> open(id, KvDb::kForWrite);
        ASSERT_EQ(open->setPattern(KvDbHatchDefs::kPreDefined, L"ISO02W100"), Korv::eOk);
        ASSERT_EQ(open->evaluateHatch(), Korv::eOk) << measurement;
        // Rows 5 mm apart, each of 6 whole dashes and a shorter one.
        EXPECT_EQ(open->numHatchLines() % 7, 0) << open->numHatchLines();
        EXPECT_NEAR(open->numHatchLines() / 7, 20, 1);
        double longest = 0;
        for (int i = 0; i < open->numHatchLines(); ++i) {
            KvGePoint2d a, b;
            ASSERT_EQ(open->getHatchLineDataAt(i, a, b), Korv::eOk);
            longest = std::max(longest, a.distanceTo(b));
        }
        EXPECT_NEAR(longest, 12 * mm, 1e-6);
        expectInside(*open, 100 * mm);
        for (int n = 3; n <= 15; ++n) {
            const std::wstring name = L"ISO" + std::wstring(n < 10 ? L"0" : L"") + std::to_wstring(n) + L"W100";
            ASSERT_EQ(open->setPattern(KvDbHatchDefs::kPreDefined, name.c_str()), Korv::eOk);
            EXPECT_EQ(open->evaluateHatch(), Korv::eOk) << kv::toUtf8(name);
            EXPECT_GT(open->numHatchLines(), 0) << kv::toUtf8(name);
        }
    }
}

namespace {

// A polyline loop of the corners (not repeated at the end), each edge with its bulge.
void loop(KvDbHatch& hatch, std::initializer_list<KvGePoint2d> corners, std::initializer_list<double> bulges = {}) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : corners) pts.append(p);
    KvArray<double> b;
    for (double v : bulges) b.append(v);
    while (b.length() < pts.length()) b.append(0.0);
    ASSERT_EQ(hatch.appendLoop(KvDbHatchDefs::kExternal, pts, b), Korv::eOk);
}

void rectangle(KvDbHatch& hatch, double x0, double y0, double x1, double y1) {
    loop(hatch, {KvGePoint2d(x0, y0), KvGePoint2d(x1, y0), KvGePoint2d(x1, y1), KvGePoint2d(x0, y1)});
}

} // namespace

// The area LIST shows of a hatch: the loops' areas with their arcs, holes by the even-odd rule,
// whichever way a loop runs.
TEST(KvDbHatch, TheAreaCountsArcsAndTakesOffHolesByTheEvenOddRule) {
    const double halfCircle = M_PI * 2.0 * 2.0 / 2.0; // radius 2 over the chord 4
    struct Case {
        const char* name;
        void (*build)(KvDbHatch&);
        double area;
    } cases[] = {
        {"4 x 3 off the origin", [](KvDbHatch& h) { rectangle(h, 10, 20, 14, 23); }, 12.0},
        {"6 x 6 with a 2 x 2 hole run the other way",
         [](KvDbHatch& h) {
             rectangle(h, 0, 0, 6, 6);
             loop(h, {KvGePoint2d(2, 2), KvGePoint2d(2, 4), KvGePoint2d(4, 4), KvGePoint2d(4, 2)});
         },
         36.0 - 4.0},
        {"10 x 10, a 6 x 6 hole and a 2 x 2 island in it",
         [](KvDbHatch& h) {
             rectangle(h, 0, 0, 10, 10);
             rectangle(h, 2, 2, 8, 8);
             rectangle(h, 4, 4, 6, 6);
         },
         100.0 - 36.0 + 4.0},
        // 4 x 2 whose top edge, (4, 2) to (0, 2), is a half circle of bulge 1 outwards or -1 inwards.
        {"a half circle outwards",
         [](KvDbHatch& h) {
             loop(h, {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 2), KvGePoint2d(0, 2)}, {0, 0, 1, 0});
         },
         8.0 + halfCircle},
        {"a half circle inwards",
         [](KvDbHatch& h) {
             loop(h, {KvGePoint2d(0, 0), KvGePoint2d(0, 2), KvGePoint2d(4, 2), KvGePoint2d(4, 0)}, {0, 1, 0, 0});
         },
         8.0 - halfCircle},
        {"no loop", [](KvDbHatch&) {}, 0.0},
    };
    for (const Case& c : cases) {
        KvDbHatch hatch;
        c.build(hatch);
        double area = -1.0;
        ASSERT_EQ(hatch.getArea(area), Korv::eOk) << c.name;
        EXPECT_NEAR(area, c.area, 1e-9) << c.name;
    }
    // A loop of edges is measured by its edges: the triangle (0, 0) (1, 0) (0, 1), 0.5.
    KvDbHatch edges;
    KvGeLineSeg2d a(KvGePoint2d(0, 0), KvGePoint2d(1, 0)), b(KvGePoint2d(1, 0), KvGePoint2d(0, 1)),
        c(KvGePoint2d(0, 1), KvGePoint2d(0, 0));
    KvArray<void*> segments;
    KvArray<int> types;
    for (KvGeLineSeg2d* s : {&a, &b, &c}) {
        segments.append(s);
        types.append(KvDbHatchDefs::kLine);
    }
    ASSERT_EQ(edges.appendLoop(KvDbHatchDefs::kExternal, segments, types), Korv::eOk);
    double area = -1.0;
    ASSERT_EQ(edges.getArea(area), Korv::eOk);
    EXPECT_NEAR(area, 0.5, 1e-12);
}

namespace {

KvGePoint3d onPlane(const KvDbHatch& hatch, const KvGePoint2d& p) {
    return KvGePoint3d(p.x, p.y, hatch.elevation()).transformBy(KvGeMatrix3d::planeToWorld(hatch.normal()));
}

void expectPoint(const KvGePoint3d& got, const KvGePoint3d& want, const char* what, const char* row) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << row << ": " << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << row << ": " << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << row << ": " << what;
}

} // namespace

// A hatch moves as its lines would: loops (a bulged polyline and a loop of a line, a quarter arc
// and a line), elevation, normal and the pattern's origin, angle and scale.
// Polyline loop: (10, 20) (14, 20) (14, 22) (10, 22), the edge (14, 22) → (10, 22) a half circle
// of bulge 1 about (12, 22) outwards: area 4 × 2 + π 2² / 2 = 8 + 2π. Pattern angle 0.5, scale
// 1, origin (11, 21). Edge loop: (22, 20) → arc about (20, 20), radius 2, anticlockwise to
// (20, 22), its middle (20 + √2, 20 + √2) → line back to (20, 20).
// Rows, by hand:
// - moved by (−7.5, 31, 2): every point by it, elevation 2, the rest unchanged;
// - turned 90° about (10, 20): (x, y) → (30 − y, x + 10): (14, 22) → (8, 24), the arc's centre
//   (20, 20) → (10, 30), its middle → (10 − √2, 30 + √2); the pattern angle 0.5 + π/2;
// - mirrored in x = 30: x → 60 − x, the bulge −1 (the half circle still bulges outwards, the
//   area stays), the arc runs clockwise from (38, 20) through (40 − √2, 20 + √2) to (40, 22);
//   the pattern angle π − 0.5, the normal stays up;
// - scaled 2 about (10, 20): (14, 22) → (18, 24), area 4 (8 + 2π), radius 4, pattern scale 2;
// - turned upright, 90° about the x axis: (x, y, 0) → (x, 0, y), normal (0, −1, 0), whose plane
//   axes are x and z: the loop's own figures stay, only the plane turns.
TEST(KvDbHatch, TransformByMovesTurnsMirrorsAndScalesLoopsAndPattern) {
    const double r2 = std::sqrt(2.0);
    const double area = 8.0 + 2.0 * M_PI;
    struct Row {
        const char* name;
        KvGeMatrix3d m;
        KvGePoint3d corners[4];
        double bulge, area, angle, scale;
        KvGePoint3d origin, arcCentre, arcStart, arcMiddle, arcEnd;
        double radius;
        KvGeVector3d normal;
    } rows[] = {
        {"moved",
         KvGeMatrix3d::translation(KvGeVector3d(-7.5, 31, 2)),
         {{2.5, 51, 2}, {6.5, 51, 2}, {6.5, 53, 2}, {2.5, 53, 2}},
         1.0,
         area,
         0.5,
         1.0,
         {3.5, 52, 2},
         {12.5, 51, 2},
         {14.5, 51, 2},
         {12.5 + r2, 51 + r2, 2},
         {12.5, 53, 2},
         2.0,
         KvGeVector3d::kZAxis},
        {"turned 90 degrees",
         KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d::kZAxis, KvGePoint3d(10, 20, 0)),
         {{10, 20, 0}, {10, 24, 0}, {8, 24, 0}, {8, 20, 0}},
         1.0,
         area,
         0.5 + M_PI / 2,
         1.0,
         {9, 21, 0},
         {10, 30, 0},
         {10, 32, 0},
         {10 - r2, 30 + r2, 0},
         {8, 30, 0},
         2.0,
         KvGeVector3d::kZAxis},
        {"mirrored in x = 30",
         KvGeMatrix3d::mirroring(KvGePlane(KvGePoint3d(30, 0, 0), KvGeVector3d::kXAxis)),
         {{50, 20, 0}, {46, 20, 0}, {46, 22, 0}, {50, 22, 0}},
         -1.0,
         area,
         M_PI - 0.5,
         1.0,
         {49, 21, 0},
         {40, 20, 0},
         {38, 20, 0},
         {40 - r2, 20 + r2, 0},
         {40, 22, 0},
         2.0,
         KvGeVector3d::kZAxis},
        {"scaled 2",
         KvGeMatrix3d::scaling(2.0, KvGePoint3d(10, 20, 0)),
         {{10, 20, 0}, {18, 20, 0}, {18, 24, 0}, {10, 24, 0}},
         1.0,
         4.0 * area,
         0.5,
         2.0,
         {12, 22, 0},
         {30, 20, 0},
         {34, 20, 0},
         {30 + 2 * r2, 20 + 2 * r2, 0},
         {30, 24, 0},
         4.0,
         KvGeVector3d::kZAxis},
        {"turned upright",
         KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d::kXAxis),
         {{10, 0, 20}, {14, 0, 20}, {14, 0, 22}, {10, 0, 22}},
         1.0,
         area,
         0.5,
         1.0,
         {11, 0, 21},
         {20, 0, 20},
         {22, 0, 20},
         {20 + r2, 0, 20 + r2},
         {20, 0, 22},
         2.0,
         KvGeVector3d(0, -1, 0)},
    };
    for (const Row& row : rows) {
        KvDbHatch hatch;
        loop(hatch, {KvGePoint2d(10, 20), KvGePoint2d(14, 20), KvGePoint2d(14, 22), KvGePoint2d(10, 22)}, {0, 0, 1, 0});
        ASSERT_EQ(hatch.setPattern(KvDbHatchDefs::kPreDefined, L"ANSI31"), Korv::eOk);
        ASSERT_EQ(hatch.setPatternAngle(0.5), Korv::eOk);
        ASSERT_EQ(hatch.setOriginPoint(KvGePoint2d(11, 21)), Korv::eOk);
        KvDbHatch edges;
        KvGeLineSeg2d first(KvGePoint2d(20, 20), KvGePoint2d(22, 20)), last(KvGePoint2d(20, 22), KvGePoint2d(20, 20));
        KvGeCircArc2d quarter(KvGePoint2d(20, 20), 2.0, 0.0, M_PI / 2);
        KvArray<void*> parts;
        KvArray<int> kinds;
        parts.append(&first);
        parts.append(&quarter);
        parts.append(&last);
        kinds.append(KvDbHatchDefs::kLine);
        kinds.append(KvDbHatchDefs::kCirArc);
        kinds.append(KvDbHatchDefs::kLine);
        ASSERT_EQ(edges.appendLoop(KvDbHatchDefs::kExternal, parts, kinds), Korv::eOk);

        ASSERT_EQ(hatch.transformBy(row.m), Korv::eOk) << row.name;
        ASSERT_EQ(edges.transformBy(row.m), Korv::eOk) << row.name;

        int type = 0;
        KvArray<KvGePoint2d> corners;
        KvArray<double> bulges;
        ASSERT_EQ(hatch.getLoopAt(0, type, corners, bulges), Korv::eOk) << row.name;
        EXPECT_EQ(type, KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline) << row.name;
        ASSERT_EQ(corners.length(), 4) << row.name;
        for (int i = 0; i < 4; ++i) expectPoint(onPlane(hatch, corners[i]), row.corners[i], "corner", row.name);
        EXPECT_DOUBLE_EQ(bulges[2], row.bulge) << row.name;
        EXPECT_DOUBLE_EQ(bulges[0], 0.0) << row.name;
        double got = 0;
        ASSERT_EQ(hatch.getArea(got), Korv::eOk) << row.name;
        EXPECT_NEAR(got, row.area, 1e-9) << row.name;
        EXPECT_NEAR(hatch.patternAngle(), row.angle, 1e-12) << row.name;
        EXPECT_NEAR(hatch.patternScale(), row.scale, 1e-12) << row.name;
        expectPoint(onPlane(hatch, hatch.originPoint()), row.origin, "pattern origin", row.name);
        EXPECT_NEAR((hatch.normal() - row.normal).length(), 0.0, 1e-12) << row.name;
        EXPECT_NEAR((edges.normal() - row.normal).length(), 0.0, 1e-12) << row.name;

        KvArray<void*> moved;
        KvArray<int> movedKinds;
        ASSERT_EQ(edges.getLoopAt(0, type, moved, movedKinds), Korv::eOk) << row.name;
        ASSERT_EQ(movedKinds.length(), 3) << row.name;
        EXPECT_EQ(movedKinds[1], KvDbHatchDefs::kCirArc) << row.name;
        const auto* arc = static_cast<const KvGeCircArc2d*>(moved[1]);
        const auto* line = static_cast<const KvGeLineSeg2d*>(moved[0]);
        expectPoint(onPlane(edges, arc->center()), row.arcCentre, "arc centre", row.name);
        EXPECT_NEAR(arc->radius(), row.radius, 1e-9) << row.name;
        expectPoint(onPlane(edges, arc->startPoint()), row.arcStart, "arc start", row.name);
        expectPoint(onPlane(edges, arc->evalPoint((arc->startAng() + arc->endAng()) / 2)), row.arcMiddle, "arc middle",
                    row.name);
        expectPoint(onPlane(edges, arc->endPoint()), row.arcEnd, "arc end", row.name);
        expectPoint(onPlane(edges, line->endPoint()), row.arcStart, "the line meets the arc", row.name);
    }
}

// What would flatten a hatch (a projection) is refused, and the hatch is left as it was.
TEST(KvDbHatch, TransformByRefusesWhatWouldDistortTheLoops) {
    const KvGeMatrix3d flatten =
        KvGeMatrix3d::projection(KvGePlane(KvGePoint3d::kOrigin, KvGeVector3d::kZAxis), KvGeVector3d::kZAxis);
    for (const KvGeMatrix3d& m : {flatten}) {
        KvDbHatch hatch;
        loop(hatch, {KvGePoint2d(10, 20), KvGePoint2d(14, 20), KvGePoint2d(14, 22), KvGePoint2d(10, 22)}, {0, 0, 1, 0});
        ASSERT_EQ(hatch.setElevation(1.5), Korv::eOk);
        EXPECT_EQ(hatch.transformBy(m), Korv::eNotApplicable);
        int type = 0;
        KvArray<KvGePoint2d> corners;
        KvArray<double> bulges;
        ASSERT_EQ(hatch.getLoopAt(0, type, corners, bulges), Korv::eOk);
        EXPECT_DOUBLE_EQ(corners[1].x, 14.0);
        EXPECT_DOUBLE_EQ(hatch.elevation(), 1.5);
    }
}

// The lines of an evaluated hatch follow it: a user-defined hatch of spacing 1 over a 4 × 4 square
// at (10, 20), scaled 2 about (10, 20), is a 8 × 8 square of spacing 2: the same 4 lines, each at
// y = 20, 22, 24, 26 and 8 long.
TEST(KvDbHatch, TransformByEvaluatesAnEvaluatedHatchAgain) {
    KvDbHatch hatch;
    rectangle(hatch, 10, 20, 14, 24);
    ASSERT_EQ(hatch.setPattern(KvDbHatchDefs::kUserDefined, L""), Korv::eOk);
    ASSERT_EQ(hatch.setPatternSpace(1.0), Korv::eOk);
    ASSERT_EQ(hatch.setOriginPoint(KvGePoint2d(10, 20)), Korv::eOk);
    ASSERT_EQ(hatch.evaluateHatch(), Korv::eOk);
    ASSERT_EQ(hatch.numHatchLines(), 4);
    ASSERT_EQ(hatch.transformBy(KvGeMatrix3d::scaling(2.0, KvGePoint3d(10, 20, 0))), Korv::eOk);
    EXPECT_DOUBLE_EQ(hatch.patternSpace(), 2.0);
    EXPECT_DOUBLE_EQ(hatch.patternScale(), 1.0);
    ASSERT_EQ(hatch.numHatchLines(), 4);
    std::vector<double> rows;
    for (int i = 0; i < 4; ++i) {
        KvGePoint2d a, b;
        ASSERT_EQ(hatch.getHatchLineDataAt(i, a, b), Korv::eOk);
        EXPECT_NEAR(std::fabs(b.x - a.x), 8.0, 1e-9);
        rows.push_back(a.y);
    }
    std::sort(rows.begin(), rows.end());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rows[static_cast<size_t>(i)], 20.0 + 2.0 * i, 1e-9);
}

// A hatch on an upright face explodes into its boundary on that face, not in plan: the 4 × 2 loop
// with its half circle turned up about the x axis, (x, y, 0) → (x, 0, y), gives the lines
// (10, 0, 20) → (14, 0, 20) → (14, 0, 22) and (10, 0, 22) → (10, 0, 20) and the half circle about
// (12, 0, 22) of radius 2 with the face's normal (0, −1, 0).
TEST(KvDbHatch, AHatchOnAnUprightFaceExplodesOnThatFace) {
    KvDbHatch hatch;
    loop(hatch, {KvGePoint2d(10, 20), KvGePoint2d(14, 20), KvGePoint2d(14, 22), KvGePoint2d(10, 22)}, {0, 0, 1, 0});
    ASSERT_EQ(hatch.transformBy(KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d::kXAxis)), Korv::eOk);
    KvArray<void*> pieces;
    ASSERT_EQ(hatch.explode(pieces), Korv::eOk);
    ASSERT_EQ(pieces.length(), 4);
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> lines;
    int arcs = 0;
    for (void* p : pieces) {
        auto* e = static_cast<KvDbEntity*>(p);
        if (const KvDbLine* line = KvDbLine::cast(e)) {
            lines.emplace_back(line->startPoint(), line->endPoint());
        } else if (const KvDbArc* arc = KvDbArc::cast(e)) {
            ++arcs;
            EXPECT_TRUE(arc->center().isEqualTo(KvGePoint3d(12, 0, 22)));
            EXPECT_NEAR(arc->radius(), 2.0, 1e-12);
            EXPECT_NEAR((arc->normal() - KvGeVector3d(0, -1, 0)).length(), 0.0, 1e-12);
        }
        delete e;
    }
    EXPECT_EQ(arcs, 1);
    const std::pair<KvGePoint3d, KvGePoint3d> want[] = {
        {{10, 0, 20}, {14, 0, 20}}, {{14, 0, 20}, {14, 0, 22}}, {{10, 0, 22}, {10, 0, 20}}};
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].first.isEqualTo(want[i].first)) << i;
        EXPECT_TRUE(lines[i].second.isEqualTo(want[i].second)) << i;
    }
}
