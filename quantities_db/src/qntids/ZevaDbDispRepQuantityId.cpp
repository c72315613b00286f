/// \file The display of quantity and surface labels.
#include "ZevaQuantitiesDb/ZevaDbDispRepQuantityId.h"

#include <cmath>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "core/ZevaQntSupportFiles.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMembers.h"
#include "qelbase/QelStreamKorv.h"
#include "../core/ZevaQntFilingSupport.h"

ZQ_DEFINE_PLAIN(ZevaDispRepTDataQuantityId, L"QelDispRepTData")
ZQ_DEFINE_DB(ZevaDbDispRepQuantityId, L"QelDbDispRep")
ZQ_DEFINE_DB(ZevaDbDispRepSurfaceId, L"ZevaDbDispRepQuantityId")

ZevaDispRepTDataQuantityId::ZevaDispRepTDataQuantityId() = default;
ZevaDispRepTDataQuantityId::~ZevaDispRepTDataQuantityId() = default;

bool ZevaDbDispRepQuantityId::mbNeedUpdateBeforeDraw = false;

ZevaDbDispRepQuantityId::ZevaDbDispRepQuantityId() = default;
ZevaDbDispRepQuantityId::~ZevaDbDispRepQuantityId() = default;
ZevaDbDispRepSurfaceId::ZevaDbDispRepSurfaceId() = default;
ZevaDbDispRepSurfaceId::~ZevaDbDispRepSurfaceId() = default;

const wchar_t* ZevaDbDispRepQuantityId::displayName() const { return L"Quantity Display Rep"; }
const wchar_t* ZevaDbDispRepSurfaceId::displayName() const { return L"Surface Id Display Rep"; }

const wchar_t* ZevaDbDispRepQuantityId::viewTypeDisplayName() const {
    static std::wstring text;
    text = qnt::moduleText(8020);
    return text.c_str();
}

KvRxClass* ZevaDbDispRepQuantityId::worksWith() const { return ZevaDbQuantityId::desc(); }
KvRxClass* ZevaDbDispRepSurfaceId::worksWith() const { return ZevaDbSurfaceId::desc(); }
KvRxClass* ZevaDbDispRepQuantityId::transientDataType() const { return ZevaDispRepTDataQuantityId::desc(); }

namespace {

// Structural members and roof windows (the roof module's class, looked up by
// name so that this module does not need it) carry their labels in world
// coordinates.
bool inWorldCoordinates(KvRxClass* cls) {
    if (cls == nullptr) return false;
    if (cls == QelsDbMember::desc()) return true;
    KvRxClass* roofWindow = kvrxFindKvRxClass(L"ZevaDbRoofWindow");
    return roofWindow != nullptr && cls == roofWindow;
}

// The labelled object's coordinate system and class; false when it does not open.
bool ownerOf(const ZevaDbQuantityId* label, KvGeMatrix3d& ecs, KvRxClass*& cls) {
    KvDbEntity* owner = nullptr;
    if (kvdbOpenObject(owner, label->entityId(), KvDb::kForRead) != Korv::eOk) return false;
    cls = owner->isA();
    if (const auto* geo = QelDbGeo::cast(owner)) ecs = geo->getEcs();
    else if (const auto* ref = KvDbBlockReference::cast(owner)) ecs = ref->blockTransform();
    else ecs = KvGeMatrix3d();
    owner->close();
    return true;
}

// The label's own drawing holds it, its object lies in a reference: the
// reference data are brought up to date once after the module asked for it.
void refreshReferences(const ZevaDbQuantityId* label) {
    if (!ZevaDbDispRepQuantityId::mbNeedUpdateBeforeDraw || label->xrefId().isNull()) return;
    ZevaDbApp::updateXRefsData();
    ZevaDbDispRepQuantityId::mbNeedUpdateBeforeDraw = false;
}

bool samePath(const QzArray<KvDbHandle>& a, const QzArray<KvDbHandle>& b) { return a == b; }

// Where the label is drawn from: identity for labels of the working drawing's
// objects; the reference transform of the labelled object otherwise.
KvGeMatrix3d referenceTransform(const ZevaDbQuantityId* label, QelStreamKorv* stream) {
    KvGeMatrix3d m;
    try {
        const QzXRefObjMap* objects = ZevaDbApp::getObjFromXRefsMap();
        if (objects == nullptr) return m;
        auto own = objects->find(label->objectId());
        auto labelled = objects->find(label->entityId());
        if (labelled == objects->end()) return m;
        const QzArray<xref*>& occurrences = labelled->second;
        if (own == objects->end()) {
            for (INT_PTR i = 0; i < occurrences.GetSize(); ++i)
                if (occurrences[i] && occurrences[i]->refHandle == label->xrefHandle() &&
                    samePath(occurrences[i]->path, label->refPath()))
                    return occurrences[i]->mat;
            return m;
        }
        if (own->second.GetSize() == 0 || occurrences.GetSize() == 0 || own->second[0] == nullptr ||
            occurrences[0] == nullptr || own->second[0]->defId == occurrences[0]->defId)
            return m;
        QzArray<KvDbHandle> prefix;
        for (INT_PTR i = 0; i < own->second.GetSize(); ++i)
            if (own->second[i] && own->second[i]->mat.isEqualTo(stream->currentTransform())) {
                prefix = own->second[i]->path;
                break;
            }
        for (INT_PTR i = 0; i < occurrences.GetSize(); ++i) {
            if (occurrences[i] == nullptr) continue;
            QzArray<KvDbHandle> path = occurrences[i]->path;
            if (path.GetSize() > prefix.GetSize())
                for (INT_PTR k = 0; k <= prefix.GetSize() && path.GetSize() > 0; ++k) path.RemoveAt(0);
            if (occurrences[i]->refHandle == label->xrefHandle() && samePath(path, label->refPath())) {
                m = occurrences[i]->ownMat;
                break;
            }
        }
        // Every handle of the path must be found; a missing one stops the product there.
        const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
        const QzArray<KvDbHandle>& path = label->refPath();
        for (INT_PTR k = 0; k < path.GetSize(); ++k) {
            INT_PTR found = -1;
            for (INT_PTR r = 0; r < refs.GetSize() && found < 0; ++r)
                if (refs[r].refHandle == path[k]) found = r;
            if (found < 0) break;
            m = m * refs[found].ownMat;
        }
    } catch (...) {
        // The label is drawn with the transform reached.
    }
    return m;
}

} // namespace

