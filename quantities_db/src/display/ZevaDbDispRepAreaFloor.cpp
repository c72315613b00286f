// The floor-area representations: identity, names, filing, opening, grips,
// display-property defaults and look-up, and the frame of a drawing pass.
// What a pass draws: ZevaFloorAreaDraw.cpp.
#include "qelbase/QelFilingScope.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaFloor.h"

#include "core/ZevaQntFilingSupport.h"
#include "ZevaFloorAreaDraw.h"
#include "ZevaFloorAreaHatches.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDbDispProps.h"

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

// ---- display properties ----

namespace {
// The colour of each hatch component: gross, construction, net, the six usage
// types and the ten net-area divisions.
constexpr int kHatchColors[zq::floorhatch::kComponentCount] = {72,  52,  40,  52, 40, 30, 22, 40, 14, 174,
                                                               152, 134, 114, 72, 52, 41, 30, 22, 14};
} // namespace

QelDbDispProps* ZevaDbDispRepAreaFloor::createNewDispProps() const {
    KvDbDatabase* db = database() != nullptr ? database() : kvdbHostApplicationServices()->workingDatabase();
    ZevaDbDispPropsAreaFloor* props = nullptr;
    try {
        props = new ZevaDbDispPropsAreaFloor();
    } catch (...) {
        return nullptr;
    }
    // The drawing's defaults only: the standard values of the fields would
    // undo the table's label-and-value alignment the properties are built with.
    if (db != nullptr) (void)props->subSetDatabaseDefaults(db); // a new object is open for write
    (void)setOverriddenDispPropsDefaults(props);                // floor-area properties: always taken
    (void)bindDispProps(props);                                 // not in a drawing: always taken
    return props;
}

Korv::ErrorStatus ZevaDbDispRepAreaFloor::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    ZevaDbDispPropsAreaFloor* floor = ZevaDbDispPropsAreaFloor::cast(props);
    if (floor == nullptr) return Korv::eOk;
    KvDbDatabase* db = database() != nullptr ? database() : kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eOk;
    const double scale = zq::registryDispLength(db, L"HatchScale", 30.0);
    for (int i = 0; i < floor->hatchCount() && i < zq::floorhatch::kComponentCount; ++i) {
        QelDispCompHatch* hatch = floor->hatchPropsAt(i);
        // Each setter takes these values (a name, type 1, a positive scale, an index up to 257).
        (void)hatch->setPatternName(L"SOLID");
        (void)hatch->setPatternType(1);
        (void)hatch->setIsOrientedToObject(false);
        if (scale > 0.0) (void)hatch->setPatternScale(scale);
        (void)hatch->setPatternAngle(0.0);
        (void)hatch->setColorIndex(kHatchColors[i]);
    }
    return Korv::eOk;
}

// ---- drawing passes ----

bool ZevaDbDispRepAreaFloor::preDraw(const KvDbEntity* object, QelStreamKorv* stream,
                                     const QelDbDispProps* props) const {
    return QelDbDispRep::preDraw(object, stream, props) && ZevaDbFloorArea::cast(object) != nullptr;
}

void ZevaDbDispRepAreaFloor::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {
    ZevaDispRepTDataAreaFloor data;
    if (preDraw(object, stream, props, data) == Korv::eOk) (void)draw(stream, data);
    postDraw(stream, data);
}

