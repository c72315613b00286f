// What a building-part selection can test on each object kind, and the text
// lists the selection dialogs offer.
#include <set>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"

namespace {

#define ARRAY_OF(A)                                                                                                    \
    { A, static_cast<int>(sizeof(A) / sizeof((A)[0])) }

// ---- operators -----------------------------------------------------------------------------
const JnDbResourceData kOps0[] = {{5006, JnBPPropCodes::kEqual},
                                  {5171, JnBPPropCodes::kNotEqual},
                                  {5170, JnBPPropCodes::kLess},
                                  {5168, JnBPPropCodes::kGreater}};
const JnDbResourceData kOps1[] = {{5006, JnBPPropCodes::kEqual}, {5171, JnBPPropCodes::kNotEqual}};
const JnDbResourceData kOps2[] = {{5006, JnBPPropCodes::kEqual}};
const JnDbResourceData_Array kOperatorSets[] = {ARRAY_OF(kOps0), ARRAY_OF(kOps1), ARRAY_OF(kOps2)};

// ---- the 32 properties: number, operator set, value type, operator list, name text ----------------
struct PropertyRow {
    JnDbBPPropData data;
    int nameId;
};
#define PROP(N, SET, TYPE, NAME)                                                                                       \
    { {static_cast<JnBPPropCodes::BPProperty>(N), SET, JnBPPropCodes::TYPE, (SET) < 0 ? -1 : 28 + (SET)}, NAME }
const PropertyRow kProperties[] = {
    PROP(0, -1, kNoValue, 5192), PROP(1, 1, kText, 5192),     PROP(2, 1, kText, 5191),     PROP(3, 1, kText, 5183),
    PROP(4, 1, kText, 5181),     PROP(5, 0, kReal, 5203),     PROP(6, 0, kReal, 5174),     PROP(7, 0, kReal, 5193),
    PROP(8, 0, kReal, 5190),     PROP(9, 0, kReal, 5180),     PROP(10, 1, kInteger, 5189), PROP(11, 1, kText, 5184),
    PROP(12, 1, kInteger, 5202), PROP(13, 0, kReal, 5188),    PROP(14, 2, kYesNo, 5187),   PROP(15, 2, kYesNo, 5186),
    PROP(16, 1, kInteger, 5178), PROP(17, 1, kInteger, 5179), PROP(18, 1, kText, 5177),    PROP(19, 0, kReal, 5175),
    PROP(20, 0, kReal, 5172),    PROP(21, 0, kReal, 5176),    PROP(22, 0, kReal, 5185),    PROP(23, 1, kText, 5182),
    PROP(24, 0, kInteger, 5194), PROP(25, 1, kText, 5195),    PROP(26, 0, kInteger, 8580), PROP(27, 0, kReal, 8581),
    PROP(28, 0, kReal, 8582),    PROP(29, 0, kReal, 1021),    PROP(30, 0, kReal, 5204),    PROP(31, 0, kReal, 5205),
};
#undef PROP
constexpr int kPropertyCount = 32;

// ---- the 21 property lists of the object kinds --------------------------------------------------
#define P(N)                                                                                                           \
    { static_cast<JnBPPropCodes::BPProperty>(N), -1 }
#define PL(N, L)                                                                                                       \
    { static_cast<JnBPPropCodes::BPProperty>(N), L }
const JnDbObjectBPPropData kList0[] = {PL(23, 0)};
const JnDbObjectBPPropData kList1[] = {PL(1, 1), P(2), P(3), P(5), P(4)};
const JnDbObjectBPPropData kList2[] = {PL(1, 6), P(2),  P(3),       PL(10, 19), PL(11, 16), PL(12, 24), P(4), P(5),
                                       P(9),     P(13), PL(14, 18), P(29),      PL(16, 26), PL(17, 27), P(18)};
const JnDbObjectBPPropData kList3[] = {PL(1, 5), P(2), P(3), PL(10, 19), PL(11, 16), PL(12, 23),
                                       P(4),     P(5), P(9), P(13),      PL(14, 18)};
const JnDbObjectBPPropData kList4[] = {P(3), PL(10, 19), PL(11, 16), P(5), P(9), P(13), PL(14, 18), PL(15, 18)};
const JnDbObjectBPPropData kList5[] = {PL(1, 4), P(2), P(3), PL(10, 19), PL(11, 16), P(4), P(5), P(9), P(13)};
const JnDbObjectBPPropData kList6[] = {PL(1, 2), P(2), P(3), P(8), P(9), P(4)};
const JnDbObjectBPPropData kList7[] = {PL(1, 3), P(2), P(3), P(5), P(9), P(4)};
const JnDbObjectBPPropData kList8[] = {PL(1, 7),   P(2), P(3), PL(10, 20), PL(11, 16),
                                       PL(12, 25), P(4), P(5), P(6),       P(7)};
const JnDbObjectBPPropData kList9[] = {PL(1, 8), P(2), P(3), P(4), P(7)};
const JnDbObjectBPPropData kList10[] = {PL(1, 13), P(2), P(3), P(4), P(7), P(19), P(20), P(21)};
const JnDbObjectBPPropData kList11[] = {P(3), PL(10, 21), P(4), P(19), P(20), P(21)};
const JnDbObjectBPPropData kList12[] = {PL(1, 9), P(2), P(3), P(4), P(5), P(9), P(8), P(26), P(27), P(28)};
const JnDbObjectBPPropData kList13[] = {PL(1, 10), P(2), P(3), P(4), P(5), P(9), P(8)};
const JnDbObjectBPPropData kList14[] = {P(3), PL(1, 12), PL(10, 22), P(6), P(5), P(9), P(13), P(22), P(4)};
const JnDbObjectBPPropData kList15[] = {PL(1, 11), P(2), P(3)};
const JnDbObjectBPPropData kList17[] = {PL(25, 17)};
const JnDbObjectBPPropData kList18[] = {P(3), P(4)};
const JnDbObjectBPPropData kList19[] = {P(3), PL(1, 14), PL(10, 22), P(6), P(5), P(9), P(13), P(22), P(4)};
const JnDbObjectBPPropData kList20[] = {P(3), PL(1, 15), PL(10, 22), P(6), P(5), P(9), P(13), P(22), P(4)};
#undef P
#undef PL
// Lists 3 and 16 hold the same entries.
const JnDbObjectBPPropData_Array kPropertyLists[] = {
    ARRAY_OF(kList0),  ARRAY_OF(kList1),  ARRAY_OF(kList2),  ARRAY_OF(kList3),  ARRAY_OF(kList4),  ARRAY_OF(kList5),
    ARRAY_OF(kList6),  ARRAY_OF(kList7),  ARRAY_OF(kList8),  ARRAY_OF(kList9),  ARRAY_OF(kList10), ARRAY_OF(kList11),
    ARRAY_OF(kList12), ARRAY_OF(kList13), ARRAY_OF(kList14), ARRAY_OF(kList15), ARRAY_OF(kList3),  ARRAY_OF(kList17),
    ARRAY_OF(kList18), ARRAY_OF(kList19), ARRAY_OF(kList20)};
constexpr int kPropertyListCount = 21;

// Which kinds use which list (kinds 43 and 64 share list 3, 54 and 63 list 14).
const std::pair<int, int> kKindLists[] = {{37, 0},  {41, 1},  {42, 2},  {43, 3},  {64, 3},  {44, 4},
                                          {45, 5},  {46, 6},  {47, 7},  {48, 8},  {49, 9},  {50, 10},
                                          {51, 11}, {52, 12}, {53, 13}, {54, 14}, {63, 14}, {56, 15},
                                          {66, 16}, {67, 17}, {71, 18}, {72, 19}, {73, 20}};

// ---- the fixed text lists 18 to 31: the value each entry stands for and its text ------------------
const JnDbResourceData kYesNoTexts[] = {{5135, 0}, {5142, 1}};
const JnDbResourceData kOpeningShapes[] = {{5101, 0},  {5108, 1},  {5097, 2}, {5098, 3}, {5099, 4},
                                           {5100, 5},  {5109, 6},  {5102, 7}, {5103, 8}, {5104, 9},
                                           {5105, 10}, {5106, 11}, {5107, 12}};
const JnDbResourceData kMemberShapes[] = {{5148, 0}, {5149, 1}, {5150, 3}, {5151, 4}};
const JnDbResourceData kRoofShapes[] = {{5156, 0}, {5154, 4}, {5155, 2}, {5152, 3}, {5153, 1}};
const JnDbResourceData kMassShapes[] = {{5169, 0}, {5157, 1}, {5158, 2}, {5159, 3},  {5160, 4},  {5161, 5}, {5162, 6},
                                        {5163, 7}, {5164, 8}, {5165, 9}, {5166, 10}, {5167, 11}, {8363, 14}};
const JnDbResourceData kWindowTypes[] = {{5110, 1}, {5115, 2}, {5111, 3},  {5112, 4},  {5113, 5},  {5114, 6}, {5117, 7},
                                         {5116, 8}, {5197, 9}, {5198, 10}, {5199, 11}, {5200, 12}, {5201, 13}};
const JnDbResourceData kDoorTypes[] = {{5119, 1},  {5118, 2},  {5122, 3},  {5120, 4},  {5121, 5},
                                       {5123, 6},  {5124, 7},  {5134, 8},  {5125, 9},  {5126, 10},
                                       {5127, 11}, {5128, 12}, {5129, 13}, {5130, 14}, {5132, 16},
                                       {5131, 15}, {5133, 17}, {5210, 18}, {5211, 20}, {5212, 19}};
const JnDbResourceData kMemberTypes[] = {{5144, 0}, {5145, 1}, {5146, 2}, {5143, 4}, {5147, 3}, {5196, 5}};
const JnDbResourceData kFrameTypes[] = {{5140, 0}, {5141, 1}, {5173, 2}};
const JnDbResourceData kHardwareTypes[] = {{5136, 0}, {5137, 1}, {5138, 2}, {5139, 3}};
JnDbResourceData gPropertyNames[kPropertyCount]; // filled from kProperties once

const JnDbResourceData_Array* fixedList(int list) {
    static JnDbResourceData_Array lists[14] = {
        ARRAY_OF(kYesNoTexts), ARRAY_OF(kOpeningShapes),        ARRAY_OF(kMemberShapes), ARRAY_OF(kRoofShapes),
        ARRAY_OF(kMassShapes), ARRAY_OF(kWindowTypes),          ARRAY_OF(kDoorTypes),    ARRAY_OF(kMemberTypes),
        ARRAY_OF(kFrameTypes), ARRAY_OF(kHardwareTypes),        ARRAY_OF(kOps0),         ARRAY_OF(kOps1),
        ARRAY_OF(kOps2),       {gPropertyNames, kPropertyCount}};
    static const bool named = [] {
        for (int i = 0; i < kPropertyCount; ++i) gPropertyNames[i] = {kProperties[i].nameId, i};
        return true;
    }();
    (void)named;
    if (list < QzDbDefinesManager::kFirstFixedList || list >= QzDbDefinesManager::kStringListCount) return nullptr;
    return &lists[list - QzDbDefinesManager::kFirstFixedList];
}
#undef ARRAY_OF

// Style kinds of lists 1 to 13, in list order.
const int kStyleKindsOfLists[] = {75, 79, 80, 78, 76, 77, 82, 83, 85, 86, 88, 81, 84};
constexpr int kProfileKind = 89;

void namesOfDictionary(KvDbDatabase* db, const wchar_t* dictName, KvRxClass* recordClass, QzArray<CString>& out,
                       KvDbObjectIdArray* ids = nullptr) {
    if (!dictName || !*dictName || !recordClass) return;
    QelDict dict(dictName, recordClass, db);
    std::vector<std::wstring> names;
    KvDbObjectIdArray found;
    if (dict.getNameList(names, found) != Korv::eOk) return;
    for (const std::wstring& n : names) out.Add(CString(n.c_str()));
    if (ids) *ids = found;
}
} // namespace

