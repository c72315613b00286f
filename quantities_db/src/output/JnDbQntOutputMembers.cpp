/// \file The column and beam branches (one element per group of equal members,
/// one node per sub-area) and the 2D-element branch (one node per group of equal
/// curves, directly under the type node).
#include "OutputCells.h"

namespace {

using Mgr = JnDbQntOutputCalcManagerImp;

template <class Member>
struct MemberKind;
template <>
struct MemberKind<QzQntColumnData> {
    static constexpr QzQntEntityType code = QzQntEntityType::kColumn;
    static constexpr qntout::WpTotal total = qntout::WpTotal::AfterSecond;
    static const wchar_t* key() { return L"Columns"; }
};
template <>
struct MemberKind<QzQntBeamData> {
    static constexpr QzQntEntityType code = QzQntEntityType::kBeam;
    static constexpr qntout::WpTotal total = qntout::WpTotal::BeforeSecond;
    static const wchar_t* key() { return L"Beams"; }
};

/// The sizes of a member's sub-area, never counted.
void writeMemberSizes(qntout::FirstFailure& cells, const QzQntColumnData& Q, const QzQntSubAreaData& sub, double L,
                      QzAttrNode* node) {
    cells << Mgr::addIdListLeaf(L"_ID", Q.mainIds, node);
    cells << Mgr::addBoolLeaf(L"_Operator", sub.subtract(), node);
    cells << Mgr::addRealLeaf(L"_A", Q.width * L, node);
    cells << Mgr::addRealLeaf(L"_B", Q.depth * L, node);
    cells << Mgr::addRealLeaf(L"_C", Q.thickness * L, node);
    cells << Mgr::addRealLeaf(L"_Height", Q.height * L, node);
}

void writeMemberCells(qntout::FirstFailure& cells, const QzQntColumnData& Q, const QzQntSubAreaData& sub, double n,
                      double L, double A, double V, QzAttrNode* node) {
    writeMemberSizes(cells, Q, sub, L, node);
    cells << Mgr::addRealLeaf(L"_GirthedArea", n * Q.area * A, node);
    cells << Mgr::addRealLeaf(L"_Volume", n * Q.volume * V, node);
    cells << Mgr::addRealLeaf(L"_FootingArea", n * Q.footingArea * A, node);
    cells << Mgr::addRealLeaf(L"_Circumference", n * Q.circumference * L, node);
}

void writeMemberCells(qntout::FirstFailure& cells, const QzQntBeamData& Q, const QzQntSubAreaData& sub, double n,
                      double L, double A, double V, QzAttrNode* node) {
    writeMemberSizes(cells, Q, sub, L, node);
    cells << Mgr::addRealLeaf(L"_FreeSurface", n * Q.freeSurface * A, node);
    cells << Mgr::addRealLeaf(L"_UpperFace", n * Q.upperFace * A, node);
    cells << Mgr::addRealLeaf(L"_Volume", n * Q.volume * V, node);
    cells << Mgr::addRealLeaf(L"_GirthedArea", n * Q.area * A, node);
    cells << Mgr::addRealLeaf(L"_FrontFaces", n * Q.frontFaces * A, node);
    cells << Mgr::addRealLeaf(L"_Circumference", n * Q.circumference * L, node);
}

} // namespace

