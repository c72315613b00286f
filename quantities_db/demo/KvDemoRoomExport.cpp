// Sample commands of the main job's room export. ROOMEXPORT exports the drawing's area
// rooms, room groups and virtual boundaries into spaces, zones and lines (materials
// none, sub-areas cut out, associative spaces, display and both stamps carried over,
// with the log) and prints the counts before and after, every space with its numbers,
// area and stamp, every zone with its spaces, and whether associative spaces were
// made. ROOMEXPORTREMOVE prints the counts, removes what exports made and prints the
// counts and the export status again.
#include <string>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/JnDbExportManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbZone.h"
#include "qelbase/QelDbGeo.h"
#include "qelproject/QelPropertySets.h"

namespace {
KvArray<KvDbObjectId> objectsOf(KvRxClass* cls) {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(cls, true, true, true, false, false, ids);
    return ids;
}

void printCounts(const wchar_t* when) {
    JnDbExportState s;
    JnDbExportManager::instance()->prepareExport(&s);
    kvutPrintf(L"%s: export status %u; area rooms %d, room groups %d, virtual boundaries %d; exported spaces %d, "
               L"zones %d, lines %d, other 2D %d\n",
               when, s.exportStatus, s.areaRooms, s.roomGroups, s.virtualBoundaries, s.spaces, s.zones, s.lines,
               s.other2d);
}

std::wstring variantText(const _variant_t& v) {
    if (v.vt == VT_BSTR && v.bstrVal != nullptr) return std::wstring(L"\"") + v.bstrVal + L"\"";
    if (v.vt == VT_I4) return std::to_wstring(v.lVal);
    if (v.vt == VT_R8) return std::to_wstring(v.dblVal);
    return L"-";
}

// The values of the space's (zone's) property sets, "set:property=value", in order.
std::wstring propertyTexts(const KvDbObject* obj) {
    std::wstring out;
    const KvDbObjectIdArray sets = qelproject::propertySetsOf(obj);
    for (int i = 0; i < sets.length(); ++i) {
        QelDbPropertySet* set = nullptr;
        if (kvdbOpenObject(set, sets[i], KvDb::kForRead) != Korv::eOk) continue;
        std::wstring setName;
        (void)set->propertySetDefName(setName);
        QelDbPropertySetDef* def = nullptr;
        if (kvdbOpenObject(def, set->propertySetDef(), KvDb::kForRead) == Korv::eOk) {
            for (int p = 0; p < def->numPropertyDefs(); ++p) {
                const std::wstring& name = def->propertyDefAt(p)->name;
                _variant_t value;
                QelPropertyDataType type;
                if (!set->storedValue(name.c_str(), value))
                    // A value it cannot give stays empty, and only a real is printed below.
                    (void)def->getValue(name.c_str(), obj->objectId(), KvDbObjectIdArray(), nullptr, value, type);
                if (value.vt == VT_R8) {
                    wchar_t buffer[32];
                    std::swprintf(buffer, 32, L"%.2f", value.dblVal);
                    out += L" " + setName + L":" + name + L"=" + buffer;
                } else out += L" " + setName + L":" + name + L"=" + variantText(value);
            }
            def->close();
        }
        set->close();
    }
    return out;
}

std::wstring styleName(KvDbObjectId style) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, style, KvDb::kForRead) != Korv::eOk) return L"-";
    std::wstring name = L"-";
    KvDbDictionary* dict = nullptr;
    if (kvdbOpenObject(dict, obj->ownerId(), KvDb::kForRead) == Korv::eOk) {
        (void)dict->nameAt(style, name);
        dict->close();
    }
    obj->close();
    return name;
}

void printSpaces() {
    const KvArray<KvDbObjectId> spaces = objectsOf(QelDbSpace::desc());
    for (int i = 0; i < spaces.length(); ++i) {
        QelDbSpace* space = nullptr;
        if (kvdbOpenObject(space, spaces[i], KvDb::kForRead) != Korv::eOk) continue;
        QelGeProfile world;
        const double area = space->getProfile(QelDbSpace::kBaseBoundaryWorld, world) == Korv::eOk ? world.area() : 0.0;
        kvutPrintf(L"space %s: name \"%s\", area %.2f m2, associative %d, style \"%s\";%s\n",
                   spaces[i].handle().ascii().c_str(), space->name().c_str(), area, space->isAssociative() ? 1 : 0,
                   styleName(space->styleId()).c_str(), propertyTexts(space).c_str());
        space->close();
    }
    const KvArray<KvDbObjectId> stamps = objectsOf(QelDbMvBlockRef::desc());
    for (int i = 0; i < stamps.length(); ++i) {
        QelDbMvBlockRef* stamp = nullptr;
        if (kvdbOpenObject(stamp, stamps[i], KvDb::kForRead) != Korv::eOk) continue;
        std::wstring attributes;
        for (int c = 0; c < stamp->numAttributeContainers(); ++c)
            for (int k = 0; k < stamp->numAttributes(c); ++k) {
                std::wstring tag, prompt;
                const KvDbAttribute* attribute = nullptr;
                if (stamp->getAttribute(c, k, tag, prompt, attribute) == Korv::eOk && attribute != nullptr)
                    attributes += L" " + tag + L"=\"" + attribute->textStringConst() + L"\"";
            }
        kvutPrintf(L"stamp %s of definition \"%s\":%s\n", stamps[i].handle().ascii().c_str(),
                   styleName(stamp->styleId()).c_str(), attributes.c_str());
        stamp->close();
    }
    const KvArray<KvDbObjectId> zones = objectsOf(QelDbZone::desc());
    for (int i = 0; i < zones.length(); ++i) {
        QelDbZone* zone = nullptr;
        if (kvdbOpenObject(zone, zones[i], KvDb::kForRead) != Korv::eOk) continue;
        std::wstring members;
        for (int k = 0; k < zone->spaces().length(); ++k) members += L" " + zone->spaces()[k].handle().ascii();
        kvutPrintf(L"zone %s: name \"%s\", %d space(s):%s;%s\n", zones[i].handle().ascii().c_str(),
                   zone->name().c_str(), zone->numSpaces(), members.c_str(), propertyTexts(zone).c_str());
        zone->close();
    }
}

void roomExport() {
    printCounts(L"ROOMEXPORT before");
    JnDbExportOptions options;
    options.material = 2;
    options.subareas = 0;
    options.nonAssociative = 0;
    options.display = 0;
    options.stampRoom = 0;
    options.stampGroup = 0;
    options.log = 1;
    const int32_t result = JnDbExportManager::instance()->exportAreas(&options);
    kvutPrintf(L"ROOMEXPORT: result %d, area mismatch %d, update associative %d, log %s\n", result,
               options.areaMismatch, options.updateAssociative, options.logFailed ? L"failed" : L"written");
    printCounts(L"ROOMEXPORT after");
    printSpaces();
}

void roomExportRemove() {
    printCounts(L"ROOMEXPORTREMOVE before");
    JnDbExportOptions options;
    options.log = 1;
    JnDbExportManager::instance()->removeExportedObjects(&options);
    printCounts(L"ROOMEXPORTREMOVE after");
}
} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        KvEdCommandStack& commands = KvEdCommandStack::instance();
        if (commands.addCommand(L"KVDEMOEXPORT", L"ROOMEXPORT", L"ROOMEXPORT", KvEd::kModal, &roomExport) !=
                Korv::eOk ||
            commands.addCommand(L"KVDEMOEXPORT", L"ROOMEXPORTREMOVE", L"ROOMEXPORTREMOVE", KvEd::kModal,
                                &roomExportRemove) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOEXPORT"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}
