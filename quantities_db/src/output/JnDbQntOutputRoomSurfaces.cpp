/// \file The room-surface branches: below each room one node per wall, floor or
/// ceiling surface and one per part of it (the surface itself, the fillings,
/// polylines, beams and columns that add to or cut into it), with the cumulated
/// price; wall surfaces also total their windows and window assemblies.
#include <algorithm>
#include <cmath>
#include <vector>

#include "OutputCells.h"
#include "OutputServices.h"
#include "ZevaQuantitiesDb/JnDbQntOutputRoomCalcManagerImp.h"
#include "ZevaQuantitiesDb/QzQntData.h"

namespace {

using RoomMgr = JnDbQntOutputRoomCalcManagerImp;

/// The entity type of a wall surface whose room reduction does not apply.
constexpr QzQntEntityType kUnreducedSurface = QzQntEntityType::kVirtualBoundary;

/// One row of a wall surface, in output units.
struct WallRow {
    const QzArray<unsigned int>* ids = nullptr;
    int roomId = 0;
    CString material;
    bool subtract = false;
    double lengthOrWidth = 0, height = 0, rise = 0, vob = 0, area = 0, innerReveal = 0;
};

void writeWallRow(qntout::FirstFailure& cells, const WallRow& row, QzAttrNode* node) {
    cells << RoomMgr::addIdListLeaf(L"_ID", *row.ids, node);
    if (row.roomId != 0) cells << RoomMgr::addIntLeaf(L"_RoomID", row.roomId, node);
    cells << RoomMgr::addTextLeaf(L"_SurfaceMaterial", row.material, node);
    cells << RoomMgr::addBoolLeaf(L"_Operator", row.subtract, node);
    cells << RoomMgr::addRealLeaf(L"_LengthOrWidth", row.lengthOrWidth, node);
    cells << RoomMgr::addRealLeaf(L"_Height", row.height, node);
    cells << RoomMgr::addRealLeaf(L"_Rise", row.rise, node);
    cells << RoomMgr::addRealLeaf(L"_VOBArea", row.vob, node);
    cells << RoomMgr::addRealLeaf(L"_Area", row.area, node);
    cells << RoomMgr::addRealLeaf(L"_InnerReveal", row.innerReveal, node);
    cells << RoomMgr::addRealLeaf(L"_OuterReveal", 0.0, node);
}

/// The VOB flag of a surface part as an area: 0, or one square unit of output.
double vobArea(const QzQntSubAreaData& sub, double L2) { return sub.vobArea(0) ? L2 : 0.0; }

/// One "_SubArea" node per part of the surface, filled by `fill` (part, position,
/// node); every part's price counts, also of those without cells. The surface's price.
template <class Fill>
double writeSurfaceParts(qntout::FirstFailure& cells, const RoomMgr& mgr, const QzQntRoomData* calcRoom,
                         const QzQntSubEntityData& S, QzAttrNode* surface, Fill fill) {
    double price = 0.0;
    const QzArray<QzQntSubAreaData>& subs = S.subAreaArray();
    for (INT_PTR k = 0; k < subs.GetSize(); ++k) {
        const QzQntSubAreaData& A = subs[k];
        price += mgr.totalPriceCumulated(calcRoom, S, k > 0 ? &A : nullptr);
        QzAttrNode* part = qntout::newTextNode(L"_SubArea", A.name());
        if (part == nullptr) {
            cells << qntout::kNoMemory;
            continue;
        }
        fill(A, k, part);
        surface->addChild(part);
    }
    return price;
}

} // namespace

