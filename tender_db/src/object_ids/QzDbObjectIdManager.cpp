/// \file The object-identifier manager: per-kind lists of the working drawing, the
/// style getters and collectors, and the sorting of ids by kind.
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"

#include <memory>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/JnBPProp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbQueries.h"
#include "qelbase/QelDict.h"
#include "core/ZevaGaebExportDbModule.h"

// ---- the named lists ----

JnDbObjectDatas& JnDbObjectDatas::operator=(const JnDbObjectDatas& other) {
    if (this == &other) return *this;
    state = other.state;
    removeAll();
    for (int i = 0; i < other.QelStrObjIdList::length(); ++i) append(other.nameAt(i).c_str(), other.idAt(i));
    values = other.values;
    return *this;
}

JnDbObjectDatas& JnDbObjectDatas::operator+=(const JnDbObjectDatas& other) {
    for (int i = 0; i < other.QelStrObjIdList::length(); ++i) append(other.nameAt(i).c_str(), other.idAt(i));
    for (INT_PTR i = 0; i < other.values.GetSize(); ++i) values.Add(other.values[i]);
    return *this;
}

int JnDbObjectDatas::length() const {
    if (state == -1) return -1;
    return state == 1 ? static_cast<int>(values.GetSize()) : QelStrObjIdList::length();
}

void JnDbObjectDatas::add(const wchar_t* name, const KvDbObjectId& id, int64_t value) {
    append(name, id);
    values.Add(value);
}

void JnDbObjectDatas::clear() {
    removeAll();
    values.RemoveAll();
    state = -1;
}

