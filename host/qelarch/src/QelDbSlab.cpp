// Slabs and roof slabs.
#include "qelarch/QelDbSlab.h"

#include <algorithm>
#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbRoof.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS(QelDbSlabBase, QelDbGeo)
KV_DEFINE_MEMBERS_CREATABLE(QelDbSlab, QelDbSlabBase, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbRoofSlab, QelDbSlabBase, 0, 0, 0, nullptr, nullptr)

QelDbSlabBase::~QelDbSlabBase() = default;

KvGePlane QelDbSlabBase::plane() const {
    const KvGeMatrix3d ecs = getEcs();
    KvGeVector3d normal = ecs * KvGeVector3d(0, 0, 1);
    return KvGePlane(location(), normal.normal());
}

namespace {
constexpr Korv::Int16 kSlabVersion = 5; // 4: edge cuts, 5: auxiliary body lists

bool validOutline(const QelGeProfile& p) { return !p.isEmpty() && p.isValid(); }

// Slabs and roof slabs keep the same two fields with the same checks; these
// store them on the object being changed.
[[nodiscard]] Korv::ErrorStatus storeOutline(KvDbObject& obj, QelGeProfile& member, const QelGeProfile& outline) {
    if (!validOutline(outline)) return Korv::eBadInput;
    obj.assertWriteEnabled();
    member = outline;
    member.renumberRings(); // 0 the outline, then the holes in the order given
    return Korv::eOk;
}
[[nodiscard]] Korv::ErrorStatus storeThickness(KvDbObject& obj, double& member, double t) {
    if (!(t > 0) || !std::isfinite(t)) return Korv::eBadInput;
    obj.assertWriteEnabled();
    member = t;
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus outFields(KvDbDwgFiler* f, const QelGeProfile& outline, double thickness,
                                          const QelSlabParts& parts,
                                          const std::vector<QelRoofSlabEdgeCut>* cuts = nullptr,
                                          const std::vector<QelRoofSlabAuxiliaryBody>* auxiliary = nullptr) {
    f->writeInt16(kSlabVersion);
    f->writeDouble(thickness);
    qelarch::writeProfile(f, outline);
    parts.dwgOut(f);
    for (int i = 0; i < outline.numRings(); ++i) f->writeInt32(outline.ringAt(i)->id());
    // From version 4: the edge cuts (none for slabs).
    f->writeInt32(cuts != nullptr ? static_cast<Korv::Int32>(cuts->size()) : 0);
    if (cuts != nullptr)
        for (const QelRoofSlabEdgeCut& cut : *cuts) {
            f->writeBool(cut.cutTop);
            f->writeBool(cut.cutBottom);
            f->writeDouble(cut.angle);
        }
    // From version 5: the two auxiliary body lists (empty for slabs).
    for (int list = 0; list < 2; ++list) {
        const std::vector<QelRoofSlabAuxiliaryBody>* bodies = auxiliary != nullptr ? &auxiliary[list] : nullptr;
        f->writeInt32(bodies != nullptr ? static_cast<Korv::Int32>(bodies->size()) : 0);
        if (bodies != nullptr)
            for (const QelRoofSlabAuxiliaryBody& b : *bodies) {
                f->writeString(b.material);
                qelbase::writeBody(f, b.body);
            }
    }
    return f->filerStatus();
}

[[nodiscard]] Korv::ErrorStatus inFields(KvDbDwgFiler* f, QelGeProfile& outline, double& thickness, QelSlabParts& parts,
                                         std::vector<QelRoofSlabEdgeCut>* cuts = nullptr,
                                         std::vector<QelRoofSlabAuxiliaryBody>* auxiliary = nullptr) {
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kSlabVersion, version); ves != Korv::eOk) return ves;
    f->readDouble(&thickness);
    qelarch::readProfile(f, outline);
    parts = QelSlabParts();
    outline.renumberRings(); // drawings of before the ring numbers: numbered in ring order
    if (version >= 2 && f->filerStatus() == Korv::eOk)
        if (Korv::ErrorStatus es = parts.dwgIn(f); es != Korv::eOk) return es;
    if (version >= 3)
        for (int i = 0; i < outline.numRings() && f->filerStatus() == Korv::eOk; ++i) {
            Korv::Int32 number = 0;
            f->readInt32(&number);
            outline.ringAt(i)->setId(number);
        }
    if (cuts != nullptr) cuts->clear();
    if (version >= 4 && f->filerStatus() == Korv::eOk) {
        Korv::Int32 count = 0;
        f->readInt32(&count);
        if (count < 0 || count > 100000) return Korv::eBadInput;
        for (Korv::Int32 i = 0; i < count && f->filerStatus() == Korv::eOk; ++i) {
            QelRoofSlabEdgeCut cut;
            f->readBool(&cut.cutTop);
            f->readBool(&cut.cutBottom);
            f->readDouble(&cut.angle);
            if (!std::isfinite(cut.angle)) return Korv::eBadInput;
            if (cuts != nullptr) cuts->push_back(cut);
        }
    }
    // Records before version 5 have no auxiliary bodies.
    std::vector<QelRoofSlabAuxiliaryBody> read[2];
    if (version >= 5 && f->filerStatus() == Korv::eOk)
        for (int list = 0; list < 2; ++list) {
            Korv::Int32 count = 0;
            f->readInt32(&count);
            if (count < 0 || count > 100000) return Korv::eBadInput;
            for (Korv::Int32 i = 0; i < count && f->filerStatus() == Korv::eOk; ++i) {
                QelRoofSlabAuxiliaryBody b;
                f->readString(b.material);
                qelbase::readBody(f, b.body);
                read[list].push_back(std::move(b));
            }
        }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (auxiliary != nullptr)
        for (int list = 0; list < 2; ++list) auxiliary[list] = std::move(read[list]);
    return Korv::eOk;
}

} // namespace