const JnDbObjectBPPropData_Array* QzDbDefinesManager::objectProperties(Object kind) const {
    if (kind < 0 || kind >= kObjectKindCount) return nullptr;
    for (const auto& [k, list] : kKindLists)
        if (k == kind && list < kPropertyListCount) return &kPropertyLists[list];
    return nullptr;
}

const JnDbBPPropData& QzDbDefinesManager::propertyData(JnBPPropCodes::BPProperty property) const {
    const int p = static_cast<int>(property);
    return kProperties[p >= 0 && p < kPropertyCount ? p : 0].data;
}

const JnDbResourceData_Array* QzDbDefinesManager::propertyDataOperators(const JnDbBPPropData& data) const {
    return data.operatorSet >= 0 && data.operatorSet < 3 ? &kOperatorSets[data.operatorSet] : nullptr;
}

const QzArray<CString>& QzDbDefinesManager::resourceStringList(int list) const {
    return mStringLists[list >= 0 && list < kStringListCount ? list : 0];
}

const wchar_t* QzDbDefinesManager::resourceString(int list, int index) const {
    if (list < 0 || list >= kStringListCount) return nullptr;
    const QzArray<CString>& texts = mStringLists[list];
    if (index < 0 || index >= texts.GetSize()) return nullptr;
    return texts[index];
}