namespace {

constexpr int kKinds = QzDbObjectIdManager::kKinds;

/// The lists belong to the module; each remembers the drawing (by serial number) it
/// was collected from, so that another drawing's list is never taken for this one's.
struct Lists {
    JnDbObjectDatas list[kKinds];
    bool collected[kKinds] = {};
    uint64_t drawing[kKinds] = {};
};
Lists& lists() {
    static Lists all;
    return all;
}

QzDbDefinesManager& defines() { return QzDbDefinesManager::instance(); }

uint64_t workingSerial() {
    KvDbDatabase* db = zg::workingDrawing();
    return db != nullptr ? db->serialNumber() : 0;
}

void markCollected(int kind, int state = -2) {
    lists().collected[kind] = true;
    lists().drawing[kind] = workingSerial();
    if (state != -2) lists().list[kind].state = state;
}

void clearKind(int kind) {
    lists().list[kind].clear();
    lists().collected[kind] = false;
    lists().drawing[kind] = 0;
}

std::wstring entryName(int kind, const KvDbObjectId& id) {
    const wchar_t* name = defines().objectName(kind);
    return std::wstring(name ? name : L"") + L" " + id.handle().ascii();
}

// ---- style getters ----

void objectStyle(const KvDbObject* object, JnDbObjectData& data) {
    const QelDbGeo* geo = QelDbGeo::cast(const_cast<KvDbObject*>(object));
    if (geo == nullptr) return;
    data.styleId = geo->styleId();
    data.styleKind = 0;
}

void blockReferenceStyle(const KvDbObject* object, JnDbObjectData& data) {
    const KvDbBlockReference* insert = KvDbBlockReference::cast(const_cast<KvDbObject*>(object));
    if (insert == nullptr) return;
    data.styleId = insert->blockTableRecord();
    data.styleKind = 0;
}

void twoDElementStyle(const KvDbObject* object, JnDbObjectData& data) {
    const std::list<int>* curves = defines().objectList(QzDbDefinesManager::kCurves2d);
    if (curves == nullptr) return;
    for (int kind : *curves)
        if (defines().objectClass(kind) != nullptr && defines().objectClass(kind) == object->isA()) {
            data.styleValue = reinterpret_cast<intptr_t>(object->isA());
            data.styleKind = 1;
            return;
        }
}

void openingStyle(const KvDbObject* object, JnDbObjectData& data) {
    const QelDbOpeningBase* opening = QelDbOpeningBase::cast(const_cast<KvDbObject*>(object));
    if (opening == nullptr) return;
    data.styleValue = opening->shapeCode();
    data.styleKind = 1;
}

/// A roof's kind (hip, gable, mansard, shed, as the roof list's values number them);
/// nothing for a roof without faces, which has no kind.
void roofStyle(const KvDbObject* object, JnDbObjectData& data) {
    const QelDbRoof* roof = QelDbRoof::cast(const_cast<KvDbObject*>(object));
    if (roof == nullptr) return;
    const int kind = roof->shapeCode();
    if (kind < 0) return;
    data.styleValue = kind;
    data.styleKind = 1;
}

void roofWindowStyle(const KvDbObject* object, JnDbObjectData& data) {
    ZevaIfDormex* roofs = queryIfDormex();
    if (roofs == nullptr) return;
    data.styleId = roofs->getRoofWindowStyleId(object);
    data.styleKind = 0;
}

void areaRoomStyle(const KvDbObject* object, JnDbObjectData& data) {
    ZevaIfAreas* areas = queryIfAreas();
    if (areas == nullptr) return;
    CString description;
    if (areas->getDescription(object, description, true) != Korv::eOk) return;
    data.name = description;
    // The description's place in the catalogue's list of room descriptions; -1 when
    // it is not there (a list older than the room, or an empty one).
    data.styleValue = -1;
    const QzArray<CString>& known = defines().resourceStringList(17);
    for (INT_PTR i = 0; i < known.GetSize(); ++i)
        if (known[i] == description) {
            data.styleValue = i;
            break;
        }
    data.styleKind = 1;
}

const QelDbMassElem* massElement(const KvDbObject* object) {
    if (object->isA() != QelDbMassElem::desc()) return nullptr;
    return QelDbMassElem::cast(const_cast<KvDbObject*>(object));
}
void complexRoofStyle(const KvDbObject* object, JnDbObjectData& data) {
    const QelDbMassElem* element = massElement(object);
    if (element != nullptr && QzDbDefinesManager::isComplexRoof(element, false, false, true)) objectStyle(object, data);
}
void newBreakThroughStyle(const KvDbObject* object, JnDbObjectData& data) {
    if (massElement(object) != nullptr && QzDbDefinesManager::isNewBreakThrough(object)) objectStyle(object, data);
}
void closedBreakThroughStyle(const KvDbObject* object, JnDbObjectData& data) {
    if (massElement(object) != nullptr && QzDbDefinesManager::isClosedBreakThrough(object)) objectStyle(object, data);
}

JnDbObjectData styleOf(const KvDbObjectId& id, QzDbObjectIdManager::StyleGetter getter) {
    JnDbObjectData data;
    KvDbObject* object = nullptr;
    if (getter != nullptr && kvdbOpenObject(object, id, KvDb::kForRead) == Korv::eOk) {
        getter(object, data);
        object->close();
    }
    return data;
}

// ---- collectors ----

/// While every kind is collected at once, the layout objects of the working drawing
/// with their classes, walked once on the first list that asks: each kind's list is
/// then a pass over classes instead of a walk that opens every object again.
struct LayoutObjects {
    bool active = false;
    bool walked = false;
    std::vector<std::pair<KvDbObjectId, KvRxClass*>> objects;
};
LayoutObjects& layoutObjects() {
    static LayoutObjects all;
    return all;
}

/// The layout objects of the working drawing that are of `cls`, in drawing order.
void objectsOfClass(KvRxClass* cls, KvDbObjectIdArray& ids) {
    LayoutObjects& all = layoutObjects();
    if (!all.active) {
        // 3 for a null class, 124 without a working drawing: then there are no objects to list.
        (void)qelbase::getAllObjectsOfClass(cls, ids);
        return;
    }
    if (!all.walked) {
        all.walked = true;
        KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
        KvDbObjectIdArray entities;
        if (db != nullptr && qelbase::getLayoutEntities(db, entities) == Korv::eOk)
            for (int i = 0; i < entities.length(); ++i) {
                KvDbObject* object = nullptr;
                if (kvdbOpenObject(object, entities[i], KvDb::kForRead) != Korv::eOk) continue;
                all.objects.emplace_back(entities[i], object->isA());
                object->close();
            }
    }
    ids.removeAll();
    for (const auto& [id, objectClass] : all.objects)
        if (objectClass != nullptr && objectClass->isDerivedFrom(cls)) ids.append(id);
}

void collectObjects(int kind, JnDbObjectDatas& list) {
    KvRxClass* cls = defines().objectClass(kind);
    if (cls == nullptr) return;
    KvDbObjectIdArray ids;
    objectsOfClass(cls, ids);
    list.removeAll();
    list.values.RemoveAll();
    list.state = 0;
    for (int i = 0; i < ids.length(); ++i) list.add(entryName(kind, ids[i]).c_str(), ids[i], 0);
    markCollected(kind);
}

void collectStyles(int kind, JnDbObjectDatas& list) {
    int object = kind == 89 ? kind : defines().objectFromStyle(kind);
    if (object < 0) object = kind;
    const wchar_t* dictionary = defines().objectStyleDictName(object);
    KvRxClass* objectClass = defines().objectClass(object);
    KvRxClass* styleClass = kind == 89 ? objectClass : defines().objectStylePtr(object);
    KvDbDatabase* db = zg::workingDrawing();
    if (dictionary == nullptr || *dictionary == 0 || styleClass == nullptr || db == nullptr) return;
    QelDict dict(dictionary, styleClass, db);
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (!dict.isPresent() || dict.getNameList(names, ids) != Korv::eOk) return;
    list.removeAll();
    list.values.RemoveAll();
    for (int i = 0; i < ids.length(); ++i) list.add(names[static_cast<size_t>(i)].c_str(), ids[i], 0);
    list.state = 0;
    markCollected(kind);
}

void collectBlocks(int kind, JnDbObjectDatas& list) {
    QelStrObjIdList blocks;
    list.clear();
    if (qelbase::listBlockDefinitions(zg::workingDrawing(), blocks, true, true, true) == Korv::eOk)
        for (int i = 0; i < blocks.length(); ++i) list.add(blocks.nameAt(i).c_str(), blocks.idAt(i), 0);
    list.state = 0;
    markCollected(kind);
}

void collectValues(int kind, int textList) {
    JnDbObjectDatas& list = lists().list[kind];
    const JnDbResourceData_Array* data = defines().resourceDataList(textList);
    const QzArray<CString>& texts = defines().resourceStringList(textList);
    list.clear();
    if (data != nullptr && data->count == texts.GetSize()) {
        for (int i = 0; i < data->count; ++i) list.add(texts[i].GetString(), KvDbObjectId(), data->data[i].value);
        list.state = 1;
    }
    markCollected(kind);
}
void collectOpeningStyles(int, JnDbObjectDatas&) { collectValues(101, 19); }
void collectRoofStyles(int, JnDbObjectDatas&) { collectValues(100, 21); }

/// Adds the style to `styles` once, under the name the style list holds for it.
void addStyleOnce(JnDbObjectDatas& styles, const JnDbObjectDatas& named, const KvDbObjectId& style) {
    if (style.isNull() || styles.findPosition(style) >= 0) return;
    std::wstring name;
    (void)named.nameOf(style, name);
    styles.add(name.c_str(), style, 0);
}

// A group collector refreshes its whole group, so that no list is appended to twice.
void collectWindows(int, JnDbObjectDatas&) {
    for (int kind : {43, 64, 66, 76, 102, 104}) clearKind(kind);
    Lists& l = lists();
    collectObjects(43, l.list[43]);
    collectObjects(66, l.list[66]);
    collectStyles(76, l.list[76]);
    for (int kind : {64, 104, 102}) l.list[kind].state = 0;
    for (int i = 0; i < l.list[43].QelStrObjIdList::length(); ++i) {
        const KvDbObjectId window = l.list[43].idAt(i);
        const JnDbObjectData style = styleOf(window, objectStyle);
        l.list[64].add(l.list[43].nameAt(i).c_str(), window, 0);
        addStyleOnce(l.list[104], l.list[76], style.styleId);
    }
    l.list[102] = l.list[76];
    for (int kind : {43, 76, 64, 104, 66, 102}) markCollected(kind);
}

void collectMassElements(int, JnDbObjectDatas&) {
    for (int kind : {54, 63, 71, 72, 73, 81, 96, 97, 98, 99}) clearKind(kind);
    Lists& l = lists();
    collectObjects(54, l.list[54]);
    collectStyles(81, l.list[81]);
    for (int kind : {63, 96, 71, 97, 72, 98, 73, 99}) l.list[kind].state = 0;
    for (int i = 0; i < l.list[54].QelStrObjIdList::length(); ++i) {
        const KvDbObjectId element = l.list[54].idAt(i);
        JnDbObjectData style = styleOf(element, complexRoofStyle);
        int target = 71, styles = 97;
        if (style.styleKind < 0) {
            style = styleOf(element, closedBreakThroughStyle);
            target = 73, styles = 99;
        }
        if (style.styleKind < 0) {
            style = styleOf(element, newBreakThroughStyle);
            target = 72, styles = 98;
        }
        if (style.styleKind < 0) {
            style = styleOf(element, objectStyle);
            target = 63, styles = 96;
        }
        l.list[target].add(l.list[54].nameAt(i).c_str(), element, 0);
        addStyleOnce(l.list[styles], l.list[81], style.styleId);
    }
    for (int i = 0; i < l.list[81].QelStrObjIdList::length(); ++i)
        if (l.list[96].findPosition(l.list[81].idAt(i)) < 0)
            l.list[96].add(l.list[81].nameAt(i).c_str(), l.list[81].idAt(i), 0);
    for (int kind : {54, 81, 63, 96, 71, 97, 72, 98, 73, 99}) markCollected(kind);
}

void collectAreaRooms(int, JnDbObjectDatas&) {
    for (int kind : {67, 103}) clearKind(kind);
    Lists& l = lists();
    collectObjects(67, l.list[67]);
    l.list[103].state = 1;
    // Rooms are grouped by their description text: one entry per distinct description.
    for (int i = 0; i < l.list[67].QelStrObjIdList::length(); ++i) {
        const JnDbObjectData style = styleOf(l.list[67].idAt(i), areaRoomStyle);
        if (style.styleKind < 0) continue;
        bool known = false;
        for (int k = 0; k < l.list[103].QelStrObjIdList::length() && !known; ++k)
            known = l.list[103].nameAt(k) == style.name.GetString();
        if (known) continue;
        l.list[103].add(style.name.GetString(), KvDbObjectId(), l.list[103].QelStrObjIdList::length());
    }
    for (int kind : {67, 103}) markCollected(kind);
}

void collect2dElements(int, JnDbObjectDatas&) {
    for (int kind : {74, 105}) clearKind(kind);
    Lists& l = lists();
    l.list[74].state = 0;
    l.list[105].state = 1;
    const std::list<int>* curves = defines().objectList(QzDbDefinesManager::kCurves2d);
    if (curves != nullptr)
        for (int kind : *curves) {
            if (kind < 0 || kind >= kKinds) continue;
            clearKind(kind);
            collectObjects(kind, l.list[kind]);
            l.list[74] += l.list[kind];
            if (KvRxClass* cls = defines().objectClass(kind))
                l.list[105].add(defines().objectName(kind), KvDbObjectId(), reinterpret_cast<intptr_t>(cls));
        }
    for (int kind : {74, 105}) markCollected(kind);
}

/// The members of a group collector: a list of one of them is refreshed with the group.
bool sameGroup(QzDbObjectIdManager::Collector collector) {
    return collector == collectWindows || collector == collectMassElements || collector == collectAreaRooms ||
           collector == collect2dElements;
}

/// Whether a collected object list still describes the working drawing: same drawing,
/// its first object not erased.
bool current(int kind) {
    const Lists& l = lists();
    if (l.drawing[kind] != workingSerial()) return false;
    const JnDbObjectDatas& list = l.list[kind];
    if (list.state != 0 || list.QelStrObjIdList::length() == 0) return true;
    const KvDbObjectId first = list.idAt(0);
    return !first.isNull() && first.isValid() && !first.isErased();
}

} // namespace