Korv::ErrorStatus JnDbQntOutputRoomCalcManagerImp::outputFloorSurfaces(const JnDbQntRoomCalculationData& data, int kind,
                                                                       QzAttrNode* node) {
    initUnitFactors();
    const double L2 = mLengthFactor * mLengthFactor;
    qntout::setTypeKey(*node, kind == kSlabSurfaces ? L"_SlabSurfaces" : L"_FloorSurfaces");
    const wchar_t* finishKey = kind == kSlabSurfaces ? L"_SlabFinish" : L"_FloorFinish";
    qntout::FirstFailure cells;
    writeRoomTree(cells, data, node, [&](const JnRoomData& room, const QzQntRoomData* calcRoom, QzAttrNode* roomNode) {
        QzArray<QzQntSubEntityData> list;
        double reduction = 0.0;
        cells << collectRoomSubEntities(room, data, kind, list, reduction);
        for (INT_PTR j = 0; j < list.GetSize(); ++j) {
            const QzQntSubEntityData& S = list[j];
            QzAttrNode* surface = qntout::newTextNode(L"_AreaName", S.description());
            if (surface == nullptr) {
                cells << qntout::kNoMemory;
                continue;
            }
            const auto* slab = dynamic_cast<const QzQntSlabData*>(S.quantities());
            const bool polylineSurface = dynamic_cast<const QzQntPLineData*>(S.quantities()) != nullptr;
            const double price = writeSurfaceParts(
                cells, *this, calcRoom, S, surface, [&](const QzQntSubAreaData& A, INT_PTR k, QzAttrNode* part) {
                    const int code = A.subEntity();
                    const QzQuantitiesData* q = A.quantities();
                    const auto* filling = code >= zeva::kSubAreaDoor && code <= zeva::kSubAreaWindow
                                              ? dynamic_cast<const QzQntFilingData*>(q)
                                              : nullptr;
                    const auto* pline = code == zeva::kSubAreaPolyline || code == zeva::kSubAreaRoom
                                            ? dynamic_cast<const QzQntPLineData*>(q)
                                            : nullptr;
                    const auto* beam = code == zeva::kSubAreaBeam ? dynamic_cast<const QzQntBeamData*>(q) : nullptr;
                    const auto* column =
                        code == zeva::kSubAreaColumn ? dynamic_cast<const QzQntColumnData*>(q) : nullptr;
                    const QzQuantitiesData* R = filling;
                    if (R == nullptr) R = pline;
                    if (R == nullptr) R = beam;
                    if (R == nullptr) R = column;
                    if (A.type() >= 1 && A.type() <= 3 && R != nullptr) {
                        // A part counts its numbers (equal pieces merged carry one each). A piece without
                        // a number, such as the floor a wall inside the room stands on (the room's own
                        // sub-area), is still one piece, as the bills and the room XML count it.
                        const double c = qntPieces(R);
                        const double area = filling != nullptr ? filling->area
                                            : pline != nullptr ? pline->area
                                            : beam != nullptr  ? beam->area
                                                               : column->footingArea;
                        cells << addIdListLeaf(L"_ID", R->mainIds, part);
                        cells << addShortLeaf(L"_Number", static_cast<short>(c), part);
                        cells << addTextLeaf(finishKey, filling != nullptr && A.type() == 1 ? S.surface() : A.surface(),
                                             part);
                        if (filling != nullptr && !polylineSurface && code != 2) {
                            // The threshold belongs to the surface's first part only.
                            const double t = slab != nullptr && j == 0 && k == 0 ? slab->thresholdArea : 0.0;
                            cells << addRealLeaf(L"_ThresholdArea", t * L2, part);
                        }
                        cells << addBoolLeaf(L"_Operator", A.subtract(), part);
                        cells << addBoolLeaf(L"_Dimension", true, part);
                        cells << addRealLeaf(L"_VOBArea", vobArea(A, L2), part);
                        cells << addRealLeaf(L"_Area", area * L2 * c, part);
                    }
                });
            cells << addRealLeaf(L"_TotalPriceCumulated", price, surface);
            roomNode->addChild(surface);
        }
    });
    return cells.status();
}