QelDbSlab::QelDbSlab() = default;
QelDbSlab::~QelDbSlab() = default;

Korv::ErrorStatus QelDbSlab::setOutline(const QelGeProfile& outline) { return storeOutline(*this, mOutline, outline); }

Korv::ErrorStatus QelDbSlab::setThickness(double t) { return storeThickness(*this, mThickness, t); }

Korv::ErrorStatus QelDbSlab::bodyLocal(Volumod::Body& body) const {
    const Korv::ErrorStatus es = qelarch::extrudeProfile(mOutline, mThickness, body, database());
    return es != Korv::eOk ? es : mParts.applyParts(mThickness, body);
}

Korv::ErrorStatus QelDbSlab::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    return es != Korv::eOk ? es : outFields(f, mOutline, mThickness, mParts);
}

Korv::ErrorStatus QelDbSlab::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    return es != Korv::eOk ? es : inFields(f, mOutline, mThickness, mParts);
}

QelDbRoofSlab::QelDbRoofSlab() = default;
QelDbRoofSlab::~QelDbRoofSlab() = default;

Korv::ErrorStatus QelDbRoofSlab::setOutline(const QelGeProfile& outline) {
    return storeOutline(*this, mOutline, outline);
}

Korv::ErrorStatus QelDbRoofSlab::setThickness(double t) { return storeThickness(*this, mThickness, t); }

Korv::ErrorStatus QelDbRoofSlab::bodyLocal(Volumod::Body& body) const {
    return qelarch::bodyLessStandingOpenings(*this, overallThickness(mThickness), body);
}

Korv::ErrorStatus QelDbRoofSlab::bodyOfOutline(Volumod::Body& body) const {
    if (mOutline.isEmpty()) return qelarch::extrudeProfile(mOutline, mThickness, body, database());
    const Korv::ErrorStatus es = getRoofBody(body, false, false, true);
    return es != Korv::eOk ? es : mParts.applyParts(mThickness, body);
}

Korv::ErrorStatus QelDbRoofSlab::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    return es != Korv::eOk ? es : outFields(f, mOutline, mThickness, mParts, &mEdgeCuts, mAuxiliary);
}

Korv::ErrorStatus QelDbRoofSlab::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    return es != Korv::eOk ? es : inFields(f, mOutline, mThickness, mParts, &mEdgeCuts, mAuxiliary);
}

int QelDbRoofSlab::numAuxiliaryBodies(int list) const {
    assertReadEnabled();
    return list == 0 || list == 1 ? static_cast<int>(mAuxiliary[list].size()) : 0;
}

Korv::ErrorStatus QelDbRoofSlab::addAuxiliaryBody(int list, const Volumod::Body& body, const std::wstring& material) {
    if ((list != 0 && list != 1) || body.isNull()) return Korv::eBadInput;
    assertWriteEnabled();
    mAuxiliary[list].push_back({body.copy(), material});
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoofSlab::clearAuxiliaryBodies(int list) {
    if (list != 0 && list != 1) return Korv::eBadInput;
    assertWriteEnabled();
    mAuxiliary[list].clear();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoofSlab::getAuxiliaryBodies(int list, KvArray<Volumod::Body*>& bodies) const {
    assertReadEnabled();
    bodies.setLogicalLength(0);
    if (list != 0 && list != 1) return Korv::eBadInput;
    for (const QelRoofSlabAuxiliaryBody& b : mAuxiliary[list]) bodies.append(new Volumod::Body(b.body.copy()));
    return Korv::eOk;
}

std::vector<std::wstring> QelDbRoofSlab::auxiliaryBodyMaterials(int list) const {
    assertReadEnabled();
    std::vector<std::wstring> names;
    if (list == 0 || list == 1)
        for (const QelRoofSlabAuxiliaryBody& b : mAuxiliary[list]) names.push_back(b.material);
    return names;
}

QelDbSlab* QelDbSlab::copyNotInDrawing() const {
    QelDbSlab* copy = QelDbSlab::cast(clone());
    if (copy != nullptr) copy->mParts.copiedFrom = mParts.rulesDrawing(this);
    return copy;
}

QelDbRoofSlab* QelDbRoofSlab::copyNotInDrawing() const {
    QelDbRoofSlab* copy = QelDbRoofSlab::cast(clone());
    if (copy != nullptr) copy->mParts.copiedFrom = mParts.rulesDrawing(this);
    return copy;
}

bool QelDbSlab::layerKey(std::wstring& key) const {
    key = L"SLAB";
    return true;
}

bool QelDbRoofSlab::layerKey(std::wstring& key) const {
    key = L"ROOFSLAB";
    return true;
}

QELARCH_SLAB_PARTS_DEFINE(QelDbSlab, QelDbSlabStyle)
QELARCH_SLAB_PARTS_DEFINE(QelDbRoofSlab, QelDbRoofSlabStyle)

double QelDbRoofSlab::slope() const {
    const KvGeVector3d n = normal();
    return std::acos(std::max(-1.0, std::min(1.0, std::fabs(n.z))));
}

Korv::ErrorStatus QelDbSlabBase::outlineElementBody(int index, Volumod::Body& body) const {
    body.init(true);
    const QelGeRing* ring = outline().ringAt(index);
    if (ring == nullptr) return Korv::eInvalidIndex;
    QelGeRing* element = ring->clone();
    element->setOrientation(true);
    QelGeProfile alone;
    alone.takeRing(element);
    return qelarch::extrudeProfile(alone, thickness(), body, database());
}