QzDbObjectIdManager& QzDbObjectIdManager::instance() {
    static std::unique_ptr<QzDbObjectIdManager> manager(new QzDbObjectIdManager());
    return *manager;
}

QzDbObjectIdManager::QzDbObjectIdManager() {
    for (int kind : {8, 9, 10, 12, 13, 23}) mStyleGetters[kind] = twoDElementStyle;
    mStyleGetters[37] = blockReferenceStyle;
    for (int kind : {41, 42, 43, 45, 46, 47, 48, 49, 50, 52, 53, 54, 56, 57, 58, 59, 60, 61, 62})
        mStyleGetters[kind] = objectStyle;
    mStyleGetters[44] = openingStyle;
    mStyleGetters[51] = roofStyle;
    mStyleGetters[66] = roofWindowStyle;
    mStyleGetters[67] = areaRoomStyle;
    mStyleGetters[71] = complexRoofStyle;
    mStyleGetters[72] = newBreakThroughStyle;
    mStyleGetters[73] = closedBreakThroughStyle;
    for (int kind = 0; kind < 40; ++kind) mCollectors[kind] = collectObjects;
    mCollectors[40] = collectBlocks;
    for (int kind : {41, 42, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 56, 57, 58, 59, 60, 61, 62, 65, 68, 69, 70})
        mCollectors[kind] = collectObjects;
    for (int kind : {43, 64, 66, 76, 102, 104}) mCollectors[kind] = collectWindows;
    for (int kind : {54, 63, 71, 72, 73, 81, 96, 97, 98, 99}) mCollectors[kind] = collectMassElements;
    for (int kind : {67, 103}) mCollectors[kind] = collectAreaRooms;
    for (int kind : {74, 105}) mCollectors[kind] = collect2dElements;
    for (int kind : {75, 77, 78, 79, 80, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95})
        mCollectors[kind] = collectStyles;
    mCollectors[100] = collectRoofStyles;
    mCollectors[101] = collectOpeningStyles;
}

