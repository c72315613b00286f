/// \file The block branch (one node per group of equal block references, directly
/// under the type node; blocks of external references carry their refurbishment
/// affix) and the multi-view block branch (by story). Both stop at a cell the bill
/// cannot do without and say so.
#include "OutputCells.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "core/ZevaQntSupportFiles.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

using Mgr = JnDbQntOutputCalcManagerImp;

/// How the refurbishment module decorates the names of classified blocks.
struct BlockAffixes {
    bool prefixFirst[3] = {false, false, false};
    CString prefix[3], suffix[3];
    /// The name with the affix of classification 1, 0 or 2 (slots 0, 1, 2); any other is left alone.
    CString apply(const CString& name, int classification) const {
        const int slot = classification == 1 ? 0 : classification == 0 ? 1 : classification == 2 ? 2 : -1;
        if (slot < 0) return name;
        return prefixFirst[slot] ? prefix[slot] + name : name + suffix[slot];
    }
};

/// Whether the block reference's definition comes from an external reference; a
/// reference or definition that cannot be opened counts as not.
bool isExternalBlock(const KvDbObjectId& reference) {
    KvDbBlockReference* ref = nullptr;
    if (kvdbOpenObject(ref, reference, KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId definition = ref->blockTableRecord();
    ref->close();
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, definition, KvDb::kForRead) != Korv::eOk) return false;
    const bool external = block->isFromExternalReference();
    block->close();
    return external;
}

} // namespace

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputBlocks(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                            bool* wpWritten) {
    *wpWritten = false;
    qntout::setTypeKey(*node, L"_Blocks");
    BlockAffixes affixes;
    ZevaIfRefurbish* refurbish = outputRefurbish();
    if (refurbish != nullptr)
        refurbish->getRefurbishAffixes(affixes.prefixFirst[0], affixes.prefixFirst[1], affixes.prefixFirst[2],
                                       affixes.prefix[0], affixes.prefix[1], affixes.prefix[2], affixes.suffix[0],
                                       affixes.suffix[1], affixes.suffix[2], 0);
    qntout::OwnedRecords merged;
    if (groupEqualRecords(records, QzQntEntityType::kBlock, merged.list) == qntout::kNoMemory) return qntout::kNoMemory;
    for (const QzQuantitiesData* r : merged.list) {
        const auto* R = dynamic_cast<const QzQntBlockData*>(r);
        if (R == nullptr) continue;
        CString name = R->description;
        if (refurbish != nullptr) {
            if (isExternalBlock(R->objectId))
                name = affixes.apply(name, qntout::refurbishClassification(refurbish, R->objectId));
            if (qntout::isReusedObject(refurbish, R->objectId)) name += qnt::moduleCString(8252);
        }
        QzAttrNode* element = qntout::newTextNode(L"_Block", name);
        if (element == nullptr) return qntout::kNoMemory;
        const double n = qntout::countOf(*R);
        const Korv::ErrorStatus es = qntout::firstFailure(
            [&] { return addShortLeaf(L"_Number", static_cast<short>(R->mainIds.GetSize()), element); },
            [&] { return addTextLeaf(L"_ID", formatIdList(R->mainIds), element); },
            [&] { return addTextLeaf(L"_DtlCompName", R->dtlCompName, element); },
            [&] { return addTextLeaf(L"_DtlCompValue", R->dtlCompValue, element); },
            [&] { return addTextLeaf(L"_AttTag", R->attTags, element); },
            [&] { return addTextLeaf(L"_AttPrompt", R->attPrompts, element); },
            [&] { return addTextLeaf(L"_AttValue", R->attValues, element); },
            [&] { return qntout::addElementWorkPositions(*R, n, element, *wpWritten); },
            [&] { return addTextLeaf(L"_RefurbishState", refurbishStateText(R->objectId), element); },
            [&] { return outputPropertySets(R, element); });
        if (qntout::adoptUnlessFailed(es, element, *node) != Korv::eOk) return es;
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputMVBlocks(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                              bool* wpWritten) {
    *wpWritten = false;
    qntout::setTypeKey(*node, L"_MVBlocks");
    qntout::OwnedRecords merged;
    if (groupEqualRecords(records, QzQntEntityType::kMvBlock, merged.list) == qntout::kNoMemory)
        return qntout::kNoMemory;
    const auto belongs = [](const JnStoryData& story, const QzQuantitiesData* r) {
        return dynamic_cast<const QzQntMVBlockData*>(r) != nullptr && r->story == story.name;
    };
    const auto write = [&](const QzQuantitiesData* r, QzAttrNode& storyNode) {
        const auto& R = *dynamic_cast<const QzQntMVBlockData*>(r);
        QzAttrNode* element = qntout::newTextNode(L"_MVBlock", styleText(R.styleName, R.objectId));
        if (element == nullptr) return qntout::kNoMemory;
        const Korv::ErrorStatus es = qntout::firstFailure(
            [&] { return addShortLeaf(L"_Number", static_cast<short>(R.mainIds.GetSize()), element); },
            [&] { return addTextLeaf(L"_ID", formatIdList(R.mainIds), element); },
            [&] { return addTextLeaf(L"_Description", descriptionOf(records, R.objectId), element); },
            [&] { return addTextLeaf(L"_RefurbishState", refurbishStateText(R.objectId), element); },
            [&] { return addTextLeaf(L"_Notes", R.notes, element); },
            [&] { return qntout::addElementWorkPositions(R, qntout::countOf(R), element, *wpWritten); },
            [&] { return addTextLeaf(L"_AttTag", R.attTags, element); },
            [&] { return addTextLeaf(L"_AttPrompt", R.attPrompts, element); },
            [&] { return addTextLeaf(L"_AttValue", R.attValues, element); },
            [&] { return outputPropertySets(&R, element); });
        return qntout::adoptUnlessFailed(es, element, storyNode);
    };
    return qntout::writeStories(stories(), merged.list, *node, belongs, write);
}
