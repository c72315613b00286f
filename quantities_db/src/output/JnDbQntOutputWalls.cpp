/// \file The wall and curtain-wall branches: walls with one node per ply and,
/// in each ply, one node per sub-area (the wall's own area, its parts and the
/// objects cutting into it); curtain walls with one element per group.
#include <cmath>
#include <unordered_set>

#include "OutputCells.h"
#include "core/ZevaQntSupportFiles.h"
#include "qelarch/QelDbComponentStyles.h"

namespace {

using Mgr = JnDbQntOutputCalcManagerImp;
using qntout::at;

/// Module text of a slab row's notes: how deep the slab stands in the wall.
constexpr unsigned kSlabDepthText = 8390;

/// The cells an object cutting into a wall ply writes (fillings, assemblies,
/// slabs, solids); sizes already in output units.
struct CutCells {
    QzArray<unsigned int> ids;
    double width = 0, length = 0, height = 0, area = 0, volume = 0;
};

void writeCut(qntout::FirstFailure& cells, const CutCells& c, const QzQntSubAreaData& sub, int ply, QzAttrNode* node) {
    cells << Mgr::addIdListLeaf(L"_ID", c.ids, node);
    cells << Mgr::addBoolLeaf(L"_Operator", sub.subtract(), node);
    cells << Mgr::addRealLeaf(L"_Width", c.width, node);
    cells << Mgr::addRealLeaf(L"_Length", c.length, node);
    cells << Mgr::addRealLeaf(L"_Height", c.height, node);
    cells << Mgr::addBoolLeaf(L"_VOBArea", sub.vobArea(ply), node);
    cells << Mgr::addRealLeaf(L"_Area", c.area, node);
    cells << Mgr::addBoolLeaf(L"_VOBVolume", sub.vobVolume(ply), node);
    cells << Mgr::addRealLeaf(L"_Volume", c.volume, node);
    cells << Mgr::addRealLeaf(L"_InnerReveal", 0.0, node);
    cells << Mgr::addRealLeaf(L"_OuterReveal", 0.0, node);
}

// "Abzugstiefe in der Wand 0.20" (the depth with at least two and at most three decimals).
CString slabDepthNote(double depth) {
    CString number;
    number.Format(L"%.3f", depth);
    if (number.Right(1) == L"0") number.Truncate(number.GetLength() - 1);
    CString note;
    note.Format(qnt::moduleText(kSlabDepthText).c_str(), number.GetString());
    return note;
}

} // namespace

JnDbQntOutputCalcManagerImp::RecordIndex
JnDbQntOutputCalcManagerImp::indexRecords(const QzArray<QzQntEntityData>& records) {
    RecordIndex index;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const QzQuantitiesData* q = records[r].quantities();
        if (q != nullptr && q->mainIds.GetSize() != 0) index.emplace(q->mainIds[0], r);
    }
    return index;
}

