/// \file The property criteria of a selection's building-part entry: each
/// object's property is read through the building-part adapters and compared.
#include <cmath>
#include <string>

#include "core/ZevaQntSupportFiles.h"
#include "SelectionSupport.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaIfMvBlock.h"
#include "ZevaQuantitiesDb/ZevaIfRailing.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "ZevaQuantitiesDb/ZevaIfStair.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelproject/QelProjectDrawings.h"

namespace {
enum class Kind { kNone, kBool, kInteger, kReal, kString };

Kind propertyKind(int property) {
    switch (property) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 11:
    case 18:
    case 23:
    case 25: return Kind::kString;
    case 10:
    case 12:
    case 16:
    case 17:
    case 24:
    case 26: return Kind::kInteger;
    case 14:
    case 15: return Kind::kBool;
    default: return property >= 5 && property <= 31 ? Kind::kReal : Kind::kNone;
    }
}

// The value of one property of one object; empty (0, false, "") when no adapter supplies it.
struct Value {
    std::wstring text;
    int integer = 0;
    double real = 0.0;
    bool flag = false;
};

// The host class through which a type's objects are opened (null for 2D elements).
const wchar_t* openClass(QzRangeBpType type) {
    switch (type) {
    case QzRangeBpType::kWall: return L"QelDbWall";
    case QzRangeBpType::kCurtainWall: return L"QelDbCurtainWallLayout";
    case QzRangeBpType::kCurtainWallUnit: return L"QelDbCurtainWallUnit";
    case QzRangeBpType::kWindow: return L"QelDbWindow";
    case QzRangeBpType::kDoor: return L"QelDbDoor";
    case QzRangeBpType::kOpening: return L"QelDbOpening";
    case QzRangeBpType::kWindowAssembly: return L"QelDbWindowAssembly";
    case QzRangeBpType::kColumnMember:
    case QzRangeBpType::kOtherMember: return L"QelsDbMember";
    case QzRangeBpType::kSlab: return L"QelDbSlab";
    case QzRangeBpType::kStair: return L"QelDbStair";
    case QzRangeBpType::kRailing: return L"QelDbRailing";
    case QzRangeBpType::kRoof: return L"QelDbRoof";
    case QzRangeBpType::kRoofSlab: return L"QelDbRoofSlab";
    case QzRangeBpType::kCompositeRoof:
    case QzRangeBpType::kMassElement:
    case QzRangeBpType::kNewBreakThrough:
    case QzRangeBpType::kClosedBreakThrough: return L"QelDbMassElem";
    case QzRangeBpType::kMassGroup: return L"QelDbMassGroup";
    case QzRangeBpType::kMvBlock: return L"QelDbMvBlockRef";
    case QzRangeBpType::kBlockReference: return L"KvDbBlockReference";
    default: return nullptr;
    }
}

bool isMassType(QzRangeBpType type) {
    return type == QzRangeBpType::kCompositeRoof || type == QzRangeBpType::kMassElement ||
           type == QzRangeBpType::kNewBreakThrough || type == QzRangeBpType::kClosedBreakThrough;
}

void takeText(Korv::ErrorStatus es, const QelRmCString& from, Value& v) {
    if (es == Korv::eOk) v.text = from.GetString();
}
// The getter's output is taken by reference: it is read only after the getter
// (another argument of the same call) has run.
void takeReal(Korv::ErrorStatus es, const double& from, Value& v) {
    if (es == Korv::eOk) v.real = from;
}
template <class T>
void takeInteger(Korv::ErrorStatus es, const T& from, Value& v) {
    if (es == Korv::eOk) v.integer = static_cast<int>(from);
}

enum class Family {
    kWall,
    kAssembly,
    kFilling,
    kMember,
    kSlab,
    kStair,
    kRailing,
    kRoof,
    kMass,
    kGroup,
    kMvBlock,
    kBlock,
    kNone
};

