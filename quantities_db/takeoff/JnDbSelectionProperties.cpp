/// \file The property criteria of a selection's building-part entry: each
/// object's property is read through the building-part adapters and compared.
#include <cmath>
#include <string>

#include "../src/ZevaQntSupportFiles.h"
#include "SelectionSupport.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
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
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelproject/QelProjectDrawings.h"

using namespace zq::takeoff;

namespace {
enum class Kind { kNone, kBool, kInteger, kReal, kString };

Kind kindOf(int property) {
    switch (property) {
    case 1: case 2: case 3: case 4: case 11: case 18: case 23: case 25: return Kind::kString;
    case 10: case 12: case 16: case 17: case 24: case 26: return Kind::kInteger;
    case 14: case 15: return Kind::kBool;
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
const wchar_t* openClass(int type) {
    switch (type) {
    case 0: return L"QelDbWall";
    case 1: return L"QelDbCurtainWallLayout";
    case 2: return L"QelDbCurtainWallUnit";
    case 3: return L"QelDbWindow";
    case 4: return L"QelDbDoor";
    case 5: return L"QelDbOpening";
    case 6: return L"QelDbWindowAssembly";
    case 7: case 8: return L"QelsDbMember";
    case 9: return L"QelDbSlab";
    case 10: return L"QelDbStair";
    case 11: return L"QelDbRailing";
    case 12: return L"QelDbRoof";
    case 13: return L"QelDbRoofSlab";
    case 14: case 15: case 20: case 21: return L"QelDbMassElem";
    case 16: return L"QelDbMassGroup";
    case 17: return L"QelDbMvBlockRef";
    case 18: return L"KvDbBlockReference";
    default: return nullptr;
    }
}

bool isMassType(int type) { return type == 14 || type == 15 || type == 20 || type == 21; }

// The wall's width as the host keeps it.
void wallWidth(KvDbObject* object, Value& v) {
    if (const QelDbWall* wall = QelDbWall::cast(object)) v.real = wall->width();
}

void text(Korv::ErrorStatus es, const QelRmCString& from, Value& v) {
    if (es == Korv::eOk) v.text = from.GetString();
}

// The adapters' getters by property and building-part type. Getters the
// adapters do not offer yet leave the empty value.
void readValue(int property, int type, KvDbObject* object, Value& v) {
    QelRmCString s;
    switch (property) {
    case 1:
        if (type == 0) text(ZevaIfWall::instance()->getStyleName(object, s), s, v);
        break;
    case 2:
        if (type == 0) text(ZevaIfWall::instance()->getStyleDescription(object, s), s, v);
        break;
    case 3:
        if (type == 0) text(ZevaIfWall::instance()->getNotes(object, s), s, v);
        break;
    case 5:
        if (type == 0) wallWidth(object, v);
        break;
    case 23:
        if (type == 18) {
            KvDbBlockTableRecord* def = nullptr;
            if (kvdbOpenObject(def, static_cast<KvDbBlockReference*>(object)->blockTableRecord(), KvDb::kForRead) ==
                Korv::eOk) {
                std::wstring name;
                if (def->getName(name) == Korv::eOk) {
                    const size_t bar = name.find(L'|');
                    v.text = bar == std::wstring::npos ? name : name.substr(bar + 1);
                }
                def->close();
            }
        }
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
        return op == 0 ? value == criterion : op == 1 ? value != criterion : op == 2 ? value < criterion
                                                        : op == 3 ? value > criterion : false;
    }
    case Kind::kReal: {
        const double value = c.property == 20 ? v.real : v.real * lengthFactor;
        const double criterion = c.value.doubleValue;
        const double delta = std::fabs(criterion - value);
        return op == 0 ? delta <= 1e-6 : op == 1 ? delta > 1e-6 : op == 2 ? value < criterion
                                        : op == 3 ? value > criterion : false;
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
    const int type = entry.bpType;
    KvRxClass* cls = openClass(type) != nullptr ? hostClass(openClass(type)) : nullptr;

    return filterIds(ids, [&](const QzDbObjectId& id) {
        KvDbObject* object = nullptr;
        QelDbWindow* hostWindow = nullptr;  // a roof window's host window, owned here
        if (cls != nullptr) {
            if (kvdbOpenObject(object, id.getId(), KvDb::kForRead) != Korv::eOk) return Verdict::kAbort;
            if (!object->isKindOf(cls)) {
                if (type == 3 && roofService != nullptr) hostWindow = roofService->getHostWindow(object);
                object->close();
                object = hostWindow;
                if (object == nullptr) return Verdict::kAbort;
            }
        }
        bool match = true;
        for (INT_PTR k = 0; k < entry.propArray.GetSize() && match; ++k) {
            const JnBPProp& criterion = entry.propArray[k];
            Value value;
            if (object != nullptr) readValue(criterion.property, type, object, value);
            match = compare(criterion, kindOf(criterion.property), value, lengthFactor);
        }
        if (match && object != nullptr && (isMassType(type) || type == 16)) match = massKindMatches(object, type);
        if (hostWindow != nullptr) delete hostWindow;
        else if (object != nullptr) object->close();
        return match ? Verdict::kKeep : Verdict::kDrop;
    });
}
