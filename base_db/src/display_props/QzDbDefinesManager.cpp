// The object-kind catalogue: the static table of the 106 kinds, its indexes by
// code, class and style class, the object lists, and the mass-element tests.
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "DisplayPropsHelpers.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelRmCString.h"

std::unique_ptr<QzDbDefinesManager> QzDbDefinesManager::mInstance;

namespace {

// Class name, display name (filled at construction), style dictionary, plies,
// companion, name id, class (filled at construction), database code, property list.
// Codes: 0-39 the host's basic entities, 1000 the block definition, 2000-2023
// the architecture objects, 3000-3009 the system's own and refined kinds,
// 4001-4031 the style kinds; stored data holds these, so they never change.
const QzDbObjectKindData kKindTable[QzDbDefinesManager::kObjectKindCount] = {
    {L"KvDb2LineAngularDimension", CString(), L"", false, -1, 8294, nullptr, 0, -1},
    {L"KvDb3PointAngularDimension", CString(), L"", false, -1, 8288, nullptr, 1, -1},
    {L"KvDbAlignedDimension", CString(), L"", false, -1, 8290, nullptr, 2, -1},
    {L"KvDbDiametricDimension", CString(), L"", false, -1, 8289, nullptr, 3, -1},
    {L"KvDbOrdinateDimension", CString(), L"", false, -1, 8344, nullptr, 4, -1},
    {L"KvDbRadialDimension", CString(), L"", false, -1, 8291, nullptr, 5, -1},
    {L"KvDbRotatedDimension", CString(), L"", false, -1, 8292, nullptr, 6, -1},
    {L"KvDbFace", CString(), L"", false, -1, 8295, nullptr, 7, -1},
    {L"KvDbCircle", CString(), L"", false, -1, 8148, nullptr, 8, -1},
    {L"KvDbEllipse", CString(), L"", false, -1, 8149, nullptr, 9, -1},
    {L"KvDbArc", CString(), L"", false, -1, 8146, nullptr, 10, -1},
    {L"KvDbHatch", CString(), L"", false, -1, 8296, nullptr, 11, -1},
    {L"KvDbLine", CString(), L"", false, -1, 8145, nullptr, 12, -1},
    {L"KvDbPolyline", CString(), L"", false, -1, 8144, nullptr, 13, -1},
    {L"KvDbRay", CString(), L"", false, -1, 8297, nullptr, 14, -1},
    {L"KvDbXline", CString(), L"", false, -1, 8298, nullptr, 15, -1},
    {L"KvDbText", CString(), L"", false, -1, 8299, nullptr, 16, -1},
    {L"KvDbMText", CString(), L"", false, -1, 8307, nullptr, 17, -1},
    {L"KvDbSolid", CString(), L"", false, -1, 8315, nullptr, 18, -1},
    {L"KvDbRegion", CString(), L"", false, -1, 8308, nullptr, 19, -1},
    {L"KvDbPoint", CString(), L"", false, -1, 8309, nullptr, 20, -1},
    {L"KvDb2dPolyline", CString(), L"", false, -1, 8310, nullptr, 21, -1},
    {L"KvDb3dPolyline", CString(), L"", false, -1, 8311, nullptr, 22, -1},
    {L"KvDbSpline", CString(), L"", false, -1, 8147, nullptr, 23, -1},
    {L"KvDbBody", CString(), L"", false, -1, 8403, nullptr, 24, -1},
    {L"KvDbViewport", CString(), L"", false, -1, 8404, nullptr, 25, -1},
    {L"KvDbShape", CString(), L"", false, -1, 8405, nullptr, 26, -1},
    {L"KvDbPolyFaceMesh", CString(), L"", false, -1, 8406, nullptr, 27, -1},
    {L"KvDbPolygonMesh", CString(), L"", false, -1, 8407, nullptr, 28, -1},
    {L"KvDbAttribute", CString(), L"", false, -1, 8408, nullptr, 29, -1},
    {L"KvDbAttributeDefinition", CString(), L"", false, -1, 8409, nullptr, 30, -1},
    {L"KvDbMInsertBlock", CString(), L"", false, -1, 8312, nullptr, 31, -1},
    {L"KvDbImage", CString(), L"", false, -1, 8410, nullptr, 32, -1},
    {L"KvDbTrace", CString(), L"", false, -1, 8411, nullptr, 33, -1},
    {L"KvDbLeader", CString(), L"", false, -1, 8412, nullptr, 34, -1},
    {L"KvDbFcf", CString(), L"", false, -1, 8413, nullptr, 35, -1},
    {L"KvDbOle2Frame", CString(), L"", false, -1, 8313, nullptr, 36, -1},
    {L"KvDbBlockReference", CString(), L"", false, 40, 8314, nullptr, 37, 0},
    {L"KvDb3dSolid", CString(), L"", false, -1, 8059, nullptr, 38, -1},
    {L"KvDbMline", CString(), L"", false, -1, 8316, nullptr, 39, -1},
    {L"KvDbBlockTableRecord", CString(), L"", false, -1, 8347, nullptr, 1000, -1},
    {L"QelDbWall", CString(), L"", true, 75, 8054, nullptr, 2000, 1},
    {L"QelDbDoor", CString(), L"", false, 77, 8056, nullptr, 2001, 2},
    {L"QelDbWindow", CString(), L"", false, 76, 8055, nullptr, 2002, 3},
    {L"QelDbOpening", CString(), L"", false, 101, 8057, nullptr, 2003, 4},
    {L"QelDbWindowAssembly", CString(), L"", false, 78, 8143, nullptr, 2004, 5},
    {L"QelDbCurtainWallLayout", CString(), L"", false, 79, 8142, nullptr, 2005, 6},
    {L"QelDbCurtainWallUnit", CString(), L"", false, 80, 8140, nullptr, 2006, 7},
    {L"QelsDbMember", CString(), L"", false, 82, 8317, nullptr, 2007, 8},
    {L"QelDbSlab", CString(), L"", true, 83, 8028, nullptr, 2008, 9},
    {L"QelDbRoofSlab", CString(), L"", true, 84, 8141, nullptr, 2009, 10},
    {L"QelDbRoof", CString(), L"", false, 100, 8058, nullptr, 2010, 11},
    {L"QelDbStair", CString(), L"", false, 85, 8204, nullptr, 2011, 12},
    {L"QelDbRailing", CString(), L"", false, 86, 8203, nullptr, 2012, 13},
    {L"QelDbMassElem", CString(), L"", false, 81, 8318, nullptr, 2013, 14},
    {L"QelDbMassGroup", CString(), L"", false, -1, 8139, nullptr, 2014, -1},
    {L"QelDbMvBlockRef", CString(), L"", false, 88, 8060, nullptr, 2015, 15},
    {L"QelDbDimensionGroup", CString(), L"", false, 90, 8284, nullptr, 2016, -1},
    {L"QelDbSpace", CString(), L"", false, 91, 8345, nullptr, 2017, -1},
    {L"QelDb2dSection", CString(), L"", false, 92, 8365, nullptr, 2018, -1},
    {L"QelDbZone", CString(), L"", false, 93, 8366, nullptr, 2019, -1},
    {L"QelDbPolygon", CString(), L"", false, 94, 8368, nullptr, 2020, -1},
    {L"QelDbScheduleTable", CString(), L"", false, 95, 8024, nullptr, 2021, -1},
    {L"QelDbMassElem", CString(), L"", false, 96, 8318, nullptr, 2022, 14},
    {L"QelDbWindow", CString(), L"", false, 104, 8055, nullptr, 2023, 3},
    {L"ZevaDbDormer", CString(), L"", false, -1, 8301, nullptr, 3000, -1},
    {L"ZevaDbRoofWindow", CString(), L"", false, 102, 8300, nullptr, 3001, 16},
    {L"ZevaDbAreaRoom", CString(), L"", false, 103, 8069, nullptr, 3002, 17},
    {L"ZevaDbRoomGroup", CString(), L"", false, -1, 8070, nullptr, 3003, -1},
    {L"ZevaDbFloorArea", CString(), L"", false, -1, 8071, nullptr, 3004, -1},
    {L"ZevaDbVB", CString(), L"", false, -1, 8137, nullptr, 3005, -1},
    {L"QelDbMassElem", CString(), L"", false, 97, 8362, nullptr, 3006, 18},
    {L"QelDbMassElem", CString(), L"", false, 98, 8253, nullptr, 3007, 19},
    {L"QelDbMassElem", CString(), L"", false, 99, 8254, nullptr, 3008, 20},
    {L"", CString(), L"", false, 105, 1027, nullptr, 3009, -1},
    {L"QelDbWallStyle", CString(), L"QEL_WALL_STYLES", true, 41, 8348, nullptr, 4001, -1},
    {L"QelDbWindowStyle", CString(), L"QEL_WINDOW_STYLES", false, 43, 8349, nullptr, 4002, -1},
    {L"QelDbDoorStyle", CString(), L"QEL_DOOR_STYLES", false, 42, 8350, nullptr, 4003, -1},
    {L"QelDbWindowAssemblyStyle", CString(), L"QEL_WINDOW_ASSEMBLY_STYLES", false, 45, 8351, nullptr, 4004, -1},
    {L"QelDbCurtainWallLayoutStyle", CString(), L"QEL_CURTAIN_WALL_LAYOUT_STYLES", false, 46, 8352, nullptr, 4005, -1},
    {L"QelDbCurtainWallUnitStyle", CString(), L"QEL_CURTAIN_WALL_UNIT_STYLES", false, 47, 8353, nullptr, 4006, -1},
    {L"QelDbMassElemStyle", CString(), L"QEL_MASS_ELEM_STYLES", false, 54, 8354, nullptr, 4007, -1},
    {L"QelsDbMemberStyle", CString(), L"QEL_STRUCTURALMEMBER_STYLES", false, 48, 8355, nullptr, 4008, -1},
    {L"QelDbSlabStyle", CString(), L"QEL_SLAB_STYLES", true, 49, 8356, nullptr, 4009, -1},
    {L"QelDbRoofSlabStyle", CString(), L"QEL_ROOFSLAB_STYLES", true, 50, 8357, nullptr, 4010, -1},
    {L"QelDbStairStyle", CString(), L"QEL_STAIR_STYLES", false, 52, 8358, nullptr, 4011, -1},
    {L"QelDbRailingStyle", CString(), L"QEL_RAILING_STYLES", false, 53, 8359, nullptr, 4012, -1},
    {L"QelDbMaterialDef", CString(), L"QEL_MATERIAL_DEFS", false, -1, 8319, nullptr, 4013, -1},
    {L"QelDbMvBlockDef", CString(), L"QEL_MVBLOCK_DEFS", false, 56, 8343, nullptr, 4014, -1},
    {L"QelDbProfileDef", CString(), L"QEL_PROFILE_DEFS", false, -1, 8364, nullptr, 4015, -1},
    {L"QelDbDimensionStyle", CString(), L"QEL_DIM_STYLES", false, 57, 8367, nullptr, 4016, -1},
    {L"QelDbSpaceStyle", CString(), L"QEL_SPACE_STYLES", false, 58, 8369, nullptr, 4017, -1},
    {L"QelDb2dSectionStyle", CString(), L"QEL_2D_SECTION_STYLES", false, 59, 8370, nullptr, 4018, -1},
    {L"QelDbZoneStyle", CString(), L"QEL_ZONE_STYLES", false, 60, 8371, nullptr, 4019, -1},
    {L"QelDbPolygonStyle", CString(), L"QEL_POLYGON_STYLES", false, 61, 8372, nullptr, 4020, -1},
    {L"QelDbScheduleTableStyle", CString(), L"QEL_SCHEDULE_TABLE_STYLES", false, 62, 8373, nullptr, 4021, -1},
    {L"QelDbMassElemStyle", CString(), L"QEL_MASS_ELEM_STYLES", false, 63, 8354, nullptr, 4022, -1},
    {L"QelDbMassElemStyle", CString(), L"QEL_MASS_ELEM_STYLES", false, 71, 8354, nullptr, 4023, -1},
    {L"QelDbMassElemStyle", CString(), L"QEL_MASS_ELEM_STYLES", false, 72, 8354, nullptr, 4024, -1},
    {L"QelDbMassElemStyle", CString(), L"QEL_MASS_ELEM_STYLES", false, 73, 8354, nullptr, 4025, -1},
    {L"", CString(), L"", false, 51, 8374, nullptr, 4026, -1},
    {L"", CString(), L"", false, 44, 8375, nullptr, 4027, -1},
    {L"QelDbWindowStyle", CString(), L"QEL_WINDOW_STYLES", false, 66, 8349, nullptr, 4028, -1},
    {L"", CString(), L"", false, 67, 8376, nullptr, 4029, -1},
    {L"QelDbWindowStyle", CString(), L"QEL_WINDOW_STYLES", false, 64, 8349, nullptr, 4030, -1},
    {L"", CString(), L"", false, 74, 1028, nullptr, 4031, -1},
};

const int kBuildingPartKinds[] = {41, 49, 50, 48, 51, 43, 42, 44, 45, 46, 47,
                                  52, 53, 63, 56, 37, 67, 66, 71, 72, 73, 74};
const int kCurveKinds[] = {12, 13, 10, 8, 9, 23};

// The per-object record the areas and roof modules keep on mass elements.
const wchar_t* const kPropsRecord = L"ZINTARELX2000_PROPS";

using zeva::display_props::classNamed;

// The rows of the table with their classes and display names completed.
QzDbObjectKindData gRows[QzDbDefinesManager::kObjectKindCount];

// The class dictionary's state the classes of gRows were taken at (0: never).
unsigned long gClassRevision = 0;

// Takes every row's class again, and the two class indexes, when classes entered or left
// the class dictionary since they were taken: a module that is unloaded and loaded again
// registers new class objects, and a class registered after the catalogue was made
// would otherwise never be known.
void refreshClasses(std::map<const KvRxClass*, int>& classIndex, std::map<const KvRxClass*, int>& styleClassIndex) {
    const unsigned long revision = kvrxClassDictionaryRevision();
    if (revision == gClassRevision) return;
    gClassRevision = revision;
    classIndex.clear();
    styleClassIndex.clear();
    for (int kind = 0; kind < QzDbDefinesManager::kObjectKindCount; ++kind) {
        QzDbObjectKindData& r = gRows[kind];
        r.rxClass = classNamed(r.className);
        if (r.rxClass) classIndex.insert({r.rxClass, kind});
    }
    for (int kind = 41; kind <= 64; ++kind) {
        const int companion = gRows[kind].companion;
        if (companion >= 0 && gRows[companion].rxClass) styleClassIndex.insert({gRows[companion].rxClass, kind});
    }
}

bool isExactlyNamed(const KvDbObject* object, const wchar_t* className) {
    return object && object->isA() && object->isA() == classNamed(className);
}

// The items of the props record from `position` on; null without one. The caller releases it.
resbuf* propsRecord(const KvDbObject* object) {
    KvDbObject* obj = const_cast<KvDbObject*>(object);
    resbuf* chain = nullptr;
    if (QzVoDRecordManager::instance().getXRecord(obj, 0, chain, kPropsRecord) != Korv::eOk) {
        if (chain) kvutRelRb(chain);
        return nullptr;
    }
    return chain;
}

bool int16Value(const resbuf* item, int& value) {
    if (!item) return false;
    int code = item->restype;
    if (code == 70 || (code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
        code == 1070) {
        value = item->resval.rint;
        return true;
    }
    return false;
}

} // namespace

QzDbDefinesManager::QzDbDefinesManager() {
    for (int kind = 0; kind < kObjectKindCount; ++kind) {
        QzDbObjectKindData& r = gRows[kind];
        r = kKindTable[kind];
        QelRmCString name;
        // A text the resource module lacks leaves the name empty.
        if (name.loadString(L"ZevaBaseDb", static_cast<UINT>(r.nameId))) r.displayName = name;
        mCodeIndex.insert({r.dbCode, kind});
    }
    gClassRevision = 0;
    refreshClasses(mClassIndex, mStyleClassIndex);
    mObjectLists[kBuildingParts].assign(std::begin(kBuildingPartKinds), std::end(kBuildingPartKinds));
    mObjectLists[kCurves2d].assign(std::begin(kCurveKinds), std::end(kCurveKinds));
}

QzDbDefinesManager::~QzDbDefinesManager() = default;

QzDbDefinesManager& QzDbDefinesManager::instance() {
    if (!mInstance) mInstance.reset(new QzDbDefinesManager());
    return *mInstance;
}

const QzDbObjectKindData* QzDbDefinesManager::row(Object kind) const {
    if (kind < 0 || kind >= kObjectKindCount) return nullptr;
    // The one catalogue is made non-constant (instance()); only its class indexes change here.
    refreshClasses(const_cast<std::map<const KvRxClass*, int>&>(mClassIndex),
                   const_cast<std::map<const KvRxClass*, int>&>(mStyleClassIndex));
    return &gRows[kind];
}

KvRxClass* QzDbDefinesManager::objectClass(Object kind) const {
    const QzDbObjectKindData* r = row(kind);
    return r ? r->rxClass : nullptr;
}

const wchar_t* QzDbDefinesManager::objectDbName(Object kind) const {
    const QzDbObjectKindData* r = row(kind);
    return r ? r->className : nullptr;
}

const wchar_t* QzDbDefinesManager::objectName(Object kind) const {
    const QzDbObjectKindData* r = row(kind);
    return r ? r->displayName.GetString() : nullptr;
}

int QzDbDefinesManager::objectDbCode(Object kind) const {
    const QzDbObjectKindData* r = row(kind);
    return r ? r->dbCode : -1;
}

QzDbDefinesManager::Object QzDbDefinesManager::objectFromDbCode(int code) const {
    auto it = mCodeIndex.find(code);
    return it == mCodeIndex.end() ? kNone : it->second;
}

QzDbDefinesManager::Object QzDbDefinesManager::objectFromClass(const KvRxClass* cls) const {
    (void)row(0); // classes taken again when the class dictionary changed
    auto it = mClassIndex.find(cls);
    return it == mClassIndex.end() ? kNone : it->second;
}

QzDbDefinesManager::Object QzDbDefinesManager::objectFromStyleClass(const KvRxClass* cls) const {
    (void)row(0); // classes taken again when the class dictionary changed
    auto it = mStyleClassIndex.find(cls);
    return it == mStyleClassIndex.end() ? kNone : it->second;
}

QzDbDefinesManager::Object QzDbDefinesManager::objectStyle(Object kind) const {
    const QzDbObjectKindData* r = row(kind);
    return r ? r->companion : kNone;
}

KvRxClass* QzDbDefinesManager::objectStylePtr(Object kind) const { return objectClass(objectStyle(kind)); }

const wchar_t* QzDbDefinesManager::objectStyleDictName(Object kind) const {
    const QzDbObjectKindData* r = row(kind < kFirstStyle ? objectStyle(kind) : kind);
    return r ? r->styleDictName : nullptr;
}

bool QzDbDefinesManager::objectHasPlyes(Object kind) const {
    const QzDbObjectKindData* r = row(kind);
    return r && r->hasPlyes;
}

const std::list<int>* QzDbDefinesManager::objectList(int list) const {
    if (list != kBuildingParts && list != kCurves2d) return nullptr;
    return &mObjectLists[list];
}

void QzDbDefinesManager::getClassList(int list, std::list<KvRxClass*>& out, bool skipMissing) const {
    const std::list<int>* kinds = objectList(list);
    if (!kinds) return;
    for (int kind : *kinds) {
        KvRxClass* cls = objectClass(kind);
        if (cls || !skipMissing) out.push_back(cls);
    }
}

QzDbDefinesManager::Object QzDbDefinesManager::objectFromKvDbObject(const KvDbObject* object, bool refine) const {
    if (!object) return kNone;
    Object kind = objectFromClass(object->isA());
    if (!refine || kind == kNone) return kind;
    if (kind < 39) {
        for (int curve : mObjectLists[kCurves2d])
            if (curve == kind) return k2dElements;
    }
    if (kind == kMassElement) {
        if (isComplexRoof(QelDbMassElem::cast(object), false, false, true)) return kComplexRoof;
        if (isNewBreakThrough(object)) return kNewBreakThrough;
        if (isClosedBreakThrough(object)) return kClosedBreakThrough;
        return kMassElementPart;
    }
    if (kind == kMassElementStyle) return kMassElementPartStyle;
    return kind;
}

QzDbDefinesManager::Object QzDbDefinesManager::objectFromKvDbObject(const KvDbObjectId& id, bool refine) const {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return kNone;
    Object kind = objectFromKvDbObject(obj, refine);
    obj->close();
    return kind;
}

bool QzDbDefinesManager::isBreakThrough(const KvDbObject* object) {
    if (!isExactlyNamed(object, L"QelDbMassElem")) return false;
    ZevaIfRefurbish* service = queryIfRefurbish();
    return service && service->isBreakThrough(object);
}

bool QzDbDefinesManager::isNewBreakThrough(const KvDbObject* object) {
    if (!isExactlyNamed(object, L"QelDbMassElem")) return false;
    ZevaIfRefurbish* service = queryIfRefurbish();
    return service && service->isNewBreakThrough(object);
}

bool QzDbDefinesManager::isClosedBreakThrough(const KvDbObject* object) {
    if (!isExactlyNamed(object, L"QelDbMassElem")) return false;
    ZevaIfRefurbish* service = queryIfRefurbish();
    return service && service->isClosedBreakThrough(object);
}

bool QzDbDefinesManager::isComplexRoof(const QelDbMassElem* element, bool strict, bool excludeType16,
                                       bool requireRoofService) {
    if (!element) return false;
    if (requireRoofService && !QzDbUtils::queryIfDormex()) return false;
    bool result = false;
    resbuf* chain = propsRecord(element);
    if (chain && chain->rbnext && chain->rbnext->rbnext) {
        const resbuf* third = chain->rbnext->rbnext;
        int v = 0;
        if (int16Value(third, v)) {
            if (strict) {
                result = v == 19;
            } else {
                int fourth = 0;
                bool flagged = int16Value(third->rbnext, fourth) && fourth == 1;
                result = v == 19 || v == 16 || flagged;
                if (v == 16 && excludeType16) result = false;
            }
        }
    }
    if (chain) kvutRelRb(chain);
    if (!result && !strict) {
        KvDbObjectId anchor = element->anchorId();
        if (!anchor.isNull() && !anchor.isErased()) {
            KvRxClass* anchorClass = classNamed(L"ZevaDbAnchorRoofToDormer");
            result = anchorClass && QzDbUtils::getClass(anchor) == anchorClass;
        }
    }
    return result;
}

bool QzDbDefinesManager::isVolumeRoom(const QelDbGeo* object, bool requireAreasService) {
    if (!object) return false;
    if (requireAreasService && !queryIfAreas()) return false;
    if (isExactlyNamed(object, L"QelDbMassElem")) {
        resbuf* chain = propsRecord(object);
        bool result = chain && !chain->rbnext && chain->restype == 70;
        if (chain) kvutRelRb(chain);
        return result;
    }
    if (!isExactlyNamed(object, L"QelDbMassGroup")) return false;
    resbuf* chain = propsRecord(object);
    if (chain) {
        // The layout of the areas module's volume-room record, item by item.
        static const int kLayout[] = {40, 290, 1, 1, 40, 40, 290, 40, 290, 290, 290};
        bool result = true;
        int position = 0;
        for (const resbuf* item = chain; item; item = item->rbnext, ++position)
            if (position > 10 || item->restype != kLayout[position]) {
                result = false;
                break;
            }
        kvutRelRb(chain);
        return result;
    }
    resbuf* xdata = object->xData(QzDbUtils::qzAppName());
    short grv = 0;
    bool result = xdata && QzDbXdata::readInt16(xdata, L"GRV", grv);
    if (xdata) kvutRelRb(xdata);
    return result;
}