bool QzDbObjectIdManager::isCollected(int kind) const { return kind >= 0 && kind < kKinds && lists().collected[kind]; }

void QzDbObjectIdManager::resetIds() {
    for (int kind = 0; kind < kKinds; ++kind) clearKind(kind);
}

void QzDbObjectIdManager::initObjectIds(const KvDbObjectIdArray* ids) {
    resetIds();
    if (ids == nullptr) {
        // One walk of the drawing serves every kind's list; it is dropped afterwards, so a
        // later list sees the drawing as it is then.
        struct Walk {
            Walk() { layoutObjects().active = true; }
            ~Walk() { layoutObjects() = LayoutObjects(); }
        } walk;
        for (int kind = 0; kind < kKinds; ++kind) {
            JnDbObjectDatas* list = nullptr;
            // Called for its effect, the kind's list collected in the walk; a kind without objects has an empty list.
            (void)getObjectIds(kind, list);
            lists().collected[kind] = true;
        }
        return;
    }
    for (int i = 0; i < ids->length(); ++i) {
        const KvDbObjectId& id = (*ids)[i];
        KvRxClass* cls = QzDbUtils::getClass(id, false);
        if (cls == nullptr || id.isErased()) continue;
        if (cls->isDerivedFrom(QelDbStyle::desc())) {
            addObjectId(defines().objectFromStyleClass(cls), JnDbObjectData());
            continue;
        }
        const int kind = defines().objectFromClass(cls);
        if (kind >= 0 && kind < kKinds) {
            addObjectId(kind, id);
            lists().list[kind].state = 0;
            lists().drawing[kind] = workingSerial();
        }
    }
}

