#pragma once
/// \file Two-dimensional layout grids. The stand-in keeps only the object
/// itself (coordinate system, style, anchor and filing of QelDbGeo), so that
/// objects placed on a grid in a plane (dormers of the roof module) have their
/// base class; cells, nodes and their look-up are not there.
#include "qelbase/QelDbGeo.h"

class KV_EXPORT QelDbLayoutGrid2d : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbLayoutGrid2d);
    QelDbLayoutGrid2d();
    ~QelDbLayoutGrid2d() override;
};

namespace qelarch {
/// Registers the layout-grid class (idempotent; called by initArchClasses).
KV_EXPORT void initLayoutGridClasses();
} // namespace qelarch
