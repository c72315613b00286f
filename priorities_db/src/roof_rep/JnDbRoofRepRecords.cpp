/// \file The record of an object's German roof representation ("GERMAN_ROOF_REP_DATA", 52 items
/// identified by position) and the authoritative elevation-from-slab switch beside it
/// ("GERMAN_ROOF_REP_DATA_EX").
#include <cmath>

#include "ZevaBaseDb/QelVoDRecordFiller.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/resbuf.h"

namespace {
constexpr const wchar_t* kRepRecord = L"GERMAN_ROOF_REP_DATA";
constexpr const wchar_t* kRepRecordEx = L"GERMAN_ROOF_REP_DATA_EX";

// The line work groups of the record by their first position (visibility, colour, linetype,
// linetype scale, lineweight) and the component they belong to.
struct Group {
    int position;
    QelDispComp* (*component)(ZevaDbDispPropsGermanRoofPlan&);
};
const Group kGroups[] = {
    {1, [](ZevaDbDispPropsGermanRoofPlan& p) -> QelDispComp* { return p.wallEntProps(); }},
    {7, [](ZevaDbDispPropsGermanRoofPlan& p) -> QelDispComp* { return p.openingProps(); }},
    {12, [](ZevaDbDispPropsGermanRoofPlan& p) -> QelDispComp* { return p.roofHatchProps(); }},
    {21, [](ZevaDbDispPropsGermanRoofPlan& p) -> QelDispComp* { return p.roofHatchContourProps(); }},
    {26, [](ZevaDbDispPropsGermanRoofPlan& p) -> QelDispComp* { return p.wallAboveProps(); }},
    {32, [](ZevaDbDispPropsGermanRoofPlan& p) -> QelDispComp* { return p.roofLinesAboveProps(); }},
    {37, [](ZevaDbDispPropsGermanRoofPlan& p) -> QelDispComp* { return p.dormerRoofLinesAboveProps(); }},
};
constexpr int kWallHatch = 6, kWallHatchAbove = 31, kPatternName = 17, kPatternScale = 18, kPatternAngle = 19,
              kOrientation = 20, kFromSlab = 51;

// The group a position belongs to and its offset in it (0 visibility ... 4 lineweight).
const Group* groupOf(int position, int& offset) {
    for (const Group& g : kGroups)
        if (position >= g.position && position < g.position + 5) {
            offset = position - g.position;
            return &g;
        }
    return nullptr;
}

// The lineweight rides in a signed byte: by layer, by block and default (-1 to -3) stay, any
// other negative value is the byte of a weight above 127 (140 to 211).
int lineweightOfByte(int value) { return value < -3 ? value + 256 : value; }

resbuf* item(int code) { return kvutNewRb(code); }

void linkItem(resbuf*& head, resbuf*& tail, resbuf* next) {
    if (next == nullptr) return;
    if (head == nullptr) head = next;
    else tail->rbnext = next;
    tail = next;
}

CString linetypeName(const KvDbObjectId& id) {
    CString name;
    // A component by layer has no linetype record: it is filed by the by-layer name.
    if (id.isNull() || QzDbLayerManager_::instance().getLinetypeName(id, name) != Korv::eOk) return L"ByLayer";
    return name;
}

bool fromSlabOf(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    QelVoDRecordFiller filler(kRepRecordEx, false, 1);
    bool fromSlab = false;
    if (filler.readDataFromObj(object) == Korv::eOk) (void)filler.readBool(fromSlab);
    object->close();
    return fromSlab && filler.filerStatus() == Korv::eOk;
}
} // namespace

Korv::ErrorStatus JnDbRoofReprDataMgrImp::writeRoofRepData(const KvDbObjectIdArray& ids, const double& cutHeight,
                                                           const ZevaDbDispPropsGermanRoofPlan* source) {
    if (ids.isEmpty()) return Korv::eOk;
    if (source == nullptr) return Korv::eBadInput;
    ZevaDbDispPropsGermanRoofPlan props(*source);
    KvDbDatabase* db = zp::workingDrawing();
    const bool fromSlab = fromSlabOf(ids[0]);

    resbuf *head = nullptr, *tail = nullptr;
    auto real = [&](int code, double v) {
        resbuf* rb = item(code);
        if (rb != nullptr) rb->resval.rreal = v;
        linkItem(head, tail, rb);
    };
    auto flag = [&](bool v) {
        resbuf* rb = item(290);
        if (rb != nullptr) rb->resval.rint = v ? 1 : 0;
        linkItem(head, tail, rb);
    };
    auto text = [&](const wchar_t* v) { linkItem(head, tail, kvutBuildList(1, v, 0)); };
    auto weight = [&](int v) {
        linkItem(head, tail, kvutBuildList(280, static_cast<int>(static_cast<signed char>(v)), 0));
    };
    auto pointer = [&](const KvDbObjectId& id) {
        ads_name name = {0, 0};
        if (!id.isNull()) (void)kvdbGetAdsName(name, id);
        linkItem(head, tail, kvutBuildList(340, name, 0));
    };
    auto lineWork = [&](const QelDispComp* comp) {
        CString colour;
        (void)QzDbUtils::KvCmColorToString(comp->color(), colour);
        flag(comp->isVisible());
        text(colour.GetString());
        text(linetypeName(comp->linetypeId()).GetString());
        real(40, comp->linetypeScale());
        weight(comp->lineWeight());
    };

    real(40, cutHeight);
    lineWork(props.wallEntProps());
    flag(props.wallHatchProps()->isVisible());
    lineWork(props.openingProps());
    const QelDispCompHatch* hatch = props.roofHatchProps();
    lineWork(hatch);
    text(hatch->patternName().c_str());
    real(40, hatch->patternScale());
    real(50, hatch->patternAngle());
    flag(hatch->isOrientedToObject());
    lineWork(props.roofHatchContourProps());
    lineWork(props.wallAboveProps());
    flag(props.wallHatchAboveProps()->isVisible());
    lineWork(props.roofLinesAboveProps());
    lineWork(props.dormerRoofLinesAboveProps());
    for (const Group& g : kGroups) pointer(g.component(props)->linetypeId());
    pointer(QzDbUtils::getLineTypeId(db, 0));
    pointer(QzDbUtils::getLineTypeId(db, 1));
    flag(fromSlab);

    int count = 0;
    for (const resbuf* rb = head; rb != nullptr; rb = rb->rbnext) ++count;
    if (count != 52) {
        // An item that could not be made: store nothing rather than a record out of place.
        kvutRelRb(head);
        return Korv::eNotCreated;
    }
    QzVoDRecordManager& records = QzVoDRecordManager::instance();
    Korv::ErrorStatus result = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i) result = records.setXRecordAt(ids[i], 0, head, kRepRecord);
    kvutRelRb(head);
    return result;
}