void QzDbObjectIdManager::addObjectId(int kind, const KvDbObjectId& id) {
    if (kind < 0 || kind >= kKinds) return;
    lists().list[kind].add(entryName(kind, id).c_str(), id, 0);
}

void QzDbObjectIdManager::addObjectId(int, const JnDbObjectData&) {}

Korv::ErrorStatus QzDbObjectIdManager::getObjectIds(int kind, JnDbObjectDatas*& list) {
    if (kind < 0 || kind >= kKinds) return Korv::eBadInput;
    Collector collector = mCollectors[kind];
    Lists& l = lists();
    if (l.collected[kind] && !current(kind)) {
        // Another drawing is working, or the list's objects are gone: collect afresh,
        // a group collector with its whole group.
        if (collector != nullptr && sameGroup(collector)) collector(kind, l.list[kind]);
        else clearKind(kind);
    }
    if (!l.collected[kind]) {
        if (collector == nullptr) return Korv::eDataMissing;
        collector(kind, l.list[kind]);
        markCollected(kind);
    }
    list = &l.list[kind];
    return Korv::eOk;
}

void QzDbObjectIdManager::getObjectIds(const QelStrObjIdList& from, KvDbObjectIdArray& ids) {
    for (int i = 0; i < from.length(); ++i) ids.append(from.idAt(i));
}

void QzDbObjectIdManager::getObjectNames(const QelStrObjIdList& from, QzArray<CString>& names) {
    for (int i = 0; i < from.length(); ++i) names.Add(CString(from.nameAt(i).c_str()));
}

Korv::ErrorStatus QzDbObjectIdManager::getStyleId(const KvDbObjectId& id, JnDbObjectData& data) {
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, id, KvDb::kForRead); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = getStyleId(object, data);
    object->close();
    return es;
}