void JnDbQntOutputCalcManagerImp::collectSubAreaIds(const QzArray<QzQntEntityData>& records, const RecordIndex& index,
                                                    const QzArray<unsigned int>& wallIds, int subEntity,
                                                    QzArray<unsigned int>& ids) {
    // Membership kept aside: a group of many walls lists many cutting objects.
    std::unordered_set<unsigned int> listed(ids.begin(), ids.end());
    for (INT_PTR w = 1; w < wallIds.GetSize(); ++w) {
        const auto found = index.find(wallIds[w]);
        if (found == index.end()) continue;
        const QzArray<QzQntSubAreaData>& subs = records[found->second].subAreaArray();
        for (INT_PTR s = 1; s < subs.GetSize(); ++s) {
            if (subs[s].subEntity() != subEntity || subs[s].quantities() == nullptr) continue;
            for (unsigned int id : subs[s].quantities()->mainIds)
                if (listed.insert(id).second) ids.Add(id);
        }
    }
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputWalls(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                           bool* wpWritten) {
    *wpWritten = false;
    qntout::setTypeKey(*node, L"_Walls");
    QzArray<QzQntEntityData> groups;
    if (groupEqualSubAreaRecords(records, QzQntEntityType::kWall, groups) == qntout::kNoMemory)
        return qntout::kNoMemory;
    const RecordIndex index = indexRecords(records);
    const CString t5075 = qnt::moduleCString(5075), t5077 = qnt::moduleCString(5077);
    const double L = mLengthFactor, A = mAreaFactor, V = mVolumeFactor;
    qntout::FirstFailure cells;
    for (const JnStoryData& story : stories()) {
        QzAttrNode* storyNode = qntout::newTextNode(L"_Story", story.name);
        if (storyNode == nullptr) {
            cells << qntout::kNoMemory;
            continue;
        }
        for (const QzQntEntityData& group : groups) {
            const QzArray<QzQntSubAreaData>& subs = group.subAreaArray();
            // A group whose main area or own record is no wall record is not written.
            const auto* M = subs.GetSize() != 0 ? dynamic_cast<const QzQntWallData*>(subs[0].quantities()) : nullptr;
            const auto* E = dynamic_cast<const QzQntWallData*>(group.quantities());
            if (M == nullptr || E == nullptr || !storyHolds(story, *M)) continue;
            const double n = static_cast<double>(M->mainIds.GetSize());
            QzAttrNode* element = qntout::newTextNode(L"_Style", styleText(M->styleName, group.entityId().getId()));
            if (element == nullptr) {
                cells << qntout::kNoMemory;
                continue;
            }
            QzArray<short> renewedPlies;
            qntout::styleRefurbishPlies(outputRefurbish(), QelDbWallStyle::desc(), M->styleName, renewedPlies);

            for (INT_PTR l = 0; l < M->plies.GetSize(); ++l) {
                const QzQntWallPlyData& P = M->plies[l];
                const QzQntWallPlyData* PE = l < E->plies.GetSize() ? &E->plies[l] : nullptr;
                const int ply = static_cast<int>(l);
                QzAttrNode* plyNode = qntout::newTextNode(L"_Ply", P.componentName);
                if (plyNode == nullptr) {
                    cells << qntout::kNoMemory;
                    continue;
                }
                for (INT_PTR k = 0; k < subs.GetSize(); ++k) {
                    const QzQntSubAreaData& sub = subs[k];
                    if (sub.ply() != -1 && sub.ply() != l) continue;
                    const int type = sub.type();
                    const int kind = sub.subEntity();
                    const QzQuantitiesData* q = sub.quantities();
                    const bool cut = type == 1 || type == 2;
                    QzAttrNode* subNode = qntout::newTextNode(L"_SubArea", sub.name());
                    if (subNode == nullptr) {
                        cells << qntout::kNoMemory;
                        continue;
                    }
                    bool keep = true;
                    const double N = q != nullptr ? static_cast<double>(q->mainIds.GetSize()) * n : 0.0;
                    CutCells c;
                    // The cutting object's numbers and those of the like ones in the group's other walls.
                    const auto completeIds = [&] {
                        c.ids.Copy(q->mainIds);
                        collectSubAreaIds(records, index, M->mainIds, kind, c.ids);
                    };
                    c.width = P.width * L;
                    if (k == 0 || type == 3) {
                        const auto* part = k == 0 ? nullptr : dynamic_cast<const QzQntWallData*>(q);
                        if (k == 0) {
                            CString state = refurbishStateText(M->objectId);
                            if (state == t5077 && renewedPlies.contains(static_cast<short>(P.index))) state = t5075;
                            cells << addShortLeaf(L"_PlyIndex", static_cast<short>(P.index), subNode);
                            cells << addTextLeaf(L"_Material", P.material, subNode);
                            cells << addTextLeaf(L"_RefurbishState", state, subNode);
                            cells << addIdListLeaf(L"_ID", M->mainIds, subNode);
                        }
                        if (k == 0 || part != nullptr) {
                            // Wall parts carry their own sizes, taken as they are.
                            cells << addBoolLeaf(L"_Operator", sub.subtract(), subNode);
                            cells << addRealLeaf(L"_Width", k == 0 ? P.width * L : part->width, subNode);
                            cells << addRealLeaf(L"_Length", k == 0 ? P.length * L : part->length, subNode);
                            cells << addRealLeaf(L"_Height", k == 0 ? P.height * L : part->height, subNode);
                            cells << addBoolLeaf(L"_VOBArea", sub.vobArea(ply), subNode);
                            cells << addRealLeaf(L"_Area", k == 0 ? n * P.area * A : n * part->area, subNode);
                            cells << addBoolLeaf(L"_VOBVolume", sub.vobVolume(ply), subNode);
                            cells << addRealLeaf(L"_Volume", k == 0 ? n * P.volume * V : n * part->volume, subNode);
                            cells << addRealLeaf(L"_InnerReveal", k == 0 ? n * P.innerReveal * A : 0.0, subNode);
                            cells << addRealLeaf(L"_OuterReveal", k == 0 ? n * P.outerReveal * A : 0.0, subNode);
                        }
                        if (k == 0 && PE != nullptr)
                            cells << qntout::addPlyWorkPositions(*E, *PE, n, subNode, *wpWritten);
                    } else if (cut && (kind == zeva::kSubAreaDoor || kind == zeva::kSubAreaOpening ||
                                       kind == zeva::kSubAreaWindow || kind == zeva::kSubAreaWindowAssembly)) {
                        const auto* filling = dynamic_cast<const QzQntFilingData*>(q);
                        const auto* assembly = dynamic_cast<const QzQntWindowAssemblyData*>(q);
                        keep = kind == zeva::kSubAreaWindowAssembly ? assembly != nullptr : filling != nullptr;
                        if (filling != nullptr && kind != zeva::kSubAreaWindowAssembly) {
                            c.length = filling->width * L;
                            c.height = filling->height * L;
                            c.area = N * at(filling->plyAreas, l) * A;
                            c.volume = N * at(filling->plyVolumes, l) * V;
                        } else if (assembly != nullptr) {
                            c.length = assembly->width * L;
                            c.height = assembly->height * L;
                            c.area = N * at(assembly->intersectionAreasA, l) * A;
                            c.volume = N * at(assembly->volumes, l) * V;
                        }
                        if (keep) {
                            completeIds();
                            writeCut(cells, c, sub, ply, subNode);
                        }
                    } else if (cut && kind == zeva::kSubAreaSlab) {
                        const auto* slab = dynamic_cast<const QzQntSlabData*>(q);
                        const QzQntSlabPlyWallPlyData* wp =
                            slab != nullptr && l < slab->wallPlys.plies.GetSize() ? &slab->wallPlys.plies[l] : nullptr;
                        keep = wp != nullptr && !(std::fabs(wp->area) < 1e-6 && std::fabs(wp->volume) < 1e-6);
                        if (keep) {
                            // The row is what the slab ply takes off the wall ply: as wide and
                            // long as their overlap and as high as the slab stands in the wall,
                            // so that count x width x length x height is its volume (a slab ply
                            // thicker than the wall's share of it takes off only that share).
                            c.width = wp->width * L;
                            c.length = wp->length * L;
                            c.height = wp->depth() * L;
                            c.area = N * wp->area * A;
                            c.volume = N * wp->volume * V;
                            completeIds();
                            writeCut(cells, c, sub, ply, subNode);
                            if (wp->width * wp->length > 1e-12)
                                cells << addTextLeaf(L"_Notes", slabDepthNote(wp->depth() * L), subNode);
                        }
                    } else if (cut && kind == zeva::kSubAreaMassElement) {
                        const auto* solid = dynamic_cast<const QzQnt3dSolidData*>(q);
                        const auto tiny = [](double v) { return std::fabs(v - 1e-6) <= 1e-6; };
                        keep = solid != nullptr && !(tiny(at(solid->plyAreas, l)) && tiny(at(solid->plyVolumes, l)));
                        if (keep) {
                            c.length = at(solid->plyLengths, l) * L;
                            c.height = at(solid->plyHeights, l) * L;
                            c.area = N * at(solid->plyAreas, l) * A;
                            c.volume = N * at(solid->plyVolumes, l) * V;
                            completeIds();
                            writeCut(cells, c, sub, ply, subNode);
                        }
                    } else if (type == 4) {
                        const auto* pline = dynamic_cast<const QzQntPLineData*>(q);
                        keep = pline != nullptr;
                        if (keep) {
                            c.ids.Copy(pline->mainIds);
                            c.width = 0.0;
                            c.area = N * pline->area * A;
                            writeCut(cells, c, sub, 0, subNode);
                        }
                    }
                    if (keep) plyNode->addChild(subNode);
                    else delete subNode;
                }
                element->addChild(plyNode);
            }

            cells << addShortLeaf(L"_Number", static_cast<short>(M->mainIds.GetSize()), element);
            cells << addTextLeaf(L"_Description", M->description, element);
            cells << addTextLeaf(L"_Notes", M->notes, element);
            cells << qntout::addLayeredWorkPositions(*E, E->plies, n, element, *wpWritten);
            cells << outputPropertySets(E, element);
            storyNode->addChild(element);
        }
        qntout::keepIfFilled(*node, storyNode);
    }
    return cells.status();
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputCurtainWalls(const QzArray<QzQntEntityData>& records,
                                                                  QzAttrNode* node, bool* wpWritten) {
    *wpWritten = false;
    qntout::setTypeKey(*node, L"_CurtainWalls");
    qntout::OwnedRecords owned;
    if (groupEqualRecords(records, QzQntEntityType::kCurtainWall, owned.list) == qntout::kNoMemory)
        return qntout::kNoMemory;
    const QzArray<QzQuantitiesData*>& merged = owned.list;
    const double L = mLengthFactor, A = mAreaFactor;
    qntout::FirstFailure cells;
    for (const JnStoryData& story : stories()) {
        QzAttrNode* storyNode = qntout::newTextNode(L"_Story", story.name);
        if (storyNode == nullptr) {
            cells << qntout::kNoMemory;
            continue;
        }
        for (const QzQuantitiesData* record : merged) {
            const auto* R = dynamic_cast<const QzQntAssemblyData*>(record);
            if (R == nullptr || !storyHolds(story, *R)) continue;
            const double n = static_cast<double>(R->mainIds.GetSize());
            QzAttrNode* element = qntout::newTextNode(L"_Style", styleText(R->styleName, R->objectId));
            if (element == nullptr) {
                cells << qntout::kNoMemory;
                continue;
            }
            cells << addShortLeaf(L"_Number", static_cast<short>(R->mainIds.GetSize()), element);
            cells << addTextLeaf(L"_Description", R->description, element);
            cells << addTextLeaf(L"_Material", R->material, element);
            cells << addIdListLeaf(L"_ID", R->mainIds, element);
            cells << addTextLeaf(L"_RefurbishState", refurbishStateText(R->objectId), element);
            cells << addTextLeaf(L"_Notes", R->notes, element);
            cells << addRealLeaf(L"_Length", R->width * L, element);
            cells << addRealLeaf(L"_Height", R->height * L, element);
            cells << addRealLeaf(L"_Area", n * R->area * A, element);
            cells << addRealLeaf(L"_Circumference", n * R->circumference * L, element);
            cells << qntout::addElementWorkPositions(*R, n, element, *wpWritten);
            cells << outputPropertySets(R, element);
            storyNode->addChild(element);
        }
        qntout::keepIfFilled(*node, storyNode);
    }
    return cells.status();
}
