#pragma once
/// \file Generated houses for the take-off benchmarks: houses of four walls 10 x 8 in
/// rows of 40, each wall with one window 2.00 x 1.40, about `n` building parts in all; each
/// house encloses one room. On one storey (`grid`) the houses stand side by side in rows of
/// 40 and share their walls: every wall is joined to its neighbours, one connected storey.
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

constexpr int kPartsPerHouse = 8; // four walls, four windows

struct Houses {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> walls, windows;
    int parts = 0;
    int houses = 0;

    /// Where house `k` starts (the corner of its walls' centre lines) and a point inside it.
    static KvGePoint2d origin(int k, bool grid = false) {
        return grid ? KvGePoint2d(10.0 * (k % 40), 8.0 * (k / 40)) : KvGePoint2d(15.0 * (k % 40), 12.0 * (k / 40));
    }
    static KvGePoint2d inside(int k, bool grid = false) { return origin(k, grid) + KvGeVector2d(5.0, 4.0); }

    explicit Houses(int n, bool grid = false) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        std::ostringstream scene;
        scene << "units metres\nmaterial M\nwallstyle W M=M\nwindowstyle F\n";
        houses = std::max(1, (n + kPartsPerHouse / 2) / kPartsPerHouse);
        int placed = 0;
        // A house's bottom and left walls, its top one where no house stands above, its right
        // one where none stands beside it; one window in every wall.
        for (int k = 0; grid && k < houses; ++k) {
            const double x = origin(k, true).x, y = origin(k, true).y;
            scene << "wall " << x << ' ' << y << ' ' << x + 10 << ' ' << y << " 0.3 2.5\n"
                  << "wall " << x << ' ' << y + 8 << ' ' << x << ' ' << y << " 0.3 2.5\n";
            int walls = 2;
            if (k + 40 >= houses) {
                scene << "wall " << x + 10 << ' ' << y + 8 << ' ' << x << ' ' << y + 8 << " 0.3 2.5\n";
                ++walls;
            }
            if (k % 40 == 39 || k + 1 >= houses) {
                scene << "wall " << x + 10 << ' ' << y << ' ' << x + 10 << ' ' << y + 8 << " 0.3 2.5\n";
                ++walls;
            }
            for (int w = 0; w < walls; ++w) scene << "window " << ++placed << " 3.0 0.9 2.0 1.4\n";
        }
        for (int k = 0; !grid && k < houses; ++k) {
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
