/// \file The range service: the column table and the conversions between
/// column switches and flag words, and ranges by name.
#include "ZevaQuantitiesDb/JnDbRangeManager.h"

#include <vector>

#include "TakeOffByName.h"
#include "ZevaQuantitiesDb/JnDbTakeOffManagers.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {
constexpr unsigned int S = JnDbRangeColumns::kSecondWordColumn;

struct TypeColumns {
    int recordType;
    std::vector<unsigned int> bits;
};

// Per building-part type, its record type and the bit of each column in column order.
const std::vector<TypeColumns>& columnTable() {
    static const std::vector<TypeColumns> table = {
        {1, {0x8, 0x800, 0x4, 0x2000, 0x40, 0x10, 0x20, 0x400, 0x2, 0x1, 0x80, 0x100, 0x200, S, 0x40000}},
        {16, {0x8, 0x800, 0x4, 0x2000, 0x4000, 0x2, 0x1, 0x200, 0x100, S, 0x40000}},
        {17, {0x8, 0x4, 0x80, 0x100, 0x2000, 0x4000, 0x2, 0x1, S, 0x40000}},
        {9, {0x8, 0x800, 0x4, 0x80, 0x100, 0x1000, 0x2000, 0x4000, 0x1, 0x2, 0x20000000, S, 0x40000}},
        {10,
         {0x8, 0x800, 0x4, 0x1000000, 0x8000, 0x200000, 0x20000, 0x10000, 0x80, 0x100, 0x1000, 0x2000, 0x4000, 0x1, 0x2,
          0x20000000, S, 0x40000}},
        {11, {0x20000, 0x4, 0x80, 0x100, 0x1000, 0x200, 0x2000, 0x40, 0x4000, 0x2, 0x20000000, 0x1, S, 0x40000}},
        {18, {0x8, 0x800, 0x4, 0x80, 0x100, 0x1000, 0x2000, 0x4000, 0x20000000, 0x2, 0x1, S, 0x40000}},
        {2, {0x8, 0x800, 0x4, 0x2000, 0x40, 0x80000000, 0x4000, 0x2, 0x80, 0x200, 0x200000, 0x100, 0x1, S, 0x40000}},
        {3,
         {0x8, 0x800, 0x4, 0x80000000, 0x40, 0x2000, 0x80000, 0x100000, 0x4000, 0x2, 0x80, 0x200, 0x200000, 0x100, 0x1,
          S, 0x40000}},
        {4, {0x8, 0x800, 0x4, 0x200000, 0x80000000, 0x40, 0x2000, 0x4000, 0x1, 0x2, S, 0x40000}},
        {23, {0x8, 0x800, 0x4, 0x80, 0x100, 0x200, 0x10, 0x20, 0x400, 0x2000, 0x2, 0x1, S, 0x40000}},
        {22, {0x8, 0x800, 0x4, 0x80, 0x100, 0x200, 0x2000, 0x2, 0x1, S, 0x40000}},
        {6,
         {0x800, 0x4, 0x10000000, 0x40000000, 0x100, 0x800000, 0x1000000, 0x200000, 0x400, 0x2000000, 0x200, 0x8000000,
          0x4000000, 0x80000000, 0x400000, 0x1, S, 0x40000}},
        {21,
         {0x8, 0x800, 0x4, 0x200000, 0x10000000, 0x40000000, 0x100, 0x800000, 0x80000000, 0x20, 0x10, 0x40, 0x2000,
          0x4000, 0x1, 0x2, S, 0x40000}},
        {6, {0x800, 0x4, 0x40, 0x10000000, 0x40000000, 0x100, 0x200000, 0x80000000, 0x400000, 0x1, S, 0x40000}},
        {8, {0x800, 0x4, 0x200, 0x80, 0x100, 0x4000, 0x1000, 0x80000000, 0x40, 0x2, 0x1, 0x20000000, S, 0x40000}},
        {15, {0x4, 0x80000000, 0x40, 0x2, 0x1, S, 0x40000}},
        {12, {0x8, 0x4, 0x4000000, 0x2, 0x1, S, 0x40000}},
        {13, {0x2000000, 0x4000000, 0x2, 0x1, S, 0x40000}},
        {19, {0x2000000, 0x2, 0x200, 0x2000, 0x1, S, 0x40000}},
        {24, {0x800, 0x4, 0x80, 0x100, 0x1000, 0x200000, 0x2000, 0x40, 0x2, 0x1, S, 0x40000}},
        {25, {0x800, 0x4, 0x80, 0x100, 0x1000, 0x200000, 0x2000, 0x40, 0x2, 0x1, S, 0x40000}},
    };
    return table;
}

bool knownType(int type) { return type >= 0 && type < ZevaDbBuildPartsRange::kTypes; }