template <class Member>
Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputMembers(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                             bool* wpWritten) {
    using Kind = MemberKind<Member>;
    *wpWritten = false;
    qntout::setTypeKey(*node, Kind::key());
    QzArray<QzQntEntityData> groups;
    if (groupEqualSubAreaRecords(records, Kind::code, groups) == qntout::kNoMemory) return qntout::kNoMemory;
    const double L = mLengthFactor, A = mAreaFactor, V = mVolumeFactor;
    const auto mainOf = [](const QzQntEntityData& g) -> const Member* {
        const QzArray<QzQntSubAreaData>& subs = g.subAreaArray();
        return subs.GetSize() != 0 ? dynamic_cast<const Member*>(subs[0].quantities()) : nullptr;
    };
    // A group whose main or own record is of another class has nothing to read.
    const auto belongs = [&](const JnStoryData& story, const QzQntEntityData& g) {
        const Member* M = mainOf(g);
        return M != nullptr && dynamic_cast<const Member*>(g.quantities()) != nullptr && storyHolds(story, *M);
    };
    const auto write = [&](const QzQntEntityData& g, QzAttrNode& storyNode) {
        const Member& M = *mainOf(g);
        const Member& E = *dynamic_cast<const Member*>(g.quantities());
        const double n = qntout::countOf(M);
        QzAttrNode* element = qntout::newTextNode(L"_Style", styleText(M.styleName, g.entityId().getId()));
        if (element == nullptr) return qntout::kNoMemory;
        qntout::FirstFailure cells;
        cells << addShortLeaf(L"_Number", static_cast<short>(M.mainIds.GetSize()), element);
        cells << addTextLeaf(L"_Description", M.description, element);
        for (const QzQntSubAreaData& sub : g.subAreaArray()) {
            QzAttrNode* subNode = qntout::newTextNode(L"_SubArea", sub.name());
            if (subNode == nullptr) {
                cells << qntout::kNoMemory;
                continue;
            }
            // A sub-area of another class keeps its name and no cells.
            if (const auto* Q = dynamic_cast<const Member*>(sub.quantities()))
                writeMemberCells(cells, *Q, sub, n, L, A, V, subNode);
            element->addChild(subNode);
        }
        cells << addTextLeaf(L"_Material", M.material, element);
        cells << addTextLeaf(L"_Notes", M.notes, element);
        cells << addTextLeaf(L"_RefurbishState", refurbishStateText(M.objectId), element);
        cells << qntout::addElementWorkPositions(E, n, element, *wpWritten, Kind::total);
        cells << outputPropertySets(&E, element);
        return qntout::adoptUnlessFailed(cells.status(), element, storyNode);
    };
    return qntout::writeStories(stories(), groups, *node, belongs, write);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputColumns(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                             bool* wpWritten) {
    return outputMembers<QzQntColumnData>(records, node, wpWritten);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputBeams(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                           bool* wpWritten) {
    return outputMembers<QzQntBeamData>(records, node, wpWritten);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::output2dElements(const QzArray<QzQntEntityData>& records,
                                                                QzAttrNode* node, bool* wpWritten) {
    *wpWritten = false;
    qntout::setTypeKey(*node, L"_2dElements");
    qntout::OwnedRecords merged;
    if (groupEqualRecords(records, QzQntEntityType::k2dElement, merged.list) == qntout::kNoMemory)
        return qntout::kNoMemory;
    const double L = mLengthFactor, A = mAreaFactor;
    for (const QzQuantitiesData* r : merged.list) {
        const auto* R = dynamic_cast<const QzQnt2dElementsData*>(r);
        if (R == nullptr) continue;
        QzAttrNode* element = qntout::newShortNode(L"_Type", static_cast<short>(R->kind));
        if (element == nullptr) return qntout::kNoMemory;
        const double n = qntout::countOf(*R);
        // The cells the bill cannot do without stop the branch when they cannot be made.
        const Korv::ErrorStatus es = qntout::firstFailure(
            [&] { return addShortLeaf(L"_Number", static_cast<short>(R->mainIds.GetSize()), element); },
            [&] { return addIdListLeaf(L"_ID", R->mainIds, element); },
            [&] { return addTextLeaf(L"_Description", descriptionOf(records, R->objectId), element); },
            [&] { return addTextLeaf(L"_RefurbishState", refurbishStateText(R->objectId), element); },
            [&] { return addRealLeaf(L"_Area", n * R->area * A, element); },
            [&] { return addRealLeaf(L"_Length", R->length * L, element); },
            [&] { return qntout::addElementWorkPositions(*R, n, element, *wpWritten); },
            [&] { return addTextLeaf(L"_DtlCompName", R->dtlCompName, element); },
            [&] { return addTextLeaf(L"_DtlCompValue", R->dtlCompValue, element); },
            [&] { return outputPropertySets(R, element); });
        if (qntout::adoptUnlessFailed(es, element, *node) != Korv::eOk) return es;
    }
    return Korv::eOk;
}
