/// \file The description of an object's whole-object section: labelled lines chosen by the
/// option words of its kind.
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"

namespace {

CString gaebBillLine(unsigned label, const CString& value) { return zeva::gaebui::text(label) + L": " + value + L"\n"; }

// The material text of the kinds that carry one; false for the others.
bool gaebBillMaterialOf(const QzQuantitiesData* record, QzQntEntityType kind, CString& material) {
    switch (kind) {
    case QzQntEntityType::kWall:
    case QzQntEntityType::kColumn:
    case QzQntEntityType::kBeam:
    case QzQntEntityType::kSlab:
    case QzQntEntityType::kRoofSlab:
    case QzQntEntityType::kRoof:
    case QzQntEntityType::kCompositeRoof:
    case QzQntEntityType::kMassElement:
    case QzQntEntityType::kWindow:
    case QzQntEntityType::kDoor:
    case QzQntEntityType::kCurtainWall:
    case QzQntEntityType::kWindowAssembly:
    case QzQntEntityType::kRailing:
    case QzQntEntityType::kStair:
    case QzQntEntityType::kNewBreakThrough:
    case QzQntEntityType::kClosedBreakThrough: break;
    default: return false;
    }
    if (const auto* r = dynamic_cast<const QzQntWallData*>(record)) material = r->material;
    else if (const auto* r = dynamic_cast<const QzQntStructureData*>(record)) material = r->material;
    else if (const auto* r = dynamic_cast<const QzQntRoofData*>(record)) material = r->material;
    else if (const auto* r = dynamic_cast<const QzQnt3dSolidData*>(record)) material = r->material;
    else if (const auto* r = dynamic_cast<const QzQntWindowData*>(record)) material = r->material;
    else if (const auto* r = dynamic_cast<const QzQntAssemblyData*>(record)) material = r->material;
    else if (const auto* r = dynamic_cast<const QzQntRailingData*>(record)) material = r->material;
    else if (const auto* r = dynamic_cast<const QzQntStairData*>(record)) material = r->material;
    else if (const auto* r = dynamic_cast<const QzQntBreakThroughData*>(record)) material = r->material;
    else return false;
    return true;
}

// Removes and answers the first entry of a list of lines.
CString gaebBillTakeFirst(CString& list) {
    const int cut = list.Find(L'\n');
    const CString first = list.Left(cut);
    list = list.Mid(cut + 1);
    return first;
}

CString gaebBillDetailBlock(CString names, CString values, const CString& indent) {
    if (names.IsEmpty() || values.IsEmpty()) return CString();
    names += L"\n";
    values += L"\n";
    const CString plain1 = zeva::gaebui::text(5247), plain2 = zeva::gaebui::text(5246);
    CString block = L"\n" + zeva::gaebui::text(5248) + L"\n";
    while (!names.IsEmpty() && !values.IsEmpty()) {
        const CString name = gaebBillTakeFirst(names);
        const CString value = gaebBillTakeFirst(values);
        block += indent;
        if (name != plain1 && name != plain2) block += indent;
        block += name + L": " + value + L"\n";
    }
    return block;
}

CString gaebBillAttributeBlock(CString tags, CString prompts, CString values, const CString& indent) {
    if (tags.IsEmpty() || prompts.IsEmpty() || values.IsEmpty()) return CString();
    tags += L"\n";
    prompts += L"\n";
    values += L"\n";
    CString block = L"\n" + zeva::gaebui::text(5249) + L"\n";
    while (!tags.IsEmpty() && !prompts.IsEmpty() && !values.IsEmpty()) {
        const bool hidden = tags[0] == L'\x0001';
        const CString tag = gaebBillTakeFirst(tags);
        const CString prompt = gaebBillTakeFirst(prompts);
        const CString value = gaebBillTakeFirst(values);
        if (!hidden) block += indent + tag + L", " + prompt + L", " + value + L"\n";
    }
    return block;
}

} // namespace

