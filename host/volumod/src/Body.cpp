// The body as a value: storage, copies, topology, stitching, measures and
// rigid or affine changes.
#include "Internal.h"

#include <mutex>
#include <new>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

namespace Volumod {

const MorphingMap MorphingMap::kNull;

// ---------------------------------------------------------------- PointIndex

// Cells of 8 eps: a point within eps of p lies in p's cell or, where p is within
// eps of a cell wall, in the neighbour beyond that wall (about two cells per look-up).
PointIndex::PointIndex(double eps) : mEps(eps > 0 ? eps : 1e-12), mCell(8.0 * (eps > 0 ? eps : 1e-12)) {}

void PointIndex::reserve(size_t n) {
    mPoints.reserve(n);
    mNextInCell.reserve(n);
    if (mSlots.size() < 2 * n) grow(2 * n);
}

void PointIndex::grow(size_t slots) {
    size_t size = 16;
    while (size < slots) size *= 2;
    std::vector<Slot> old;
    old.swap(mSlots);
    mSlots.assign(size, Slot{0, -1});
    const size_t mask = size - 1;
    for (const Slot& s : old)
        if (s.head >= 0) {
            size_t i = KeyHash()(key(mPoints[static_cast<size_t>(s.head)])) & mask;
            while (mSlots[i].head >= 0) i = (i + 1) & mask;
            mSlots[i] = s;
        }
}

PointIndex::Key PointIndex::key(const Point3d& p) const {
    return Key{static_cast<int64_t>(std::floor(p.x / mCell)), static_cast<int64_t>(std::floor(p.y / mCell)),
               static_cast<int64_t>(std::floor(p.z / mCell))};
}

size_t PointIndex::slotOf(const Key& k, size_t hash) const {
    const size_t mask = mSlots.size() - 1;
    const uint32_t tag = static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = mSlots[i];
        if (s.head < 0) return i;
        if (s.tag == tag && key(mPoints[static_cast<size_t>(s.head)]) == k) return i;
    }
}

int PointIndex::headOf(const Key& k) const { return mSlots[slotOf(k, KeyHash()(k))].head; }

int PointIndex::find(const Point3d& p) const {
    if (mCells == 0) return -1;
    Key k = key(p);
    // Per axis the cells to look in: p's own, and the neighbour whose wall is within eps.
    int64_t lo[3], hi[3];
    const double c[3] = {p.x, p.y, p.z};
    const int64_t kk[3] = {k.x, k.y, k.z};
    for (int a = 0; a < 3; ++a) {
        double wallLo = static_cast<double>(kk[a]) * mCell;
        lo[a] = c[a] - wallLo <= mEps ? kk[a] - 1 : kk[a];
        hi[a] = wallLo + mCell - c[a] <= mEps ? kk[a] + 1 : kk[a];
    }
    int best = -1;
    double bestD = mEps;
    for (int64_t x = lo[0]; x <= hi[0]; ++x)
        for (int64_t y = lo[1]; y <= hi[1]; ++y)
            for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                // The chain runs from the newest point; the oldest of equal distance wins.
                for (int i = headOf(Key{x, y, z}); i >= 0; i = mNextInCell[i]) {
                    double d = mPoints[i].dist(p);
                    if (d < bestD || (d == bestD && (best < 0 || i < best))) {
                        bestD = d;
                        best = i;
                    }
                }
            }
    return best;
}

int PointIndex::add(const Point3d& p) {
    int i = find(p);
    if (i >= 0) return i;
    if (2 * (mCells + 1) > mSlots.size()) grow(2 * (mCells + 1));
    const int idx = static_cast<int>(mPoints.size());
    const Key k = key(p);
    const size_t hash = KeyHash()(k);
    const size_t s = slotOf(k, hash);
    mPoints.push_back(p);
    if (mSlots[s].head < 0) {
        mSlots[s].tag = static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32);
        ++mCells;
    }
    mNextInCell.push_back(mSlots[s].head);
    mSlots[s].head = idx;
    return idx;
}

// ---------------------------------------------------------------- entity pools

namespace {

// Blocks of 16-byte size classes carved from 64 KB chunks. Each thread keeps its
// own free lists (no lock per entity); a thread hands its free blocks back to the
// shared lists when it ends. Chunks are never released, so a block may be freed
// on another thread than the one that took it.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 16; // blocks up to 240 bytes
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kLine = 64;

struct SharedPools {
    std::mutex lock;
    void* free[kClasses] = {};
    std::vector<void*> chunks;
};
SharedPools& shared() {
    static SharedPools* p = new SharedPools(); // never destroyed: entities may outlive static objects
    return *p;
}

void*& nextOf(void* block) { return *static_cast<void**>(block); }

// The pools are reached on every entity's allocation and release. The modeler is
// loaded with the host at start (the host's core links it), so its thread-local
// pools take the initial-exec model: a plain thread-pointer offset instead of a
// look-up call per access (as allocators in shared libraries do).
#define VOLUMOD_POOL_TLS __attribute__((tls_model("initial-exec"))) thread_local

// Set once the thread's pools are gone (entities freed later, say by static
// objects, go to the shared lists). Trivially destructible: valid to the end.
VOLUMOD_POOL_TLS bool tLocalGone = false;

struct LocalPools {
    void* free[kClasses] = {};
    ~LocalPools() {
        tLocalGone = true;
        SharedPools& s = shared();
        std::lock_guard<std::mutex> guard(s.lock);
        for (std::size_t c = 0; c < kClasses; ++c)
            while (void* b = free[c]) {
                free[c] = nextOf(b);
                nextOf(b) = s.free[c];
                s.free[c] = b;
            }
    }
    void refill(std::size_t c) {
        SharedPools& s = shared();
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.free[c]) { // take the shared list of this class whole
            free[c] = s.free[c];
            s.free[c] = nullptr;
            return;
        }
        // Chunks start on a cache line: a vertex's block (64 bytes) then spans one
        // line, not two.
        char* chunk = static_cast<char*>(::operator new (kChunk, std::align_val_t{kLine}));
        s.chunks.push_back(chunk);
        std::size_t size = c * kGrain;
        for (std::size_t off = 0; off + size <= kChunk; off += size) {
            nextOf(chunk + off) = free[c];
            free[c] = chunk + off;
        }
    }
};
VOLUMOD_POOL_TLS LocalPools tLocal;

} // namespace

