// QELROOFEDITEDGES: the framework's roof-edge edit, as far as the stand-in
// offers it: every sloped edge of the selected roofs takes one slope. The roofs
// are changed in place, so the objects that follow them hear of it while the
// command's name is the running one.
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvcore/KvEdInput.h"
#include "qelarch/QelDbRoof.h"

namespace {

void out(const std::wstring& text) { kv::Transcript::instance().write(text); }

void commandRoofEditEdges() {
    ads_name ss;
    if (kvedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return;
    std::vector<KvDbObjectId> ids;
    kvcore::selectionSetIds(ss, ids);
    kvedSSFree(ss);
    if (ids.empty()) return;
    const kvcore::SelectionScope selection(ids);
    kvedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    double degrees = 0;
    if (kvedGetReal(L"Enter the slope of the sloped edges in degrees: ", &degrees) != RTNORM) return;
    const double slope = degrees * M_PI / 180.0;
    int refused = 0;
    for (const KvDbObjectId& id : ids) {
        QelDbRoof* roof = nullptr;
        if (kvdbOpenObject(roof, id, KvDb::kForWrite) != Korv::eOk) continue; // not a roof
        std::vector<QelRoofEdge> edges = roof->edges();
        for (QelRoofEdge& e : edges)
            if (!e.gable) e.slope = slope;
        // set checks the slope's range; a refused roof keeps its edges
        if (roof->set(roof->outline(), edges, roof->plateHeight()) != Korv::eOk) ++refused;
        roof->close();
    }
    if (refused > 0) out(std::to_wstring(refused) + L" roofs could not take that slope.\n");
}

const bool gRegistered = [] {
    [[maybe_unused]] Korv::ErrorStatus es = KvEdCommandStack::instance().addCommand(
        L"QEL_ARCH", L"QELROOFEDITEDGES", L"QELROOFEDITEDGES", KvEd::kModal | KvEd::kUsePickSet, &commandRoofEditEdges);
    assert(es == Korv::eOk && "QELROOFEDITEDGES is registered twice");
    return true;
}();

} // namespace
