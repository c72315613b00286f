/// \file The slab and roof-slab branches: one element per group of equal slabs,
/// one node per ply of its style, and in each ply one node per sub-area (the
/// slab itself, its parts and the slabs cutting into it).
#include <cmath>

#include "OutputCells.h"
#include "core/ZevaQntSupportFiles.h"
#include "qelarch/QelDbComponentStyles.h"

namespace {

using Mgr = JnDbQntOutputCalcManagerImp;

/// What a slab or roof-slab writer reads of a ply, or of a part's own record.
struct SlabMeasures {
    double thickness = 0, surface = 0, exterior = 0, interior = 0, volume = 0, sideArea = 0, circumference = 0;
};

SlabMeasures measuresOf(const QzQntSlabPlyData& p) {
    return {p.thickness, p.surface, 0.0, 0.0, p.volume, p.sideArea, p.circumference};
}
SlabMeasures measuresOf(const QzQntRoofSlabPlyData& p) {
    return {p.thickness, p.surface, p.exteriorSurface, p.interiorSurface, p.volume, p.sideArea, p.circumference};
}
SlabMeasures measuresOf(const QzQntSlabData& r) {
    return {r.thickness, r.area, 0.0, 0.0, r.volume, r.sideArea, r.circumference};
}
SlabMeasures measuresOf(const QzQntRoofSlabData& r) {
    return {r.thickness, r.area, r.exteriorSurface, r.interiorSurface, r.volume, r.sideArea, r.circumference};
}

template <class Slab>
struct LayeredKind;
template <>
struct LayeredKind<QzQntSlabData> {
    using Ply = QzQntSlabPlyData;
    static constexpr QzQntEntityType code = QzQntEntityType::kSlab;
    static constexpr bool roof = false;
    static const wchar_t* key() { return L"Slabs"; }
    static KvRxClass* styleClass() { return QelDbSlabStyle::desc(); }
    static bool cutsInto(int subEntity) { return subEntity == zeva::kSubAreaSlab; }
};
template <>
struct LayeredKind<QzQntRoofSlabData> {
    using Ply = QzQntRoofSlabPlyData;
    static constexpr QzQntEntityType code = QzQntEntityType::kRoofSlab;
    static constexpr bool roof = true;
    static const wchar_t* key() { return L"RoofSlabs"; }
    static KvRxClass* styleClass() { return QelDbRoofSlabStyle::desc(); }
    static bool cutsInto(int subEntity) {
        return subEntity == zeva::kSubAreaSlab || subEntity == zeva::kSubAreaRoofSlab;
    }
};

/// The measured cells of a sub-area: the slab's own ply, a part of it, or a slab
/// cutting into it; `count` multiplies every total, never the thickness.
void writeSlabCells(qntout::FirstFailure& cells, bool roof, const QzArray<unsigned int>& ids,
                    const QzQntSubAreaData& sub, int ply, const SlabMeasures& m, double count, double L, double A,
                    double V, QzAttrNode* node) {
    cells << Mgr::addIdListLeaf(L"_ID", ids, node);
    cells << Mgr::addBoolLeaf(L"_Operator", sub.subtract(), node);
    cells << Mgr::addRealLeaf(L"_Thickness", m.thickness * L, node);
    if (!roof) cells << Mgr::addBoolLeaf(L"_VOBSurface", sub.vobArea(ply), node);
    cells << Mgr::addRealLeaf(L"_Surface", count * m.surface * A, node);
    if (roof) {
        cells << Mgr::addRealLeaf(L"_ExteriorSurface", count * m.exterior * A, node);
        cells << Mgr::addRealLeaf(L"_InteriorSurface", count * m.interior * A, node);
    } else {
        cells << Mgr::addBoolLeaf(L"_VOBVolume", sub.vobVolume(ply), node);
    }
    cells << Mgr::addRealLeaf(L"_Volume", count * m.volume * V, node);
    cells << Mgr::addRealLeaf(L"_SideArea", count * m.sideArea * A, node);
    cells << Mgr::addRealLeaf(L"_Circumference", count * m.circumference * L, node);
}

/// Roof slabs carry their slope and heights on the first sub-area of every ply.
void writeRoofSlabPosition(qntout::FirstFailure&, const QzQntSlabData&, double, QzAttrNode*) {}
void writeRoofSlabPosition(qntout::FirstFailure& cells, const QzQntRoofSlabData& M, double L, QzAttrNode* node) {
    cells << Mgr::addRealLeaf(L"_Angle", M.angle, node);
    cells << Mgr::addRealLeaf(L"_Elevation", M.elevation * L, node);
    cells << Mgr::addRealLeaf(L"_RidgeHeight", M.ridgeHeight * L, node);
    cells << Mgr::addRealLeaf(L"_Extension", M.extension * L, node);
}

} // namespace

