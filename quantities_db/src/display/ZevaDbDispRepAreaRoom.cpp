/// \file The area-room representations: classes, names, display properties,
/// filing, open and the drawing pass.
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"

#include "core/ZevaQntFilingSupport.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelFilingScope.h"
#include "qelbase/QelRegistrySection.h"
#include "qelbase/QelUnit.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispRepManager.h"

// ---- transient data ----

ZQ_DEFINE_PLAIN(ZevaDispRepTDataAreaRoom, L"QelDispRepTData")
ZevaDispRepTDataAreaRoom::ZevaDispRepTDataAreaRoom() = default;
ZevaDispRepTDataAreaRoom::ZevaDispRepTDataAreaRoom(const ZevaDispRepTDataAreaRoom& other)
    : KvRxObject(), stream(other.stream), room(other.room), dispProps(other.dispProps), style(other.style) {}
ZevaDispRepTDataAreaRoom& ZevaDispRepTDataAreaRoom::operator=(const ZevaDispRepTDataAreaRoom& other) {
    stream = other.stream;
    room = other.room;
    dispProps = other.dispProps;
    style = other.style;
    return *this;
}
ZevaDispRepTDataAreaRoom::~ZevaDispRepTDataAreaRoom() = default;

// ---- representations ----

ZQ_DEFINE_DB(ZevaDbDispRepAreaRoom, L"QelDbDispRep")
ZQ_DEFINE_DB(ZevaDbDispRepAreaRoomMin, L"ZevaDbDispRepAreaRoom")
ZQ_DEFINE_DB(ZevaDbDispRepAreaRoomSketch, L"ZevaDbDispRepAreaRoom")

bool ZevaDbDispRepAreaRoom::mbNeedUpdateBeforeDraw = true;

ZevaDbDispRepAreaRoom::ZevaDbDispRepAreaRoom() = default;
ZevaDbDispRepAreaRoom::~ZevaDbDispRepAreaRoom() = default;
ZevaDbDispRepAreaRoomMin::ZevaDbDispRepAreaRoomMin() = default;
ZevaDbDispRepAreaRoomMin::~ZevaDbDispRepAreaRoomMin() = default;
ZevaDbDispRepAreaRoomSketch::ZevaDbDispRepAreaRoomSketch() = default;
ZevaDbDispRepAreaRoomSketch::~ZevaDbDispRepAreaRoomSketch() = default;

namespace {
void moduleText(int id, QelRmCString& name) {
    std::wstring text;
    if (!QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), id, text)) text.clear();
    name = text.c_str();
}
} // namespace

const wchar_t* ZevaDbDispRepAreaRoom::displayName() const { return L"Area Room 2D"; }
const wchar_t* ZevaDbDispRepAreaRoomMin::displayName() const { return L"Area Room 2D-"; }
const wchar_t* ZevaDbDispRepAreaRoomSketch::displayName() const { return L"Area Room sketch"; }

void ZevaDbDispRepAreaRoom::viewTypeDisplayName(QelRmCString& name) const { moduleText(8020, name); }
void ZevaDbDispRepAreaRoomMin::viewTypeDisplayName(QelRmCString& name) const { moduleText(8019, name); }
void ZevaDbDispRepAreaRoomSketch::viewTypeDisplayName(QelRmCString& name) const { moduleText(8022, name); }

KvRxClass* ZevaDbDispRepAreaRoom::worksWith() const { return ZevaDbAreaRoom::desc(); }
KvRxClass* ZevaDbDispRepAreaRoom::displayPropsClass() const { return ZevaDbDispPropsAreaRoom::desc(); }

void ZevaDbDispRepAreaRoom::displayPropsLocations(KvDbObject* object, KvArray<KvDbObjectId>& ids,
                                                  QelRmCStringArray& names) const {
    if (const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(object)) {
        ids.append(room->objectId());
        names.Add(ZevaDbAreaRoom::desc()->name());
        ids.append(room->styleId());
        names.Add(ZevaDbAreaRoomStyle::desc()->name());
    } else if (ZevaDbAreaRoomStyle::cast(object) != nullptr) {
        ids.append(object->objectId());
        names.Add(ZevaDbAreaRoomStyle::desc()->name());
    }
}