Family familyOf(QzRangeBpType type) {
    switch (type) {
    case QzRangeBpType::kWall: return Family::kWall;
    case QzRangeBpType::kCurtainWall:
    case QzRangeBpType::kCurtainWallUnit:
    case QzRangeBpType::kWindowAssembly: return Family::kAssembly;
    case QzRangeBpType::kWindow:
    case QzRangeBpType::kDoor:
    case QzRangeBpType::kOpening: return Family::kFilling;
    case QzRangeBpType::kColumnMember:
    case QzRangeBpType::kOtherMember: return Family::kMember;
    case QzRangeBpType::kSlab: return Family::kSlab;
    case QzRangeBpType::kStair: return Family::kStair;
    case QzRangeBpType::kRailing: return Family::kRailing;
    case QzRangeBpType::kRoof:
    case QzRangeBpType::kRoofSlab: return Family::kRoof;
    case QzRangeBpType::kCompositeRoof:
    case QzRangeBpType::kMassElement:
    case QzRangeBpType::kNewBreakThrough:
    case QzRangeBpType::kClosedBreakThrough: return Family::kMass;
    case QzRangeBpType::kMassGroup: return Family::kGroup;
    case QzRangeBpType::kMvBlock: return Family::kMvBlock;
    case QzRangeBpType::kBlockReference: return Family::kBlock;
    default: return Family::kNone;
    }
}

// The name of a block reference's block, without the reference prefix before a "|".
void blockName(KvDbObject* object, Value& v) {
    const auto* ref = KvDbBlockReference::cast(object);
    KvDbBlockTableRecord* def = nullptr;
    if (ref == nullptr || kvdbOpenObject(def, ref->blockTableRecord(), KvDb::kForRead) != Korv::eOk) return;
    std::wstring name;
    if (def->getName(name) == Korv::eOk) {
        const size_t bar = name.find(L'|');
        v.text = bar == std::wstring::npos ? name : name.substr(bar + 1);
    }
    def->close();
}

void assemblyStyle(KvDbObject* object, bool description, Value& v) {
    QelRmCString name, text;
    if (ZevaIfAssembly::instance()->getStyle(object, name, text) == Korv::eOk)
        v.text = (description ? text : name).GetString();
}

