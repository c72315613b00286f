#pragma once
/// \file The anchor that ties an object to a cell of a layout grid: as the node
/// anchor, with the index naming a cell and the offset taken from the cell's
/// lower-left corner.
#include "qelarch/QelDbAnchorEntToLayoutNode.h"

class KV_EXPORT QelDbAnchorEntToLayoutCell : public QelDbAnchorEntToLayoutNode {
public:
    KV_DECLARE_MEMBERS(QelDbAnchorEntToLayoutCell);
    QelDbAnchorEntToLayoutCell();
    ~QelDbAnchorEntToLayoutCell() override;

protected:
    [[nodiscard]] Korv::ErrorStatus placeMatrix(const QelDbLayoutGrid2d* grid, KvGeMatrix3d& m) const override;
};