template <class Slab>
Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputLayered(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                             bool* wpWritten) {
    using Kind = LayeredKind<Slab>;
    using Ply = typename Kind::Ply;
    *wpWritten = false;
    qntout::setTypeKey(*node, Kind::key());
    QzArray<QzQntEntityData> groups;
    if (groupEqualSubAreaRecords(records, Kind::code, groups) == qntout::kNoMemory) return qntout::kNoMemory;
    const CString t5075 = qnt::moduleCString(5075), t5077 = qnt::moduleCString(5077);
    const double L = mLengthFactor, A = mAreaFactor, V = mVolumeFactor;
    // Groups whose main or own record is of another class are not written: there is
    // nothing to read their plies from.
    const auto mainOf = [](const QzQntEntityData& g) -> const Slab* {
        const QzArray<QzQntSubAreaData>& subs = g.subAreaArray();
        return subs.GetSize() != 0 ? dynamic_cast<const Slab*>(subs[0].quantities()) : nullptr;
    };
    const auto belongs = [&](const JnStoryData& story, const QzQntEntityData& g) {
        const Slab* M = mainOf(g);
        return M != nullptr && dynamic_cast<const Slab*>(g.quantities()) != nullptr && storyHolds(story, *M);
    };
    const auto write = [&](const QzQntEntityData& g, QzAttrNode& storyNode) {
        const Slab& M = *mainOf(g);
        const Slab& E = *dynamic_cast<const Slab*>(g.quantities());
        const QzArray<QzQntSubAreaData>& subs = g.subAreaArray();
        const double n = qntout::countOf(M);
        QzAttrNode* element = qntout::newTextNode(L"_Style", styleText(M.styleName, g.entityId().getId()));
        if (element == nullptr) return qntout::kNoMemory;
        qntout::FirstFailure cells;
        cells << addTextLeaf(L"_Description", M.description, element);
        QzArray<short> renewedPlies;
        qntout::styleRefurbishPlies(outputRefurbish(), Kind::styleClass(), M.styleName, renewedPlies);
        for (INT_PTR l = 0; l < M.plies.GetSize(); ++l) {
            const Ply& P = M.plies[l];
            const int ply = static_cast<int>(l);
            QzAttrNode* plyNode = qntout::newTextNode(L"_Ply", P.componentName);
            if (plyNode == nullptr) {
                cells << qntout::kNoMemory;
                continue;
            }
            for (INT_PTR m = 0; m < subs.GetSize(); ++m) {
                const QzQntSubAreaData& sub = subs[m];
                if (sub.ply() != -1 && sub.ply() != l) continue;
                QzAttrNode* subNode = qntout::newTextNode(L"_SubArea", sub.name());
                if (subNode == nullptr) {
                    cells << qntout::kNoMemory;
                    continue;
                }
                bool keep = true;
                const auto* R = dynamic_cast<const Slab*>(sub.quantities());
                if (m == 0) {
                    CString state = refurbishStateText(M.objectId);
                    if (state == t5077 && renewedPlies.contains(static_cast<short>(P.index))) state = t5075;
                    cells << addShortLeaf(L"_PlyIndex", static_cast<short>(P.index), subNode);
                    cells << addTextLeaf(L"_Material", P.material, subNode);
                    writeRoofSlabPosition(cells, M, L, subNode);
                    cells << addTextLeaf(L"_RefurbishState", state, subNode);
                    writeSlabCells(cells, Kind::roof, M.mainIds, sub, ply, measuresOf(P), n, L, A, V, subNode);
                    if (l < E.plies.GetSize())
                        cells << qntout::addPlyWorkPositions(E, E.plies[l], n, subNode, *wpWritten);
                } else if (sub.type() == 3) {
                    // A part of the slab: its own measures, counted like the group.
                    if (R != nullptr)
                        writeSlabCells(cells, Kind::roof, R->mainIds, sub, ply, measuresOf(*R), n, L, A, V, subNode);
                } else if (sub.type() == 2 && Kind::cutsInto(sub.subEntity())) {
                    // A slab cutting into this one, counted by its own numbers; one
                    // that does not reach the ply (or has no such ply) is left out.
                    const Ply* RP = R != nullptr && l < R->plies.GetSize() ? &R->plies[l] : nullptr;
                    const auto tiny = [](double v) { return std::fabs(v) - 1e-6 <= 1e-6; };
                    keep = RP != nullptr && !(Kind::roof && !sub.vobArea(ply) && !sub.vobVolume(ply)) &&
                           !(tiny(RP->surface) && tiny(RP->volume));
                    if (keep)
                        writeSlabCells(cells, Kind::roof, R->mainIds, sub, ply, measuresOf(*RP), qntout::countOf(*R), L,
                                       A, V, subNode);
                }
                if (keep) plyNode->addChild(subNode);
                else delete subNode;
            }
            element->addChild(plyNode);
        }
        cells << addShortLeaf(L"_Number", static_cast<short>(roundToInt(n)), element);
        cells << addTextLeaf(L"_Notes", M.notes, element);
        cells << qntout::addLayeredWorkPositions(E, E.plies, n, element, *wpWritten);
        cells << outputPropertySets(&E, element);
        return qntout::adoptUnlessFailed(cells.status(), element, storyNode);
    };
    return qntout::writeStories(stories(), groups, *node, belongs, write);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputSlabs(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                           bool* wpWritten) {
    return outputLayered<QzQntSlabData>(records, node, wpWritten);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputRoofSlabs(const QzArray<QzQntEntityData>& records,
                                                               QzAttrNode* node, bool* wpWritten) {
    return outputLayered<QzQntRoofSlabData>(records, node, wpWritten);
}
