// Hatch patterns: the pattern files, the look-up of a pattern by name and the
// evaluation of a hatch's line pieces inside its loops.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include "KvDbImp.h"
#include "kvbase/WinPath.h"
#include "kvbase/codepage.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeSpline2d.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"

namespace {

std::wstring& supportPathValue() {
    static std::wstring path;
    return path;
}

std::wstring upper(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return s;
}

// Splits a definition line at commas into numbers; false when a field is not a number.
bool parseNumbers(const std::wstring& line, std::vector<double>& out) {
    out.clear();
    std::wstringstream in(line);
    std::wstring field;
    while (std::getline(in, field, L',')) {
        const std::wstring t = kv::trimmed(field);
        if (t.empty()) return false;
        wchar_t* end = nullptr;
        const double v = std::wcstod(t.c_str(), &end);
        if (!end || *end != 0 || !std::isfinite(v)) return false;
        out.push_back(v);
    }
    return !out.empty();
}

// The standard file parsed once per path and modification time.
struct CachedFile {
    time_t modified = 0;
    Korv::ErrorStatus status = Korv::eOk;
    std::vector<kvdb::HatchPatternDef> patterns;
};

bool findPatternIn(const std::vector<kvdb::HatchPatternDef>& patterns, const std::wstring& name,
                   kvdb::HatchPatternDef& out) {
    const std::wstring wanted = upper(name);
    for (const auto& p : patterns) {
        if (upper(p.name) == wanted) {
            out = p;
            return true;
        }
    }
    return false;
}

} // namespace

void kvdbSetSupportPath(const std::wstring& folders) { supportPathValue() = folders; }
std::wstring kvdbSupportPath() { return supportPathValue(); }

namespace kvdb {

Korv::ErrorStatus readHatchPatternFile(const std::wstring& windowsPath, std::vector<HatchPatternDef>& out) {
    out.clear();
    std::ifstream in(kv::WinPath::toNative(windowsPath), std::ios::binary);
    if (!in) return Korv::eFileNotFound;
    std::string raw;
    Korv::ErrorStatus status = Korv::eOk;
    std::vector<double> numbers;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::wstring line = kv::trimmed(kv::decodeCodePage(1252, raw));
        if (line.empty() || line[0] == L';') continue;
        if (line[0] == L'*') {
            HatchPatternDef def;
            const size_t comma = line.find(L',');
            def.name = kv::trimmed(line.substr(1, comma == std::wstring::npos ? std::wstring::npos : comma - 1));
            if (comma != std::wstring::npos) def.description = kv::trimmed(line.substr(comma + 1));
            out.push_back(std::move(def));
            continue;
        }
        if (out.empty() || !parseNumbers(line, numbers)) {
            status = Korv::eInvalidFormat;
            break;
        }
        HatchFamily family;
        double* fields[] = {&family.angle, &family.baseX, &family.baseY, &family.offsetX, &family.offsetY};
        for (size_t i = 0; i < numbers.size(); ++i) {
            if (i < 5) *fields[i] = numbers[i];
            else family.dashes.push_back(numbers[i]);
        }
        out.back().families.push_back(std::move(family));
    }
    return status;
}

const wchar_t* standardHatchPatternFile(const KvDbDatabase* db) {
    return db && db->measurement() == KvDb::kEnglish ? L"korv.pat" : L"korviso.pat";
}

Korv::ErrorStatus findHatchPattern(const wchar_t* name, const KvDbDatabase* db, HatchPatternDef& out) {
    if (!name || !*name) return Korv::eNotFound;
    if (const char* product = std::getenv("KORVEX_PRODUCT_DIR")) {
        const std::string native = kv::WinPath::toNative(kv::WinPath::toWindows(std::string(product) + "/Support/") +
                                                         standardHatchPatternFile(db));
        struct stat sb {};
        if (stat(native.c_str(), &sb) == 0) {
            static std::mutex guard;
            static std::map<std::string, CachedFile> cache;
            std::lock_guard<std::mutex> lock(guard);
            CachedFile& file = cache[native];
            if (file.modified != sb.st_mtime || file.patterns.empty()) {
                file.modified = sb.st_mtime;
                file.status = readHatchPatternFile(kv::WinPath::toWindows(native), file.patterns);
            }
            if (findPatternIn(file.patterns, name, out)) return Korv::eOk;
        }
    }
    // A pattern's own file is looked up by the pattern's name, which comes from drawings and
    // callers: only a plain name is, so that the name cannot lead outside the search folders.
    const std::wstring plain(name);
    if (plain == L"." || plain == L".." || plain.find_first_of(L"\\/:") != std::wstring::npos) return Korv::eNotFound;
    std::wstring path;
    if (kvdbHostApplicationServices()->findFile(path, (plain + L".pat").c_str(), const_cast<KvDbDatabase*>(db)) ==
        Korv::eOk) {
        std::vector<HatchPatternDef> patterns;
        (void)readHatchPatternFile(path, patterns);
        if (findPatternIn(patterns, name, out)) return Korv::eOk;
    }
    return Korv::eNotFound;
}

} // namespace kvdb

