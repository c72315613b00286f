#pragma once
/// \file Generated houses for the take-off benchmarks: houses of four walls 10 x 8 in
/// rows of 40, each wall with one window 2.00 x 1.40, about `n` building parts in all; each
/// house encloses one room.
#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "BenchSetup.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbWall.h"

namespace {

constexpr int kPartsPerHouse = 8;  // four walls, four windows

struct Houses {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> walls, windows;
    int parts = 0;
    int houses = 0;

    /// Where house `k` starts (the corner of its walls' centre lines) and a point inside it.
    static KvGePoint2d origin(int k) { return KvGePoint2d(15.0 * (k % 40), 12.0 * (k / 40)); }
    static KvGePoint2d inside(int k) { return origin(k) + KvGeVector2d(5.0, 4.0); }

    explicit Houses(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        std::ostringstream scene;
        scene << "units metres\nmaterial M\nwallstyle W M=M\nwindowstyle F\n";
        houses = std::max(1, (n + kPartsPerHouse / 2) / kPartsPerHouse);
        for (int k = 0; k < houses; ++k) {
            const double x = origin(k).x, y = origin(k).y;
            scene << "wall " << x << ' ' << y << ' ' << x + 10 << ' ' << y << " 0.3 2.5\n"
                  << "wall " << x + 10 << ' ' << y << ' ' << x + 10 << ' ' << y + 8 << " 0.3 2.5\n"
                  << "wall " << x + 10 << ' ' << y + 8 << ' ' << x << ' ' << y + 8 << " 0.3 2.5\n"
                  << "wall " << x << ' ' << y + 8 << ' ' << x << ' ' << y << " 0.3 2.5\n";
            for (int w = 1; w <= 4; ++w) scene << "window " << 4 * k + w << " 3.0 0.9 2.0 1.4\n";
        }
        kvsample::SceneResult result;
        need(kvsample::buildScene(db.get(), scene.str(), result));
        parts = result.walls + result.windows;
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead));
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        for (int i = 0; i < ids.length(); ++i) {
            KvDbEntity* e = nullptr;
            need(kvdbOpenObject(e, ids[i], KvDb::kForRead));
            if (QelDbWall::cast(e) != nullptr) walls.push_back(ids[i]);
            else if (QelDbOpeningBase::cast(e) != nullptr) windows.push_back(ids[i]);
            e->close();
        }
    }
    ~Houses() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

} // namespace
