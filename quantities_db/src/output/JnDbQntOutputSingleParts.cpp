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
void writeLinearPart(const QzQuantitiesData& R, const CString& material, const CString& state, double width,
                     double height, double length, double area, double L, double A, QzAttrNode* node) {
    const double n = qntout::countOf(R);
    (void)Mgr::addIntLeaf(L"_Number", static_cast<int>(R.mainIds.GetSize()), node);
    (void)Mgr::addTextLeaf(L"_Description", R.description, node);
    (void)Mgr::addTextLeaf(L"_Material", material, node);
    (void)Mgr::addIdListLeaf(L"_ID", R.mainIds, node);
    (void)Mgr::addTextLeaf(L"_RefurbishState", state, node);
    (void)Mgr::addTextLeaf(L"_Notes", R.notes, node);
    (void)Mgr::addRealLeaf(L"_Width", width * L, node);
    (void)Mgr::addRealLeaf(L"_Height", height * L, node);
    (void)Mgr::addRealLeaf(L"_Length", length * L, node);
    (void)Mgr::addRealLeaf(L"_Area", n * area * A, node);
}

void writePartCells(const QzQntStairData& R, const CString& state, double L, double A, double, QzAttrNode* node) {
    writeLinearPart(R, R.material, state, R.width, R.height, R.length, R.floorArea, L, A, node);
    (void)Mgr::addIntLeaf(L"_Steps", R.steps, node);
    (void)Mgr::addRealLeaf(L"_RiserHeight", R.riserHeight * L, node);
    (void)Mgr::addRealLeaf(L"_TreadDepth", R.treadDepth * L, node);
}

void writePartCells(const QzQntRailingData& R, const CString& state, double L, double A, double, QzAttrNode* node) {
    writeLinearPart(R, R.material, state, R.width, R.height, R.length, R.area, L, A, node);
}

void writePartCells(const QzQnt3dSolidData& R, const CString& state, double L, double A, double V, QzAttrNode* node) {
    const double n = qntout::countOf(R);
    (void)Mgr::addShortLeaf(L"_Type", R.shape, node);
    (void)Mgr::addShortLeaf(L"_Number", static_cast<short>(R.mainIds.GetSize()), node);
    (void)Mgr::addTextLeaf(L"_Material", R.material, node);
    (void)Mgr::addIdListLeaf(L"_ID", R.mainIds, node);
    (void)Mgr::addTextLeaf(L"_RefurbishState", state, node);
    (void)Mgr::addTextLeaf(L"_Notes", R.notes, node);
    (void)Mgr::addRealLeaf(L"_Length", R.length * L, node);
    (void)Mgr::addRealLeaf(L"_Width", R.width * L, node);
    (void)Mgr::addRealLeaf(L"_Height", R.height * L, node);
    (void)Mgr::addRealLeaf(L"_Radius", R.radius * L, node);
    (void)Mgr::addRealLeaf(L"_Rise", R.rise * L, node);
    (void)Mgr::addRealLeaf(L"_Surface", n * R.surface * A, node);
    (void)Mgr::addRealLeaf(L"_Volume", n * R.volume * V, node);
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
        if (element == nullptr) return Korv::eOk;
        writePartCells(R, refurbishStateText(R.objectId), L, A, V, element);
        (void)qntout::addElementWorkPositions(R, qntout::countOf(R), element, *wpWritten);
        (void)outputPropertySets(&R, element);
        storyNode.addChild(element);
        return Korv::eOk;
    };
    (void)qntout::writeStories(stories(), merged.list, *node, belongs, write);
    return Korv::eOk;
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
