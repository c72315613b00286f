/// \file The roof branch: every roof its own element, keyed by its shape and
/// identified by its object, with one node per sub-area (the roof first, then the
/// parts that subtract from it). The slopes of a dormer's roof come from the roof
/// module when it is loaded.
#include "OutputCells.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "qelarch/QelDbMassElem.h"

namespace {

/// The shape of a roof that a dormer generated.
constexpr int kDormerRoofShape = 10;

/// The dormer's slope text for a roof of a dormer; empty when the roof module is
/// absent, the object is no mass element or it belongs to no dormer.
CString dormerSlopes(ZevaIfDormex* roofService, const KvDbObjectId& id) {
    if (roofService == nullptr) return CString();
    QelDbMassElem* element = nullptr;
    if (kvdbOpenObject(element, id, KvDb::kForRead) != Korv::eOk) return CString();
    CString text;
    KvDbObjectId dormer;
    if (roofService->getDormerOfRoof(element, dormer)) text = roofService->getDormerRoofText(element);
    element->close();
    return text;
}

} // namespace

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputRoofs(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                           bool* wpWritten) {
    *wpWritten = false;
    qntout::setTypeKey(*node, L"Roofs");
    // Asked for afresh on every call: the roof module may come and go.
    ZevaIfDormex* roofService = queryIfDormex();
    const double L = mLengthFactor, A = mAreaFactor, V = mVolumeFactor;
    qntout::FirstFailure cells;
    for (const QzQntEntityData& X : records) {
        const QzArray<QzQntSubAreaData>& subs = X.subAreaArray();
        if (X.type() != QzQntEntityType::kRoof || subs.GetSize() == 0) continue;
        // A roof whose main or own record is of another class has nothing to read.
        const auto* M = dynamic_cast<const QzQntRoofData*>(subs[0].quantities());
        const auto* E = dynamic_cast<const QzQntRoofData*>(X.quantities());
        if (M == nullptr || E == nullptr) continue;
        CString slopes;
        if (M->shape == kDormerRoofShape) slopes = dormerSlopes(roofService, X.entityId().getId());
        if (slopes.IsEmpty()) slopes = formatRealList(M->angles);
        if (slopes.IsEmpty()) {
            QzArray<double> one;
            one.Add(M->angle);
            slopes = formatRealList(one);
        }
        const QzDbObjectId roofId(M->objectId, KvDbHandle(), QzArray<KvDbHandle>());
        QzAttrNode* element = qntout::newShortNode(L"_Shape", static_cast<short>(M->shape), &roofId);
        if (element == nullptr) {
            cells << qntout::kNoMemory;
            continue;
        }
        cells << addShortLeaf(L"_Type", static_cast<short>(M->shape), element);
        cells << addTextLeaf(L"_RefurbishState", refurbishStateText(M->objectId), element);
        cells << addTextLeaf(L"_Notes", M->notes, element);
        cells << addTextLeaf(L"_Material", M->material, element);
        // Roof work positions are neither counted nor converted.
        cells << qntout::addElementWorkPositions(*E, 1.0, element, *wpWritten);
        for (INT_PTR m = 0; m < subs.GetSize(); ++m) {
            const QzQntSubAreaData& sub = subs[m];
            if (m > 0 && sub.subEntity() == zeva::kSubAreaRoof && !sub.subtract() && sub.type() != 3) continue;
            const auto* R = m == 0 ? M : dynamic_cast<const QzQntRoofData*>(sub.quantities());
            if (R == nullptr) continue;
            QzAttrNode* subNode = qntout::newTextNode(L"_SubArea", sub.name());
            if (subNode == nullptr) {
                cells << qntout::kNoMemory;
                continue;
            }
            if (sub.type() != 3) cells << addIdListLeaf(L"_ID", R->mainIds, subNode);
            cells << addBoolLeaf(L"_Operator", sub.subtract(), subNode);
            if (m == 0) {
                cells << addTextLeaf(L"_Angle", slopes, subNode);
                cells << addRealLeaf(L"_Elevation", M->elevation * L, subNode);
                cells << addRealLeaf(L"_RidgeHeight", M->ridgeHeight * L, subNode);
                cells << addRealLeaf(L"_Extension", M->extension * L, subNode);
                cells << addRealLeaf(L"_GableExtension", M->gableExtension * L, subNode);
                cells << addRealLeaf(L"_GableLength", M->gableLength * L, subNode);
                cells << addRealLeaf(L"_Thickness", M->thickness * L, subNode);
                cells << addRealLeaf(L"_Volume", M->volume * V, subNode);
                cells << addRealLeaf(L"_EaveLength", M->eaveLength * L, subNode);
                cells << addRealLeaf(L"_RidgeLength", M->ridgeLength * L, subNode);
                cells << addRealLeaf(L"_HipRafterLength", M->hipRafterLength * L, subNode);
                cells << addRealLeaf(L"_LengthValley", M->valleyLength * L, subNode);
                cells << addRealLeaf(L"_InteriorSurface", M->interiorSurface * A, subNode);
                cells << addRealLeaf(L"_ExteriorSurface", M->exteriorSurface * A, subNode);
            } else {
                // A part subtracting from the roof: its volume and surfaces, no lengths.
                const double k = R->mainIds.GetSize() != 0 ? qntout::countOf(*R) : 1.0;
                for (const wchar_t* zero : {L"_Angle", L"_Elevation", L"_RidgeHeight", L"_Extension",
                                            L"_GableExtension", L"_GableLength", L"_Thickness"})
                    cells << addRealLeaf(zero, 0.0, subNode);
                cells << addRealLeaf(L"_Volume", k * R->volume * V, subNode);
                for (const wchar_t* zero : {L"_EaveLength", L"_RidgeLength", L"_HipRafterLength", L"_LengthValley"})
                    cells << addRealLeaf(zero, 0.0, subNode);
                cells << addRealLeaf(L"_InteriorSurface", k * R->interiorSurface * A, subNode);
                cells << addRealLeaf(L"_ExteriorSurface", k * R->exteriorSurface * A, subNode);
            }
            element->addChild(subNode);
        }
        cells << outputPropertySets(E, element);
        node->addChild(element);
    }
    return cells.status();
}