Korv::ErrorStatus QzDbObjectIdManager::getStyleId(const KvDbObject* object, JnDbObjectData& data) {
    if (object == nullptr) return Korv::eNothingThere;
    const int kind = defines().objectFromClass(object->isA());
    if (kind < 0 || kind >= kKinds) return Korv::eBadInput;
    if (mStyleGetters[kind] != nullptr) mStyleGetters[kind](object, data);
    return Korv::eOk;
}

Korv::ErrorStatus QzDbObjectIdManager::getStyleIdFromName(int kind, const wchar_t* name, KvDbObjectId& id) {
    if (name == nullptr) return Korv::eNothingThere;
    if (kind < 0 || kind >= kKinds) return Korv::eBadInput;
    JnDbObjectDatas* list = nullptr;
    if (Korv::ErrorStatus es = getObjectIds(kind, list); es != Korv::eOk) return es;
    if (list->state != 0) return Korv::eBadInput;
    for (int i = 0; i < list->QelStrObjIdList::length(); ++i)
        if (list->nameAt(i) == name) {
            id = list->idAt(i);
            return Korv::eOk;
        }
    return Korv::eCannotAdd;
}

Korv::ErrorStatus QzDbObjectIdManager::getStyleNameFromId(int kind, QelRmCString& name, const JnDbObjectData& data) {
    if (kind < 0 || kind >= kKinds) return Korv::eBadInput;
    JnDbObjectDatas* list = nullptr;
    if (Korv::ErrorStatus es = getObjectIds(kind, list); es != Korv::eOk) return es;
    if (list->state == -1) return Korv::eBadInput;
    if (data.styleKind == 0) {
        std::wstring found;
        if (!list->nameOf(data.styleId, found)) return Korv::eCannotAdd;
        name = found.c_str();
        return Korv::eOk;
    }
    if (data.styleKind != 1) return Korv::eOk;
    // The first entry holding the value, else the entry at the value's position; a
    // value outside the list is never used as a position. The value decides first
    // because the roof list numbers its kinds out of order (value 1 stands at
    // position 4) and the selection tree matches roofs by value.
    const int count = list->QelStrObjIdList::length();
    int at = -1;
    for (INT_PTR i = 0; at < 0 && i < list->values.GetSize(); ++i)
        if (list->values[i] == data.styleValue) at = static_cast<int>(i);
    if (at < 0 && data.styleValue >= 0 && data.styleValue < count) at = static_cast<int>(data.styleValue);
    if (at < 0) return Korv::eOk;
    if (at >= count) return Korv::eCannotAdd;
    name = list->nameAt(at).c_str();
    return Korv::eOk;
}

namespace {
int kindOf(const KvDbObjectId& id, bool refine) {
    if (refine) return defines().objectFromKvDbObject(id, true);
    return defines().objectFromClass(QzDbUtils::getClass(id, false));
}
} // namespace

Korv::ErrorStatus QzDbObjectIdManager::sortObjectIds(const KvDbObjectIdArray* ids, QzArray<KvDbObjectIdArray>& groups,
                                                     bool refine, const QzArray<int>* kinds) {
    groups.RemoveAll();
    groups.SetSize(kKinds);
    if (ids == nullptr) {
        Korv::ErrorStatus es = Korv::eOk;
        for (int kind = 0; kind < kKinds; ++kind) {
            JnDbObjectDatas* list = nullptr;
            es = getObjectIds(kind, list);
            if (es == Korv::eOk) getObjectIds(*list, groups[kind]);
        }
        return es;
    }
    for (int i = 0; i < ids->length(); ++i) {
        int kind = -1;
        if (refine && kinds != nullptr && i < kinds->GetSize()) kind = (*kinds)[i];
        else kind = kindOf((*ids)[i], refine);
        if (kind >= 0 && kind < kKinds) groups[kind].append((*ids)[i]);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbObjectIdManager::sortObjectIds(const KvDbObjectIdArray* ids, QzArray<QzArray<int>>& groups,
                                                     bool refine) {
    if (ids == nullptr) return Korv::eOk;
    groups.RemoveAll();
    groups.SetSize(kKinds);
    for (int i = 0; i < ids->length(); ++i) {
        const int kind = kindOf((*ids)[i], refine);
        if (kind >= 0 && kind < kKinds) groups[kind].Add(i);
    }
    return Korv::eOk;
}
