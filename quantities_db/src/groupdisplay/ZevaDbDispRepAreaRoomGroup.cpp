/// \file The room-group plan: stamp lines, frame, kept frame, target outline,
/// connection lines and the note for members of other drawings; filing.
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoomGroup.h"

#include <algorithm>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaAreaRoomDrawSupport.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "core/ZevaQntSupportFiles.h"
#include "display/ZevaComponentDrawing.h"
#include "display/ZevaFieldTextStyle.h"
#include "groupdisplay/GroupStampSupport.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelUnit.h"
#include "qelprofile/QelGeRing.h"
#include "../core/ZevaQntFilingSupport.h"

ZQ_DEFINE_PLAIN(ZevaDispRepTDataAreaRoomGroup, L"QelDispRepTData")
ZQ_DEFINE_DB(ZevaDbDispRepAreaRoomGroup, L"QelDbDispRep")
ZQ_DEFINE_DB(ZevaDbDispRepAreaRoomGroupMin, L"ZevaDbDispRepAreaRoomGroup")
ZQ_DEFINE_DB(ZevaDbDispRepAreaRoomGroupSketch, L"ZevaDbDispRepAreaRoomGroup")

ZevaDispRepTDataAreaRoomGroup::ZevaDispRepTDataAreaRoomGroup() = default;
ZevaDispRepTDataAreaRoomGroup::~ZevaDispRepTDataAreaRoomGroup() = default;

bool ZevaDbDispRepAreaRoomGroup::mbNeedUpdateBeforeDraw = false;

ZevaDbDispRepAreaRoomGroup::ZevaDbDispRepAreaRoomGroup() = default;
ZevaDbDispRepAreaRoomGroup::~ZevaDbDispRepAreaRoomGroup() = default;
ZevaDbDispRepAreaRoomGroupMin::ZevaDbDispRepAreaRoomGroupMin() = default;
ZevaDbDispRepAreaRoomGroupMin::~ZevaDbDispRepAreaRoomGroupMin() = default;
ZevaDbDispRepAreaRoomGroupSketch::ZevaDbDispRepAreaRoomGroupSketch() = default;
ZevaDbDispRepAreaRoomGroupSketch::~ZevaDbDispRepAreaRoomGroupSketch() = default;

namespace {
const wchar_t* viewName(unsigned id) {
    static std::wstring texts[3];
    std::wstring& text = texts[id == 8019 ? 0 : (id == 8020 ? 1 : 2)];
    text = qnt::moduleText(id);
    return text.c_str();
}
} // namespace

const wchar_t* ZevaDbDispRepAreaRoomGroup::displayName() const { return L"Area Room Group Display Rep"; }
const wchar_t* ZevaDbDispRepAreaRoomGroupMin::displayName() const { return L"Area Room Group 2D-"; }
const wchar_t* ZevaDbDispRepAreaRoomGroupSketch::displayName() const { return L"Area Room Group sketch"; }
const wchar_t* ZevaDbDispRepAreaRoomGroup::viewTypeDisplayName() const { return viewName(8020); }
const wchar_t* ZevaDbDispRepAreaRoomGroupMin::viewTypeDisplayName() const { return viewName(8019); }
const wchar_t* ZevaDbDispRepAreaRoomGroupSketch::viewTypeDisplayName() const { return viewName(8022); }
KvRxClass* ZevaDbDispRepAreaRoomGroup::worksWith() const { return ZevaDbRoomGroup::desc(); }
KvRxClass* ZevaDbDispRepAreaRoomGroup::displayPropsClass() const { return ZevaDbDispPropsRoomGroup::desc(); }

QelDbDispProps* ZevaDbDispRepAreaRoomGroup::createNewDispProps() const {
    ZevaDbDispPropsRoomGroup* props = nullptr;
    try {
        props = new ZevaDbDispPropsRoomGroup;
    } catch (...) {
        return nullptr;
    }
    KvDbDatabase* db = database() != nullptr ? database() : kvdbHostApplicationServices()->workingDatabase();
    if (db != nullptr) {
        (void)props->subSetDatabaseDefaults(db);
        (void)props->setToStandard(db);
    }
    (void)bindDispProps(props);
    return props;
}

Korv::ErrorStatus ZevaDbDispRepAreaRoomGroup::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    ZevaDbDispPropsRoomGroup* group = ZevaDbDispPropsRoomGroup::cast(props);
    if (group == nullptr || group->hatchProps() == nullptr) return Korv::eOk;
    KvDbDatabase* db = database() != nullptr ? database() : kvdbHostApplicationServices()->workingDatabase();
    QelDispCompHatch* hatch = group->hatchProps();
    kv::setConstantColorIndex<4>(hatch);
    (void)hatch->setPatternType(1);
    (void)hatch->setPatternName(L"ANSI31");
    const double scale = db != nullptr ? zq::registryDispLength(db, L"HatchScale", 30.0) : 30.0;
    if (scale > 0.0) (void)hatch->setPatternScale(scale);
    (void)hatch->setIsOrientedToObject(false);
    (void)hatch->setPatternAngle(0.0);
    return Korv::eOk;
}

bool ZevaDbDispRepAreaRoomGroup::preDraw(const KvDbEntity* object, QelStreamKorv* stream,
                                         const QelDbDispProps* props) const {
    return QelDbDispRep::preDraw(object, stream, props) && ZevaDbRoomGroup::cast(object) != nullptr;
}

