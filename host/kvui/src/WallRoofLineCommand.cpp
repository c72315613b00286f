// WALLROOFLINE: the selected walls follow a roof. Each straight wall takes the roof's underside
// above its middle line as its roof line (its top edge), its own height where no face of the roof
// lies above; a wall no face lies above keeps its top as it is.
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbObjectId.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelWallRoofLine.h"

namespace {

std::wstring handleText(const KvDbObjectId& id) {
    wchar_t text[32] = {0};
    (void)id.handle().getIntoAsciiBuffer(text);
    return text;
}

void failCommand(const std::wstring& message) {
    kvutPrintf(L"\n%s", message.c_str());
    kvedCommandFailed(message.c_str());
}

void commandWallRoofLine() {
    static const wchar_t* const prompts[2] = {L"\nSelect walls: ", L"\nRemove walls: "};
    ads_name ss;
    const int picked = kvedSSGet(L":$", prompts, nullptr, nullptr, ss);
    if (picked == RTERROR) kvedAnswerRefused(L"0 found");
    if (picked != RTNORM) return;
    std::vector<KvDbObjectId> ids;
    (void)kvcore::selectionSetIds(ss, ids);
    kvedSSFree(ss);
    std::vector<KvDbObjectId> walls;
    for (const KvDbObjectId& id : ids) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) continue; // not a wall
        wall->close();
        walls.push_back(id);
    }
    if (walls.empty()) {
        failCommand(L"No wall selected.");
        return;
    }
    ads_name pick;
    ads_point at;
    if (kvedEntSel(L"\nSelect a roof: ", pick, at) != RTNORM) return;
    KvDbObjectId roofId;
    QelDbRoof* roofPicked = nullptr;
    if (kvdbGetObjectId(roofId, pick) != Korv::eOk || kvdbOpenObject(roofPicked, roofId, KvDb::kForRead) != Korv::eOk) {
        failCommand(L"The object picked is no roof.");
        return;
    }
    roofPicked->close();
    int followed = 0, failed = 0;
    for (const KvDbObjectId& id : walls) {
        QelDbRoof* roof = nullptr;
        if (kvdbOpenObject(roof, roofId, KvDb::kForRead) != Korv::eOk) {
            failCommand(L"The roof does not open.");
            return;
        }
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, id, KvDb::kForWrite) != Korv::eOk) {
            roof->close();
            kvutPrintf(L"\nWall %ls does not open for write.", handleText(id).c_str());
            ++failed;
            continue;
        }
        std::unique_ptr<QelWallCutLine> line;
        std::wstring why;
        Korv::ErrorStatus es = qelarch::roofLineUnder(*wall, *roof, line, why);
        roof->close();
        if (es == Korv::eKeyAbsent) {
            wall->close();
            kvutPrintf(L"\nWall %ls: %ls; its top stays.", handleText(id).c_str(), why.c_str());
            continue;
        }
        if (es == Korv::eOk && (es = wall->setRoofLine(line.get())) == Korv::eOk) (void)line.release();
        wall->close();
        if (es != Korv::eOk) {
            kvutPrintf(L"\nWall %ls cannot follow the roof: %ls.", handleText(id).c_str(),
                       why.empty() ? L"its line is refused" : why.c_str());
            ++failed;
            continue;
        }
        ++followed;
    }
    kvutPrintf(L"\n%d wall(s) follow the roof.", followed);
    if (failed > 0) {
        const std::wstring message = std::to_wstring(failed) + L" wall(s) could not follow the roof.";
        failCommand(message);
    }
}

const bool gWallRoofLineRegistered = [] {
    [[maybe_unused]] Korv::ErrorStatus es = KvEdCommandStack::instance().addCommand(
        L"QEL_ARCH_UI", L"WALLROOFLINE", L"WALLROOFLINE", KvEd::kModal | KvEd::kUsePickSet, &commandWallRoofLine);
    assert(es == Korv::eOk && "WALLROOFLINE is registered twice");
    return true;
}();

} // namespace