// The columns of `type` switched on by its two words.
QzArray<bool> decodeType(int type, unsigned int first, unsigned int second) {
    QzArray<bool> columns;
    for (unsigned int bit : columnTable()[static_cast<size_t>(type)].bits)
        columns.Add(bit == S ? (second & JnDbRangeColumns::kRefurbishBit) != 0 : (first & bit) != 0);
    return columns;
}

void encodeType(int type, const QzArray<bool>& columns, unsigned int& first, unsigned int& second) {
    first = second = 0;
    const std::vector<unsigned int>& bits = columnTable()[static_cast<size_t>(type)].bits;
    for (size_t k = 0; k < bits.size(); ++k) {
        if (!columns[static_cast<INT_PTR>(k)]) continue;
        if (bits[k] == S) second |= JnDbRangeColumns::kRefurbishBit;
        else first |= bits[k];
    }
}

} // namespace

namespace JnDbRangeColumns {
int columnCount(int type) {
    return knownType(type) ? static_cast<int>(columnTable()[static_cast<size_t>(type)].bits.size()) : 0;
}
unsigned int columnBit(int type, int column) {
    return column >= 0 && column < columnCount(type)
               ? columnTable()[static_cast<size_t>(type)].bits[static_cast<size_t>(column)]
               : 0u;
}
int recordType(int type) { return knownType(type) ? columnTable()[static_cast<size_t>(type)].recordType : 0; }
} // namespace JnDbRangeColumns

QzAutoPtr<JnDbRangeManager> JnDbRangeManager::mInstance;

JnDbRangeManager::~JnDbRangeManager() = default;

JnDbRangeManager& JnDbRangeManager::instance() {
    if (!mInstance) mInstance.reset(new JnDbRangeManagerImp);
    return *mInstance;
}

Korv::ErrorStatus JnDbRangeManagerImp::getRangeData(const ZevaDbBuildPartsRange* record, JnDbRangeData& data) {
    if (record == nullptr) return Korv::eBadInput;
    if (!record->isReadEnabled()) return Korv::eNeedsReadOpen;
    data.setDescription(zq::takeoff::descriptionOf(record));
    const QzArray<unsigned int>& first = record->rangeArray();
    const QzArray<unsigned int>& second = record->secondRangeArray();
    QzArray<QzArray<bool>> lists;
    for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t)
        lists.Add(decodeType(t, t < first.GetSize() ? first[t] : 0u, t < second.GetSize() ? second[t] : 0u));
    data.setRangeArray(lists);
    data.setPSRange(record->psRange());
    data.setEntityCheckAllWorkPositions(record->entityCheckAllWorkPositions());
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRangeManagerImp::applyRangeData(ZevaDbBuildPartsRange* record, JnDbRangeData& data) {
    if (record == nullptr) return Korv::eBadInput;
    if (!record->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    uint64_t mask = data.state();
    // Lists shorter than their type's columns are refused before anything is
    // written: encoding them would read past their end.
    if ((mask & JnDbRangeData::kRangeArray) != 0) {
        const QzArray<QzArray<bool>>& lists = data.rangeArray();
        if (lists.GetSize() < ZevaDbBuildPartsRange::kTypes) return Korv::eBadInput;
        for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t)
            if (lists[t].GetSize() < JnDbRangeColumns::columnCount(t)) return Korv::eBadInput;
    }
    data.setState(QzDbData::nothingMod());
    if ((mask & JnDbRangeData::kDescription) != 0) {
        if (Korv::ErrorStatus es = record->setDescription(data.description().GetString()); es != Korv::eOk) return es;
        mask &= ~uint64_t(JnDbRangeData::kDescription);
        if (mask == 0) return Korv::eOk;
    }
    if ((mask & JnDbRangeData::kRangeArray) != 0) {
        QzArray<unsigned int> first, second;
        for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t) {
            unsigned int a = 0, b = 0;
            encodeType(t, data.rangeArray()[t], a, b);
            first.Add(a);
            second.Add(b);
        }
        record->setRangeArray(first);
        record->setSecondRangeArray(second);
        mask &= ~uint64_t(JnDbRangeData::kRangeArray);
        if (mask == 0) return Korv::eOk;
    }
    if ((mask & JnDbRangeData::kPSRange) != 0) {
        record->setPSRange(data.psRange());
        mask &= ~uint64_t(JnDbRangeData::kPSRange);
        if (mask == 0) return Korv::eOk;
    }
    if ((mask & JnDbRangeData::kEntityCheckAllWorkPositions) != 0)
        record->setEntityCheckAllWorkPositions(data.entityCheckAllWorkPositions());
    return Korv::eOk;
}

bool JnDbRangeManagerImp::getRangeData(JnDbRangeData& data) {
    return zq::takeoff::readByName<ZevaDictBuildPartsRange, ZevaDbBuildPartsRange>(
        data.strRange().GetString(), [&](ZevaDbBuildPartsRange* r) { return getRangeData(r, data); });
}