CString JnUiGaebBillOutput::describeGroup(const QzQuantitiesData* record, QzQntEntityType kind) {
    if (record == nullptr) return CString();
    const unsigned int w1 = optionWord1(kind);
    const unsigned int w2 = optionWord2(kind);
    const bool plain = kind == QzQntEntityType::kBlock || kind == QzQntEntityType::k2dElement;
    const CString indent = descriptionIndent();
    CString text = L"\n";
    if ((w1 & 0x8) != 0 && kind != QzQntEntityType::kRoof && kind != QzQntEntityType::kCompositeRoof &&
        kind != QzQntEntityType::kOpening && !plain) {
        text += gaebBillLine(5064, record->styleName);
        if (kind != QzQntEntityType::kMassElement && kind != QzQntEntityType::kNewBreakThrough &&
            kind != QzQntEntityType::kClosedBreakThrough)
            text += gaebBillLine(5019, record->description);
    }
    if (!plain) text += gaebBillLine(5046, record->story);
    if ((w2 & 0x2) != 0)
        text += gaebBillLine(5225, JnUiGaebOutputManager::instance()->getRefurbishClassText(record->objectId));
    if ((w1 & 0x4) != 0 && !plain) text += gaebBillLine(5020, record->notes);
    CString material;
    if ((w1 & 0x800) != 0 && gaebBillMaterialOf(record, kind, material)) text += gaebBillLine(5027, material);
    if (kind == QzQntEntityType::kRoof || kind == QzQntEntityType::kCompositeRoof) {
        if (const auto* roof = dynamic_cast<const QzQntRoofData*>(record))
            text += gaebBillLine(5044, JnUiGaebOutputManager::getRoofSubTypeText(roof->shape));
    }
    if (kind == QzQntEntityType::kDoor) {
        if (const auto* door = dynamic_cast<const QzQntDoorData*>(record)) {
            if ((w1 & 0x20000000) != 0) text += gaebBillLine(5035, zeva::gaebui::dbText(door->stop ? 5218 : 5219));
            if ((w1 & 0x8000) != 0) text += gaebBillLine(5036, door->fireRating);
            if ((w1 & 0x20000) != 0)
                text += gaebBillLine(5038, JnUiGaebOutputManager::getDoorSubTypeText(door->frameType));
            if ((w1 & 0x10000) != 0) text += gaebBillLine(5037, JnUiGaebOutputManager::getDoorTypeText(door->hardware));
        }
    }
    if (kind == QzQntEntityType::kOpening) {
        if (const auto* opening = dynamic_cast<const QzQntOpeningData*>(record)) {
            if ((w1 & 0x20000000) != 0)
                text += gaebBillLine(5028, opening->shape == 13
                                               ? opening->profileName
                                               : JnUiGaebOutputManager::getOpeningShapeText(opening->shape));
            if ((w1 & 0x20000) != 0)
                text += gaebBillLine(5034, JnUiGaebOutputManager::getOpeningSubTypeText(opening->recessType));
        }
    }
    if (kind == QzQntEntityType::kMvBlock && (w1 & 0x4000000) != 0) {
        if (const auto* block = dynamic_cast<const QzQntMVBlockData*>(record))
            text += gaebBillAttributeBlock(block->attTags, block->attPrompts, block->attValues, indent);
    }
    if (kind == QzQntEntityType::kBlock) {
        if (const auto* block = dynamic_cast<const QzQntBlockData*>(record)) {
            if ((w1 & 0x2000000) != 0) text += gaebBillDetailBlock(block->dtlCompName, block->dtlCompValue, indent);
            if ((w1 & 0x4000000) != 0)
                text += gaebBillAttributeBlock(block->attTags, block->attPrompts, block->attValues, indent);
        }
    }
    if (kind == QzQntEntityType::k2dElement && (w1 & 0x2000000) != 0) {
        if (const auto* element = dynamic_cast<const QzQnt2dElementsData*>(record))
            text += gaebBillDetailBlock(element->dtlCompName, element->dtlCompValue, indent);
    }
    if ((w1 & 0x40000) != 0 && record->propertySets.GetSize() > 0) {
        text += L"\n" + zeva::gaebui::text(5250) + L"\n";
        for (INT_PTR s = 0; s < record->propertySets.GetSize(); ++s) {
            const QzPropSetData& set = record->propertySets[s];
            text += indent + set.name + L":\n";
            for (INT_PTR p = 0; p < set.propNames.GetSize(); ++p)
                text += indent + indent + set.propNames[p] + L": " +
                        (p < set.propValues.GetSize() ? set.propValues[p] : CString()) + L"\n";
        }
    }
    return text == L"\n" ? CString() : text;
}