Korv::ErrorStatus ZevaDbDispRepQuantityId::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = QelDbDispRep::preDraw(stream, data); es != Korv::eOk) return es;
    auto* pass = dynamic_cast<ZevaDispRepTDataQuantityId*>(data);
    const ZevaDbQuantityId* label = data != nullptr ? ZevaDbQuantityId::cast(data->entity()) : nullptr;
    if (pass == nullptr || label == nullptr) return Korv::eBadInput;
    pass->labelStream = stream;
    pass->label = label;
    pass->value = label->value();
    KvRxClass* cls = nullptr;
    KvDbEntity* owner = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(owner, label->entityId(), KvDb::kForRead); es != Korv::eOk) return es;
    owner->close();
    (void)ownerOf(label, pass->ownerEcs, cls);
    JnDbQuantityIdManager& ids = JnDbQuantityIdManager::instance();
    KvDbTextStyleTableRecord* style = nullptr;
    const Korv::ErrorStatus es = kvdbOpenObject(style, ids.textStyleId(), KvDb::kForRead);
    if (es != Korv::eOk) {
        pass->textHeight = ids.defaultTextSize();
        return es;
    }
    pass->textHeight = style->textSize();
    style->close();
    return Korv::eOk;
}

int ZevaDbDispRepQuantityId::textAttachment(const KvGeVector3d& leader) {
    KvGeVector3d u = leader;
    if (!u.isZeroLength()) u.normalize();
    const double a = KvGeVector3d(std::abs(u.x), std::abs(u.y), u.z).angleTo(KvGeVector3d(1, 0, 0));
    // A leader of an object turned 30 degrees lies on the border; far from the origin its
    // direction comes from site coordinates and is off by up to a few 1e-9 either way. A
    // ten-millionth of a radian is no turn anyone sees, and wider than that noise.
    constexpr double kBorderTol = 1e-7;
    if (a < M_PI / 6.0 - kBorderTol) return leader.x < 0 ? 6 : 4;
    return leader.y < 0 ? 2 : 8;
}

