/// \file The door, window and opening branches: one element per group of equal
/// fillings under its story. Doors and windows are keyed by style and carry the
/// element's sketch; openings are keyed by their shape and identified by their object.
#include "OutputCells.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "core/ZevaQntSupportFiles.h"

namespace {

using Mgr = JnDbQntOutputCalcManagerImp;

template <class Filling>
struct FillingKind;
template <>
struct FillingKind<QzQntDoorData> {
    static constexpr QzQntEntityType code = QzQntEntityType::kDoor;
    static const wchar_t* key() { return L"Doors"; }
};
template <>
struct FillingKind<QzQntWindowData> {
    static constexpr QzQntEntityType code = QzQntEntityType::kWindow;
    static const wchar_t* key() { return L"Windows"; }
};
template <>
struct FillingKind<QzQntOpeningData> {
    static constexpr QzQntEntityType code = QzQntEntityType::kOpening;
    static const wchar_t* key() { return L"Opening"; }
};

/// The sizes and totals every filling writes; `depth` (doors: the wall's depth
/// at the door) goes before the rise, `wallDepth` (openings) after it.
struct FillingSizes {
    const double* depth = nullptr;
    const double* wallDepth = nullptr;
    bool volume = false;
};

void writeFillingMeasures(qntout::FirstFailure& cells, const QzQntFilingData& R, const FillingSizes& s, double L,
                          double A, double V, QzAttrNode* node) {
    const double n = qntout::countOf(R);
    cells << Mgr::addRealLeaf(L"_Width", R.width * L, node);
    cells << Mgr::addRealLeaf(L"_Height", R.height * L, node);
    if (s.depth != nullptr) cells << Mgr::addRealLeaf(L"_Depth", *s.depth * L, node);
    cells << Mgr::addRealLeaf(L"_Rise", R.rise * L, node);
    if (s.wallDepth != nullptr) cells << Mgr::addRealLeaf(L"_Depth", *s.wallDepth * L, node);
    cells << Mgr::addRealLeaf(L"_Area", n * R.area * A, node);
    if (s.volume) cells << Mgr::addRealLeaf(L"_Volume", n * R.volume * V, node);
    cells << Mgr::addRealLeaf(L"_Circumference", n * R.circumference * L, node);
}

/// Doors and windows: sketch, count, texts, sizes.
void writeStyledFilling(qntout::FirstFailure& cells, const QzQntWindowData& R, const CString& state,
                        const double* depth, double L, double A, double V, QzAttrNode* node) {
    cells << Mgr::addIntLeaf(L"_Number", static_cast<int>(R.mainIds.GetSize()), node);
    cells << Mgr::addTextLeaf(L"_Description", R.description, node);
    cells << Mgr::addTextLeaf(L"_Material", R.material, node);
    cells << Mgr::addIdListLeaf(L"_ID", R.mainIds, node);
    cells << Mgr::addTextLeaf(L"_RefurbishState", state, node);
    cells << Mgr::addTextLeaf(L"_Notes", R.notes, node);
    FillingSizes sizes;
    sizes.depth = depth;
    writeFillingMeasures(cells, R, sizes, L, A, V, node);
}

void writeFillingCells(qntout::FirstFailure& cells, const QzQntDoorData& R, const CString& state, double L, double A,
                       double V, QzAttrNode* node) {
    writeStyledFilling(cells, R, state, &R.depth, L, A, V, node);
}
void writeFillingCells(qntout::FirstFailure& cells, const QzQntWindowData& R, const CString& state, double L, double A,
                       double V, QzAttrNode* node) {
    writeStyledFilling(cells, R, state, nullptr, L, A, V, node);
}
void writeFillingCells(qntout::FirstFailure& cells, const QzQntOpeningData& R, const CString& state, double L, double A,
                       double V, QzAttrNode* node) {
    cells << Mgr::addIntLeaf(L"_Number", static_cast<int>(R.mainIds.GetSize()), node);
    cells << Mgr::addIdListLeaf(L"_ID", R.mainIds, node);
    cells << Mgr::addShortLeaf(L"_RecessType", R.recessType, node);
    cells << Mgr::addTextLeaf(L"_RefurbishState", state, node);
    cells << Mgr::addTextLeaf(L"_Notes", R.notes, node);
    FillingSizes sizes;
    sizes.wallDepth = &R.wallDepth;
    sizes.volume = true;
    writeFillingMeasures(cells, R, sizes, L, A, V, node);
}

/// The door's own cells, after its work positions.
void writeDoorOnly(qntout::FirstFailure& cells, const QzQntDoorData& R, QzAttrNode* node) {
    cells << Mgr::addBoolLeaf(L"_Stop", R.stop, node);
    cells << Mgr::addTextLeaf(L"_FireRating", R.fireRating, node);
    cells << Mgr::addShortLeaf(L"_FrameType", R.frameType, node);
    cells << Mgr::addShortLeaf(L"_Hardware", R.hardware, node);
}
void writeDoorOnly(qntout::FirstFailure&, const QzQntWindowData&, QzAttrNode*) {}
void writeDoorOnly(qntout::FirstFailure&, const QzQntOpeningData&, QzAttrNode*) {}

/// An opening's node: keyed by its shape, identified by its object.
QzAttrNode* newFillingNode(qntout::FirstFailure&, const QzQntOpeningData& R, ZevaIfRefurbish*, const CString&) {
    const QzDbObjectId id(R.objectId, KvDbHandle(), QzArray<KvDbHandle>());
    return qntout::newShortNode(L"_Shape", R.shape, &id);
}
/// A door's or window's node: keyed by its style, first cell the sketch's object.
QzAttrNode* newFillingNode(qntout::FirstFailure& cells, const QzQntWindowData& R, ZevaIfRefurbish* refurbish,
                           const CString& reused) {
    // A style already marked as re-used is not marked twice.
    CString style = R.styleName;
    if (style.Find(reused) < 0 && qntout::isReusedObject(refurbish, R.objectId)) style += reused;
    QzAttrNode* element = qntout::newTextNode(L"_Style", style);
    if (element != nullptr)
        cells << Mgr::addUInt64Leaf(L"_Sketch", static_cast<unsigned long long>(R.objectId.asOldId()), element);
    return element;
}

} // namespace