QelDbDispProps* ZevaDbDispRepAreaRoom::createNewDispProps() const {
    ZevaDbDispPropsAreaRoom* props = nullptr;
    try {
        props = new ZevaDbDispPropsAreaRoom();
    } catch (...) {
        // The components could not be built (or no memory): no usable object.
        return nullptr;
    }
    KvDbDatabase* db = database() != nullptr ? database() : kvdbHostApplicationServices()->workingDatabase();
    (void)props->subSetDatabaseDefaults(db);
    (void)props->setToStandard(db);
    if (bindDispProps(props) != Korv::eOk) {
        delete props;
        return nullptr;
    }
    return props;
}

double ZevaDbDispRepAreaRoom::hatchScale(KvDbDatabase* db) {
    QelRegistrySection section(db, ZevaDbAppQuantities::getApp(), L"AreaRoom\\DispProps");
    double fallback = 30.0; // millimetres
    if (section.isImperial() != 0 && section.setUnitCode(QelUnit::kInch)) fallback = 30.0 / 25.4;
    return section.readReal(L"HatchScale", fallback);
}

Korv::ErrorStatus ZevaDbDispRepAreaRoom::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    ZevaDbDispPropsAreaRoom* room = ZevaDbDispPropsAreaRoom::cast(props);
    KvDbDatabase* db = database() != nullptr ? database() : kvdbHostApplicationServices()->workingDatabase();
    if (room == nullptr || db == nullptr) return Korv::eOk;
    const double scale = hatchScale(db);
    constexpr int kPredefined = 1, kByBlock = 0, kRed = 1;
    for (QelDispCompHatch* hatch : {room->hatchProps(), room->subAreasHatchProps()}) {
        if (hatch == nullptr) continue;
        kv::setConstantColorIndex<kByBlock>(hatch);
        (void)hatch->setPatternType(kPredefined);
        (void)hatch->setPatternName(L"ANSI31");
        (void)hatch->setPatternScale(scale); // a per-user scale not above 0 keeps the component's
        (void)hatch->setIsPatternDouble(false);
        (void)hatch->setPatternAngle(0.0);
    }
    if (ZevaDbDispField* warning = room->dissectionWarning()) warning->setColorIndex(kRed);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepAreaRoom::open(ZevaDbDispRepAreaRoom*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                              bool openErased) {
    return zq::openAs(out, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbDispRepAreaRoom::openTrans(ZevaDbDispRepAreaRoom*& out, const KvDbObjectId& id,
                                                   KvDb::OpenMode mode, bool openErased) {
    return zq::openTransAs(out, id, mode, openErased);
}

// ---- filing ----

namespace {
// The representation files nothing of its own but its version: after the
// base's fields (or, for Min and Sketch, after their parent's), a 16-bit 80.
// Versions 20 to 29 carry one bool that is dropped; above 80 gives 301.
// `parentIn` reads the parent's fields (a qualified, not a virtual, call).
template <class ParentIn>
Korv::ErrorStatus readRepFields(KvDbObject* self, KvDbDwgFiler* filer, const KvRxClass* cls, ParentIn parentIn) {
    Korv::ErrorStatus es = Korv::eOk;
    QelFilingScope scope(filer, self, cls, es);
    if ((es = parentIn()) != Korv::eOk) return es;
    short version = 0;
    es = zq::readFrameworkVersion(filer, version);
    if (es == Korv::eOk) es = filer->filerStatus();
    return es;
}

Korv::ErrorStatus writeRepVersion(KvDbDwgFiler* filer) {
    filer->writeInt16(zq::kFrameworkVersion);
    return filer->filerStatus();
}
} // namespace

Korv::ErrorStatus ZevaDbDispRepAreaRoom::dwgInFields(KvDbDwgFiler* filer) {
    assertWriteEnabled();
    return readRepFields(this, filer, ZevaDbDispRepAreaRoom::desc(), [&] { return QelDbDispRep::dwgInFields(filer); });
}
Korv::ErrorStatus ZevaDbDispRepAreaRoom::dwgOutFields(KvDbDwgFiler* filer) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbDispRep::dwgOutFields(filer); es != Korv::eOk) return es;
    return writeRepVersion(filer);
}
// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbDispRepAreaRoom::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbDispRep::dxfInFields(filer); });
}
Korv::ErrorStatus ZevaDbDispRepAreaRoom::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbDispRep::dxfOutFields(filer); });
}

