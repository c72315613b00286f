/// \file The passes over every building-part range of the current drawing: the column
/// layouts of older releases converted into the current one, the always-on columns
/// switched on, and the property-set lists refreshed.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "TakeOffByName.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/strings.h"

namespace {
constexpr int kRangeTypes = ZevaDbBuildPartsRange::kTypes;

// The names of the current drawing's ranges in the dictionary's order; false without a
// usable dictionary.
bool rangeNames(std::vector<std::wstring>& names, KvDbObjectIdArray* ids = nullptr) {
    names.clear();
    const ZevaDictBuildPartsRange dict(zq::takeoff::currentDrawing());
    if (!dict.isUsable()) return false;
    std::vector<std::wstring> listed;
    KvDbObjectIdArray listedIds;
    if (dict.getNameList(listed, listedIds) != Korv::eOk) return false;
    names = listed;
    if (ids != nullptr) *ids = listedIds;
    return true;
}

// The first word a type's column list encodes to (second-word columns left out).
unsigned int firstWordOf(int type, const QzArray<bool>& columns) {
    unsigned int w = 0;
    for (int c = 0; c < JnDbRangeColumns::columnCount(type) && c < columns.GetSize(); ++c) {
        const unsigned int bit = JnDbRangeColumns::columnBit(type, c);
        if (bit != JnDbRangeColumns::kSecondWordColumn && columns[c]) w |= bit;
    }
    return w;
}

// A column of the conversion table: on, off, or the value of another bit of the stored word.
struct Rule {
    int column;
    enum Kind { kOn, kOff, kFrom } kind;
    unsigned int from = 0;
};
using R = Rule;

const std::vector<Rule>& rulesOf(int type) {
    static const std::vector<Rule> none;
    static const std::vector<std::vector<Rule>> table = [] {
        std::vector<std::vector<Rule>> t(kRangeTypes);
        t[1] = {{1, R::kFrom, 0x4}, {2, R::kFrom, 0x2000}, {3, R::kFrom, 0x4000}, {4, R::kFrom, 0x2},
                {5, R::kFrom, 0x1}, {6, R::kFrom, 0x200},  {7, R::kFrom, 0x100},  {8, R::kOff}};
        t[4] = {{5, R::kOn}};
        t[6] = {{1, R::kOn}, {8, R::kOn}};
        t[10] = {{0, R::kOn}, {3, R::kOn}, {6, R::kOn}, {7, R::kOn}, {9, R::kOn}, {10, R::kOn}};
        t[11] = {{0, R::kOn}, {1, R::kOn}, {3, R::kOn}, {5, R::kOn}, {6, R::kOn}, {7, R::kOn}};
        t[12] = {{0, R::kOn}, {5, R::kOn},  {6, R::kOn},  {8, R::kOn},
                 {9, R::kOn}, {10, R::kOn}, {11, R::kOn}, {12, R::kOn}};
        t[14] = {{0, R::kFrom, 0x4}, {1, R::kFrom, 0x40}, {2, R::kOn}, {3, R::kOn},
                 {4, R::kOn},        {5, R::kOn},         {7, R::kOn}, {6, R::kFrom, 0x80000000u},
                 {8, R::kFrom, 0x1}, {9, R::kOff}};
        t[15] = {{0, R::kFrom, 0x4}, {1, R::kOn}, {2, R::kOn},  {3, R::kOn},        {4, R::kOn},        {5, R::kOn},
                 {6, R::kOn},        {7, R::kOn}, {10, R::kOn}, {8, R::kFrom, 0x2}, {9, R::kFrom, 0x1}, {11, R::kOff}};
        t[16] = {{0, R::kOn}, {1, R::kOn}, {2, R::kOn}};
        t[17] = {{0, R::kOn}, {1, R::kOn}, {2, R::kOn}};
        t[18] = {{0, R::kOn}, {1, R::kOn}, {2, R::kOn}, {3, R::kOn}};
        t[19] = {{0, R::kOn}, {1, R::kOn}, {2, R::kOn}, {3, R::kOn}, {4, R::kOn}};
        t[20] = {{0, R::kOff}, {2, R::kOn}, {3, R::kOn}, {4, R::kOn}, {5, R::kOn}, {6, R::kOn}, {7, R::kOn}};
        t[21] = t[20];
        return t;
    }();
    return type >= 0 && type < kRangeTypes ? table[static_cast<size_t>(type)] : none;
}

// The always-on first-word bits of each type.
constexpr unsigned int kAlwaysOn[kRangeTypes] = {0x1 | 0x2 | 0x80 | 0x100 | 0x200,
                                                 0x1 | 0x2 | 0x100 | 0x200,
                                                 0x1 | 0x2,
                                                 0x2 | 0x20000000,
                                                 0x2 | 0x20000000,
                                                 0x1 | 0x2 | 0x20000000,
                                                 0x1 | 0x2,
                                                 0x1 | 0x2 | 0x80 | 0x100 | 0x200 | 0x200000,
                                                 0x1 | 0x2 | 0x80 | 0x100 | 0x200 | 0x200000,
                                                 0x1 | 0x2,
                                                 0x1 | 0x2,
                                                 0x1 | 0x2,
                                                 0x1,
                                                 0x1 | 0x2,
                                                 0x1,
                                                 0x1 | 0x2 | 0x20000000,
                                                 0x1 | 0x2,
                                                 0x1 | 0x2,
                                                 0x1 | 0x2,
                                                 0x1 | 0x2 | 0x200 | 0x2000,
                                                 0x1 | 0x2,
                                                 0x1 | 0x2};

// Decodes, changes and saves the range of that name; false when it does not decode or save.
template <class Change>
bool rewrite(JnDbRangeManager& manager, const std::wstring& name, Change change) {
    JnDbRangeData data;
    data.setStrRange(name.c_str());
    if (!manager.getRangeData(data)) return false;
    QzArray<QzArray<bool>> lists = data.rangeArray();
    if (lists.GetSize() < kRangeTypes) return false;
    change(lists, data);
    data.setRangeArray(lists);
    return manager.saveRange(data);
}
} // namespace