template <class Filling>
Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputFillings(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                              bool* wpWritten) {
    using Kind = FillingKind<Filling>;
    constexpr bool opening = Kind::code == QzQntEntityType::kOpening;
    *wpWritten = false;
    qntout::setTypeKey(*node, Kind::key());
    qntout::OwnedRecords merged;
    if (groupEqualRecords(records, Kind::code, merged.list) == qntout::kNoMemory) return qntout::kNoMemory;
    const double L = mLengthFactor, A = mAreaFactor, V = mVolumeFactor;
    const CString reused = qnt::moduleCString(8252);
    const auto belongs = [&](const JnStoryData& story, const QzQuantitiesData* r) {
        return dynamic_cast<const Filling*>(r) != nullptr && (opening ? r->story == story.name : storyHolds(story, *r));
    };
    const auto write = [&](const QzQuantitiesData* r, QzAttrNode& storyNode) {
        const Filling& R = *dynamic_cast<const Filling*>(r);
        qntout::FirstFailure cells;
        QzAttrNode* element = newFillingNode(cells, R, outputRefurbish(), reused);
        if (element == nullptr) return qntout::kNoMemory;
        writeFillingCells(cells, R, refurbishStateText(R.objectId), L, A, V, element);
        cells << qntout::addElementWorkPositions(R, qntout::countOf(R), element, *wpWritten);
        writeDoorOnly(cells, R, element);
        cells << outputPropertySets(&R, element);
        return qntout::adoptUnlessFailed(cells.status(), element, storyNode);
    };
    return qntout::writeStories(stories(), merged.list, *node, belongs, write);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputDoors(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                           bool* wpWritten) {
    return outputFillings<QzQntDoorData>(records, node, wpWritten);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputWindows(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                             bool* wpWritten) {
    return outputFillings<QzQntWindowData>(records, node, wpWritten);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputOpenings(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                              bool* wpWritten) {
    return outputFillings<QzQntOpeningData>(records, node, wpWritten);
}
