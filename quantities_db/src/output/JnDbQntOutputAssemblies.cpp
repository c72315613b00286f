/// \file The window-assembly branch (curtain-wall units folded in after the
/// assemblies and marked) and the new and closed breakthrough branches.
#include <utility>
#include <vector>

#include "OutputCells.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "core/ZevaQntSupportFiles.h"

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputWindowAssemblies(const QzArray<QzQntEntityData>& records,
                                                                      QzAttrNode* node, bool* wpWritten) {
    *wpWritten = false;
    qntout::setTypeKey(*node, L"_WINDOWASSEMBLIES");
    qntout::OwnedRecords merged;
    if (groupEqualRecords(records, QzQntEntityType::kWindowAssembly, merged.list) == qntout::kNoMemory)
        return qntout::kNoMemory;
    const INT_PTR assemblies = merged.list.GetSize();
    QzArray<QzQuantitiesData*> units;
    const Korv::ErrorStatus grouped = groupEqualRecords(records, QzQntEntityType::kCurtainWallUnit, units);
    merged.list.Append(units);
    if (grouped == qntout::kNoMemory) return qntout::kNoMemory;
    // The story collection leaves the units out: their stories are added here.
    if (units.GetSize() != 0) addStoriesOf(merged.list, assemblies);
    // Each record with whether it is a curtain-wall unit; records of another class are left out.
    std::vector<std::pair<const QzQntWindowAssemblyData*, bool>> list;
    for (INT_PTR j = 0; j < merged.list.GetSize(); ++j)
        if (const auto* R = dynamic_cast<const QzQntWindowAssemblyData*>(merged.list[j]))
            list.emplace_back(R, j >= assemblies);
    const double L = mLengthFactor, A = mAreaFactor;
    const CString unitMark = L" (" + qnt::moduleCString(8194) + L")";
    const auto belongs = [&](const JnStoryData& story, const std::pair<const QzQntWindowAssemblyData*, bool>& e) {
        return storyHolds(story, *e.first);
    };
    const auto write = [&](const std::pair<const QzQntWindowAssemblyData*, bool>& e, QzAttrNode& storyNode) {
        const QzQntWindowAssemblyData& R = *e.first;
        const double n = qntout::countOf(R);
        QzAttrNode* element =
            qntout::newTextNode(L"_Style", styleText(e.second ? R.styleName + unitMark : R.styleName, R.objectId));
        if (element == nullptr) return qntout::kNoMemory;
        qntout::FirstFailure cells;
        cells << addBoolLeaf(L"_Type", e.second, element);
        cells << addShortLeaf(L"_Number", static_cast<short>(R.mainIds.GetSize()), element);
        cells << addTextLeaf(L"_Description", R.description, element);
        cells << addTextLeaf(L"_Material", R.material, element);
        cells << addIdListLeaf(L"_ID", R.mainIds, element);
        cells << addUInt64Leaf(L"_Sketch", static_cast<unsigned long long>(R.objectId.asOldId()), element);
        cells << addTextLeaf(L"_RefurbishState", refurbishStateText(R.objectId), element);
        cells << addTextLeaf(L"_Notes", R.notes, element);
        cells << addRealLeaf(L"_Width", R.width * L, element);
        cells << addRealLeaf(L"_Height", R.height * L, element);
        cells << addRealLeaf(L"_Rise", R.rise * L, element);
        cells << addRealLeaf(L"_Area", n * R.area * A, element);
        cells << addRealLeaf(L"_Circumference", n * R.circumference * L, element);
        cells << qntout::addElementWorkPositions(R, n, element, *wpWritten);
        cells << outputPropertySets(&R, element);
        return qntout::adoptUnlessFailed(cells.status(), element, storyNode);
    };
    return qntout::writeStories(stories(), list, *node, belongs, write);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputBreakThroughs(const QzArray<QzQntEntityData>& records,
                                                                   QzQntEntityType code, const wchar_t* key,
                                                                   QzAttrNode* node, bool* wpWritten) {
    *wpWritten = false;
    qntout::setTypeKey(*node, key);
    qntout::OwnedRecords merged;
    if (groupEqualRecords(records, code, merged.list) == qntout::kNoMemory) return qntout::kNoMemory;
    const double L = mLengthFactor, A = mAreaFactor, V = mVolumeFactor;
    // By story only: the style of a breakthrough does not decide where it is billed.
    const auto belongs = [](const JnStoryData& story, const QzQuantitiesData* r) {
        return dynamic_cast<const QzQntBreakThroughData*>(r) != nullptr && r->story == story.name;
    };
    const auto write = [&](const QzQuantitiesData* r, QzAttrNode& storyNode) {
        const auto& R = *dynamic_cast<const QzQntBreakThroughData*>(r);
        const double n = qntout::countOf(R);
        QzAttrNode* element = qntout::newTextNode(L"_Style", styleText(R.styleName, R.objectId));
        if (element == nullptr) return qntout::kNoMemory;
        qntout::FirstFailure cells;
        cells << addShortLeaf(L"_Number", static_cast<short>(R.mainIds.GetSize()), element);
        cells << addTextLeaf(L"_Material", R.material, element);
        cells << addIdListLeaf(L"_ID", R.mainIds, element);
        cells << addTextLeaf(L"_Notes", R.notes, element);
        cells << addRealLeaf(L"_Width", R.width * L, element);
        cells << addRealLeaf(L"_Height", R.height * L, element);
        cells << addRealLeaf(L"_Rise", R.rise * L, element);
        cells << addRealLeaf(L"_Thickness", R.thickness * L, element);
        cells << addRealLeaf(L"_Area", n * R.area * A, element);
        cells << addRealLeaf(L"_Volume", n * R.volume * V, element);
        cells << addTextLeaf(L"_RefurbishState", refurbishStateText(R.objectId), element);
        cells << qntout::addElementWorkPositions(R, n, element, *wpWritten);
        cells << outputPropertySets(&R, element);
        return qntout::adoptUnlessFailed(cells.status(), element, storyNode);
    };
    return qntout::writeStories(stories(), merged.list, *node, belongs, write);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputNewBreakThroughs(const QzArray<QzQntEntityData>& records,
                                                                      QzAttrNode* node, bool* wpWritten) {
    return outputBreakThroughs(records, QzQntEntityType::kNewBreakThrough, L"_NewBreakThrough", node, wpWritten);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputClosedBreakThroughs(const QzArray<QzQntEntityData>& records,
                                                                         QzAttrNode* node, bool* wpWritten) {
    return outputBreakThroughs(records, QzQntEntityType::kClosedBreakThrough, L"_ClosedBreakThrough", node, wpWritten);
}