// The value of one property of one object through the adapter of its kind.
// Kinds and properties no adapter supplies keep the empty value, as do the
// getters of adapters that are missing (null instance, reported before).
void readValue(int property, QzRangeBpType type, KvDbObject* object, const KvDbObjectId& id, Value& v) {
    const Family f = familyOf(type);
    QelRmCString s;
    double d = 0.0;
    ZevaIfWall* wall = ZevaIfWall::instance();
    ZevaIfFilling* filling = ZevaIfFilling::instance();
    ZevaIfAssembly* assembly = ZevaIfAssembly::instance();
    ZevaIfSlab* slab = ZevaIfSlab::instance();
    ZevaIfRoof* roof = ZevaIfRoof::instance();
    ZevaIfFreeform* freeform = ZevaIfFreeform::instance();
    ZevaIfStair* stair = ZevaIfStair::instance();
    ZevaIfRailing* railing = ZevaIfRailing::instance();
    ZevaIfMvBlock* mvBlock = ZevaIfMvBlock::instance();
    ZevaIfStructure* member = ZevaIfStructure::instance();
    const bool windowOrDoor = type == QzRangeBpType::kWindow || type == QzRangeBpType::kDoor;
    auto* element = QelDbMassElem::cast(object);
    switch (property) {
    case 1: // style name
        if (f == Family::kWall && wall) takeText(wall->getStyleName(object, s), s, v);
        else if (windowOrDoor && filling) takeText(filling->getStyleName(object, s), s, v);
        else if (f == Family::kSlab && slab) takeText(slab->getStyleName(s, id), s, v);
        else if (f == Family::kAssembly && assembly) assemblyStyle(object, false, v);
        else if (f == Family::kMass && freeform) takeText(freeform->getStyleName(object, s), s, v);
        else if (f == Family::kStair && stair) takeText(stair->getStyleName(object, s), s, v);
        else if (f == Family::kRailing && railing) takeText(railing->getStyleName(object, s), s, v);
        else if (f == Family::kMvBlock && mvBlock) takeText(mvBlock->getStyleName(object, s), s, v);
        else if (f == Family::kMember && member) takeText(member->getStyleName(s, id), s, v);
        else if (type == QzRangeBpType::kRoofSlab && roof) {
            CString name;
            if (roof->getStyle(object, name) == Korv::eOk) v.text = name.GetString();
        }
        break;
    case 2: // style description
        if (f == Family::kWall && wall) takeText(wall->getStyleDescription(object, s), s, v);
        else if (windowOrDoor && filling) takeText(filling->getDescription(object, s), s, v);
        else if (f == Family::kSlab && slab) takeText(slab->getStyleDescription(s, id), s, v);
        else if (f == Family::kAssembly && assembly) assemblyStyle(object, true, v);
        else if (f == Family::kStair && stair) takeText(stair->getStyleDescription(object, s), s, v);
        else if (f == Family::kRailing && railing) takeText(railing->getStyleDescription(object, s), s, v);
        else if (f == Family::kMvBlock && mvBlock) takeText(mvBlock->getStyleDescription(object, s), s, v);
        else if (f == Family::kMember && member) takeText(member->getStyleDescription(s, id), s, v);
        else if (type == QzRangeBpType::kRoofSlab && roof) {
            CString description;
            if (roof->getStyleDescription(object, description) == Korv::eOk) v.text = description.GetString();
        }
        break;
    case 3: // notes
        if (f == Family::kWall && wall) takeText(wall->getNotes(object, s), s, v);
        else if (f == Family::kFilling && filling) takeText(filling->getNotes(object, s), s, v);
        else if (f == Family::kSlab && slab) takeText(slab->getNotes(s, id), s, v);
        else if (f == Family::kRoof && roof) takeText(roof->getNotes(object, s), s, v);
        else if (f == Family::kAssembly && assembly) takeText(assembly->getNotes(object, s), s, v);
        else if ((f == Family::kMass || f == Family::kGroup) && freeform) takeText(freeform->getNotes(object, s), s, v);
        else if (f == Family::kStair && stair) takeText(stair->getNotes(object, s), s, v);
        else if (f == Family::kRailing && railing) takeText(railing->getNotes(object, s), s, v);
        else if (f == Family::kMvBlock && mvBlock) takeText(mvBlock->getNotes(object, s), s, v);
        else if (f == Family::kMember && member) takeText(member->getNotes(s, id), s, v);
        break;
    case 4: // material
        if (f == Family::kWall && wall) takeText(wall->getMaterial(object, s), s, v);
        else if (windowOrDoor && filling) takeText(filling->getMaterial(object, s, false), s, v);
        else if (f == Family::kSlab && slab) takeText(slab->getMaterial(s, id, false), s, v);
        else if (f == Family::kRoof && roof) takeText(roof->getMaterial(object, s, false), s, v);
        else if (f == Family::kAssembly && assembly) takeText(assembly->getMaterial(object, s, false), s, v);
        else if ((f == Family::kMass || f == Family::kGroup) && freeform)
            takeText(freeform->getMaterial(object, s, false), s, v);
        else if (f == Family::kStair && stair) takeText(stair->getMaterial(object, s, false), s, v);
        else if (f == Family::kRailing && railing) takeText(railing->getMaterial(object, s, false), s, v);
        else if (f == Family::kMember && member) takeText(member->getMaterial(s, id, false), s, v);
        break;
    case 5: // width
        if (f == Family::kWall && wall) takeReal(wall->getWidth(object, d), d, v);
        else if (f == Family::kFilling && filling) takeReal(filling->getWidth(object, d), d, v);
        else if (f == Family::kMass && freeform) takeReal(freeform->getWidth(object, d), d, v);
        else if ((type == QzRangeBpType::kCurtainWallUnit || type == QzRangeBpType::kWindowAssembly) && assembly)
            takeReal(assembly->getLength(object, d), d, v);
        else if (f == Family::kStair && stair) takeReal(stair->getWidth(object, d), d, v);
        break;
    case 6: // depth
        if (f == Family::kMass && freeform) takeReal(freeform->getDepth(object, d), d, v);
        break;
    case 7: // thickness
        if (f == Family::kSlab && slab) takeReal(slab->getThickness(d, id), d, v);
        else if (f == Family::kMass && freeform) takeReal(freeform->getDepth(object, d), d, v);
        else if (type == QzRangeBpType::kRoofSlab && roof) takeReal(roof->getThickness(object, d), d, v);
        break;
    case 8: // length
        if (type == QzRangeBpType::kCurtainWall && assembly) takeReal(assembly->getLength(object, d), d, v);
        else if (f == Family::kStair && stair) takeReal(stair->getLength(object, d), d, v);
        break;
    case 9: // height
        if (f == Family::kFilling && filling) takeReal(filling->getHeight(object, d), d, v);
        else if (f == Family::kMass && freeform) takeReal(freeform->getHeight(object, d), d, v);
        else if (f == Family::kAssembly && assembly) takeReal(assembly->getHeight(object, d), d, v);
        else if (f == Family::kStair && stair) takeReal(stair->getHeight(object, d), d, v);
        else if (f == Family::kMember && member) takeReal(member->getHeight(d, id), d, v);
        break;
    case 10: { // shape
        if (f == Family::kFilling && filling) {
            QelOpenShape::ShapeType shape{};
            takeInteger(filling->getShape(object, shape), shape, v);
        } else if (type == QzRangeBpType::kWindowAssembly && assembly) {
            QelOpenShape::ShapeType shape{};
            takeInteger(assembly->getShape(object, shape), shape, v);
        } else if (type == QzRangeBpType::kRoof && roof) {
            short shape = 0;
            takeInteger(roof->getShape(object, shape), shape, v);
        } else if (f == Family::kMass && freeform) {
            QelMassElem::ShapeType shape{};
            takeInteger(freeform->getShape(object, shape), shape, v);
        }
        break;
    }
    case 11: // profile
        if (f == Family::kFilling && filling) takeText(filling->getProfile(object, s), s, v);
        else if (type == QzRangeBpType::kWindowAssembly && assembly) takeText(assembly->getProfile(object, s), s, v);
        break;
    case 12: // type
        if (type == QzRangeBpType::kWindow && filling) {
            QelArch::WindowType t{};
            takeInteger(filling->getWindowType(object, t), t, v);
        } else if (type == QzRangeBpType::kDoor && filling) {
            QelArch::DoorType t{};
            takeInteger(filling->getDoorType(object, t), t, v);
        }
        break;
    case 13: // rise
        if (f == Family::kFilling && filling) takeReal(filling->getRise(object, d), d, v);
        else if (f == Family::kMass && freeform) takeReal(freeform->getRise(object, d), d, v);
        else if (type == QzRangeBpType::kWindowAssembly && assembly) takeReal(assembly->getRise(object, d), d, v);
        break;
    case 19:
        if (f == Family::kRoof && roof) takeReal(roof->getElevation(object, d), d, v);
        break;
    case 20:
        if (f == Family::kRoof && roof) takeReal(roof->getAngle(object, d), d, v);
        break;
    case 21:
        if (f == Family::kRoof && roof) takeReal(roof->getExtension(object, d), d, v);
        break;
    case 22:
        if (f == Family::kMass && freeform) takeReal(freeform->getRadius(object, d), d, v);
        break;
    case 23:
        if (f == Family::kBlock) blockName(object, v);
        break;
    case 24:
        if (f == Family::kGroup && freeform) {
            int count = 0;
            takeInteger(freeform->getElementsCount(object, count), count, v);
        }
        break;
    case 25:
        if (f == Family::kGroup && freeform) takeText(freeform->getDescription(object, s), s, v);
        break;
    case 29:
        if (type == QzRangeBpType::kDoor && filling) takeReal(filling->getDepth(object, d), d, v);
        break;
    case 30:
        if (element != nullptr && freeform) takeReal(freeform->getBreakThroughArea(element, d), d, v);
        break;
    case 31:
        if (element != nullptr && freeform) takeReal(freeform->getBreakThroughVolume(element, d), d, v);
        break;
    default: break;
    }
}

