// Doors: the frame data and shape of their style, and the hand they open to.
#include "qelarch/QelDbWindow.h"

#include "kvge/KvGeMatrix3d.h"
#include "QelArchInternal.h"

QelOpeningFrame QelDbDoor::frameData(double* frameDepth) const {
    // Without a style the built-in frame, whose sizes are millimetres, in the drawing\'s units.
    QelOpeningFrame frame = qelarch::standardFrameIn(database());
    QelDbDoorStyle* style = nullptr;
    if (!styleId().isNull() && kvdbOpenObject(style, styleId(), KvDb::kForRead) == Korv::eOk) {
        frame.frameWidth = style->frameWidth();
        frame.frameDepth = style->frameDepth();
        frame.sashWidth = style->sashWidth();
        frame.shapeType = style->shapeType();
        frame.frameDepthFollowsWall = style->autoAdjustFrameDepthToWallWidth();
        style->close();
    }
    if (frameDepth != nullptr)
        *frameDepth = frame.frameDepthFollowsWall && anchoredWallWidth() > 0.0 ? anchoredWallWidth() : frame.frameDepth;
    return frame;
}

int QelDbDoor::shapeCode() const { return frameData().shapeType; }

bool QelDbDoor::isMirrored() const {
    KvGePoint3d origin;
    KvGeVector3d x, y, z;
    getEcs().getCoordSystem(origin, x, y, z);
    return x.x * y.y - x.y * y.x < 0.0;
}
