/// \file The building-part bill as nested sections: kind, story, style, object or ply and
/// sub-area, with outline numbers and total sections.
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/QzQntData.h"

namespace {

bool gaebBillHasPlySections(QzQntEntityType kind) {
    return kind == QzQntEntityType::kWall || kind == QzQntEntityType::kSlab || kind == QzQntEntityType::kRoofSlab;
}

CString gaebBillStoryOf(const QzQntEntityData* entity) {
    return entity->quantities() != nullptr ? entity->quantities()->story : CString();
}

CString gaebBillStyleOf(const QzQntEntityData* entity) {
    return entity->quantities() != nullptr ? entity->quantities()->styleName : CString();
}

// The names of the entities, each once and without regard to case, in the order of
// their first appearance; the first spelling names the group.
template <class NameOf>
QzArray<CString> gaebBillGroupNames(const QzArray<QzQntEntityData*>& entities, NameOf nameOf) {
    QzArray<CString> names;
    for (INT_PTR i = 0; i < entities.GetSize(); ++i) {
        const CString name = nameOf(entities[i]);
        bool known = false;
        for (INT_PTR n = 0; n < names.GetSize() && !known; ++n) known = names[n].CompareNoCase(name) == 0;
        if (!known) names.Add(name);
    }
    return names;
}

template <class NameOf>
QzArray<QzQntEntityData*> gaebBillGroup(const QzArray<QzQntEntityData*>& entities, const CString& name, NameOf nameOf) {
    QzArray<QzQntEntityData*> group;
    for (INT_PTR i = 0; i < entities.GetSize(); ++i)
        if (nameOf(entities[i]).CompareNoCase(name) == 0) group.Add(entities[i]);
    return group;
}

// The names of the plies of a wall, slab or roof-slab record.
QzArray<CString> gaebBillPlyNames(const QzQuantitiesData* record) {
    QzArray<CString> names;
    if (const auto* wall = dynamic_cast<const QzQntWallData*>(record)) {
        for (INT_PTR i = 0; i < wall->plies.GetSize(); ++i) names.Add(wall->plies[i].componentName);
    } else if (const auto* slab = dynamic_cast<const QzQntSlabData*>(record)) {
        for (INT_PTR i = 0; i < slab->plies.GetSize(); ++i) names.Add(slab->plies[i].componentName);
    } else if (const auto* roofSlab = dynamic_cast<const QzQntRoofSlabData*>(record)) {
        for (INT_PTR i = 0; i < roofSlab->plies.GetSize(); ++i) names.Add(roofSlab->plies[i].componentName);
    }
    return names;
}

// A section record the levels make themselves: a copy of `model` carrying the object's
// quantities under its own name.
QzQntSubAreaData gaebBillSectionRecord(const QzQntSubAreaData& model, const QzQuantitiesData* quantities,
                                       const CString& name, bool connected) {
    QzQntSubAreaData record(model);
    record.setQuantities(quantities);
    record.setName(name);
    record.setConnected(connected);
    return record;
}

} // namespace

void JnUiGaebBillOutput::writeKindLevel(QzArray<QzQntEntityData*>& entities) {
    JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    const CString kindName = output->getObjectKindName(kindCode);
    enterSection(1, kindNumber++, kindName, CString(), false);
    const QzArray<CString> stories = gaebBillGroupNames(entities, gaebBillStoryOf);
    const CString unconnected = zeva::gaebui::text(mAreas != nullptr && mAreas->getUseVmrStory() ? 5327 : 5328);
    storyNumber = 1;
    for (INT_PTR s = 0; s < stories.GetSize(); ++s) {
        QzArray<QzQntEntityData*> group = gaebBillGroup(entities, stories[s], gaebBillStoryOf);
        if (group.GetSize() == 0) continue;
        storyTotal.reset(JnUiGaebOutputManager::createQuantityData(kindCode));
        writeStoryLevel(group, stories[s] == L"_Unconnected" ? unconnected : stories[s]);
        storyTotal.reset();
    }
    writeTotalSection(kindTotal.get(), kindName);
    leaveSection(1, false);
}