Korv::ErrorStatus ZevaDbDispRepAreaFloor::preDraw(const KvDbEntity* object, QelStreamKorv* stream,
                                                  const QelDbDispProps* props, ZevaDispRepTDataAreaFloor& data) const {
    const ZevaDbFloorArea* floor = ZevaDbFloorArea::cast(object);
    if (floor == nullptr || stream == nullptr) return Korv::eBadInput;
    data.floorArea = floor;
    ZevaDbAreaFloorStyle* style = nullptr;
    if (ZevaDbAreaFloorStyle::open(style, floor->styleId(), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"\nERROR: ZevaDbDispRepAreaFloor could not open FloorArea style.");
        return Korv::eBadInput;
    }
    data.style = style;
    data.stream = stream;
    data.dispProps = nullptr;
    // The floor area's own properties (the host hands those in first), else
    // its style's, else the drawing's default.
    KvDbObjectId id;
    if (qeldisplay::getOverride(floor, objectId(), id) != Korv::eOk &&
        qeldisplay::getOverride(style, objectId(), id) == Korv::eOk) {
        ZevaDbDispPropsAreaFloor* styleProps = nullptr;
        if (ZevaDbDispPropsAreaFloor::open(styleProps, id, KvDb::kForRead) == Korv::eOk) {
            data.dispProps = styleProps;
            data.openedDispProps = styleProps;
        }
    }
    if (data.dispProps == nullptr) data.dispProps = ZevaDbDispPropsAreaFloor::cast(props);
    if (data.dispProps == nullptr) {
        // A drawing without floor-area properties draws with new defaults.
        data.ownDispProps.reset(ZevaDbDispPropsAreaFloor::cast(createNewDispProps()));
        data.dispProps = data.ownDispProps.get();
    }
    return data.dispProps != nullptr ? Korv::eOk : Korv::eBadInput;
}

bool ZevaDbDispRepAreaFloor::draw(QelStreamKorv* stream, ZevaDispRepTDataAreaFloor& data) const {
    if (stream == nullptr || data.floorArea == nullptr || data.dispProps == nullptr) return false;
    return zq::floordraw::drawFloorArea(stream, *data.floorArea, *data.dispProps);
}

void ZevaDbDispRepAreaFloor::postDraw(QelStreamKorv*, ZevaDispRepTDataAreaFloor& data) const {
    if (data.openedDispProps != nullptr) data.openedDispProps->close();
    data.openedDispProps = nullptr;
    data.dispProps = nullptr;
    data.ownDispProps.reset();
    if (data.style != nullptr) data.style->close();
    data.style = nullptr;
}

// ---- grips: a floor area has none ----

Korv::ErrorStatus ZevaDbDispRepAreaFloor::getGripPoints(const QelDbEntity*, KvArray<KvGePoint3d>&, KvArray<int>&,
                                                        KvArray<int>&) const {
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispRepAreaFloor::getStretchPoints(const QelDbEntity*, KvArray<KvGePoint3d>&) const {
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispRepAreaFloor::moveGripPointsAt(QelDbEntity*, const KvArray<int>&,
                                                           const KvGeVector3d&) const {
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispRepAreaFloor::moveStretchPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                              const KvGeVector3d& offset) const {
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

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbDispRepAreaFloor::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbDispRep::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDispRepAreaFloor::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbDispRep::dxfOutFields(filer); });
}

#define ZQ_FLOOR_REP_FILING(CLASS_NAME)                                                                                \
    Korv::ErrorStatus CLASS_NAME::dwgOutFields(KvDbDwgFiler* filer) const {                                            \
        const Korv::ErrorStatus es = ZevaDbDispRepAreaFloor::dwgOutFields(filer);                                      \
        if (es != Korv::eOk) return es;                                                                                \
        filer->writeInt16(kVersion);                                                                                   \
        return filer->filerStatus();                                                                                   \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dwgInFields(KvDbDwgFiler* filer) {                                                   \
        const Korv::ErrorStatus es = ZevaDbDispRepAreaFloor::dwgInFields(filer);                                       \
        if (es != Korv::eOk) return es;                                                                                \
        return readVersionWord(filer);                                                                                 \
    }
ZQ_FLOOR_REP_FILING(ZevaDbDispRepAreaFloorMin)
ZQ_FLOOR_REP_FILING(ZevaDbDispRepAreaFloorSketch)
#undef ZQ_FLOOR_REP_FILING
