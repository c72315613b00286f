/// \file Stored selections and ranges to and from their data records.
#include "ZevaQuantitiesDb/JnDbTakeOffManagers.h"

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

QelRmCString descriptionOf(const QelDbDictRecord* record) { return QelRmCString(record->description().c_str()); }
} // namespace

Korv::ErrorStatus JnDbSelectionManagerImp::getSelectionData(const ZevaDbSelection* record, JnDbSelectionData& data) {
    if (record == nullptr) return Korv::eBadInput;
    data.setDescription(descriptionOf(record));
    data.setStoryArray(record->storyArray());
    data.setLayerArray(record->layerArray());
    data.setBuildPartsArray(record->buildPartsArray());
    data.setRefurbishClassificationArray(record->refurbishClassificationArray());
    return Korv::eOk;
}

Korv::ErrorStatus JnDbSelectionManagerImp::applySelectionData(ZevaDbSelection* record, const JnDbSelectionData& data) {
    if (record == nullptr) return Korv::eBadInput;
    if (Korv::ErrorStatus es = record->setDescription(data.description().GetString()); es != Korv::eOk) return es;
    record->setStoryArray(data.storyArray());
    record->setLayerArray(data.layerArray());
    record->setBuildPartsArray(data.buildPartsArray());
    record->setRefurbishClassificationArray(data.refurbishClassificationArray());
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRangeManagerImp::getRangeData(const ZevaDbBuildPartsRange* record, JnDbRangeData& data) {
    if (record == nullptr) return Korv::eBadInput;
    const QzArray<unsigned int>& first = record->rangeArray();
    const QzArray<unsigned int>& second = record->secondRangeArray();
    QzArray<QzArray<bool>> switches;
    for (int t = 0; t < first.GetSize(); ++t) switches.Add(switchesOf(first[t], t < second.GetSize() ? second[t] : 0u));
    data.setDescription(descriptionOf(record));
    data.setRangeArray(switches);
    data.setPSRange(record->psRange());
    data.setEntityCheckAllWorkPositions(record->entityCheckAllWorkPositions());
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRangeManagerImp::applyRangeData(ZevaDbBuildPartsRange* record, const JnDbRangeData& data) {
    if (record == nullptr) return Korv::eBadInput;
    QzArray<unsigned int> first, second;
    for (int t = 0; t < data.rangeArray().GetSize(); ++t) {
        first.Add(wordOf(data.rangeArray()[t], 0));
        second.Add(wordOf(data.rangeArray()[t], kBitsPerWord));
    }
    if (Korv::ErrorStatus es = record->setDescription(data.description().GetString()); es != Korv::eOk) return es;
    record->setRangeArray(first);
    record->setSecondRangeArray(second);
    record->setPSRange(data.psRange());
    record->setEntityCheckAllWorkPositions(data.entityCheckAllWorkPositions());
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRangeManagerImp::getRoomRangeData(const ZevaDbRoomRange* record, JnDbRangeData& data) {
    if (record == nullptr) return Korv::eBadInput;
    QzArray<bool> switches = switchesOf(record->range(), 0u);
    switches.SetSize(16);
    data.setDescription(descriptionOf(record));
    data.setRoomRange(switches);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRangeManagerImp::applyRoomRangeData(ZevaDbRoomRange* record, const JnDbRangeData& data) {
    if (record == nullptr) return Korv::eBadInput;
    if (Korv::ErrorStatus es = record->setDescription(data.description().GetString()); es != Korv::eOk) return es;
    record->setRange(static_cast<unsigned short>(wordOf(data.roomRange(), 0) & 0xFFFFu));
    return Korv::eOk;
}
