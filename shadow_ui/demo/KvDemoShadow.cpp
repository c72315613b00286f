// Demo module of the shadow plug-in's main job: SHADOWBLOCKS lists the working drawing's
// shadow blocks (their names are the shadow text and a number) with the count and the area of
// their hatches and the count and the total length of their lines.
#include <cmath>
#include <cwctype>
#include <string>
#include <vector>

#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "qelbase/QelResMgr.h"

namespace {

double signedArea(const KvArray<KvGePoint2d>& loop) {
    double twice = 0;
    for (int i = 0; i < loop.length(); ++i) {
        const KvGePoint2d& a = loop[i];
        const KvGePoint2d& b = loop[(i + 1) % loop.length()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

bool inside(const KvArray<KvGePoint2d>& loop, const KvGePoint2d& p) {
    bool in = false;
    for (int i = 0, j = loop.length() - 1; i < loop.length(); j = i++) {
        const KvGePoint2d& a = loop[i];
        const KvGePoint2d& b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// The hatched area under the even-odd rule: a loop inside an odd number of others is a hole.
double hatchArea(const KvDbHatch& hatch) {
    std::vector<KvArray<KvGePoint2d>> loops;
    for (int i = 0; i < hatch.numLoops(); ++i) {
        int type = 0;
        KvArray<KvGePoint2d> vertices;
        KvArray<double> bulges;
        if (hatch.getLoopAt(i, type, vertices, bulges) == Korv::eOk && vertices.length() > 2) loops.push_back(vertices);
    }
    double area = 0;
    for (size_t i = 0; i < loops.size(); ++i) {
        int depth = 0;
        for (size_t k = 0; k < loops.size(); ++k)
            if (k != i && inside(loops[k], loops[i][0])) ++depth;
        area += (depth % 2 == 0 ? 1 : -1) * std::fabs(signedArea(loops[i]));
    }
    return area;
}

bool isShadowBlockName(const std::wstring& name, const std::wstring& prefix) {
    if (prefix.empty() || name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::iswdigit(name[i])) return false;
    return true;
}

void listShadowBlocks() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    std::wstring prefix;
    QelResMgr::loadString(L"ZevaShadowDb", 8226, prefix);
    KvDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"SHADOWBLOCKS: no drawing.\n");
        return;
    }
    int blocks = 0;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            KvDbBlockTableRecord* block = nullptr;
            if (it->getRecordId(id) != Korv::eOk || kvdbOpenObject(block, id, KvDb::kForRead) != Korv::eOk) continue;
            std::wstring name;
            // An open record has a name.
            (void)block->getName(name);
            if (!block->isLayout() && isShadowBlockName(name, prefix)) {
                ++blocks;
                int hatches = 0, lines = 0;
                double area = 0, length = 0;
                for (const KvDbObjectId& e : block->entityIds()) {
                    KvDbEntity* entity = nullptr;
                    if (kvdbOpenObject(entity, e, KvDb::kForRead) != Korv::eOk) continue;
                    if (const KvDbHatch* hatch = KvDbHatch::cast(entity)) {
                        ++hatches;
                        area += hatchArea(*hatch);
                    } else if (const KvDbLine* line = KvDbLine::cast(entity)) {
                        ++lines;
                        length += line->startPoint().distanceTo(line->endPoint());
                    }
                    entity->close();
                }
                kvutPrintf(L"Shadow block %ls: %d hatch(es), area %.4f; %d line(s), length %.4f\n", name.c_str(),
                           hatches, area, lines, length);
            }
            block->close();
        }
        delete it;
    }
    table->close();
    kvutPrintf(L"Shadow blocks: %d\n", blocks);
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOSHADOW", L"SHADOWBLOCKS", L"SHADOWBLOCKS", KvEd::kModal,
                                                    &listShadowBlocks) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOSHADOW"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}