bool compare(const JnBPProp& c, Kind kind, const Value& v, double lengthFactor) {
    const int op = c.comparison;
    switch (kind) {
    case Kind::kBool: return c.value.boolValue == v.flag;
    case Kind::kInteger: {
        const int criterion = c.valueType == JnBPProp::kInt32 ? c.value.longValue : c.value.intValue;
        const int value = static_cast<short>(v.integer);
        return op == 0   ? value == criterion
               : op == 1 ? value != criterion
               : op == 2 ? value < criterion
               : op == 3 ? value > criterion
                         : false;
    }
    case Kind::kReal: {
        const double value = c.property == 20 ? v.real : v.real * lengthFactor;
        const double criterion = c.value.doubleValue;
        const double delta = std::fabs(criterion - value);
        return op == 0   ? delta <= 1e-6
               : op == 1 ? delta > 1e-6
               : op == 2 ? value < criterion
               : op == 3 ? value > criterion
                         : false;
    }
    case Kind::kString: {
        const std::wstring criterion = c.stringValue.GetString();
        if (c.property == 4) {
            const bool found = v.text.find(criterion) != std::wstring::npos;
            return op == 0 ? found : op == 1 ? !found : false;
        }
        return op == 0 ? v.text == criterion : op == 1 ? v.text != criterion : false;
    }
    default: return true;
    }
}

