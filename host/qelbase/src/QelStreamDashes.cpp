// The linetype of a stream's lines as dashes on the device: see QelStreamDashes.h.
#include "qelbase/QelStreamDashes.h"

#include <cmath>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelStreamKorv.h"

KvDbObjectId QelStreamDashes::linetypeInForce(const QelStreamKorv& stream) {
    KvDbDatabase* db = stream.database();
    if (db == nullptr) return KvDbObjectId();
    const KvDbEntity* object = stream.currentObject();
    KvDbObjectId id = stream.currentLinetype();
    if (id.isNull() && object != nullptr) id = object->linetypeId();
    if (id.isNull() || id == db->byLayerLinetype()) {
        KvDbObjectId layerId = stream.currentLayer();
        if (layerId.isNull() && object != nullptr) layerId = object->layerId();
        KvDbLayerTableRecord* layer = nullptr;
        if (layerId.isNull() || kvdbOpenObject(layer, layerId, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
        id = layer->linetypeObjectId();
        layer->close();
    }
    if (id == db->byLayerLinetype() || id == db->byBlockLinetype()) return KvDbObjectId();
    return id;
}

const std::vector<double>* QelStreamDashes::pattern(const QelStreamKorv& stream, double devicePerUnit) {
    const KvDbObjectId id = linetypeInForce(stream);
    if (id.isNull()) return nullptr;
    const double scale = stream.database()->ltscale() * stream.linetypeScaleInForce() * devicePerUnit;
    if (id != mId || scale != mScale) {
        mId = id;
        mScale = scale;
        mDashes.clear();
        KvDbLinetypeTableRecord* record = nullptr;
        if (kvdbOpenObject(record, id, KvDb::kForRead) == Korv::eOk) {
            double length = 0.0;
            bool fine = false;
            for (int i = 0; i < record->numDashes(); ++i) {
                const double d = record->dashLengthAt(i) * scale;
                // A dash finer than a device unit cannot be shown apart from its gaps.
                if (!std::isfinite(d) || (d > 0.0 && d < 1.0)) fine = true;
                mDashes.push_back(d);
                length += std::fabs(d);
            }
            record->close();
            if (fine || !(length >= 1.0)) mDashes.clear();
        }
    }
    return mDashes.empty() ? nullptr : &mDashes;
}

double QelStreamDashes::phaseFor(const KvGePoint3d& start, const KvGePoint3d& end) {
    const double phase = mChaining && mChained && start.distanceTo(mChainEnd) < 1e-9 ? mChainPhase : 0.0;
    mChainEnd = end;
    mChainPhase = phase + start.distanceTo(end);
    mChained = true;
    return phase;
}

QelStreamDashes::Chain::Chain(QelStreamDashes& dashes) : mDashes(dashes), mWas(dashes.mChaining) {
    if (!mWas) dashes.mChained = false;
    dashes.mChaining = true;
}

QelStreamDashes::Chain::~Chain() { mDashes.mChaining = mWas; }

void QelStreamDashes::walk(const KvGePoint3d& a, const KvGePoint3d& b, double phase, const std::vector<double>& dashes,
                           const std::function<void(const KvGePoint3d&, const KvGePoint3d&)>& dash,
                           const std::function<void(const KvGePoint3d&)>& dot) {
    const double length = a.distanceTo(b);
    double period = 0.0;
    for (double d : dashes) period += std::fabs(d);
    if (!(length > 0.0) || !(period > 0.0) || dashes.empty()) return;
    const KvGeVector3d along = (b - a) / length;
    // The element the line starts in, and how far into it. A start within a rounding of an
    // element's start is that start: a clipped piece's start comes back from model space a
    // rounding off the line's own, and would lose the dot the line begins with.
    constexpr double kRounding = 1e-6;
    double into = std::fmod(std::max(phase, 0.0), period);
    if (period - into < kRounding) into = 0.0;
    size_t i = 0;
    while (into >= kRounding && into > std::fabs(dashes[i]) - kRounding) {
        into -= std::fabs(dashes[i]);
        i = (i + 1) % dashes.size();
    }
    if (into < kRounding) into = 0.0;
    for (double t = 0.0; t < length; i = (i + 1) % dashes.size()) {
        const double d = dashes[i];
        const double rest = std::fabs(d) - into;
        if (d > 0.0) dash(a + along * t, a + along * std::min(t + rest, length));
        else if (d == 0.0 && into == 0.0) dot(a + along * t);
        t += rest;
        into = 0.0;
    }
}
