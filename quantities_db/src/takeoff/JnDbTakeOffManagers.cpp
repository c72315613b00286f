/// \file Stored selections and ranges to and from their data records.
#include "ZevaQuantitiesDb/JnDbTakeOffManagers.h"

#include "TakeOffByName.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {
constexpr int kBitsPerWord = 32;

QzArray<bool> switchesOf(unsigned int first, unsigned int second) {
    QzArray<bool> out;
    for (int i = 0; i < 2 * kBitsPerWord; ++i) {
        const unsigned int word = i < kBitsPerWord ? first : second;
        out.Add(((word >> (i % kBitsPerWord)) & 1u) != 0);
    }
    return out;
}

// The flag word of switches [from, from + 32) (switches past the list are off).
unsigned int wordOf(const QzArray<bool>& switches, int from) {
    unsigned int word = 0;
    for (int i = 0; i < kBitsPerWord && from + i < switches.GetSize(); ++i)
        if (switches[from + i]) word |= 1u << i;
    return word;
}

} // namespace

Korv::ErrorStatus JnDbSelectionCopy::getSelectionData(const ZevaDbSelection* record, JnDbSelectionData& data) {
    return JnDbSelectionManager::instance().getSelectionData(record, data);
}

Korv::ErrorStatus JnDbSelectionCopy::applySelectionData(ZevaDbSelection* record, const JnDbSelectionData& data) {
    JnDbSelectionData copy(data);
    copy.setDescription(data.description());
    copy.setState(data.state());
    return JnDbSelectionManager::instance().applySelectionData(record, copy);
}

Korv::ErrorStatus JnDbRangeCopy::getRangeData(const ZevaDbBuildPartsRange* record, JnDbRangeData& data) {
    return JnDbRangeManager::instance().getRangeData(record, data);
}

Korv::ErrorStatus JnDbRangeCopy::applyRangeData(ZevaDbBuildPartsRange* record, const JnDbRangeData& data) {
    JnDbRangeData copy(data);
    copy.setDescription(data.description());
    copy.setEntityCheckAllWorkPositions(data.entityCheckAllWorkPositions());
    copy.setState(data.state());
    return JnDbRangeManager::instance().applyRangeData(record, copy);
}

Korv::ErrorStatus JnDbRangeCopy::getRoomRangeData(const ZevaDbRoomRange* record, JnDbRangeData& data) {
    if (record == nullptr) return Korv::eBadInput;
    QzArray<bool> switches = switchesOf(record->range(), 0u);
    switches.SetSize(16);
    data.setDescription(zq::takeoff::descriptionOf(record));
    data.setRoomRange(switches);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRangeCopy::applyRoomRangeData(ZevaDbRoomRange* record, const JnDbRangeData& data) {
    if (record == nullptr) return Korv::eBadInput;
    if (Korv::ErrorStatus es = record->setDescription(data.description().GetString()); es != Korv::eOk) return es;
    record->setRange(static_cast<unsigned short>(wordOf(data.roomRange(), 0) & 0xFFFFu));
    return Korv::eOk;
}