Korv::ErrorStatus JnDbRangeManagerImp::createRange(JnDbRangeData& data, ZevaDbBuildPartsRange*& record) {
    record = new ZevaDbBuildPartsRange;
    record->setToStandard(zq::takeoff::currentDrawing());
    return applyRangeData(record, data);
}

namespace {
template <class Manager>
auto makeRange(Manager* manager, JnDbRangeData& data) {
    return [manager, &data]() {
        ZevaDbBuildPartsRange* record = nullptr;
        (void)manager->createRange(data, record);
        return record;
    };
}
template <class Manager>
auto makeRoomRange(Manager* manager, JnDbRangeData& data) {
    return [manager, &data]() {
        ZevaDbRoomRange* record = nullptr;
        (void)manager->createRoomRange(data, record);
        return record;
    };
}
} // namespace

bool JnDbRangeManagerImp::saveRange(JnDbRangeData& data) {
    return zq::takeoff::writeByName<ZevaDictBuildPartsRange, ZevaDbBuildPartsRange>(
        data.strRange().GetString(), [&](ZevaDbBuildPartsRange* r) { return applyRangeData(r, data); },
        makeRange(this, data), true, nullptr);
}

bool JnDbRangeManagerImp::createRange(JnDbRangeData& data, KvDbObjectId& id) {
    return zq::takeoff::writeByName<ZevaDictBuildPartsRange, ZevaDbBuildPartsRange>(
        data.strRange().GetString(), [&](ZevaDbBuildPartsRange* r) { return applyRangeData(r, data); },
        makeRange(this, data), false, &id);
}

// Room ranges keep their six switches as the six low bits of one value.
Korv::ErrorStatus JnDbRangeManagerImp::getRoomRangeData(const ZevaDbRoomRange* record, JnDbRangeData& data) {
    if (record == nullptr) return Korv::eBadInput;
    if (!record->isReadEnabled()) return Korv::eNeedsReadOpen;
    data.setDescription(zq::takeoff::descriptionOf(record));
    QzArray<bool> switches;
    for (int i = 0; i < ZevaDbRoomRange::kGroups; ++i) switches.Add(((record->range() >> i) & 1u) != 0);
    data.setRoomRange(switches);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRangeManagerImp::applyRoomRangeData(ZevaDbRoomRange* record, JnDbRangeData& data) {
    if (record == nullptr) return Korv::eBadInput;
    if (!record->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    uint64_t mask = data.state();
    // A list of fewer than six switches is refused before anything is written.
    if ((mask & JnDbRangeData::kRoomRange) != 0 && data.roomRange().GetSize() < ZevaDbRoomRange::kGroups)
        return Korv::eBadInput;
    data.setState(QzDbData::nothingMod());
    if ((mask & JnDbRangeData::kDescription) != 0) {
        if (Korv::ErrorStatus es = record->setDescription(data.description().GetString()); es != Korv::eOk) return es;
        mask &= ~uint64_t(JnDbRangeData::kDescription);
        if (mask == 0) return Korv::eOk;
    }
    if ((mask & JnDbRangeData::kRoomRange) != 0) {
        unsigned short value = 0;
        for (int i = 0; i < ZevaDbRoomRange::kGroups; ++i)
            if (data.roomRange()[i]) value = static_cast<unsigned short>(value | (1u << i));
        record->setRange(value);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRangeManagerImp::createRoomRange(JnDbRangeData& data, ZevaDbRoomRange*& record) {
    record = new ZevaDbRoomRange;
    record->setToStandard(zq::takeoff::currentDrawing());
    return applyRoomRangeData(record, data);
}

bool JnDbRangeManagerImp::createRoomRange(JnDbRangeData& data, KvDbObjectId& id) {
    return zq::takeoff::writeByName<ZevaDictRoomRange, ZevaDbRoomRange>(
        data.strRange().GetString(), [&](ZevaDbRoomRange* r) { return applyRoomRangeData(r, data); },
        makeRoomRange(this, data), false, &id);
}

bool JnDbRangeManagerImp::getRoomRangeData(JnDbRangeData& data) {
    return zq::takeoff::readByName<ZevaDictRoomRange, ZevaDbRoomRange>(
        data.strRange().GetString(), [&](ZevaDbRoomRange* r) { return getRoomRangeData(r, data); });
}

bool JnDbRangeManagerImp::saveRoomRange(JnDbRangeData& data) {
    return zq::takeoff::writeByName<ZevaDictRoomRange, ZevaDbRoomRange>(
        data.strRange().GetString(), [&](ZevaDbRoomRange* r) { return applyRoomRangeData(r, data); },
        makeRoomRange(this, data), true, nullptr);
}