void ZevaDbDispRepQuantityId::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    const auto* pass = dynamic_cast<ZevaDispRepTDataQuantityId*>(data);
    if (pass == nullptr || pass->label == nullptr || stream == nullptr) return;
    const ZevaDbQuantityId* label = pass->label;
    JnDbQuantityIdManager& ids = JnDbQuantityIdManager::instance();
    const double h = ids.frameMargin();
    refreshReferences(label);
    const KvGeMatrix3d m = referenceTransform(label, stream);
    KvGePoint3d p0 = label->location();
    p0.transformBy(m);
    KvGeMatrix3d ecs;
    KvRxClass* cls = nullptr;
    (void)ownerOf(label, ecs, cls);
    const KvGeVector2d offset = label->labelOffset();
    KvGePoint3d p1;
    if (!inWorldCoordinates(cls)) {
        const KvGeMatrix3d toOwner = pass->ownerEcs.inverse();
        p0.transformBy(toOwner);
        p1 = p0 + KvGeVector3d(offset.x, offset.y, 0.0);
        p0.transformBy(pass->ownerEcs);
        p1.transformBy(pass->ownerEcs);
    } else {
        p1 = p0 + KvGeVector3d(offset.x, offset.y, 0.0);
    }
    p0.z = 0.0;
    p1.z = 0.0;
    stream->stream(p0, p1);

    KvDbMText text;
    CString contents;
    contents.Format(L"%u", pass->value); // numbers above 2^31 stay positive
    (void)text.setContents(contents);
    (void)text.setTextStyle(ids.textStyleId());
    if (pass->textHeight > 0.0) (void)text.setTextHeight(pass->textHeight);
    const KvGeVector3d v = p1 - p0;
    KvGeVector3d u = v;
    if (!u.isZeroLength()) u.normalize();
    p1 = p1 + u * (h / 2.0);
    (void)text.setLocation(p1);
    (void)text.setAttachment(textAttachment(v));
    KvArray<KvGePoint3d> box;
    text.getBoundingPoints(box);
    KvArray<KvGePoint3d> frame;
    if (box.length() == 4) {
        frame.append(box[0] + KvGeVector3d(-h / 2, h / 2, 0));
        frame.append(box[1] + KvGeVector3d(h / 2, h / 2, 0));
        frame.append(box[3] + KvGeVector3d(h / 2, -h / 2, 0));
        frame.append(box[2] + KvGeVector3d(-h / 2, -h / 2, 0));
    }
    (void)text.setLayer(label->layerId(), false);
    (void)text.setColor(label->color(), false);
    stream->stream(&text);
    if (frame.length() == 4) stream->streamPolyline(frame, true, 0);
}

Korv::ErrorStatus ZevaDbDispRepQuantityId::getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                         KvArray<int>&, KvArray<int>&) const {
    const ZevaDbQuantityId* label = ZevaDbQuantityId::cast(entity);
    if (label == nullptr) return Korv::eNothingThere;
    KvDbEntity* owner = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(owner, label->entityId(), KvDb::kForRead); es != Korv::eOk) return es;
    owner->close();
    refreshReferences(label);
    KvGeMatrix3d ecs;
    KvRxClass* cls = nullptr;
    (void)ownerOf(label, ecs, cls);
    KvGePoint3d p = label->location();
    const KvGeVector3d offset(label->labelOffset().x, label->labelOffset().y, 0.0);
    if (inWorldCoordinates(cls)) {
        p = p + offset;
    } else {
        p.transformBy(ecs.inverse());
        p = p + offset;
        p.transformBy(ecs);
    }
    p.transformBy(ZevaDbApp::getMatFor(label->entityId(), label->xrefHandle(), label->refPath()));
    points.append(p);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepQuantityId::moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                            const KvGeVector3d& offset) const {
    if (offset.isZeroLength()) return Korv::eOk;
    ZevaDbQuantityId* label = ZevaDbQuantityId::cast(entity);
    if (label == nullptr) return Korv::eOk;
    KvGeMatrix3d ecs;
    KvRxClass* cls = nullptr;
    KvDbEntity* owner = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(owner, label->entityId(), KvDb::kForRead); es != Korv::eOk) return es;
    owner->close();
    (void)ownerOf(label, ecs, cls);
    KvGeVector2d d(offset.x, offset.y);
    if (!inWorldCoordinates(cls)) {
        if (indices.length() != 1 || indices[0] != 0) return Korv::eOk;
        KvGeVector3d local = offset;
        local.transformBy(ecs.inverse());
        d = KvGeVector2d(local.x, local.y);
    }
    label->setLabelOffset(label->labelOffset() + d);
    return Korv::eOk;
}

namespace {
// The representation's marker: above 80 the object is newer than the module.
Korv::ErrorStatus readMarker(KvDbDwgFiler* filer) {
    short marker = 0;
    return zq::readFrameworkVersion(filer, marker);
}
} // namespace

Korv::ErrorStatus ZevaDbDispRepQuantityId::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDispRep::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispRepQuantityId::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDispRep::dwgInFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readMarker(filer); es != Korv::eOk) return es;
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispRepSurfaceId::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = ZevaDbDispRepQuantityId::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispRepSurfaceId::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = ZevaDbDispRepQuantityId::dwgInFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readMarker(filer); es != Korv::eOk) return es;
    return filer->filerStatus();
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbDispRepQuantityId::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbDispRep::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDispRepQuantityId::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbDispRep::dxfOutFields(filer); });
}