// ---- evaluation

void KvDbHatch::modified(const KvDbObject* dbObj) {
    if (dbObj == nullptr || KvDbPolyline::cast(dbObj) == nullptr) return;
    KvDbPolyline* boundary = nullptr;
    if (kvdbOpenObject(boundary, dbObj->objectId(), KvDb::kForRead) != Korv::eOk) return;
    KvArray<KvGePoint2d> vertices;
    KvArray<double> bulges;
    for (unsigned int i = 0; i < boundary->numVerts(); ++i) {
        KvGePoint2d p;
        double b = 0.0;
        if (boundary->getPointAt(i, p) == Korv::eOk && boundary->getBulgeAt(i, b) == Korv::eOk) {
            vertices.append(p);
            bulges.append(b);
        }
    }
    boundary->close();
    KvDbHatch* self = nullptr;
    if (kvdbOpenObject(self, objectId(), KvDb::kForWrite) != Korv::eOk) return;
    if (self->associative() && vertices.length() >= 3) {
        while (self->numLoops() > 0) (void)self->removeLoopAt(0); // index in range
        (void)self->appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline, vertices, bulges);
        (void)self->evaluateHatch(); // a pattern that cannot be evaluated leaves no lines
    }
    self->close();
}

KvGePoint2d KvDbHatch::originPoint() const {
    assertReadEnabled();
    return mOrigin;
}

Korv::ErrorStatus KvDbHatch::setOriginPoint(const KvGePoint2d& origin) {
    assertWriteEnabled();
    mOrigin = origin;
    return Korv::eOk;
}

int KvDbHatch::numHatchLines() const {
    assertReadEnabled();
    return static_cast<int>(mHatchLines.size());
}

Korv::ErrorStatus KvDbHatch::getHatchLineDataAt(int index, KvGePoint2d& start, KvGePoint2d& end) const {
    assertReadEnabled();
    if (index < 0 || index >= numHatchLines()) return Korv::eInvalidIndex;
    start = mHatchLines[static_cast<size_t>(index)].first;
    end = mHatchLines[static_cast<size_t>(index)].second;
    return Korv::eOk;
}

