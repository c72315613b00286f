/// \file The stair, railing and solid branches: one element per group of equal
/// parts under its story, without plies or sub-areas. Mass elements are written
/// with the 3D solids.
#include "OutputCells.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"

namespace {

using Mgr = JnDbQntOutputCalcManagerImp;

template <class Part>
struct SinglePartKind;
template <>
struct SinglePartKind<QzQntStairData> {
    static constexpr QzQntEntityType code = QzQntEntityType::kStair;
    static constexpr bool byStyle = true;
    static const wchar_t* key() { return L"_Stairs"; }
};
template <>
struct SinglePartKind<QzQntRailingData> {
    static constexpr QzQntEntityType code = QzQntEntityType::kRailing;
    static constexpr bool byStyle = true;
    static const wchar_t* key() { return L"_Railings"; }
};
template <>
struct SinglePartKind<QzQnt3dSolidData> {
    static constexpr QzQntEntityType code = QzQntEntityType::kMassElement;
    static constexpr bool byStyle = false;
    static const wchar_t* key() { return L"_3DSolids"; }
};

/// Stairs and railings begin alike: count, texts and their three sizes.
void writeLinearPart(qntout::FirstFailure& cells, const QzQuantitiesData& R, const CString& material,
                     const CString& state, double width, double height, double length, double area, double L, double A,
                     QzAttrNode* node) {
    const double n = qntout::countOf(R);
    cells << Mgr::addIntLeaf(L"_Number", static_cast<int>(R.mainIds.GetSize()), node);
    cells << Mgr::addTextLeaf(L"_Description", R.description, node);
    cells << Mgr::addTextLeaf(L"_Material", material, node);
    cells << Mgr::addIdListLeaf(L"_ID", R.mainIds, node);
    cells << Mgr::addTextLeaf(L"_RefurbishState", state, node);
    cells << Mgr::addTextLeaf(L"_Notes", R.notes, node);
    cells << Mgr::addRealLeaf(L"_Width", width * L, node);
    cells << Mgr::addRealLeaf(L"_Height", height * L, node);
    cells << Mgr::addRealLeaf(L"_Length", length * L, node);
    cells << Mgr::addRealLeaf(L"_Area", n * area * A, node);
}

void writePartCells(qntout::FirstFailure& cells, const QzQntStairData& R, const CString& state, double L, double A,
                    double, QzAttrNode* node) {
    writeLinearPart(cells, R, R.material, state, R.width, R.height, R.length, R.floorArea, L, A, node);
    cells << Mgr::addIntLeaf(L"_Steps", R.steps, node);
    cells << Mgr::addRealLeaf(L"_RiserHeight", R.riserHeight * L, node);
    cells << Mgr::addRealLeaf(L"_TreadDepth", R.treadDepth * L, node);
}

void writePartCells(qntout::FirstFailure& cells, const QzQntRailingData& R, const CString& state, double L, double A,
                    double, QzAttrNode* node) {
    writeLinearPart(cells, R, R.material, state, R.width, R.height, R.length, R.area, L, A, node);
}

void writePartCells(qntout::FirstFailure& cells, const QzQnt3dSolidData& R, const CString& state, double L, double A,
                    double V, QzAttrNode* node) {
    const double n = qntout::countOf(R);
    cells << Mgr::addShortLeaf(L"_Type", R.shape, node);
    cells << Mgr::addShortLeaf(L"_Number", static_cast<short>(R.mainIds.GetSize()), node);
    cells << Mgr::addTextLeaf(L"_Material", R.material, node);
    cells << Mgr::addIdListLeaf(L"_ID", R.mainIds, node);
    cells << Mgr::addTextLeaf(L"_RefurbishState", state, node);
    cells << Mgr::addTextLeaf(L"_Notes", R.notes, node);
    cells << Mgr::addRealLeaf(L"_Length", R.length * L, node);
    cells << Mgr::addRealLeaf(L"_Width", R.width * L, node);
    cells << Mgr::addRealLeaf(L"_Height", R.height * L, node);
    cells << Mgr::addRealLeaf(L"_Radius", R.radius * L, node);
    cells << Mgr::addRealLeaf(L"_Rise", R.rise * L, node);
    cells << Mgr::addRealLeaf(L"_Surface", n * R.surface * A, node);
    cells << Mgr::addRealLeaf(L"_Volume", n * R.volume * V, node);
}

} // namespace

template <class Part>
Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputSingleParts(const QzArray<QzQntEntityData>& records,
                                                                 QzAttrNode* node, bool* wpWritten) {
    using Kind = SinglePartKind<Part>;
    *wpWritten = false;
    qntout::setTypeKey(*node, Kind::key());
    qntout::OwnedRecords merged;
    if (groupEqualRecords(records, Kind::code, merged.list) == qntout::kNoMemory) return qntout::kNoMemory;
    if (Kind::code == QzQntEntityType::kMassElement) {
        // Mass elements go with the solids; the story list has none of their stories yet.
        QzArray<QzQuantitiesData*> masses;
        const Korv::ErrorStatus grouped = groupEqualRecords(records, QzQntEntityType::kMassGroup, masses);
        const INT_PTR first = merged.list.GetSize();
        merged.list.Append(masses);
        if (grouped == qntout::kNoMemory) return qntout::kNoMemory;
        if (masses.GetSize() != 0) addStoriesOf(merged.list, first);
    }
    const double L = mLengthFactor, A = mAreaFactor, V = mVolumeFactor;
    // A record of another class than the type's has nothing to read: it is left out.
    const auto belongs = [&](const JnStoryData& story, const QzQuantitiesData* r) {
        return dynamic_cast<const Part*>(r) != nullptr &&
               (Kind::byStyle ? storyHolds(story, *r) : r->story == story.name);
    };
    const auto write = [&](const QzQuantitiesData* r, QzAttrNode& storyNode) {
        const Part& R = *dynamic_cast<const Part*>(r);
        QzAttrNode* element = qntout::newTextNode(L"_Style", styleText(R.styleName, R.objectId));
        if (element == nullptr) return qntout::kNoMemory;
        qntout::FirstFailure cells;
        writePartCells(cells, R, refurbishStateText(R.objectId), L, A, V, element);
        cells << qntout::addElementWorkPositions(R, qntout::countOf(R), element, *wpWritten);
        cells << outputPropertySets(&R, element);
        return qntout::adoptUnlessFailed(cells.status(), element, storyNode);
    };
    return qntout::writeStories(stories(), merged.list, *node, belongs, write);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputStairs(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                            bool* wpWritten) {
    return outputSingleParts<QzQntStairData>(records, node, wpWritten);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputRailings(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                              bool* wpWritten) {
    return outputSingleParts<QzQntRailingData>(records, node, wpWritten);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::output3DSolids(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                              bool* wpWritten) {
    return outputSingleParts<QzQnt3dSolidData>(records, node, wpWritten);
}