void JnUiGaebBillOutput::writeStoryLevel(QzArray<QzQntEntityData*>& entities, CString caption) {
    enterSection(2, storyNumber++, caption, CString(), false);
    const QzArray<CString> styles = gaebBillGroupNames(entities, gaebBillStyleOf);
    styleNumber = 1;
    for (INT_PTR s = 0; s < styles.GetSize(); ++s) {
        QzArray<QzQntEntityData*> group = gaebBillGroup(entities, styles[s], gaebBillStyleOf);
        if (group.GetSize() == 0) continue;
        styleTotal.reset(JnUiGaebOutputManager::createQuantityData(kindCode));
        // Objects without a style are grouped under the name of their kind, not under an empty title.
        writeStyleLevel(group, styles[s].IsEmpty() ? JnUiGaebOutputManager::instance()->getObjectKindName(kindCode)
                                                   : styles[s]);
        styleTotal.reset();
    }
    writeTotalSection(storyTotal.get(), caption);
    leaveSection(2, false);
}

void JnUiGaebBillOutput::writeStyleLevel(QzArray<QzQntEntityData*>& entities, CString caption) {
    enterSection(3, styleNumber++, caption, CString(), false);
    objectNumber = 1;
    const CString summary = zeva::gaebui::text(5262);
    for (INT_PTR e = 0; e < entities.GetSize(); ++e) {
        QzQntEntityData* entity = entities[e];
        currentEntity = entity;
        QzArray<QzQntSubAreaData> list = entity->subAreaArray();
        if (!measuring()) JnUiGaebOutputManager::instance()->stepProgress();
        groupTotal = styleTotal ? styleTotal.get() : storyTotal.get();
        mObjectItemSections = 0;
        mPlyParts = PrintedParts();
        // An object without sub-areas starts from an empty one.
        const QzQntSubAreaData first = list.GetSize() > 0 ? list[0] : QzQntSubAreaData();
        const QzQuantitiesData* quantities = entity->quantities();
        if (gaebBillHasPlySections(kindCode)) {
            const QzArray<CString> plies = gaebBillPlyNames(quantities);
            for (INT_PTR p = 0; p < plies.GetSize(); ++p) {
                plyIndex = static_cast<int>(p);
                list.Add(gaebBillSectionRecord(first, quantities, summary + plies[p], true));
                writeObjectLevel(list, plies[p]);
                list.RemoveAt(list.GetSize() - 1);
            }
            plyIndex = 100;
        } else if (kindCode == QzQntEntityType::kRoof || kindCode == QzQntEntityType::kColumn ||
                   kindCode == QzQntEntityType::kBeam) {
            list.Add(gaebBillSectionRecord(first, quantities, summary + entity->description(), true));
            writeObjectLevel(list, entity->description());
        } else {
            if (list.GetSize() == 0)
                list.Add(gaebBillSectionRecord(QzQntSubAreaData(), quantities, entity->description(), false));
            writeObjectLevel(list, entity->description());
        }
        if (gaebBillHasPlySections(kindCode)) {
            QzArray<QzQntSubAreaData> whole;
            whole.Add(gaebBillSectionRecord(first, quantities, summary + entity->description(), true));
            plyIndex = 100;
            // The whole object adds up its plies: priced there, stated here.
            mWholeObjectTotals = mObjectItemSections > 0;
            writeObjectLevel(whole, entity->description());
            mWholeObjectTotals = false;
            if (quantities != nullptr)
                reportUnplacedCataloguePositions(quantities->objectId,
                                                 static_cast<int>(gaebBillPlyNames(quantities).GetSize()),
                                                 entity->description());
        }
        currentEntity = nullptr;
        groupTotal = nullptr;
    }
    writeTotalSection(styleTotal.get(), caption);
    leaveSection(3, false);
}

void JnUiGaebBillOutput::writeObjectLevel(QzArray<QzQntSubAreaData>& subAreas, CString caption) {
    if (subAreas.GetSize() == 0) return;
    const int n = objectNumber++;
    CString extra;
    if (plyIndex == 100 && (!subAreas[0].connected() || gaebBillHasPlySections(kindCode)))
        extra = describeGroup(subAreas[0].quantities(), kindCode);
    enterSection(4, n, caption, extra, false);
    partDepth = 4;
    subAreaNumber = 1;
    mSectionParts = PrintedParts();
    mSectionEdges = PrintedParts();
    const CString summary = zeva::gaebui::text(5262);
    const int before = mObjectItemSections;
    for (INT_PTR i = 0; i < subAreas.GetSize(); ++i) {
        QzQntSubAreaData subArea = subAreas[i];
        // The record the levels add after an object's sub-areas sums them up; with no
        // sub-area written before it, it is the object's only record and so is priced.
        const bool added = subArea.connected() && currentEntity != nullptr && subArea.name().Find(summary) == 0;
        if (!added && gaebBillHasPlySections(kindCode) && subArea.subEntity() == zeva::kSubAreaNone &&
            subArea.ply() != plyIndex)
            continue;
        if (added) {
            if (mWholeObjectTotals || mObjectItemSections > before) mNextSectionTotals = true;
            else subArea.setName(subArea.name().Mid(summary.GetLength()));
        }
        mSummaryRecord = added;
        writeKindSection(subArea);
        mSummaryRecord = false;
    }
    const QzQntSubAreaData& last = subAreas[subAreas.GetSize() - 1];
    if (last.quantities() != nullptr &&
        findCataloguePositions(last.quantities()->objectId, plyIndex == 100 ? 0 : plyIndex + 1))
        writeCataloguePositions(subAreaNumber, last.name(), last.quantities(), plyIndex == 100 ? -1 : plyIndex);
    leaveSection(4, false);
}