namespace {

using Edge = std::pair<KvGePoint2d, KvGePoint2d>;

// Sixteen chords from the arc's start parameter to its end (a circular arc's angles, an
// elliptical arc's parameters); the crossing count does not depend on their direction.
void addArcChords(const KvGeCurve2d& arc, std::vector<Edge>& edges) {
    KvGeInterval range;
    arc.getInterval(range);
    const double s = range.lowerBound(), e = range.upperBound();
    KvGePoint2d previous = arc.evalPoint(s);
    for (int i = 1; i <= 16; ++i) {
        const KvGePoint2d next = arc.evalPoint(s + (e - s) * i / 16.0);
        edges.emplace_back(previous, next);
        previous = next;
    }
}

void addArcChords(const KvGePoint2d& a, const KvGePoint2d& b, double bulge, std::vector<Edge>& edges) {
    if (bulge == 0.0) {
        edges.emplace_back(a, b);
        return;
    }
    addArcChords(KvGeCircArc2d(a, b, bulge, false), edges);
}

// The edges that can cross each row k of a family, row by row in ascending k: an edge whose ends
// lie at across-distances A1, A2 from the base line changes side at row k only where k·dAcross
// lies between them (up to the rounding of the row's test), so it is asked from the row below
// the lower to the row above the higher, two rows wider and more for far-off coordinates.
// Edges not finite, and every edge when the rows have no spacing, are asked in every row.
class RowSpans {
public:
    RowSpans(const std::vector<Edge>& edges, long long first, long long last, double bx, double by, double nx,
             double ny, double dAlong, double dAcross)
        : mEnd(edges.size(), last) {
        const bool spaced = std::fabs(dAcross) > 1e-12;
        double far = std::fabs(bx) + std::fabs(by);
        for (const Edge& e : edges)
            far = std::max(
                {far, std::fabs(e.first.x) + std::fabs(e.first.y), std::fabs(e.second.x) + std::fabs(e.second.y)});
        const double rows = std::max(std::fabs(static_cast<double>(first)), std::fabs(static_cast<double>(last)));
        const double margin =
            spaced ? 2.0 + 1e-12 * (far + rows * (std::fabs(dAlong) + std::fabs(dAcross))) / std::fabs(dAcross) : 0.0;
        std::vector<long long> start(edges.size(), first);
        for (size_t i = 0; i < edges.size() && spaced; ++i) {
            const Edge& e = edges[i];
            const double a1 = ((e.first.x - bx) * nx + (e.first.y - by) * ny) / dAcross;
            const double a2 = ((e.second.x - bx) * nx + (e.second.y - by) * ny) / dAcross;
            const double lo = std::floor(std::min(a1, a2) - margin), hi = std::ceil(std::max(a1, a2) + margin);
            if (!std::isfinite(lo) || !std::isfinite(hi)) continue; // every row
            start[i] = lo <= static_cast<double>(first) ? first
                       : lo > static_cast<double>(last) ? last + 1
                                                        : static_cast<long long>(lo);
            mEnd[i] = hi >= static_cast<double>(last)   ? last
                      : hi < static_cast<double>(first) ? first - 1
                                                        : static_cast<long long>(hi);
        }
        mOrder.resize(edges.size());
        for (size_t i = 0; i < edges.size(); ++i) mOrder[i] = i;
        std::stable_sort(mOrder.begin(), mOrder.end(), [&](size_t a, size_t b) { return start[a] < start[b]; });
        mStart = std::move(start);
    }
    // The edges for row k, in the boundary's order; rows are to be asked in ascending k.
    const std::vector<size_t>& at(long long k) {
        mActive.erase(std::remove_if(mActive.begin(), mActive.end(), [&](size_t i) { return mEnd[i] < k; }),
                      mActive.end());
        mFresh.clear();
        for (; mNext < mOrder.size() && mStart[mOrder[mNext]] <= k; ++mNext)
            if (mEnd[mOrder[mNext]] >= k) mFresh.push_back(mOrder[mNext]);
        if (!mFresh.empty()) {
            std::sort(mFresh.begin(), mFresh.end());
            mMerged.clear();
            std::merge(mActive.begin(), mActive.end(), mFresh.begin(), mFresh.end(), std::back_inserter(mMerged));
            mActive.swap(mMerged);
        }
        return mActive;
    }

private:
    std::vector<long long> mStart, mEnd;
    std::vector<size_t> mOrder, mActive, mFresh, mMerged;
    size_t mNext = 0;
};

} // namespace

