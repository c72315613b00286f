/// \file The display of virtual room boundaries.
#include "ZevaQuantitiesDb/ZevaDbDispRepVB.h"

#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "core/ZevaQntSupportFiles.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelStreamKorv.h"
#include "../core/ZevaQntFilingSupport.h"

ZQ_DEFINE_DB(ZevaDbDispRepVB, L"QelDbDispRep")

ZevaDbDispRepVB::ZevaDbDispRepVB() = default;
ZevaDbDispRepVB::~ZevaDbDispRepVB() = default;

KvRxClass* ZevaDbDispRepVB::worksWith() const { return ZevaDbVB::desc(); }

const wchar_t* ZevaDbDispRepVB::viewTypeDisplayName() const {
    static std::wstring text;
    text = qnt::moduleText(8020);
    return text.c_str();
}

void ZevaDbDispRepVB::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps*) const {
    const ZevaDbVB* boundary = ZevaDbVB::cast(object);
    if (boundary == nullptr || stream == nullptr) return;
    const KvGePoint3d s = boundary->location();
    KvGePoint3d e = boundary->endPoint();
    e.z = s.z;
    stream->pushColor(boundary->trueColor().colorIndex());
    stream->pushLinetype(boundary->linetypeId());
    stream->pushLineweight(boundary->lineWeight());
    stream->stream(s, e);
    stream->popLineweight();
    stream->popLinetype();
    stream->popColor();
}

Korv::ErrorStatus ZevaDbDispRepVB::getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points, KvArray<int>&,
                                                 KvArray<int>&) const {
    const ZevaDbVB* boundary = ZevaDbVB::cast(entity);
    if (boundary == nullptr) return Korv::eNothingThere;
    const KvGePoint3d s = boundary->location(), e = boundary->endPoint();
    points.append(s);
    points.append(KvGePoint3d(e.x, e.y, s.z));
    points.append(KvGePoint3d((s.x + e.x) / 2, (s.y + e.y) / 2, s.z));
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepVB::getStretchPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points) const {
    const ZevaDbVB* boundary = ZevaDbVB::cast(entity);
    if (boundary == nullptr) return Korv::eNothingThere;
    points.append(boundary->location());
    points.append(boundary->endPoint());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepVB::moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                    const KvGeVector3d& offset) const {
    ZevaDbVB* boundary = ZevaDbVB::cast(entity);
    if (offset.isZeroLength() || boundary == nullptr || indices.length() != 1) return Korv::eOk;
    const int index = indices[0];
    if (index == 0 || index == 2) (void)boundary->setLocation(boundary->location() + offset);
    if (index == 1 || index == 2) boundary->setEndPoint(boundary->endPoint() + offset);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepVB::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDispRep::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispRepVB::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDispRep::dwgInFields(filer); es != Korv::eOk) return es;
    short version = 0;
    if (Korv::ErrorStatus es = zq::readFrameworkVersion(filer, version); es != Korv::eOk) return es;
    return filer->filerStatus();
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbDispRepVB::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbDispRep::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDispRepVB::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbDispRep::dxfOutFields(filer); });
}