void ZevaDbDispRepAreaRoomGroup::draw(const KvDbEntity* object, QelStreamKorv* stream,
                                      const QelDbDispProps* props) const {
    const ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(object);
    if (group == nullptr || stream == nullptr) return;
    const ZevaDbDispPropsRoomGroup* groupProps = ZevaDbDispPropsRoomGroup::cast(props);
    std::unique_ptr<QelDbDispProps> own;
    if (groupProps == nullptr) {
        own.reset(createNewDispProps());
        groupProps = ZevaDbDispPropsRoomGroup::cast(own.get());
    }
    if (groupProps != nullptr) (void)drawGroup(stream, group, groupProps);
}

// ---- the stamp lines ----------------------------------------------------------------------

bool ZevaDbDispRepAreaRoomGroup::rectifyLayout(double& width, double& height, int number, ZevaGroupStampMap& texts,
                                               KvArray<short>& orders, const CString& text,
                                               const ZevaDbDispFieldText* field, const ZevaDbRoomGroup* group,
                                               const QelStreamKorv* stream) const {
    if (field == nullptr || !isComponentVisible(field, group)) return false;
    if (stream != nullptr && !stream->isPlotting() &&
        !JnDbAreaRoomManager::instance().isFieldPlottable(const_cast<QelStreamKorv*>(stream), field, group))
        return false;
    zq::floordraw::FieldTextStyle style;
    if (!zq::floordraw::FieldTextStyle::make(field, true, style)) return false;
    const KvGePoint2d size = style.rawExtents(zq::groupstamp::measured(text, field));
    width = std::max(width, size.x);
    height += zq::groupstamp::kMeasuredLine * size.y;
    texts[field->order()] = std::make_pair(number - 1, text);
    orders.append(field->order());
    return true;
}

bool ZevaDbDispRepAreaRoomGroup::streamField(QelStreamKorv* stream, KvGePoint2d& cursor, double width,
                                             const CString& text, const ZevaDbDispFieldText* field) const {
    if (field == nullptr) return false;
    zq::floordraw::FieldTextStyle measuring, drawing;
    if (!zq::floordraw::FieldTextStyle::make(field, false, drawing)) return false;
    measuring = drawing;
    const KvGePoint2d size = measuring.rawExtents(zq::groupstamp::measured(text, field));
    cursor.y -= zq::groupstamp::kLineBefore * size.y;
    const double x0 = cursor.x;
    const double column = zq::groupstamp::kColumn * width;
    if (field->alignment() == zq::groupstamp::kAlignCentre) cursor.x += (column - size.x) / 2.0;
    if (field->alignment() == zq::groupstamp::kAlignRight) cursor.x += column - size.x;
    // A fixed lift for texts with descenders, whatever their height.
    if (text.FindOneOf(L"jpgyq") >= 0) cursor.y += zq::groupstamp::kDescenderLift;
    const KvDbEntity* current = stream != nullptr ? stream->currentObject() : nullptr;
    if (stream != nullptr && isComponentVisible(field, current) &&
        JnDbAreaRoomManager::instance().isFieldPlottable(stream, field, current)) {
        CString head = text, value;
        if (field->alignment() == zq::groupstamp::kAlignValueColumn) {
            const int split = text.FindOneOf(L"-0123456789");
            if (split > 0) {
                head = text.Left(split);
                value = text.Mid(split);
            }
        }
        stream->pushLayer(field->layerId());
        stream->pushColor(field->colorIndex());
        // An unsplit text is drawn as it is: the "²" appended for measuring is not drawn.
        drawing.draw(stream, cursor, head);
        if (!value.IsEmpty()) {
            const KvGePoint2d valueSize = measuring.rawExtents(zq::groupstamp::measured(value, field));
            drawing.draw(stream, KvGePoint2d(cursor.x + column - valueSize.x, cursor.y), value);
        }
        stream->popColor();
        stream->popLayer();
    }
    cursor.y -= zq::groupstamp::kLineAfter * size.y;
    cursor.x = x0;
    return true;
}

QzArray<CString> ZevaDbDispRepAreaRoomGroup::stampTexts(const ZevaDbRoomGroup* group) {
    return zq::groupstamp::stampTexts(group);
}

// ---- filing ----------------------------------------------------------------------------------

namespace {
Korv::ErrorStatus readGroupVersion(KvDbDwgFiler* filer) {
    short version = 0;
    return zq::readFrameworkVersion(filer, version);
}
} // namespace

Korv::ErrorStatus ZevaDbDispRepAreaRoomGroup::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDispRep::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispRepAreaRoomGroup::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDispRep::dwgInFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readGroupVersion(filer); es != Korv::eOk) return es;
    return filer->filerStatus();
}

#define ZQ_GROUP_VARIANT_FILING(CLASS_NAME)                                                                            \
    Korv::ErrorStatus CLASS_NAME::dwgOutFields(KvDbDwgFiler* filer) const {                                            \
        if (Korv::ErrorStatus es = ZevaDbDispRepAreaRoomGroup::dwgOutFields(filer); es != Korv::eOk) return es;        \
        filer->writeInt16(kVersion);                                                                                   \
        return filer->filerStatus();                                                                                   \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dwgInFields(KvDbDwgFiler* filer) {                                                   \
        if (Korv::ErrorStatus es = ZevaDbDispRepAreaRoomGroup::dwgInFields(filer); es != Korv::eOk) return es;         \
        if (Korv::ErrorStatus es = readGroupVersion(filer); es != Korv::eOk) return es;                                \
        return filer->filerStatus();                                                                                   \
    }
ZQ_GROUP_VARIANT_FILING(ZevaDbDispRepAreaRoomGroupMin)
ZQ_GROUP_VARIANT_FILING(ZevaDbDispRepAreaRoomGroupSketch)
#undef ZQ_GROUP_VARIANT_FILING

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbDispRepAreaRoomGroup::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbDispRep::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDispRepAreaRoomGroup::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbDispRep::dxfOutFields(filer); });
}
