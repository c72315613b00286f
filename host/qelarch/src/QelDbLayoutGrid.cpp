// Two-dimensional layout grids: the object without grid data.
#include "qelarch/QelDbLayoutGrid.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbLayoutGrid2d, QelDbGeo, 0, 0, 0, nullptr, nullptr)

QelDbLayoutGrid2d::QelDbLayoutGrid2d() = default;
QelDbLayoutGrid2d::~QelDbLayoutGrid2d() = default;

namespace qelarch {
void initLayoutGridClasses() {
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbLayoutGrid2d::className()});
    }
    QelDbLayoutGrid2d::rxInit();
}
} // namespace qelarch