// Whether every adapter the criteria read through is there. A missing one is
// reported; its getters then answer the empty value.
void checkAdapters() {
    const bool all = ZevaIfWall::instance() != nullptr && ZevaIfSlab::instance() != nullptr &&
                     ZevaIfFilling::instance() != nullptr && ZevaIfFreeform::instance() != nullptr &&
                     ZevaIfRoof::instance() != nullptr && ZevaIfStructure::instance() != nullptr &&
                     ZevaIfStair::instance() != nullptr && ZevaIfRailing::instance() != nullptr &&
                     ZevaIfMvBlock::instance() != nullptr && ZevaIfAssembly::instance() != nullptr;
    if (all) return;
    const std::wstring message = qnt::moduleText(5241);
    if (!message.empty()) kvutPrintf(L"%s", message.c_str());
}
} // namespace

bool JnDbSelectionManagerImp::applyPropertiesSelCriteria(QzArray<QzDbObjectId>& ids, const JnBPSelection& entry) {
    if (ids.GetSize() == 0) return true;
    checkAdapters();
    ZevaIfDormex* roofService = queryIfDormex();
    const double lengthFactor = qelproject::lengthUnitFactor(kvdbHostApplicationServices()->workingDatabase());
    const QzRangeBpType type = zq::rangeBpTypeOfColumn(entry.bpType);
    KvRxClass* cls = openClass(type) != nullptr ? zq::takeoff::hostClass(openClass(type)) : nullptr;

    return zq::takeoff::filterIds(ids, [&](const QzDbObjectId& id) {
        KvDbObject* object = nullptr;
        QelDbWindow* hostWindow = nullptr; // a roof window's host window, owned here
        if (cls != nullptr) {
            if (kvdbOpenObject(object, id.getId(), KvDb::kForRead) != Korv::eOk) return zq::takeoff::Verdict::kAbort;
            if (!object->isKindOf(cls)) {
                if (type == QzRangeBpType::kWindow && roofService != nullptr)
                    hostWindow = roofService->getHostWindow(object);
                object->close();
                object = hostWindow;
                if (object == nullptr) return zq::takeoff::Verdict::kAbort;
            }
        }
        bool match = true;
        for (INT_PTR k = 0; k < entry.propArray.GetSize() && match; ++k) {
            const JnBPProp& criterion = entry.propArray[k];
            Value value;
            if (object != nullptr) readValue(criterion.property, type, object, id.getId(), value);
            match = compare(criterion, propertyKind(criterion.property), value, lengthFactor);
        }
        if (match && object != nullptr && (isMassType(type) || type == QzRangeBpType::kMassGroup))
            match = zq::takeoff::massKindMatches(object, type);
        if (hostWindow != nullptr) delete hostWindow;
        else if (object != nullptr) object->close();
        return match ? zq::takeoff::Verdict::kKeep : zq::takeoff::Verdict::kDrop;
    });
}
