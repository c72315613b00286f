// Opening positions from reveal data: each opening moves across its wall so that
// its frame touches the quoin plane that the reveal's end caps draw.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "WindowInternal.h"

namespace {

// The frame depth of the opening in a wall of thickness W; -1 for openings
// without frame and for styles that cannot be opened.
double frameDepthOf(const QelDbGeo* opening, double W) {
    double depth = -1.0;
    if (QelDbWindow::cast(opening) || QelDbDoor::cast(opening)) {
        QelDbStyle* opened = nullptr;
        if (kvdbOpenObject(opened, opening->styleId(), KvDb::kForRead) != Korv::eOk) return depth;
        const QelDbFramedOpeningStyle* style = QelDbWindowStyle::cast(opened);
        if (!style) style = QelDbDoorStyle::cast(opened);
        if (style) depth = style->autoAdjustFrameDepthToWallWidth() ? W : style->frameDepth();
        opened->close();
    } else if (const QelDbWindowAssembly* assembly = QelDbWindowAssembly::cast(opening)) {
        jnwindow::getAssemblyFrameDepth(assembly, depth);
    }
    return depth;
}

// The new in-wall offset by the reveal; false where the table leaves the opening in place.
bool newOffset(const JnDbRevealsData& d, double W, double D, double wA, double wB, bool several, double& offset) {
    const double QD = d.distance3, BD = d.distance4, F2 = d.distance6;
    if (d.quoin == 1 && d.bevel == 0) {
        if (!several) offset = W / 2 - QD - D / 2;
        else if (d.finish == 2) offset = wA + F2 - W / 2 - D / 2;
        else offset = W / 2 - wB - D / 2;
        return true;
    }
    if (d.quoin == 1 && d.bevel == 1) {
        offset = W / 2 - QD - D / 2;
        return true;
    }
    if (d.quoin == 2 && d.bevel == 0) {
        if (!several) offset = W / 2 - QD + D / 2;
        else if (d.finish == 1) offset = W / 2 - wB - F2 + D / 2;
        else offset = wA - W / 2 + D / 2;
        return true;
    }
    if (d.quoin == 2 && d.bevel == 2) {
        offset = W / 2 - QD - BD + D / 2;
        return true;
    }
    return false;
}

// Moves one opening; silently leaves it where it is when anything is missing.
void placeOpening(KvDbObjectId id, const JnDbRevealsData& d) {
    QelDbGeo* opening = nullptr;
    if (kvdbOpenObject(opening, id, KvDb::kForWrite) != Korv::eOk) return;
    QelDbAnchor* anchorObj = nullptr;
    if (opening->openAnchor(anchorObj, KvDb::kForRead) != Korv::eOk) {
        opening->close();
        return;
    }
    auto* anchor = QelDbAnchorOpeningToWall::cast(anchorObj);
    double W = 0.0, wA = 0.0, wB = 0.0;
    bool several = false, haveWall = false;
    if (anchor) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, anchor->wallId(), KvDb::kForRead) == Korv::eOk) {
            W = wall->width();
            const KvDbObjectId styleId = wall->styleId();
            wall->close();
            QelDbLayeredWallStyle* style = nullptr;
            if (W >= jnwindow::kLengthTol && kvdbOpenObject(style, styleId, KvDb::kForRead) == Korv::eOk) {
                std::vector<double> widths, offsets;
                style->layersAt(W, widths, offsets);
                int A = 0, B = 0;
                several = widths.size() > 1;
                if (several && style->outerComponents(0.0, A, B) != Korv::eOk) A = B = 0;
                if (!widths.empty()) {
                    wA = widths[static_cast<size_t>(A)];
                    wB = widths[static_cast<size_t>(B)];
                    haveWall = true;
                }
                style->close();
            }
        }
    }
    double offset = 0.0;
    const double D = haveWall ? frameDepthOf(opening, W) : -1.0;
    // A frame depth below 0 means no frame was found: the opening stays.
    if (haveWall && D >= 0.0 && newOffset(d, W, D, wA, wB, several, offset) &&
        (anchor->isWriteEnabled() || anchor->upgradeOpen() == Korv::eOk) &&
        std::abs(anchor->inWallOffset() - offset) > jnwindow::kLengthTol) {
        anchor->setInWallOffset(offset);
        anchor->setInWallFlag(0);
        anchor->setInWallMode(0);
    }
    // Closing hands the anchor back to its opening; changes made while open for write stay.
    opening->closeAnchor(anchorObj);
    opening->close();
}

} // namespace

namespace jnwindow {

void getAssemblyFrameDepth(const QelDbWindowAssembly* assembly, double& depth) {
    if (!assembly) return;
    QelDbWindowAssemblyStyle* style = nullptr;
    if (kvdbOpenObject(style, assembly->styleId(), KvDb::kForRead) != Korv::eOk) return;
    if (style->hasDefinitions()) {
        double found = -1.0;
        const std::vector<int>& elements = assembly->elements();
        for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
            if (!assembly->isDefinedElement(i)) continue;
            if (const QelAssemblyFrameDef* frame = style->frameDefOf(elements[static_cast<size_t>(i)]))
                found = std::max(found, frame->depth);
        }
        depth = found;
    }
    style->close();
}

bool applyRevealsPosition(const KvDbObjectIdArray& openings, const JnDbRevealsData& data) {
    for (int i = 0; i < openings.length(); ++i) placeOpening(openings[i], data);
    return true;
}

} // namespace jnwindow
