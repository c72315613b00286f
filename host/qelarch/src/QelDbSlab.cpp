// Slabs and roof slabs.
#include "qelarch/QelDbSlab.h"

#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelArchGeometry.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbSlab, QelDbGeo, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbRoofSlab, QelDbGeo, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kSlabVersion = 1;

bool validOutline(const QelGeProfile& p) { return !p.isEmpty() && p.isValid(); }

// Slabs and roof slabs keep the same two fields with the same checks; these
// store them on the object being changed.
[[nodiscard]] Korv::ErrorStatus storeOutline(KvDbObject& obj, QelGeProfile& member, const QelGeProfile& outline) {
    if (!validOutline(outline)) return Korv::eBadInput;
    obj.assertWriteEnabled();
    member = outline;
    return Korv::eOk;
}
[[nodiscard]] Korv::ErrorStatus storeThickness(KvDbObject& obj, double& member, double t) {
    if (!(t > 0) || !std::isfinite(t)) return Korv::eBadInput;
    obj.assertWriteEnabled();
    member = t;
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus outFields(KvDbDwgFiler* f, const QelGeProfile& outline, double thickness) {
    f->writeInt16(kSlabVersion);
    f->writeDouble(thickness);
    qelarch::writeProfile(f, outline);
    return f->filerStatus();
}

[[nodiscard]] Korv::ErrorStatus inFields(KvDbDwgFiler* f, QelGeProfile& outline, double& thickness) {
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kSlabVersion); ves != Korv::eOk) return ves;
    f->readDouble(&thickness);
    qelarch::readProfile(f, outline);
    return f->filerStatus();
}
} // namespace

QelDbSlab::QelDbSlab() = default;
QelDbSlab::~QelDbSlab() = default;

Korv::ErrorStatus QelDbSlab::setOutline(const QelGeProfile& outline) {
    return storeOutline(*this, mOutline, outline);
}

Korv::ErrorStatus QelDbSlab::setThickness(double t) { return storeThickness(*this, mThickness, t); }

Korv::ErrorStatus QelDbSlab::bodyLocal(Volumod::Body& body) const {
    return qelarch::extrudeProfile(mOutline, mThickness, body);
}

Korv::ErrorStatus QelDbSlab::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    return es != Korv::eOk ? es : outFields(f, mOutline, mThickness);
}

Korv::ErrorStatus QelDbSlab::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    return es != Korv::eOk ? es : inFields(f, mOutline, mThickness);
}

QelDbRoofSlab::QelDbRoofSlab() = default;
QelDbRoofSlab::~QelDbRoofSlab() = default;

Korv::ErrorStatus QelDbRoofSlab::setOutline(const QelGeProfile& outline) {
    return storeOutline(*this, mOutline, outline);
}

Korv::ErrorStatus QelDbRoofSlab::setThickness(double t) { return storeThickness(*this, mThickness, t); }

Korv::ErrorStatus QelDbRoofSlab::bodyLocal(Volumod::Body& body) const {
    return qelarch::extrudeProfile(mOutline, mThickness, body);
}

Korv::ErrorStatus QelDbRoofSlab::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    return es != Korv::eOk ? es : outFields(f, mOutline, mThickness);
}

Korv::ErrorStatus QelDbRoofSlab::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    return es != Korv::eOk ? es : inFields(f, mOutline, mThickness);
}

bool QelDbSlab::layerKey(std::wstring& key) const {
    key = L"SLAB";
    return true;
}

bool QelDbRoofSlab::layerKey(std::wstring& key) const {
    key = L"ROOFSLAB";
    return true;
}