const JnDbResourceData_Array* QzDbDefinesManager::resourceDataList(int list) const { return fixedList(list); }

void QzDbDefinesManager::resetStringList(KvDbDatabase* database) {
    if (!database) database = kvdbHostApplicationServices()->workingDatabase();
    if (!database) return;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase(); // every list reads the working drawing
    if (!db) db = database;
    KvDbObjectIdArray massElements;
    (void)QzDbEntityUtils::getObjectsOfType(QelDbMassElem::desc(), massElements); // none: empty lists 14, 15

    mStringLists[kBlockNames].RemoveAll();
    {
        KvArray<KvDbObjectId> ids;
        QelRmCStringArray names;
        // The number found: the names listed are the blocks there are.
        (void)QzDbEntityUtils::getDbBlocks(ids, names, db, QzDbEntityUtils::kOwnBlocks);
        for (INT_PTR i = 0; i < names.GetSize(); ++i) mStringLists[kBlockNames].Add(names[i]);
    }
    for (int i = 0; i < 13; ++i) {
        QzArray<CString>& list = mStringLists[kWallStyles + i];
        list.RemoveAll();
        const Object entity = objectStyle(kStyleKindsOfLists[i]);
        if (!objectClass(entity)) continue;
        namesOfDictionary(db, objectStyleDictName(entity), objectStylePtr(entity), list);
    }

    // Lists 14 and 15: the styles of new and closed breakthroughs, once per element.
    QzArray<CString>& newBreaks = mStringLists[14];
    QzArray<CString>& closedBreaks = mStringLists[15];
    newBreaks.RemoveAll();
    closedBreaks.RemoveAll();
    QzArray<CString> styleNames;
    KvDbObjectIdArray styleIds;
    namesOfDictionary(db, L"QEL_MASS_ELEM_STYLES", kvrxFindKvRxClass(L"QelDbMassElemStyle"), styleNames, &styleIds);
    if (ZevaIfRefurbish* refurbish = queryIfRefurbish()) {
        for (int i = 0; i < massElements.length(); ++i) {
            QzArray<CString>* target = refurbish->isNewBreakThrough(massElements[i])      ? &newBreaks
                                       : refurbish->isClosedBreakThrough(massElements[i]) ? &closedBreaks
                                                                                          : nullptr;
            if (!target) continue;
            QelDbGeo* element = nullptr;
            if (kvdbOpenObject(element, massElements[i], KvDb::kForRead) != Korv::eOk) continue;
            int index = -1;
            if (styleIds.find(element->styleId(), index)) target->Add(styleNames[index]);
            (void)element->close();
        }
    }

    mStringLists[kProfileNames].RemoveAll();
    namesOfDictionary(db, objectStyleDictName(kProfileKind), objectClass(kProfileKind), mStringLists[kProfileNames]);

    // List 17: the descriptions of the drawing's area rooms, each once.
    QzArray<CString>& descriptions = mStringLists[kRoomDescriptions];
    descriptions.RemoveAll();
    KvRxClass* roomClass = kvrxFindKvRxClass(L"ZevaDbAreaRoom");
    ZevaIfAreas* areas = queryIfAreas();
    KvDbObjectIdArray rooms;
    if (areas && roomClass && QzDbEntityUtils::getObjectsOfType(roomClass, rooms) == Korv::eOk) {
        for (int i = 0; i < rooms.length(); ++i) {
            CString text;
            if (areas->getDescription(rooms[i], text, true) == Korv::eOk && !descriptions.contains(text))
                descriptions.Add(text);
        }
    }

    if (mStringLists[kYesNo].GetSize() != 0) return;
    for (int list = kFirstFixedList; list < kStringListCount; ++list) {
        const JnDbResourceData_Array* data = fixedList(list);
        for (int i = 0; i < data->count; ++i) {
            QelRmCString text;
            // A text the resource module lacks keeps its place as an empty entry.
            (void)text.loadString(L"ZevaBaseDb", static_cast<UINT>(data->data[i].resourceId));
            mStringLists[list].Add(text);
        }
    }
}
