// Polygons: the outline, its filing, and the plan and fill representations.
#include "qelarch/QelDbPolygon.h"

#include <cmath>
#include <vector>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelArchGeometry.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "qelbase/QelStreamKorv.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbPolygon, QelDbGeo, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepPolygonFill, QelDbDispRep, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepPolygonPlan, QelDbDispRepPolygonFill, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kPolygonVersion = 1;

// An outline that can be filled: at least one ring, and every ring encloses some area.
bool polygonOutlineUsable(const QelGeProfile& profile) {
    if (profile.numRings() == 0) return false;
    for (int i = 0; i < profile.numRings(); ++i) {
        const QelGeRing* ring = profile.ringAt(i);
        if (ring == nullptr || !(std::fabs(ring->area()) > 0.0) || !std::isfinite(ring->area())) return false;
    }
    return true;
}

// Every ring of the outline as its corner points in object coordinates (arcs in chords).
std::vector<std::vector<KvGePoint2d>> polygonRings(const QelDbPolygon& polygon) {
    std::vector<std::vector<KvGePoint2d>> rings;
    const int chords = qelbase::facetChordsPerTurn(polygon.database());
    const QelGeProfile& profile = polygon.profile();
    for (int i = 0; i < profile.numRings(); ++i)
        if (const QelGeRing* ring = profile.ringAt(i)) rings.push_back(qelarch::ringPolygon(*ring, chords));
    return rings;
}
} // namespace

namespace qelarch {
void initPolygonClasses() {
    // The host's class catalogue names the polygon before this library loads.
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbPolygon::className()});
    }
    QelDbPolygon::rxInit();
    QelDbDispRepPolygonFill::rxInit();
    QelDbDispRepPolygonPlan::rxInit();
    kvrxBuildClassHierarchy();
    qeldisplay::registerDispRepClass(QelDbDispRepPolygonPlan::desc(), QelDbPolygon::desc(), qeldisplay::kPlanView);
}
} // namespace qelarch

QelDbPolygon::QelDbPolygon() = default;
QelDbPolygon::~QelDbPolygon() = default;

bool QelDbPolygon::layerKey(std::wstring& key) const {
    key = L"POLYGON";
    return true;
}

Korv::ErrorStatus QelDbPolygon::setProfile(const QelGeProfile& profile) {
    if (!polygonOutlineUsable(profile)) return Korv::eBadInput;
    assertWriteEnabled();
    mProfile = profile;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPolygon::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kPolygonVersion);
    qelarch::writeProfile(f, mProfile);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbPolygon::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kPolygonVersion); ves != Korv::eOk) return ves;
    // Read into a copy so that a damaged outline leaves the object as it was.
    QelGeProfile profile;
    qelarch::readProfile(f, profile);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mProfile = profile;
    return Korv::eOk;
}

QelDbDispRepPolygonFill::QelDbDispRepPolygonFill() = default;
QelDbDispRepPolygonFill::~QelDbDispRepPolygonFill() = default;

KvRxClass* QelDbDispRepPolygonFill::worksWith() const { return QelDbPolygon::desc(); }

void QelDbDispRepPolygonFill::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps*) const {
    const QelDbPolygon* polygon = QelDbPolygon::cast(object);
    if (polygon == nullptr || stream == nullptr) return;
    // One shell: the outer ring as a face, every further ring as a hole of it.
    KvArray<KvGePoint3d> points;
    KvArray<int> faces;
    bool outer = true;
    for (const std::vector<KvGePoint2d>& ring : polygonRings(*polygon)) {
        if (ring.size() < 3) continue;
        const int count = static_cast<int>(ring.size());
        faces.append(outer ? count : -count);
        for (const KvGePoint2d& p : ring) {
            faces.append(points.length());
            points.append(KvGePoint3d(p.x, p.y, 0.0));
        }
        outer = false;
    }
    if (points.isEmpty()) return;
    stream->pushTransform(polygon->getEcs());
    stream->streamShell(points, faces);
    stream->popTransform();
}

QelDbDispRepPolygonPlan::QelDbDispRepPolygonPlan() = default;
QelDbDispRepPolygonPlan::~QelDbDispRepPolygonPlan() = default;

void QelDbDispRepPolygonPlan::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {
    const QelDbPolygon* polygon = QelDbPolygon::cast(object);
    if (polygon == nullptr || stream == nullptr) return;
    stream->pushTransform(polygon->getEcs());
    for (const std::vector<KvGePoint2d>& ring : polygonRings(*polygon)) {
        KvArray<KvGePoint3d> points;
        for (const KvGePoint2d& p : ring) points.append(KvGePoint3d(p.x, p.y, 0.0));
        stream->streamPolyline(points, true, 4);
    }
    stream->popTransform();
    QelDbDispRepPolygonFill::draw(object, stream, props);
}