namespace {
// The families of a hatch's pattern as its pattern gives them (pattern units, not turned) and
// the scale they are drawn at: a user-defined hatch's one or two lines at its spacing, else the
// named pattern's at the pattern scale; none for a solid fill.
Korv::ErrorStatus namedFamilies(int type, const std::wstring& name, double space, bool twice, double patternScale,
                                const KvDbDatabase* db, std::vector<kvdb::HatchFamily>& families, double& scale) {
    families.clear();
    scale = 1.0;
    if (type == KvDbHatchDefs::kUserDefined) {
        if (!(space > 0.0)) return Korv::eBadInput;
        kvdb::HatchFamily line;
        line.offsetY = space;
        families.push_back(line);
        if (twice) {
            line.angle = 90.0;
            families.push_back(line);
        }
        return Korv::eOk;
    }
    if (upper(name) == L"SOLID") return Korv::eOk; // a fill: no lines
    if (!(patternScale > 0.0)) return Korv::eBadInput;
    kvdb::HatchPatternDef def;
    if (kvdb::findHatchPattern(name.c_str(), db, def) != Korv::eOk) return Korv::eNotFound;
    families = def.families;
    scale = patternScale;
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus KvDbHatch::patternLines(std::vector<kvdb::HatchFamily>& lines) const {
    assertReadEnabled();
    lines.clear();
    if (!mOwnLines.empty()) {
        lines = mOwnLines;
        return Korv::eOk;
    }
    std::vector<kvdb::HatchFamily> families;
    double scale = 1.0;
    if (Korv::ErrorStatus es = namedFamilies(mPatternType, mPatternName, mPatternSpace, mPatternDouble, mPatternScale,
                                             database(), families, scale);
        es != Korv::eOk)
        return es;
    // The pattern's base points turned by the hatch's angle and scaled, from its origin.
    const double ca = std::cos(mPatternAngle), sa = std::sin(mPatternAngle);
    for (kvdb::HatchFamily& family : families) {
        family.angle += mPatternAngle * 180.0 / 3.14159265358979323846;
        const double bx = family.baseX, by = family.baseY;
        family.baseX = mOrigin.x + scale * (bx * ca - by * sa);
        family.baseY = mOrigin.y + scale * (bx * sa + by * ca);
        family.offsetX *= scale;
        family.offsetY *= scale;
        for (double& d : family.dashes) d *= scale;
    }
    lines = std::move(families);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbHatch::setOwnPatternLines(const std::vector<kvdb::HatchFamily>& lines) {
    for (const kvdb::HatchFamily& l : lines) {
        if (!std::isfinite(l.angle) || !std::isfinite(l.baseX) || !std::isfinite(l.baseY) ||
            !std::isfinite(l.offsetX) || !std::isfinite(l.offsetY))
            return Korv::eBadInput;
        for (const double d : l.dashes)
            if (!std::isfinite(d)) return Korv::eBadInput;
    }
    assertWriteEnabled();
    mOwnLines = lines;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbHatch::evaluateHatch(bool) {
    assertWriteEnabled();
    mHatchLines.clear();
    // The boundary as straight edges.
    std::vector<Edge> edges;
    for (const Loop& loop : mLoops) {
        if (loop.type & KvDbHatchDefs::kPolyline) {
            const size_t n = loop.vertices.size();
            for (size_t i = 0; i < n; ++i) {
                const KvGePoint2d& a = loop.vertices[i];
                const KvGePoint2d& b = loop.vertices[(i + 1) % n];
                if (i + 1 == n && a.x == b.x && a.y == b.y) continue;
                addArcChords(a, b, loop.bulges[i], edges);
            }
        } else {
            for (const auto& curve : loop.edges) {
                if (const auto* line = dynamic_cast<const KvGeLineSeg2d*>(curve.get())) {
                    edges.emplace_back(line->startPoint(), line->endPoint());
                } else if (curve->type() == KvGe::kCircArc2d || curve->type() == KvGe::kEllipArc2d) {
                    addArcChords(*curve, edges);
                } else if (curve->type() == KvGe::kSplineEnt2d) {
                    // Sixteen chords on each of the spline's pieces between its knots.
                    const auto* spline = static_cast<const KvGeSpline2d*>(curve.get());
                    const std::vector<double>& u = spline->knots();
                    for (size_t k = static_cast<size_t>(spline->degree()); k < spline->controlPoints().size(); ++k) {
                        if (!(u[k + 1] > u[k])) continue;
                        KvGePoint2d previous = spline->evalPoint(u[k]);
                        for (int i = 1; i <= 16; ++i) {
                            const KvGePoint2d next = spline->evalPoint(u[k] + (u[k + 1] - u[k]) * i / 16.0);
                            edges.emplace_back(previous, next);
                            previous = next;
                        }
                    }
                }
            }
        }
    }
    if (edges.empty()) return Korv::eInvalidExtents;

    // The families and how they are placed: the pattern's turned by the hatch's angle and scaled
    // from its origin, or the hatch's own lines as they stand.
    std::vector<kvdb::HatchFamily> families = mOwnLines;
    double scale = 1.0, turn = 0.0;
    KvGePoint2d origin(0.0, 0.0);
    if (families.empty()) {
        if (Korv::ErrorStatus es = namedFamilies(mPatternType, mPatternName, mPatternSpace, mPatternDouble,
                                                 mPatternScale, database(), families, scale);
            es != Korv::eOk)
            return es;
        if (families.empty()) return Korv::eOk; // a fill: no lines
        turn = mPatternAngle;
        origin = mOrigin;
    }

    double minX = edges[0].first.x, maxX = minX, minY = edges[0].first.y, maxY = minY;
    for (const Edge& e : edges)
        for (const KvGePoint2d& p : {e.first, e.second}) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    const double corners[4][2] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
    const double kPi = 3.14159265358979323846;

    std::vector<std::pair<KvGePoint2d, KvGePoint2d>> result;
    std::vector<double> crossings;
    for (const kvdb::HatchFamily& family : families) {
        const double angle = (family.angle * kPi / 180.0) + turn;
        const double ux = std::cos(angle), uy = std::sin(angle); // along the lines
        const double nx = -uy, ny = ux;                          // across
        // The pattern's base point and offset, turned by the hatch's angle.
        const double ca = std::cos(turn), sa = std::sin(turn);
        const double bx = origin.x + scale * (family.baseX * ca - family.baseY * sa);
        const double by = origin.y + scale * (family.baseX * sa + family.baseY * ca);
        const double dAlong = scale * family.offsetX, dAcross = scale * family.offsetY;
        std::vector<double> dashes;
        double period = 0.0;
        for (double d : family.dashes) {
            dashes.push_back(d * scale);
            period += std::fabs(d * scale);
        }
        // Rows k whose line can meet the boundary: across-distance of the
        // corners from the base line divided by the spacing.
        long long first = 0, last = 0;
        if (std::fabs(dAcross) > 1e-12) {
            double lo = 1e300, hi = -1e300;
            for (const auto& c : corners) {
                const double d = ((c[0] - bx) * nx + (c[1] - by) * ny) / dAcross;
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
            if (hi - lo > KvDbHatch::kMaxHatchLines) {
                mHatchLines.clear();
                return Korv::eOutOfRange;
            }
            first = static_cast<long long>(std::floor(lo));
            last = static_cast<long long>(std::ceil(hi));
            // Dashed rows: refuse before generating when the pieces alone would
            // pass the limit (each row is at most the boundary's diagonal long).
            if (period > 0.0) {
                const double diagonal = std::hypot(maxX - minX, maxY - minY);
                const double perRow = (diagonal / period + 2.0) * static_cast<double>(dashes.size());
                const double estimate = static_cast<double>(last - first + 1) * perRow;
                if (estimate > KvDbHatch::kMaxHatchLines) {
                    mHatchLines.clear();
                    return Korv::eOutOfRange;
                }
                result.reserve(result.size() + static_cast<size_t>(estimate));
            } else {
                result.reserve(result.size() + static_cast<size_t>(last - first + 1));
            }
        }
        // The rows each edge can cross, from its ends' across-distances (widened by two rows and
        // more than the rounding of the row's own test), so that a row asks only the edges
        // spanning it, in the boundary's order; without a spacing every edge is asked.
        RowSpans spans(edges, first, last, bx, by, nx, ny, dAlong, dAcross);
        for (long long k = first; k <= last; ++k) {
            const double px = bx + k * (dAlong * ux + dAcross * nx);
            const double py = by + k * (dAlong * uy + dAcross * ny);
            crossings.clear();
            for (const size_t i : spans.at(k)) {
                const Edge& e = edges[i];
                const double da = (e.first.x - px) * nx + (e.first.y - py) * ny;
                const double db = (e.second.x - px) * nx + (e.second.y - py) * ny;
                if ((da > 0) == (db > 0)) continue; // half-open: a vertex counts once
                const double t = da / (da - db);
                const double x = e.first.x + (e.second.x - e.first.x) * t;
                const double y = e.first.y + (e.second.y - e.first.y) * t;
                crossings.push_back((x - px) * ux + (y - py) * uy);
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const double t0 = crossings[i], t1 = crossings[i + 1];
                auto point = [&](double t) { return KvGePoint2d(px + t * ux, py + t * uy); };
                if (dashes.empty() || period <= 0.0) {
                    if (t1 > t0) result.emplace_back(point(t0), point(t1));
                } else {
                    // The dash sequence repeats from the line's base point.
                    double t = std::floor(t0 / period) * period;
                    for (size_t d = 0; t < t1; d = (d + 1) % dashes.size()) {
                        const double len = std::fabs(dashes[d]);
                        const double a = t, b = t + len;
                        if (dashes[d] > 0 && b > t0 && a < t1)
                            result.emplace_back(point(std::max(a, t0)), point(std::min(b, t1)));
                        else if (dashes[d] == 0 && a >= t0 && a <= t1) result.emplace_back(point(a), point(a));
                        t = b;
                        if (result.size() > static_cast<size_t>(KvDbHatch::kMaxHatchLines)) break;
                    }
                }
                if (result.size() > static_cast<size_t>(KvDbHatch::kMaxHatchLines)) {
                    mHatchLines.clear();
                    return Korv::eOutOfRange;
                }
            }
        }
    }
    mHatchLines = std::move(result);
    return Korv::eOk;
}