void JnUiGaebBillOutput::writeKindSection(const QzQntSubAreaData& subArea) {
    const int number = subAreaNumber++;
    openItemSection(partDepth + 1, number, subArea.name(),
                    subArea.connected() ? CString() : quantityIdText(subArea.quantities()));
    positionNumber = 1;
    switch (kindCode) {
    case QzQntEntityType::kWall: writeWallItems(subArea); break;
    case QzQntEntityType::kSlab: writeSlabItems(subArea); break;
    case QzQntEntityType::kRoofSlab: writeRoofSlabItems(subArea); break;
    case QzQntEntityType::kRoof: writeRoofItems(subArea); break;
    case QzQntEntityType::kColumn: writeColumnItems(subArea); break;
    case QzQntEntityType::kBeam: writeBeamItems(subArea); break;
    case QzQntEntityType::kWindow: writeWindowItems(subArea); break;
    case QzQntEntityType::kDoor: writeDoorItems(subArea); break;
    case QzQntEntityType::kOpening: writeOpeningItems(subArea); break;
    case QzQntEntityType::k2dElement: write2dElementItems(subArea); break;
    case QzQntEntityType::kMassElement: writeSolidItems(subArea); break;
    case QzQntEntityType::kMvBlock: writeMvBlockItems(subArea); break;
    case QzQntEntityType::kCurtainWall: writeCurtainWallItems(subArea); break;
    case QzQntEntityType::kCurtainWallUnit: writeCurtainWallUnitItems(subArea); break;
    case QzQntEntityType::kWindowAssembly: writeWindowAssemblyItems(subArea); break;
    case QzQntEntityType::kRailing: writeRailingItems(subArea); break;
    case QzQntEntityType::kStair: writeStairItems(subArea); break;
    case QzQntEntityType::kBlock: writeBlockItems(subArea); break;
    case QzQntEntityType::kNewBreakThrough:
    case QzQntEntityType::kClosedBreakThrough: writeBreakThroughItems(subArea); break;
    default: break;
    }
    // A sub-area without items is left out and gives its number to the next one.
    const bool totals = mPendingSection.totals;
    if (!closeItemSection(partDepth + 1)) subAreaNumber = number;
    else if (!totals) ++mObjectItemSections;
}

// A level's totals are one more section of that level's children. Its sums stand in the
// section's text, not as positions: each is priced already in the sections it adds up. They
// are quantities, not a price total: the totals element of a category carries money only.
void JnUiGaebBillOutput::writeTotalSection(QzQuantitiesData* total, CString caption) {
    if (total == nullptr) return;
    QzQntSubAreaData record;
    record.setQuantities(total);
    if (total == kindTotal.get()) {
        subAreaNumber = storyNumber;
        partDepth = 1;
        groupTotal = nullptr;
    } else if (total == storyTotal.get()) {
        subAreaNumber = styleNumber;
        partDepth = 2;
        groupTotal = kindTotal.get();
    } else {
        subAreaNumber = objectNumber;
        partDepth = 3;
        groupTotal = storyTotal.get();
    }
    record.setName(zeva::gaebui::text(5262) + caption);
    record.setConnected(true);
    mNextSectionTotals = true;
    writeKindSection(record);
    partDepth = 4;
    groupTotal = nullptr;
}

CString JnUiGaebBillOutput::quantityIdText(const QzQuantitiesData* record) const {
    if (record == nullptr) return CString();
    const QzArray<unsigned int>& ids = record->mainIds;
    if (ids.GetSize() == 0 || (ids.GetSize() == 1 && ids[0] == 0)) return CString();
    // Identifiers are unsigned: large ones must not come out negative.
    CString text = L"\n" + zeva::gaebui::text(5323) + L": ";
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CString number;
        number.Format(i == 0 ? L"%u" : L", %u", ids[i]);
        text += number;
    }
    return text + L"\n";
}
