#pragma once
/// \file The modeler work a wall row of a take-off strictly needs, shared by the take-off
/// benchmarks as part of their baseline.
#include <vector>

#include "../BenchSetup.h"
#include "kvdb/KvDbObjectId.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"

/// Each wall's component bodies with its openings cut, then each opening's body; answers the
/// summed volume so that the compiler keeps the work.
inline double wallRowsModelerWork(const std::vector<KvDbObjectId>& walls, const std::vector<KvDbObjectId>& openings) {
    double volume = 0.0;
    for (const KvDbObjectId& id : walls) {
        QelDbWall* wall = nullptr;
        need(kvdbOpenObject(wall, id, KvDb::kForRead));
        KvArray<void*> bodies;
        if (wall->getComponentBodies(bodies, false, true, false, true, false, true, true) == Korv::eOk)
            for (int k = 0; k < bodies.length(); ++k) {
                auto* b = static_cast<Volumod::Body*>(bodies[k]);
                if (b != nullptr) volume += b->volume();
                delete b;
            }
        wall->close();
    }
    for (const KvDbObjectId& id : openings) {
        QelDbOpeningBase* opening = nullptr;
        need(kvdbOpenObject(opening, id, KvDb::kForRead));
        Volumod::Body hole;
        if (opening->holeInWall(0.3, -0.15, 0.15, hole) == Korv::eOk) volume += hole.volume();
        opening->close();
    }
    return volume;
}