bool JnDbRangeManagerImp::convertB122RangeData() {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, zq::takeoff::currentDrawing());
    if (vars == nullptr) return false;
    const int version = vars->getVersion();
    QzArray<CString> history;
    if (version < 26) vars->getBuildHistory(history);
    vars->close();
    return convertB122RangeData(version, history);
}

bool JnDbRangeManagerImp::convertB122RangeData(int version, const QzArray<CString>& history) {
    if (version >= 26) return false;
    int largest = 0, last = 0;
    for (INT_PTR i = 0; i < history.GetSize(); ++i) {
        const int build = std::atoi(kv::toUtf8(history[i].GetString()).c_str());
        largest = std::max(largest, build);
        last = build;
    }
    if (largest < 81 || largest > 121) return false;
    std::vector<std::wstring> names;
    if (!rangeNames(names)) return false;
    for (const std::wstring& name : names)
        (void)rewrite(*this, name, [last](QzArray<QzArray<bool>>& lists, JnDbRangeData&) {
            const QzArray<bool> old = lists[0];
            QzArray<bool>& wall = lists[0];
            wall.SetSize(JnDbRangeColumns::columnCount(0));
            auto at = [&old](int c) { return c < old.GetSize() && old[c]; };
            wall[0] = at(0);
            for (int c = 1; c <= 7; ++c) wall[c] = at(c + 1);
            wall[8] = at(1);
            for (int c = 9; c <= 12; ++c) wall[c] = at(c);
            for (int c = 13; c < wall.GetSize(); ++c) wall[c] = last != 0;
        });
    return true;
}

bool JnDbRangeManagerImp::convertRangeData() {
    std::vector<std::wstring> names;
    if (!rangeNames(names)) return false;
    for (const std::wstring& name : names)
        (void)rewrite(*this, name, [](QzArray<QzArray<bool>>& lists, JnDbRangeData&) {
            for (int t = 0; t < kRangeTypes; ++t) {
                // Every stored bit is read before any column is written.
                const unsigned int w = firstWordOf(t, lists[t]);
                QzArray<bool> rebuilt;
                for (int c = 0; c < JnDbRangeColumns::columnCount(t); ++c) {
                    const unsigned int bit = JnDbRangeColumns::columnBit(t, c);
                    rebuilt.Add(bit != JnDbRangeColumns::kSecondWordColumn && (w & bit) != 0);
                }
                for (const Rule& r : rulesOf(t)) {
                    if (r.column >= rebuilt.GetSize()) continue;
                    rebuilt[r.column] = r.kind == Rule::kOn || (r.kind == Rule::kFrom && (w & r.from) != 0);
                }
                lists[t] = rebuilt;
            }
        });
    return true;
}

bool JnDbRangeManagerImp::ensurePermanentRangeDataIsChecked() {
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (!rangeNames(names, &ids)) return false;
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbBuildPartsRange* record = nullptr;
        if (ZevaDbBuildPartsRange::open(record, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        QzArray<unsigned int> words = record->rangeArray();
        if (words.GetSize() < kRangeTypes) words.SetSize(kRangeTypes);
        for (int t = 0; t < kRangeTypes; ++t) words[t] |= kAlwaysOn[t];
        record->setRangeArray(words);
        record->close();
    }
    return true;
}

Korv::ErrorStatus JnDbRangeManagerImp::updateRanges() {
    std::vector<std::wstring> names;
    if (!rangeNames(names)) return Korv::eDataMissing;
    Korv::ErrorStatus status = Korv::eOk;
    JnDbRangeData data;
    for (const std::wstring& name : names) {
        data.setStrRange(name.c_str());
        if (!getRangeData(data)) {
            status = Korv::eDataMissing;
            continue;
        }
        JnDbPropSetsManager& props = JnDbPropSetsManager::instance();
        props.setDataUpdated(false);
        QzDbPropSetsRange range = data.psRange();
        props.getProps(range, true);
        const QzArray<bool>& checks = data.entityCheckAllWorkPositions();
        for (int t = 0; t < kRangeTypes && t < checks.GetSize() && t < range.typeSelections.GetSize(); ++t) {
            if (!checks[t]) continue;
            const QzArray<int> old = range.typeSelections[t];
            QzArray<int> rebuilt;
            INT_PTR k = 0;
            for (INT_PTR i = 0; i < range.propSets.GetSize(); ++i) {
                const QzPropSetData& set = range.propSets[i];
                rebuilt.Add(-1);
                if (set.workPosition)
                    for (INT_PTR p = 0; p < set.propNames.GetSize(); ++p) rebuilt.Add(static_cast<int>(p));
                if (k + 1 < old.GetSize()) {
                    ++k;
                    for (; k < old.GetSize() && old[k] != -1; ++k)
                        if (!set.workPosition) rebuilt.Add(old[k]);
                }
            }
            range.typeSelections[t] = rebuilt;
        }
        data.setPSRange(range);
        status = saveRange(data) ? Korv::eOk : Korv::eDataMissing;
    }
    return status;
}