Korv::ErrorStatus JnDbRoofReprDataMgrImp::readRoofRepData(const KvDbObject* object, double& cutHeight,
                                                          bool& elevationFromSlab,
                                                          ZevaDbDispPropsGermanRoofPlan* props) {
    if (object == nullptr || props == nullptr) return Korv::eBadInput;
    KvDbObject* target = const_cast<KvDbObject*>(object);
    resbuf* chain = nullptr;
    if (Korv::ErrorStatus es = QzVoDRecordManager::instance().getXRecord(target, 0, chain, kRepRecord);
        es != Korv::eOk) {
        kvutRelRb(chain);
        return es;
    }
    KvDbDatabase* db = zp::workingDrawing();
    (void)props->subSetDatabaseDefaults(db);
    (void)props->setToStandard(db);
    QelDispCompHatch* hatch = props->roofHatchProps();

    int position = 0;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext, ++position) {
        const int code = rb->restype;
        int offset = -1;
        const Group* group = groupOf(position, offset);
        QelDispComp* comp = group != nullptr ? group->component(*props) : nullptr;
        bool applied = true;
        switch (code) {
        case 40:
            if (position == 0) cutHeight = rb->resval.rreal;
            else if (comp != nullptr && offset == 3) (void)comp->setLinetypeScale(rb->resval.rreal);
            else if (position == kPatternScale) (void)hatch->setPatternScale(rb->resval.rreal);
            else applied = false;
            break;
        case 50:
            if (position == kPatternAngle) (void)hatch->setPatternAngle(rb->resval.rreal);
            else applied = false;
            break;
        case 290:
            if (comp != nullptr && offset == 0) (void)comp->setIsVisible(rb->resval.rint != 0);
            else if (position == kWallHatch) (void)props->wallHatchProps()->setIsVisible(rb->resval.rint != 0);
            else if (position == kWallHatchAbove)
                (void)props->wallHatchAboveProps()->setIsVisible(rb->resval.rint != 0);
            else if (position == kOrientation) (void)hatch->setIsOrientedToObject(rb->resval.rint != 0);
            else if (position == kFromSlab) elevationFromSlab = rb->resval.rint == 1;
            else applied = false;
            break;
        case 70:
            // Colour indices of older writers, in the groups under the cut only.
            if (comp != nullptr && offset == 1 && position <= 22) (void)comp->setColorIndex(rb->resval.rint);
            else applied = false;
            break;
        case 1:
            if (comp != nullptr && offset == 1) {
                KvCmColor colour;
                if (QzDbUtils::stringToKvCmColor(rb->resval.rstring, colour)) (void)comp->setColor(colour);
            } else if (comp != nullptr && offset == 2) {
                KvDbObjectId linetype;
                const Korv::ErrorStatus es =
                    QzDbLayerManager_::instance().getLinetypeId(linetype, rb->resval.rstring, db);
                if (db != nullptr && !linetype.isNull() && linetype == db->byLayerLinetype()) linetype = KvDbObjectId();
                else if (es != Korv::eOk || linetype.isNull() || !linetype.isValid())
                    linetype = db != nullptr ? db->byBlockLinetype() : KvDbObjectId();
                (void)comp->setLinetypeId(linetype);
            } else if (position == kPatternName) {
                (void)hatch->setPatternType(1);
                (void)hatch->setPatternName(rb->resval.rstring);
            } else {
                applied = false;
            }
            break;
        case 280:
            if (comp != nullptr && offset == 4) (void)comp->setLineWeight(lineweightOfByte(rb->resval.rint));
            else applied = false;
            break;
        default: break; // the hard pointers and anything else are passed over
        }
        if (!applied) {
            kvutRelRb(chain);
            return Korv::eBadInput;
        }
    }
    kvutRelRb(chain);
    QelVoDRecordFiller filler(kRepRecordEx, false, 1);
    bool fromSlab = false;
    if (filler.readDataFromObj(object) == Korv::eOk && filler.readBool(fromSlab) == Korv::eOk)
        elevationFromSlab = fromSlab;
    return Korv::eOk;
}
