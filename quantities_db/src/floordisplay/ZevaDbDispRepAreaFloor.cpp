// The floor-area representations: identity, names, filing, opening, grips
// and the objects that may carry display-property overrides. Drawing:
// ZevaDbDispRepAreaFloorDraw.cpp.
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaFloor.h"

#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelResMgr.h"

ZQ_DEFINE_PLAIN(ZevaDispRepTDataAreaFloor, L"QelDispRepTData")
ZevaDispRepTDataAreaFloor::ZevaDispRepTDataAreaFloor() = default;
ZevaDispRepTDataAreaFloor::~ZevaDispRepTDataAreaFloor() = default;

ZQ_DEFINE_DB(ZevaDbDispRepAreaFloor, L"QelDbDispRep")
ZQ_DEFINE_DB(ZevaDbDispRepAreaFloorMin, L"ZevaDbDispRepAreaFloor")
ZQ_DEFINE_DB(ZevaDbDispRepAreaFloorSketch, L"ZevaDbDispRepAreaFloor")

bool ZevaDbDispRepAreaFloor::mbNeedUpdateBeforeDraw = true;

ZevaDbDispRepAreaFloor::ZevaDbDispRepAreaFloor() = default;
ZevaDbDispRepAreaFloor::~ZevaDbDispRepAreaFloor() = default;
ZevaDbDispRepAreaFloorMin::ZevaDbDispRepAreaFloorMin() = default;
ZevaDbDispRepAreaFloorMin::~ZevaDbDispRepAreaFloorMin() = default;
ZevaDbDispRepAreaFloorSketch::ZevaDbDispRepAreaFloorSketch() = default;
ZevaDbDispRepAreaFloorSketch::~ZevaDbDispRepAreaFloorSketch() = default;

namespace {
// The module's text `id`, loaded once per id and kept (names are handed out as pointers).
const wchar_t* viewTypeText(unsigned id) {
    struct Cached {
        unsigned id;
        std::wstring text;
    };
    static std::vector<Cached> cache;
    for (const Cached& c : cache)
        if (c.id == id) return c.text.c_str();
    std::wstring text;
    if (!QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), id, text)) text.clear();
    cache.push_back({id, text});
    return cache.back().text.c_str();
}

// A version word of the family: above 80 refused (301), 20 to 29 followed by a dropped boolean.
Korv::ErrorStatus readVersionWord(KvDbDwgFiler* filer) {
    short version = 0;
    return zq::readFrameworkVersion(filer, version);
}
} // namespace

// ---- names ----

const wchar_t* ZevaDbDispRepAreaFloor::displayName() const { return L"Area Room Floor Display Rep"; }
const wchar_t* ZevaDbDispRepAreaFloorMin::displayName() const { return L"Floor Area 2D-"; }
const wchar_t* ZevaDbDispRepAreaFloorSketch::displayName() const { return L"Floor Area sketch"; }
const wchar_t* ZevaDbDispRepAreaFloor::viewTypeDisplayName() const { return viewTypeText(8020); }
const wchar_t* ZevaDbDispRepAreaFloorMin::viewTypeDisplayName() const { return viewTypeText(8019); }
const wchar_t* ZevaDbDispRepAreaFloorSketch::viewTypeDisplayName() const { return viewTypeText(8022); }

KvRxClass* ZevaDbDispRepAreaFloor::worksWith() const { return ZevaDbFloorArea::desc(); }
KvRxClass* ZevaDbDispRepAreaFloor::transientDataType() const { return ZevaDispRepTDataAreaFloor::desc(); }
KvRxClass* ZevaDbDispRepAreaFloor::displayPropsClass() const { return ZevaDbDispPropsAreaFloor::desc(); }

void ZevaDbDispRepAreaFloor::displayPropsLocations(const KvDbObject* object, KvArray<KvDbObjectId>& ids,
                                                   QzArray<CString>& names) const {
    if (const ZevaDbFloorArea* floor = ZevaDbFloorArea::cast(object)) {
        ids.append(floor->objectId());
        names.Add(CString(ZevaDbFloorArea::displayName().c_str()));
        ids.append(floor->styleId());
        names.Add(CString(ZevaDbAreaFloorStyle::className()));
    } else if (const ZevaDbAreaFloorStyle* style = ZevaDbAreaFloorStyle::cast(object)) {
        ids.append(style->objectId());
        names.Add(CString(ZevaDbAreaFloorStyle::className()));
    }
}

// ---- grips: a floor area has none ----

Korv::ErrorStatus ZevaDbDispRepAreaFloor::getGripPoints(const KvDbEntity*, KvArray<KvGePoint3d>&, KvArray<int>&,
                                                        KvArray<int>&) const {
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispRepAreaFloor::getStretchPoints(const KvDbEntity*, KvArray<KvGePoint3d>&) const {
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispRepAreaFloor::moveGripPointsAt(KvDbEntity*, const KvArray<int>&, const KvGeVector3d&) {
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispRepAreaFloor::moveStretchPointsAt(KvDbEntity* entity, const KvArray<int>& indices,
                                                              const KvGeVector3d& offset) {
    return moveGripPointsAt(entity, indices, offset);
}

// ---- opening ----

Korv::ErrorStatus ZevaDbDispRepAreaFloor::open(ZevaDbDispRepAreaFloor*& rep, const KvDbObjectId& id,
                                               KvDb::OpenMode mode, bool openErased) {
    return zq::openAs(rep, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbDispRepAreaFloor::openTrans(ZevaDbDispRepAreaFloor*& rep, const KvDbObjectId& id,
                                                    KvDb::OpenMode mode, bool openErased) {
    return zq::openTransAs(rep, id, mode, openErased);
}

// ---- filing: the base representation's record, then one version word per class level ----

Korv::ErrorStatus ZevaDbDispRepAreaFloor::dwgOutFields(KvDbDwgFiler* filer) const {
    const Korv::ErrorStatus es = QelDbDispRep::dwgOutFields(filer);
    if (es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispRepAreaFloor::dwgInFields(KvDbDwgFiler* filer) {
    const Korv::ErrorStatus es = QelDbDispRep::dwgInFields(filer);
    if (es != Korv::eOk) return es;
    return readVersionWord(filer);
}

#define ZQ_FLOOR_REP_FILING(CLASS_NAME)                                             \
    Korv::ErrorStatus CLASS_NAME::dwgOutFields(KvDbDwgFiler* filer) const {         \
        const Korv::ErrorStatus es = ZevaDbDispRepAreaFloor::dwgOutFields(filer);   \
        if (es != Korv::eOk) return es;                                             \
        filer->writeInt16(kVersion);                                                \
        return filer->filerStatus();                                                \
    }                                                                               \
    Korv::ErrorStatus CLASS_NAME::dwgInFields(KvDbDwgFiler* filer) {                \
        const Korv::ErrorStatus es = ZevaDbDispRepAreaFloor::dwgInFields(filer);    \
        if (es != Korv::eOk) return es;                                             \
        return readVersionWord(filer);                                              \
    }
ZQ_FLOOR_REP_FILING(ZevaDbDispRepAreaFloorMin)
ZQ_FLOOR_REP_FILING(ZevaDbDispRepAreaFloorSketch)
#undef ZQ_FLOOR_REP_FILING