void* Entity::operator new(std::size_t size) {
    std::size_t c = (size + kGrain - 1) / kGrain;
    if (c >= kClasses) return ::operator new(size);
    if (tLocalGone) return ::operator new(c* kGrain); // freed below into the shared lists
    if (!tLocal.free[c]) tLocal.refill(c);
    LocalPools& pools = tLocal;
    void* b = pools.free[c];
    void* next = nextOf(b);
    pools.free[c] = next;
    // Blocks come back in the order bodies free them, scattered over the chunks:
    // fetch the next one's link now, so that the next allocation does not wait for it.
    if (next) __builtin_prefetch(next, 1);
    return b;
}

void Entity::operator delete(void* p, std::size_t size) {
    if (!p) return;
    std::size_t c = (size + kGrain - 1) / kGrain;
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    if (tLocalGone) {
        SharedPools& s = shared();
        std::lock_guard<std::mutex> guard(s.lock);
        nextOf(p) = s.free[c];
        s.free[c] = p;
        return;
    }
    nextOf(p) = tLocal.free[c];
    tLocal.free[c] = p;
}

// ---------------------------------------------------------------- helpers

Vector3d newellNormal(const std::vector<Point3d>& pts) {
    Vector3d n;
    size_t k = pts.size();
    for (size_t i = 0; i < k; ++i) {
        const Point3d& a = pts[i];
        const Point3d& b = pts[(i + 1) % k];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

double polygonSignedArea(const std::vector<Point3d>& pts, const Vector3d& n) {
    return newellNormal(pts).dot(n.normal()) / 2.0;
}

static std::vector<Point3d> loopPoints(const Face* f) {
    std::vector<Point3d> pts;
    pts.reserve(f->edgeCount());
    Edge* e = f->edgeLoop();
    if (!e) return pts;
    do {
        pts.push_back(e->point());
        e = e->next();
    } while (e && e != f->edgeLoop());
    return pts;
}

std::vector<std::vector<Edge*>> faceLoops(const Face* f) {
    std::vector<std::vector<Edge*>> loops;
    Edge* first = f->edgeLoop();
    if (!first) return loops;
    std::vector<Edge*> edges;
    Edge* e = first;
    do {
        edges.push_back(e);
        e = e->next();
    } while (e && e != first);
    bool anyBridge = false;
    for (Edge* x : edges) anyBridge |= x->isBridge();
    if (!anyBridge) {
        loops.push_back(edges);
        return loops;
    }
    // Chain the non-bridge edges: the successor of an edge is the next non-bridge
    // edge in loop order that starts where it ends.
    size_t n = edges.size();
    std::vector<char> used(n, 0);
    for (size_t s = 0; s < n; ++s) {
        if (used[s] || edges[s]->isBridge()) continue;
        std::vector<Edge*> loop;
        size_t cur = s;
        while (true) {
            used[cur] = 1;
            loop.push_back(edges[cur]);
            Vertex* end = edges[(cur + 1) % n]->vertex();
            size_t nxt = n;
            for (size_t k = 1; k <= n; ++k) {
                size_t j = (cur + k) % n;
                if (!edges[j]->isBridge() && edges[j]->vertex() == end && (!used[j] || j == s)) {
                    nxt = j;
                    break;
                }
            }
            if (nxt == n || nxt == s) break;
            cur = nxt;
        }
        loops.push_back(loop);
    }
    // Outer boundary first: the loop with the largest positive area.
    const Vector3d& nrm = f->plane().normal();
    size_t best = 0;
    double bestA = -1e300;
    for (size_t i = 0; i < loops.size(); ++i) {
        std::vector<Point3d> pts;
        for (Edge* x : loops[i]) pts.push_back(x->point());
        double a = polygonSignedArea(pts, nrm);
        if (a > bestA) {
            bestA = a;
            best = i;
        }
    }
    if (best != 0) std::swap(loops[0], loops[best]);
    return loops;
}

// ---------------------------------------------------------------- entities

Point3d Edge::endPoint() const { return mNext ? mNext->point() : point(); }
Line3d Edge::line() const { return Line3d(point(), endPoint() - point()); }

void Edge::setColor(Color c, bool alsoPartner) {
    mColor = c;
    if (alsoPartner && mPartner) mPartner->mColor = c;
}

Face::Face(const Point3d* points, int n, int flag, bool checkPlanarity, Body* owner, Edge** edgesOut) {
    build(std::vector<Point3d>(points, points + std::max(n, 0)), flag, checkPlanarity, owner, edgesOut);
}

void Face::build(std::vector<Point3d> pts, int flag, bool checkPlanarity, Body* owner, Edge** edgesOut) {
    if (flag == 1 && pts.size() > 1) std::reverse(pts.begin() + 1, pts.end());
    double eps = gEpsAbs;
    if (checkPlanarity) {
        std::vector<Point3d> clean;
        for (const Point3d& p : pts)
            if (clean.empty() || !clean.back().isEqual(p, eps)) clean.push_back(p);
        while (clean.size() > 1 && clean.back().isEqual(clean.front(), eps)) clean.pop_back();
        pts.swap(clean);
    }
    if (owner) owner->adoptFace(this);
    if (pts.empty() || !owner) return;
    // Points repeated in the buffer are one vertex.
    std::vector<Vertex*> verts;
    std::vector<Vertex*> distinct;
    for (const Point3d& p : pts) {
        Vertex* v = nullptr;
        for (Vertex* d : distinct)
            if (d->point().isEqual(p, eps)) {
                v = d;
                break;
            }
        if (!v) {
            v = owner->newVertex(p);
            distinct.push_back(v);
        }
        verts.push_back(v);
    }
    size_t k = verts.size();
    std::vector<Edge*> edges;
    for (size_t i = 0; i < k; ++i) {
        Edge* e = owner->newEdge();
        e->mFace = this;
        e->mVertex = verts[i];
        edges.push_back(e);
    }
    for (size_t i = 0; i < k; ++i) {
        edges[i]->mNext = edges[(i + 1) % k];
        edges[(i + 1) % k]->mPrev = edges[i];
    }
    // p -> q -> p: the two edges are a bridge pair.
    for (size_t i = 0; i < k; ++i)
        for (size_t j = 0; j < k; ++j)
            if (i != j && verts[i] == verts[(j + 1) % k] && verts[(i + 1) % k] == verts[j] && verts[i] != verts[j]) {
                edges[i]->mBridge = true;
                edges[i]->mPartner = edges[j];
            }
    mLoop = edges.front();
    mEdgeCount = static_cast<int>(k);
    Vector3d nn = newellNormal(pts);
    Point3d c;
    for (const Point3d& p : pts) c += p.asVector() / static_cast<double>(k);
    mPlane = Plane(c, nn.length() > 0 ? nn : Vector3d(0, 0, 1));
    if (edgesOut)
        for (size_t i = 0; i < k; ++i) edgesOut[i] = edges[i];
}

double Face::area() const {
    // Newell's normal over the loop as it runs (bridges cancel), without a copy of the points.
    Vector3d n;
    const Edge* first = mLoop;
    if (!first) return 0.0;
    const Edge* e = first;
    do {
        const Point3d a = e->point();
        const Point3d b = (e->mNext ? e->mNext : first)->point();
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
        e = e->mNext;
    } while (e && e != first);
    return n.length() / 2.0;
}

Interval3d Face::interval(double tol) const {
    Interval3d iv;
    Edge* e = mLoop;
    if (!e) return iv;
    do {
        iv.extend(e->point());
        e = e->next();
    } while (e && e != mLoop);
    return iv.enlarge(tol);
}

void Face::massProperties(double& a, Point3d& centroid) const {
    std::vector<Point3d> pts = loopPoints(this);
    a = 0;
    centroid = Point3d();
    if (pts.size() < 3) return;
    const Vector3d& n = mPlane.normal();
    Vector3d acc;
    double sum = 0;
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        double ta = (pts[i] - pts[0]).cross(pts[i + 1] - pts[0]).dot(n) / 2.0;
        Vector3d c = (pts[0].asVector() + pts[i].asVector() + pts[i + 1].asVector()) / 3.0;
        acc += c * ta;
        sum += ta;
    }
    a = std::fabs(sum);
    if (sum != 0) centroid = Point3d() + acc / sum;
    else centroid = pts[0];
}

int Face::extractAllLoops(std::vector<std::vector<Edge*>>& loops) const {
    loops = faceLoops(this);
    return static_cast<int>(loops.size());
}

static bool pointInLoop2d(const std::vector<Point3d>& poly, const Point3d& p, int ax, int ay) {
    bool in = false;
    size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        double yi = poly[i][ay], yj = poly[j][ay], xi = poly[i][ax], xj = poly[j][ax];
        if ((yi > p[ay]) != (yj > p[ay]) && p[ax] < (xj - xi) * (p[ay] - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

bool Face::isPointInside(const Point3d& p, bool boundaryCounts) const {
    double eps = gEpsAbs;
    if (mPlane.absDist(p) > eps) return false;
    auto loops = faceLoops(this);
    for (auto& l : loops)
        for (Edge* e : l)
            if (distanceToSegment(p, e->point(), e->endPoint()) <= eps) return boundaryCounts;
    const Vector3d& n = mPlane.normal();
    int drop = (std::fabs(n.x) >= std::fabs(n.y) && std::fabs(n.x) >= std::fabs(n.z))
                   ? 0
                   : (std::fabs(n.y) >= std::fabs(n.z) ? 1 : 2);
    int ax = (drop + 1) % 3, ay = (drop + 2) % 3;
    bool in = false;
    for (auto& l : loops) {
        std::vector<Point3d> pts;
        for (Edge* e : l) pts.push_back(e->point());
        if (pointInLoop2d(pts, p, ax, ay)) in = !in;
    }
    return in;
}

void Face::negate() {
    Edge* first = mLoop;
    if (!first) {
        mPlane.negate();
        if (mBody) mBody->changed();
        return;
    }
    std::vector<Edge*> edges;
    std::vector<Vertex*> ends;
    Edge* e = first;
    do {
        edges.push_back(e);
        ends.push_back(e->mNext->mVertex);
        e = e->mNext;
    } while (e != first);
    for (size_t i = 0; i < edges.size(); ++i) {
        std::swap(edges[i]->mNext, edges[i]->mPrev);
        edges[i]->mVertex = ends[i];
    }
    mPlane.negate();
    if (mBody) mBody->changed();
}

// ---------------------------------------------------------------- Body storage

Body::Body() = default;

Body::Body(const Body& other) { cloneFrom(other); }

Body::Body(Body&& other) noexcept
    : mValidAt(other.mValidAt.load(std::memory_order_relaxed)),
      mFreeOfSelfIntersections(other.mFreeOfSelfIntersections), mFaces(std::move(other.mFaces)),
      mEdges(std::move(other.mEdges)), mVertices(std::move(other.mVertices)), mBlock(other.mBlock),
      mBlockBytes(other.mBlockBytes) {
    for (Face* f : mFaces) f->mBody = this;
    other.mBlock = nullptr;
    other.mBlockBytes = 0;
    other.changed();
    other.mFaces.clear();
    other.mEdges.clear();
    other.mVertices.clear();
}

Body& Body::operator=(const Body& other) {
    if (this != &other) {
        Body tmp(other);
        *this = std::move(tmp);
    }
    return *this;
}

Body& Body::operator=(Body&& other) noexcept {
    if (this != &other) {
        clear();
        mFaces = std::move(other.mFaces);
        mEdges = std::move(other.mEdges);
        mVertices = std::move(other.mVertices);
        mBlock = other.mBlock;
        mBlockBytes = other.mBlockBytes;
        other.mBlock = nullptr;
        other.mBlockBytes = 0;
        for (Face* f : mFaces) f->mBody = this;
        mValidAt.store(other.mValidAt.load(std::memory_order_relaxed), std::memory_order_relaxed);
        mFreeOfSelfIntersections = other.mFreeOfSelfIntersections;
        other.changed();
        other.mFaces.clear();
        other.mEdges.clear();
        other.mVertices.clear();
    }
    return *this;
}

Body::~Body() { clear(); }

void Body::clear() {
    changed();
    for (Face* f : mFaces) release(f);
    for (Edge* e : mEdges) release(e);
    for (Vertex* v : mVertices) release(v);
    mFaces.clear();
    mEdges.clear();
    mVertices.clear();
    ::operator delete (mBlock, std::align_val_t{kLine});
    mBlock = nullptr;
    mBlockBytes = 0;
}

void Body::init(bool) {
    clear();
    mNextBody = nullptr;
}

Face* Body::newFaceShell() {
    Face* f = new Face();
    adoptFace(f);
    return f;
}

Edge* Body::newEdge() {
    changed();
    Edge* e = new Edge();
    e->mIndex = static_cast<int>(mEdges.size());
    mEdges.push_back(e);
    return e;
}

Vertex* Body::newVertex(const Point3d& p) {
    changed();
    Vertex* v = new Vertex();
    v->mPoint = p;
    v->mIndex = static_cast<int>(mVertices.size());
    if (!mVertices.empty()) mVertices.back()->mNext = v;
    mVertices.push_back(v);
    return v;
}

void Body::adoptFace(Face* f) {
    changed();
    f->mBody = this;
    f->mIndex = static_cast<int>(mFaces.size());
    if (!mFaces.empty()) mFaces.back()->mNext = f;
    f->mNext = nullptr;
    mFaces.push_back(f);
}

void Body::cloneFrom(const Body& o) {
    clear();
    mFaces.reserve(o.mFaces.size());
    mEdges.reserve(o.mEdges.size());
    mVertices.reserve(o.mVertices.size());
    // Entity indices are kept equal to the positions in the owning vectors, so the
    // source is only read (copies may run on several threads at once).
    for (size_t i = 0; i < o.mVertices.size(); ++i) {
        Vertex* v = newVertex(o.mVertices[i]->mPoint);
        v->mFlags = o.mVertices[i]->mFlags;
    }
    for (size_t i = 0; i < o.mEdges.size(); ++i) newEdge();
    for (size_t i = 0; i < o.mFaces.size(); ++i) {
        const Face* of = o.mFaces[i];
        Face* f = newFaceShell();
        f->mFlags = of->mFlags;
        f->mPlane = of->mPlane;
        f->mColor = of->mColor;
        f->mAttribute = of->mAttribute;
        f->mEdgeCount = of->mEdgeCount;
        f->mLoop = of->mLoop ? mEdges[of->mLoop->mIndex] : nullptr;
    }
    for (size_t i = 0; i < o.mEdges.size(); ++i) {
        const Edge* oe = o.mEdges[i];
        Edge* e = mEdges[i];
        e->mFlags = oe->mFlags;
        e->mBridge = oe->mBridge;
        e->mColor = oe->mColor;
        e->mNext = oe->mNext ? mEdges[oe->mNext->mIndex] : nullptr;
        e->mPrev = oe->mPrev ? mEdges[oe->mPrev->mIndex] : nullptr;
        e->mPartner = oe->mPartner ? mEdges[oe->mPartner->mIndex] : nullptr;
        e->mFace = oe->mFace ? mFaces[oe->mFace->mIndex] : nullptr;
        e->mVertex = oe->mVertex ? mVertices[oe->mVertex->mIndex] : nullptr;
    }
    mValidAt.store(o.mValidAt.load(std::memory_order_relaxed), std::memory_order_relaxed);
    mFreeOfSelfIntersections = o.mFreeOfSelfIntersections;
}

void BodyBuilder::relinkFaces(Body& b) {
    b.changed();
    for (size_t i = 0; i < b.mFaces.size(); ++i) {
        b.mFaces[i]->mIndex = static_cast<int>(i);
        b.mFaces[i]->mNext = i + 1 < b.mFaces.size() ? b.mFaces[i + 1] : nullptr;
    }
}

void BodyBuilder::relinkVertices(Body& b) {
    b.changed();
    for (size_t i = 0; i < b.mVertices.size(); ++i) {
        b.mVertices[i]->mIndex = static_cast<int>(i);
        b.mVertices[i]->mNext = i + 1 < b.mVertices.size() ? b.mVertices[i + 1] : nullptr;
    }
}

namespace {

// The partners of edges given by index: start and end vertex, face and bridge
// flag per edge (end -1: the edge takes no part). Each edge is paired with the
// first edge (in edge order) running the other way between the same vertices
// with the same bridge flag (a bridge only within its face) that is still free;
// edges where more than two faces meet then take the first such edge whether
// free or not, without pairing back. -1: none.
std::vector<int> matchPartners(size_t nv, const std::vector<int>& startV, const std::vector<int>& endV,
                               const std::vector<const void*>& face, const std::vector<char>& bridge) {
    const size_t ne = startV.size();
    // The edges leaving each vertex, in edge order, with their end vertex
    // (counted into one array: no sort and no node per edge).
    std::vector<int> start(nv + 1, 0);
    for (size_t e = 0; e < ne; ++e)
        if (endV[e] >= 0) ++start[static_cast<size_t>(startV[e]) + 1];
    for (size_t i = 0; i < nv; ++i) start[i + 1] += start[i];
    std::vector<std::pair<int, int>> leaving(static_cast<size_t>(start[nv])); // (end vertex, edge)
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (size_t e = 0; e < ne; ++e)
            if (endV[e] >= 0)
                leaving[static_cast<size_t>(fill[static_cast<size_t>(startV[e])]++)] = {endV[e], static_cast<int>(e)};
    }
    std::vector<int> partner(ne, -1);
    auto match = [&](size_t e, bool requireFree) -> int {
        const int s = startV[e];
        const size_t t = static_cast<size_t>(endV[e]);
        for (int k = start[t]; k < start[t + 1]; ++k) {
            const auto [cEnd, c] = leaving[static_cast<size_t>(k)];
            if (cEnd != s || static_cast<size_t>(c) == e) continue;
            if (bridge[e] != bridge[static_cast<size_t>(c)]) continue;
            if (bridge[e] && face[static_cast<size_t>(c)] != face[e]) continue;
            if (requireFree && partner[static_cast<size_t>(c)] >= 0) continue;
            return c;
        }
        return -1;
    };
    for (size_t e = 0; e < ne; ++e) {
        if (partner[e] >= 0 || endV[e] < 0) continue;
        int c = match(e, true);
        if (c >= 0) {
            partner[e] = c;
            partner[static_cast<size_t>(c)] = static_cast<int>(e);
        }
    }
    std::vector<int> loose;
    for (size_t e = 0; e < ne; ++e)
        if (partner[e] < 0 && endV[e] >= 0) loose.push_back(static_cast<int>(e));
    for (int e : loose) partner[static_cast<size_t>(e)] = match(static_cast<size_t>(e), false);
    return partner;
}

} // namespace

void BodyBuilder::setPartners(Body& b) {
    b.changed();
    relinkVertices(b);
    const size_t ne = b.mEdges.size();
    std::vector<int> startV(ne, 0), endV(ne, -1);
    std::vector<const void*> face(ne, nullptr);
    std::vector<char> bridge(ne, 0);
    for (size_t i = 0; i < ne; ++i) {
        const Edge* e = b.mEdges[i];
        if (!e->mVertex || !e->mNext || !e->mNext->mVertex) continue;
        startV[i] = e->mVertex->mIndex;
        endV[i] = e->mNext->mVertex->mIndex;
        face[i] = e->mFace;
        bridge[i] = e->mBridge ? 1 : 0;
    }
    std::vector<int> partner = matchPartners(b.mVertices.size(), startV, endV, face, bridge);
    for (size_t i = 0; i < ne; ++i)
        b.mEdges[i]->mPartner = partner[i] >= 0 ? b.mEdges[static_cast<size_t>(partner[i])] : nullptr;
}

void BodyBuilder::build(Body& body, const std::vector<Point3d>& points, std::vector<IndexedFace> faces,
                        bool removeCollinear, double eps) {
    body.clear();
    // Clean-up in place (no allocation per face): consecutive duplicates and a
    // closing repeat go; short holes go; a face whose outer loop is short goes.
    auto cleanLoop = [](std::vector<int>& l) {
        l.erase(std::unique(l.begin(), l.end()), l.end());
        while (l.size() > 1 && l.back() == l.front()) l.pop_back();
    };
    auto cleanFaces = [&]() {
        size_t kept = 0;
        for (size_t fi = 0; fi < faces.size(); ++fi) {
            IndexedFace& f = faces[fi];
            if (f.isTriangle()) {
                // Three corners, two of them the same: fewer than three are left.
                const std::array<int, 3>& t = f.tri;
                if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
                if (kept != fi) faces[kept] = std::move(f);
                ++kept;
                continue;
            }
            size_t keptLoops = 0;
            bool drop = f.loops.empty();
            for (size_t li = 0; li < f.loops.size(); ++li) {
                cleanLoop(f.loops[li]);
                if (f.loops[li].size() >= 3) {
                    if (keptLoops != li) f.loops[keptLoops].swap(f.loops[li]);
                    ++keptLoops;
                } else if (li == 0) {
                    drop = true;
                    break;
                }
            }
            if (drop) continue;
            f.loops.resize(keptLoops);
            if (kept != fi) faces[kept] = std::move(f);
            ++kept;
        }
        faces.resize(kept);
    };
    cleanFaces();
    // Calls `fn(indices, count)` for each loop of the face, the outer one first.
    auto forLoops = [](const IndexedFace& f, auto&& fn) {
        if (f.isTriangle()) {
            fn(f.tri.data(), f.tri.size());
            return;
        }
        for (const auto& l : f.loops) fn(l.data(), l.size());
    };
    if (removeCollinear) {
        // The number of faces using each point (a face counts once).
        std::vector<int> usage(points.size(), 0), straight(points.size(), 0), lastFace(points.size(), -1);
        for (size_t fi = 0; fi < faces.size(); ++fi)
            forLoops(faces[fi], [&](const int* l, size_t n) {
                for (size_t k = 0; k < n; ++k)
                    if (lastFace[l[k]] != static_cast<int>(fi)) {
                        lastFace[l[k]] = static_cast<int>(fi);
                        ++usage[l[k]];
                    }
            });
        for (const IndexedFace& f : faces)
            forLoops(f, [&](const int* l, size_t n) {
                for (size_t k = 0; k < n; ++k) {
                    int v = l[k];
                    if (usage[v] != 2) continue;
                    const Point3d& a = points[l[(k + n - 1) % n]];
                    const Point3d& c = points[l[(k + 1) % n]];
                    const Point3d& p = points[v];
                    if ((p - a).dot(c - p) > 0 && Line3d::fromPoints(a, c).dist(p) <= eps) ++straight[v];
                }
            });
        // A triangle straight at a corner is a sliver within eps: it loses the corner as its
        // neighbour does and goes (kept, its edges would find no partner there).
        auto removable = [&](int i) { return usage[i] == 2 && straight[i] == 2; };
        // Mostly no point goes: then the faces stay as they are (and clean).
        bool anyRemovable = false;
        for (size_t i = 0; i < points.size() && !anyRemovable; ++i) anyRemovable = removable(static_cast<int>(i));
        if (anyRemovable) {
            for (IndexedFace& f : faces) {
                if (f.isTriangle() && std::any_of(f.tri.begin(), f.tri.end(), removable)) f.tri[1] = f.tri[0];
                for (auto& l : f.loops) l.erase(std::remove_if(l.begin(), l.end(), removable), l.end());
            }
            cleanFaces();
        }
    }
    std::vector<Vertex*> vmap(points.size(), nullptr);
    // The edges as made below: the outer loop's, and each hole's with its two bridges.
    size_t edgeCount = 0;
    for (const IndexedFace& f : faces) edgeCount += f.isTriangle() ? 3 : f.loops[0].size() + 2 * (f.loops.size() - 1);
    for (const IndexedFace& f : faces)
        for (size_t li = 1; li < f.loops.size(); ++li) edgeCount += f.loops[li].size();
    body.mEdges.reserve(edgeCount);
    body.mFaces.reserve(faces.size());
    body.mVertices.reserve(points.size());
    // The entities are cut from one block, faces, edges and vertices each in the order they are
    // made (a walk over the body's arrays then runs through memory in order), instead of a
    // pool block each: the body is cleared above, so it holds no block yet.
    const auto section = [](size_t n, size_t size) { return (n * size + kLine - 1) / kLine * kLine; };
    const size_t faceBytes = section(faces.size(), sizeof(Face));
    const size_t edgeBytes = section(edgeCount, sizeof(Edge));
    body.mBlockBytes = faceBytes + edgeBytes + section(points.size(), sizeof(Vertex));
    body.mBlock =
        body.mBlockBytes ? static_cast<char*>(::operator new (body.mBlockBytes, std::align_val_t{kLine})) : nullptr;
    Face* faceSlot = reinterpret_cast<Face*>(body.mBlock);
    Edge* edgeSlot = reinterpret_cast<Edge*>(body.mBlock + faceBytes);
    Vertex* vertexSlot = reinterpret_cast<Vertex*>(body.mBlock + faceBytes + edgeBytes);
    // Per edge: start and end vertex, face and bridge flag, for the partners.
    std::vector<int> eStart, eEnd;
    std::vector<const void*> eFace;
    std::vector<char> eBridge;
    eStart.reserve(edgeCount);
    eEnd.reserve(edgeCount);
    eFace.reserve(edgeCount);
    eBridge.reserve(edgeCount);
    auto vert = [&](int i) {
        if (!vmap[i]) {
            Vertex* v = ::new (vertexSlot++) Vertex();
            v->mPoint = points[i];
            v->mIndex = static_cast<int>(body.mVertices.size());
            if (!body.mVertices.empty()) body.mVertices.back()->mNext = v;
            body.mVertices.push_back(v);
            vmap[i] = v;
        }
        return vmap[i];
    };
    // Whether the faces pass the validity test of Body::isValid (its tolerance, the
    // same arithmetic as Face::area), worked out here from the points and index arrays:
    // a boolean asks for its result's validity at once, and walking a large body's
    // entities again for it costs a cache miss at nearly every step.
    const double validEps = gEpsAbs;
    bool facesValid = !faces.empty();
    for (IndexedFace& f : faces) {
        // The outer loop (its vertices turn in place below, where holes are bridged).
        const int* firstLoop = f.isTriangle() ? f.tri.data() : f.loops[0].data();
        const size_t firstSize = f.isTriangle() ? f.tri.size() : f.loops[0].size();
        if (!f.hasPlane) {
            std::vector<Point3d> pts;
            for (size_t k = 0; k < firstSize; ++k) pts.push_back(points[firstLoop[k]]);
            f.plane = Plane(pts[0], newellNormal(pts));
        }
        // Bridges leave from the outer vertex nearest to the first hole.
        if (f.loops.size() > 1) {
            std::vector<int>& outer = f.loops[0];
            size_t bestK = 0;
            double bestD = 1e300;
            for (size_t k = 0; k < outer.size(); ++k)
                for (int h : f.loops[1]) {
                    double d = points[outer[k]].distSqrd(points[h]);
                    if (d < bestD) {
                        bestD = d;
                        bestK = k;
                    }
                }
            std::rotate(outer.begin(), outer.begin() + static_cast<long>(bestK), outer.end());
            const Point3d& a = points[outer[0]];
            for (size_t li = 1; li < f.loops.size(); ++li) {
                std::vector<int>& hole = f.loops[li];
                size_t hk = 0;
                double hd = 1e300;
                for (size_t k = 0; k < hole.size(); ++k) {
                    double d = points[hole[k]].distSqrd(a);
                    if (d < hd) {
                        hd = d;
                        hk = k;
                    }
                }
                std::rotate(hole.begin(), hole.begin() + static_cast<long>(hk), hole.end());
            }
        }
        Face* face = ::new (faceSlot++) Face();
        body.adoptFace(face);
        face->mPlane = f.plane;
        face->mColor = f.attrs.color;
        face->mAttribute = f.attrs.attribute;
        face->mFlags = f.attrs.flags;
        // The face's edges are the last ones of the body's array, made here and
        // inlined: a call per edge (marking the body changed each time) cost
        // more than the edge's own work. The body is marked changed once, below.
        const size_t firstEdge = body.mEdges.size();
        auto addEdge = [&](int vi, bool bridge) __attribute__((always_inline)) {
            Edge* e = ::new (edgeSlot++) Edge();
            e->mIndex = static_cast<int>(body.mEdges.size());
            body.mEdges.push_back(e);
            e->mFace = face;
            e->mVertex = vert(vi);
            e->mBridge = bridge;
            eStart.push_back(e->mVertex->mIndex);
            eFace.push_back(face);
            eBridge.push_back(bridge ? 1 : 0);
        };
        for (size_t k = 0; k < firstSize; ++k) addEdge(firstLoop[k], false);
        for (size_t li = 1; li < f.loops.size(); ++li) {
            addEdge(f.loops[0][0], true);
            for (int i : f.loops[li]) addEdge(i, false);
            addEdge(f.loops[li][0], true);
        }
        // Each edge with the one after it (no division per edge: the loops are mostly triangles).
        Edge* const* edges = body.mEdges.data() + firstEdge;
        const size_t k = body.mEdges.size() - firstEdge;
        for (size_t i = 0; i < k; ++i) {
            Edge* after = edges[i + 1 == k ? 0 : i + 1];
            edges[i]->mNext = after;
            after->mPrev = edges[i];
            eEnd.push_back(after->mVertex->mIndex);
        }
        face->mLoop = edges[0];
        face->mEdgeCount = static_cast<int>(k);
        if (facesValid) {
            // Without holes the edges run round the outer loop as given: its points are
            // the vertices' own (copied from them), read without going through the edges.
            const bool plain = f.loops.size() <= 1;
            Vector3d n;
            for (size_t i = 0; i < k; ++i) {
                const size_t j = i + 1 == k ? 0 : i + 1;
                const Point3d& a = plain ? points[firstLoop[i]] : edges[i]->mVertex->mPoint;
                const Point3d& b = plain ? points[firstLoop[j]] : edges[j]->mVertex->mPoint;
                n.x += (a.y - b.y) * (a.z + b.z);
                n.y += (a.z - b.z) * (a.x + b.x);
                n.z += (a.x - b.x) * (a.y + b.y);
            }
            facesValid = k >= 3 && n.length() / 2.0 > validEps * validEps;
        }
    }
    // Partners from the index arrays (the vertices are all new: their indices are their positions).
    std::vector<int> partner = matchPartners(body.mVertices.size(), eStart, eEnd, eFace, eBridge);
    for (size_t i = 0; i < partner.size(); ++i)
        body.mEdges[i]->mPartner = partner[i] >= 0 ? body.mEdges[static_cast<size_t>(partner[i])] : nullptr;
    body.changed();
    // The edges' half of the test on the index arrays: each edge's partner pairs back and
    // runs between the same two vertices the other way (one vertex per index).
    bool valid = facesValid;
    for (size_t i = 0; i < partner.size() && valid; ++i) {
        const int p = partner[i];
        valid = p >= 0 && partner[static_cast<size_t>(p)] == static_cast<int>(i) &&
                eStart[static_cast<size_t>(p)] == eEnd[i] && eEnd[static_cast<size_t>(p)] == eStart[i];
    }
    if (valid) body.mValidAt.store(validEps, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- stitching

void Body::stitchFaces(bool, bool, bool) {
    changed();
    double eps = gEpsAbs;
    PointIndex index(eps);
    std::vector<int> rep(mVertices.size());
    for (size_t i = 0; i < mVertices.size(); ++i) {
        mVertices[i]->mIndex = static_cast<int>(i);
        rep[i] = index.add(mVertices[i]->mPoint);
    }
    std::vector<Vertex*> keep(index.points().size(), nullptr);
    std::vector<Vertex*> kept;
    for (size_t i = 0; i < mVertices.size(); ++i)
        if (!keep[rep[i]]) {
            keep[rep[i]] = mVertices[i];
            kept.push_back(mVertices[i]);
        }
    for (Edge* e : mEdges) {
        e->mVertex = keep[rep[e->mVertex->mIndex]];
        if (e->mFlags & kEdgeFlagBridge) e->mBridge = true;
    }
    for (size_t i = 0; i < mVertices.size(); ++i)
        if (keep[rep[i]] != mVertices[i]) release(mVertices[i]);
    mVertices.swap(kept);
    BodyBuilder::setPartners(*this);
}

bool Body::isValid(int) const {
    if (mFaces.empty()) return false;
    double eps = gEpsAbs;
    if (mValidAt.load(std::memory_order_relaxed) == eps) return true;
    for (const Face* f : mFaces) {
        if (!f->mLoop || f->mEdgeCount < 3) return false;
        if (f->area() <= eps * eps) return false;
    }
    for (const Edge* e : mEdges) {
        const Edge* p = e->mPartner;
        if (!p || p->mPartner != e) return false;
        if (p->mVertex != e->mNext->mVertex || p->mNext->mVertex != e->mVertex) return false;
    }
    mValidAt.store(eps, std::memory_order_relaxed);
    return true;
}

int Body::triangleCount() const {
    int n = 0;
    for (const Face* f : mFaces) {
        auto loops = faceLoops(f);
        int v = 0;
        for (auto& l : loops) v += static_cast<int>(l.size());
        n += v + 2 * (static_cast<int>(loops.size()) - 1) - 2;
    }
    return n;
}

// ---------------------------------------------------------------- measures

// The point the tetrahedra of the volume sums start from: a corner of the body. From the origin a
// body far from it (a site coordinate of a million metres) would sum terms of 1e14 that cancel
// to its few hundred cubic metres, and lose the centimetres of them.
static Point3d volumeReference(const std::vector<Face*>& faces) {
    for (const Face* f : faces)
        if (f->edgeLoop()) return f->edgeLoop()->point();
    return Point3d();
}

double Body::volume() const {
    const Point3d ref = volumeReference(mFaces);
    double v = 0;
    for (const Face* f : mFaces) {
        Edge* e0 = f->mLoop;
        if (!e0) continue;
        const Vector3d o = e0->point() - ref;
        for (Edge* e = e0->mNext; e->mNext != e0; e = e->mNext)
            v += o.dot((e->point() - ref).cross(e->mNext->point() - ref));
    }
    return v / 6.0;
}

void Body::massProperties(double& surfaceArea, Point3d& centroid, double* vol) const {
    surfaceArea = 0;
    const Point3d ref = volumeReference(mFaces);
    double v = 0;
    Vector3d m;
    for (const Face* f : mFaces) {
        surfaceArea += f->area();
        Edge* e0 = f->mLoop;
        if (!e0) continue;
        Vector3d o = e0->point() - ref;
        for (Edge* e = e0->mNext; e->mNext != e0; e = e->mNext) {
            Vector3d b = e->point() - ref, c = e->mNext->point() - ref;
            double tv = o.dot(b.cross(c)) / 6.0;
            v += tv;
            m += (o + b + c) * (tv / 4.0);
        }
    }
    if (vol) *vol = v;
    if (v != 0) centroid = ref + m / v;
    else {
        Interval3d iv = interval();
        centroid = iv.isEmpty() ? Point3d() : iv.mid();
    }
}

Interval3d Body::interval(double tol) const {
    Interval3d iv;
    for (const Vertex* v : mVertices) iv.extend(v->mPoint);
    return iv.enlarge(tol);
}

Vector3d Body::homeShift(const Point3d& corner) {
    const auto home = [](double v) { return std::isfinite(v) && std::fabs(v) > 512.0 ? -std::round(v) : 0.0; };
    return Vector3d(home(corner.x), home(corner.y), home(corner.z));
}

Vector3d Body::homeShift() const { return homeShift(interval().lower()); }

// ---------------------------------------------------------------- changes

Body& Body::transform(const Transf3d& t) {
    changed();
    for (Vertex* v : mVertices) v->mPoint = t * v->mPoint;
    if (t.det() < 0)
        for (Face* f : mFaces) f->negate();
    for (Face* f : mFaces) {
        std::vector<Point3d> pts = loopPoints(f);
        Vector3d n = newellNormal(pts);
        if (!pts.empty() && n.length() > 0) f->mPlane = Plane(pts[0], n);
    }
    return *this;
}

Body& Body::translate(const Vector3d& d) {
    changed();
    for (Vertex* v : mVertices) v->mPoint += d;
    for (Face* f : mFaces) f->mPlane = Plane(f->mLoop ? f->mLoop->point() : Point3d(), f->mPlane.normal());
    return *this;
}

Body& Body::rotate(const Line3d& axis, double angle) { return transform(Transf3d::rotation(axis, angle)); }

Body& Body::mirror(const Plane& plane) { return transform(Transf3d::mirroring(plane)); }

Body& Body::negate() {
    for (Face* f : mFaces) f->negate();
    return *this;
}

Body Body::operator-() const {
    Body b(*this);
    b.negate();
    return b;
}

Face* findFace(const Body& body, const Plane& plane, const Point3d& p) {
    for (Face* f = body.faceList(); f; f = f->next())
        if (f->plane().isEqual(plane) && f->isPointInside(p)) return f;
    return nullptr;
}

} // namespace Volumod

const wchar_t* Volumod::errorCodeText(ErrorCode code) {
    switch (code) {
    case eOk: return L"no error";
    case eInvalidInput: return L"invalid input";
    case eBooleanFailed: return L"boolean operation failed";
    case eSectionFailed: return L"section failed";
    case eNotImplemented: return L"not implemented";
    case eInjectedFailure: return L"injected failure";
    }
    return L"unknown error";
}

const wchar_t* Volumod::errorCodeText(ErrorCode code, bool german) {
    if (!german) return errorCodeText(code);
    switch (code) {
    case eOk: return L"kein Fehler";
    case eInvalidInput: return L"ungültige Eingabe";
    case eBooleanFailed: return L"boolesche Operation fehlgeschlagen";
    case eSectionFailed: return L"Schnitt fehlgeschlagen";
    case eNotImplemented: return L"nicht umgesetzt";
    case eInjectedFailure: return L"herbeigeführter Fehler";
    }
    return L"unbekannter Fehler";
}
