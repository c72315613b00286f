// LIST: what the host knows of each selected object, one block of lines per object, in the
// order of the selection:
//   QelDbWall h:5B layer "Wände"
//     extents (0.00, -0.15, 0.00) to (12.00, 0.15, 2.80)
//     Priorität: 300
// The first line names the class, the handle and the layer; then the box the object takes in
// world coordinates, what the host's own drawing objects hold (a curve's length and the area
// it closes, a block reference's block and position, a text, a hatch's pattern; a building
// object's baseline, size and place from the library that knows it; what a plug-in's object
// lists of itself through KvDbEntity::list), and the value
// of every property the property palette shows for the object alone, in the palette's order.
#include <cassert>
#include <cwchar>
#include <string>
#include <vector>

#include "EditorShared.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvOpm.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostHooks.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

using kvcore::detail::out;

std::wstring listNumber(double value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", value == 0.0 ? 0.0 : value); // no "-0.00"
    return text;
}

std::wstring listPoint(const KvGePoint3d& p) {
    return L"(" + listNumber(p.x) + L", " + listNumber(p.y) + L", " + listNumber(p.z) + L")";
}

// The hatches among a block's entities and the area they cover together.
void hatchedArea(const KvDbBlockTableRecord* block, int& hatches, double& area) {
    KvDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) != Korv::eOk) return;
    for (; !it->done(); it->step()) {
        KvDbEntity* entity = nullptr;
        if (it->getEntity(entity, KvDb::kForRead) != Korv::eOk) continue;
        double one = 0.0;
        if (const KvDbHatch* hatch = KvDbHatch::cast(entity); hatch != nullptr && hatch->getArea(one) == Korv::eOk) {
            ++hatches;
            area += one;
        }
        entity->close();
    }
    delete it;
}

// What the host's own drawing objects hold beside their box.
void listDrawingObject(const KvDbEntity* entity) {
    if (const KvDbCurve* curve = KvDbCurve::cast(entity)) {
        double end = 0.0, length = 0.0;
        if (curve->getEndParam(end) == Korv::eOk && curve->getDistAtParam(end, length) == Korv::eOk)
            out(L"  length " + listNumber(length) + L"\n");
        double area = 0.0;
        if (curve->isClosed() && curve->getArea(area) == Korv::eOk) out(L"  area " + listNumber(area) + L"\n");
    } else if (const KvDbBlockReference* reference = KvDbBlockReference::cast(entity)) {
        std::wstring name, description;
        int hatches = 0;
        double hatched = 0.0;
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, reference->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
            (void)block->getName(name);            // an open record has its name
            (void)block->getComments(description); // and its description
            hatchedArea(block, hatches, hatched);
            block->close();
        }
        out(L"  block \"" + name + L"\" at " + listPoint(reference->position()) + L"\n");
        if (!description.empty()) out(L"  description \"" + description + L"\"\n");
        // What the block's hatches cover, as the reference shows them (scaled in its plane).
        const KvGeScale3d scale = reference->scaleFactors();
        if (hatches > 0)
            out(L"  hatches " + std::to_wstring(hatches) + L", area " +
                listNumber(hatched * std::fabs(scale.sx * scale.sy)) + L"\n");
    } else if (const KvDbText* text = KvDbText::cast(entity)) {
        out(L"  text \"" + std::wstring(text->textStringConst()) + L"\" at " + listPoint(text->position()) + L"\n");
    } else if (const KvDbHatch* hatch = KvDbHatch::cast(entity)) {
        out(L"  pattern \"" + std::wstring(hatch->patternName()) + L"\", " + std::to_wstring(hatch->numLoops()) +
            (hatch->numLoops() == 1 ? L" loop\n" : L" loops\n"));
        double area = 0.0;
        if (hatch->getArea(area) == Korv::eOk) out(L"  area " + listNumber(area) + L"\n");
    }
}

void listSelected(const KvDbObjectId& id) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return; // erased since it was picked
    wchar_t handle[17] = {};
    (void)id.handle().getIntoAsciiBuffer(handle);
    out(std::wstring(entity->isA()->name()) + L" h:" + handle + L" layer \"" + entity->layer() + L"\"\n");
    KvDbExtents box;
    if (kvdbGetGeomExtents(entity, box) == Korv::eOk)
        out(L"  extents " + listPoint(box.minPoint()) + L" to " + listPoint(box.maxPoint()) + L"\n");
    listDrawingObject(entity);
    // The building objects' own figures, from the library that knows them, then what the
    // object's own class lists of itself (a plug-in's objects override KvDbEntity::list).
    std::vector<std::wstring> lines;
    if (kvdb::ListHook hook = kvdb::listHook()) hook(entity, lines);
    entity->list(lines);
    for (const std::wstring& line : lines) out(L"  " + line + L"\n");
    entity->close();
    // The palette asks the properties for the object alone, as it shows them when only this
    // object is selected.
    kvopm::Palette palette;
    palette.select({id});
    for (const std::wstring& name : palette.properties())
        out(L"  " + name + L": " + palette.value(name).text() + L"\n");
}

void commandList() {
    ads_name ss;
    if (kvedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return;
    std::vector<KvDbObjectId> ids;
    (void)kvcore::selectionSetIds(ss, ids);
    kvedSSFree(ss);
    for (const KvDbObjectId& id : ids) listSelected(id);
}

const bool gListRegistered = [] {
    [[maybe_unused]] Korv::ErrorStatus es = KvEdCommandStack::instance().addCommand(
        L"KORVEX_HOST", L"LIST", L"LIST", KvEd::kModal | KvEd::kUsePickSet | KvEd::kNoUndoMarker, &commandList);
    assert(es == Korv::eOk && "LIST is registered twice");
    return true;
}();

} // namespace