#define ZQ_AREA_ROOM_REP_FILING(CLASS_NAME)                                                                            \
    Korv::ErrorStatus CLASS_NAME::dwgInFields(KvDbDwgFiler* filer) {                                                   \
        assertWriteEnabled();                                                                                          \
        return readRepFields(this, filer, CLASS_NAME::desc(),                                                          \
                             [&] { return ZevaDbDispRepAreaRoom::dwgInFields(filer); });                               \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dwgOutFields(KvDbDwgFiler* filer) const {                                            \
        if (Korv::ErrorStatus es = ZevaDbDispRepAreaRoom::dwgOutFields(filer); es != Korv::eOk) return es;             \
        return writeRepVersion(filer);                                                                                 \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dxfInFields(KvDbDxfFiler* filer) {                                                   \
        return ZevaDbDispRepAreaRoom::dxfInFields(filer);                                                              \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dxfOutFields(KvDbDxfFiler* filer) const {                                            \
        return ZevaDbDispRepAreaRoom::dxfOutFields(filer);                                                             \
    }
ZQ_AREA_ROOM_REP_FILING(ZevaDbDispRepAreaRoomMin)
ZQ_AREA_ROOM_REP_FILING(ZevaDbDispRepAreaRoomSketch)
#undef ZQ_AREA_ROOM_REP_FILING

// ---- drawing pass ----

KvRxClass* ZevaDbDispRepAreaRoom::transientDataType() const { return ZevaDispRepTDataAreaRoom::desc(); }

Korv::ErrorStatus ZevaDbDispRepAreaRoom::preDraw(QelStreamKorv* stream, ZevaDispRepTDataAreaRoom& data) const {
    if (stream == nullptr) return Korv::eBadInput;
    ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(stream->currentObject());
    if (room == nullptr) return Korv::eBadInput;
    data.room = room;
    data.style = nullptr;
    if (zq::openAs(data.style, room->styleId(), [&](KvDbObject*& obj) {
            return kvdbOpenObject(obj, room->styleId(), KvDb::kForRead);
        }) != Korv::eOk) {
        kvutPrintf(L"\nERROR: ZevaDbDispRepAreaRoom could not open AreaRoom style.");
        return Korv::eBadInput;
    }
    data.stream = stream;
    data.dispProps = nullptr;
    const KvDbObjectId propsId = QelDispRepManager::dispPropsFor(room, objectId());
    QelDbDispProps* props = nullptr;
    const Korv::ErrorStatus es = kvdbOpenObject(props, propsId, KvDb::kForRead);
    if (es == Korv::eOk) data.dispProps = props;
    return es;
}

void ZevaDbDispRepAreaRoom::postDraw(QelStreamKorv*, ZevaDispRepTDataAreaRoom& data) const {
    if (data.dispProps != nullptr) data.dispProps->close();
    data.dispProps = nullptr;
    if (data.style != nullptr) data.style->close();
    data.style = nullptr;
}

bool ZevaDbDispRepAreaRoom::preDraw(const KvDbEntity*, QelStreamKorv*, const QelDbDispProps*) const { return true; }

void ZevaDbDispRepAreaRoom::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps*) const {
    if (stream == nullptr) return;
    // The pass takes the room from the stream; a caller that did not push it gets it pushed here.
    const bool push = stream->currentObject() != object;
    if (push) stream->pushObject(object);
    ZevaDispRepTDataAreaRoom data;
    if (preDraw(stream, data) == Korv::eOk) (void)draw(stream, data);
    // What preDraw opened is closed also when it stopped half-way.
    postDraw(stream, data);
    if (push) stream->popObject();
}

void ZevaDbDispRepAreaRoom::postDraw(const KvDbEntity*, QelStreamKorv*, const QelDbDispProps*) const {}