Korv::ErrorStatus JnDbQntOutputRoomCalcManagerImp::outputWallSurfaces(const JnDbQntRoomCalculationData& data,
                                                                      QzAttrNode* node) {
    initUnitFactors();
    const double L = mLengthFactor, L2 = L * L;
    qntout::setTypeKey(*node, L"_WallSurfaces");
    qntout::FirstFailure cells;
    writeRoomTree(cells, data, node, [&](const JnRoomData& room, const QzQntRoomData* calcRoom, QzAttrNode* roomNode) {
        QzArray<QzQntSubEntityData> list;
        double reduction = 0.0;
        cells << collectRoomSubEntities(room, data, kWallSurfaces, list, reduction);
        for (const QzQntSubEntityData& S : list) {
            QzAttrNode* surface = qntout::newTextNode(L"_Style", S.description());
            if (surface == nullptr) {
                cells << qntout::kNoMemory;
                continue;
            }
            cells << addShortLeaf(L"_Number", S.number(), surface);
            const auto* W = dynamic_cast<const QzQntWallData*>(S.quantities());
            // Each window row's area on its own: the summary rounds each as the walls sheet shows
            // its row and adds those, so two windows of 2.625 state 5.26, not 5.25 rounded once.
            std::vector<double> windows, assemblies;
            const double price = writeSurfaceParts(
                cells, *this, calcRoom, S, surface, [&](const QzQntSubAreaData& A, INT_PTR k, QzAttrNode* part) {
                    const int code = A.subEntity();
                    const QzQuantitiesData* q = A.quantities();
                    const bool counted = A.type() >= 1 && A.type() <= 3;
                    const auto* filling =
                        counted && (code == zeva::kSubAreaDoor || code == zeva::kSubAreaOpening ||
                                    code == zeva::kSubAreaWindow || code == zeva::kSubAreaWindowAssembly)
                            ? dynamic_cast<const QzQntFilingData*>(q)
                            : nullptr;
                    const auto* pline =
                        counted && code == zeva::kSubAreaPolyline ? dynamic_cast<const QzQntPLineData*>(q) : nullptr;
                    const auto* beam =
                        counted && code == zeva::kSubAreaBeam ? dynamic_cast<const QzQntBeamData*>(q) : nullptr;
                    WallRow row;
                    row.subtract = A.subtract();
                    row.vob = vobArea(A, L2);
                    if (filling != nullptr) {
                        const double c = k == 0 ? S.number() : qntPieces(filling);
                        const double r = k == 0 && S.type() != kUnreducedSurface ? reduction : 0.0;
                        // A reduction above the filling leaves no height (and no area), never a negative
                        // one.
                        const double H = std::max(0.0, filling->height - r) * L;
                        const double K = filling->area * L2;
                        const double cut =
                            std::fabs(filling->height) < 1e-12 ? 0.0 : K * (1.0 - H / (filling->height * L));
                        row.ids = k == 0 && W != nullptr ? &W->mainIds : &filling->mainIds;
                        if (k > 0 && (code == 1 || code == 3 || code == 10)) row.roomId = filling->roomQntId;
                        row.material = k == 0 || A.type() == 1 ? S.surface() : A.surface();
                        row.lengthOrWidth = filling->width * L;
                        row.height = H;
                        row.rise = filling->rise * L;
                        row.area = (K - cut) * c;
                        row.innerReveal = filling->roomRevealArea * L2 * c;
                        writeWallRow(cells, row, part);
                        if (code == 3) windows.push_back(K * c);
                        if (code == 10) assemblies.push_back(K * c);
                    } else if (pline != nullptr || beam != nullptr) {
                        const QzQuantitiesData& R =
                            pline != nullptr ? static_cast<const QzQuantitiesData&>(*pline) : *beam;
                        // A manual piece of the sub-area page has no number and is one piece.
                        const double c = qntPieces(&R);
                        row.ids = &R.mainIds;
                        row.material = A.surface();
                        row.lengthOrWidth = (pline != nullptr ? pline->length : beam->width) * L;
                        row.height = pline != nullptr ? 0.0 : beam->depth * L;
                        row.area = (pline != nullptr ? pline->area : beam->area) * L2 * c;
                        writeWallRow(cells, row, part);
                    }
                });
            for (const auto& total : {std::make_pair(L"_WindowSurfaces", &windows),
                                      std::make_pair(L"_WindowAssemblySurfaces", &assemblies)}) {
                // A surface without such a row still states the kind, at 0.
                if (total.second->empty()) total.second->push_back(0.0);
                for (const double area : *total.second) {
                    QzAttrNode* totalNode = qntout::newTextNode(L"_SubArea", total.first);
                    if (totalNode == nullptr) {
                        cells << qntout::kNoMemory;
                        continue;
                    }
                    cells << addRealLeaf(L"_Area", area, totalNode);
                    surface->addChild(totalNode);
                }
            }
            cells << addRealLeaf(L"_TotalPriceCumulated", price, surface);
            roomNode->addChild(surface);
        }
    });
    return cells.status();
}
