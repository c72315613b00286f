/// \file The dormer's placement on its layout grid, and how it follows edit commands, scaling,
/// copies and erasing; what LIST prints of it.
#include <cmath>
#include <string>
#include <vector>

#include "DormerCommands.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "core/ZevaHostRefresh.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDormerErrorStatus.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbIdMapping.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelEcsData.h"
#include "qelbase/QelScaleInfo.h"

// ---- placement and size ----

double ZevaDbDormer::length() const { return extent(kXAxis); }
double ZevaDbDormer::width() const { return extent(kYAxis); }

Korv::ErrorStatus ZevaDbDormer::writeLayout(double length, double width) {
    Korv::ErrorStatus es = Korv::eOk;
    auto keep = [&es](Korv::ErrorStatus s) {
        if (es == Korv::eOk) es = s;
    };
    keep(setLayoutMode(kXAxis, kRepeatCellSize));
    keep(setExtent(kXAxis, length));
    keep(setCellSize(kXAxis, length));
    keep(setLayoutMode(kYAxis, kRepeatCellSize));
    keep(setExtent(kYAxis, width));
    keep(setCellSize(kYAxis, width));
    for (Axis axis : {kXAxis, kYAxis}) {
        keep(setStartOffset(axis, 0.0));
        keep(setEndOffset(axis, 0.0));
    }
    recomputeCells();
    return es;
}

namespace {
// A negative size is refused; a tiny one is none.
bool acceptSize(double& value) {
    if (value < 0.0) return false;
    if (value < 1e-6) value = 0.0;
    return true;
}
} // namespace

Korv::ErrorStatus ZevaDbDormer::setLength(const double& length) {
    double value = length;
    if (!acceptSize(value)) return Korv::eBadInput;
    return writeLayout(value, width());
}

Korv::ErrorStatus ZevaDbDormer::setWidth(const double& width) {
    double value = width;
    if (!acceptSize(value)) return Korv::eBadInput;
    return writeLayout(length(), value);
}

KvGePoint3d ZevaDbDormer::startPoint() const { return location(); }

Korv::ErrorStatus ZevaDbDormer::setStartPoint(const KvGePoint3d& point) {
    assertWriteEnabled();
    return qel::setAnchoredLocation(this, point);
}

KvGeVector3d ZevaDbDormer::direction() const {
    assertReadEnabled();
    return QelDbLayoutGrid2d::direction();
}

Korv::ErrorStatus ZevaDbDormer::setDirection(const KvGeVector3d& direction) {
    assertWriteEnabled();
    return QelDbLayoutGrid2d::setDirection(direction);
}

KvGePoint3d ZevaDbDormer::endPoint() const { return startPoint() + direction() * length(); }

KvGePoint3d ZevaDbDormer::ridgePoint() const {
    return startPoint() + direction() * (length() / 2.0) + KvGeVector3d(0, 0, height());
}

KvDbObjectId ZevaDbDormer::masterRoofId() const {
    QelDbAnchor* anchor = nullptr;
    if (openAnchor(anchor, KvDb::kForRead) != Korv::eOk || anchor == nullptr) return KvDbObjectId();
    KvDbObjectId roof;
    if (const QelDbAnchorToRef* ref = QelDbAnchorToRef::cast(anchor)) roof = ref->referenceId();
    closeAnchor(anchor);
    return roof;
}

void ZevaDbDormer::initializeDormer(const double& length, const double& width, KvDbDatabase* db) {
    mInitialLength = length;
    mInitialWidth = width;
    mLayoutPending = true;
    subSetDatabaseDefaults(db);
}

void ZevaDbDormer::subSetDatabaseDefaults(KvDbDatabase* db) {
    setDatabaseDefaults(db);
    if (!mLayoutPending) return;
    mLayoutPending = false;
    (void)setElevation(0.0);
    double length = mInitialLength, width = mInitialWidth;
    (void)writeLayout(acceptSize(length) ? length : 0.0, acceptSize(width) ? width : 0.0);
}

Korv::ErrorStatus ZevaDbDormer::copyTo(QelDbLayoutGrid2d*& grid) const {
    assertReadEnabled();
    if (grid == nullptr) return Korv::eBadInput;
    (void)grid->setColor(color());
    zeva::putOnLayer(grid, layerId());
    (void)grid->setLinetype(linetypeId());
    (void)grid->setLinetypeScale(linetypeScale());
    (void)grid->setLineWeight(lineWeight());
    (void)grid->setEcs(getEcs()); // the dormer's own system, never singular
    (void)grid->setElevation(elevation());
    return grid->copyLayoutFrom(this);
}

// ---- edit commands ----

Korv::ErrorStatus ZevaDbDormer::transformBy(const KvGeMatrix3d& xform) {
    if (!zr::hasRunningCommand()) return QelDbLayoutGrid2d::transformBy(xform);
    if (zr::isRunningCommand({L"GRIP_MIRROR", L"GRIP_ROTATE", L"ROTATE"})) return Korv::eOk;
    if (zr::isRunningCommand({L"EXPLODE"})) {
        setIsDirty(true);
        return Korv::eOk;
    }
    if (zr::isRunningCommand({L"MIRROR", L"MOVE", L"SCALE"})) keepPlaceBeforeEdit();
    if (zr::isRunningCommand({L"MIRROR"})) {
        if (JnDbDormerManager::instance().isRoofSelected()) {
            // The roof is mirrored with it: the dormer follows, then runs from its old end.
            if (Korv::ErrorStatus es = QelDbLayoutGrid2d::transformBy(xform); es != Korv::eOk) return es;
            const KvGePoint3d end = endPoint();
            const KvGeVector3d reversed = -direction();
            (void)setStartPoint(end);
            (void)setDirection(reversed);
        } else {
            // Mirrored alone it keeps its shape: it only takes the mirrored place. A place no
            // face of its roof takes is not taken at all (start and direction stay).
            KvGePoint3d end = endPoint();
            KvGeVector3d dir = direction();
            end.transformBy(xform);
            dir.transformBy(xform);
            if (setStartPoint(end) == Korv::eOk) (void)setDirection(-dir);
            else mEditFoundNoFace = true;
        }
        setIsDirty(true);
        return Korv::eOk;
    }
    if (zr::isRunningCommand({L"MOVE", L"SCALE", L"DROPGEOM"})) setIsDirty(true);
    return QelDbLayoutGrid2d::transformBy(xform);
}

namespace {
// The placement of the dormer's anchor on its roof (each dormer anchor keeps one); null for
// another anchor or none. With `restore` given, that placement is set instead.
std::shared_ptr<ZevaDormerAnchorState> anchorPlacement(ZevaDbDormer* dormer, const ZevaDormerAnchorState* restore) {
    QelDbAnchor* anchor = nullptr;
    if (dormer->openAnchor(anchor, restore != nullptr ? KvDb::kForWrite : KvDb::kForRead) != Korv::eOk ||
        anchor == nullptr)
        return nullptr;
    std::shared_ptr<ZevaDormerAnchorState> kept;
    const auto use = [&](auto* a) {
        if (restore != nullptr) a->restorePlacementState(*restore);
        else kept = std::make_shared<ZevaDormerAnchorState>(a->placementState());
    };
    if (auto* toRoof = ZevaDbAnchorDormerToRoof::cast(anchor)) use(toRoof);
    else if (auto* toSlab = ZevaDbAnchorDormerToRoofSlab::cast(anchor)) use(toSlab);
    else if (auto* toComplex = ZevaDbAnchorDormerToComplexRoof::cast(anchor)) use(toComplex);
    dormer->closeAnchor(anchor);
    return kept;
}
} // namespace

std::vector<double*> ZevaDbDormer::scaledValues() {
    return {&mHeight,
            &mInsertionHeight,
            &mRoofThickness,
            &mRoofFrontElevation,
            &mRoofFrontExtention,
            &mRoofSideElevation,
            &mRoofSideExtention,
            &mRoofCuttingHeigth,
            &mRoofGableExtention,
            &mWallSideElevation,
            &mWallFrontElevation,
            &mWindowDistFromTop,
            &mWindowDistFromBottom,
            &mWindowDistFromSide};
}

void ZevaDbDormer::keepPlaceBeforeEdit() {
    // The command's first transformation finds the dormer clean; later ones keep that place. A
    // copy the command makes is marked from the start: it has no place of its own to go back to.
    if (isDirty()) return;
    // Moved with its roof, the old place would no longer lie on the roof.
    mHasPlaceBeforeEdit = !JnDbDormerManager::instance().isRoofSelected();
    mEditFoundNoFace = false;
    mStartBeforeEdit = startPoint();
    mDirectionBeforeEdit = direction();
    mLengthBeforeEdit = length();
    mWidthBeforeEdit = width();
    mValuesBeforeEdit.clear();
    for (double* value : scaledValues()) mValuesBeforeEdit.push_back(*value);
    mAnchorBeforeEdit = anchorPlacement(this, nullptr);
}

Korv::ErrorStatus ZevaDbDormer::regenerateAfterEdit() {
    const bool canGoBack = mHasPlaceBeforeEdit;
    mHasPlaceBeforeEdit = false;
    // A copy left without elements where it did not fit had no place that fits before the
    // command: it goes back as it was, without elements, and is not regenerated there, which
    // would only say a second time that it does not fit.
    const bool hadElements = !mRoofId.isNull() || !mWallIds.isEmpty() || !mWindowIds.isEmpty();
    // Moved, mirrored or scaled alone where no face of its roof is under it (past an eave, beside
    // the roof), the dormer does not fit: built there it would stand in the air, and the roof's
    // next change would take it somewhere else and leave the roof without its opening.
    Korv::ErrorStatus es = Korv::eOk;
    const std::shared_ptr<ZevaDormerAnchorState> placed = canGoBack ? anchorPlacement(this, nullptr) : nullptr;
    const bool foundNoFace = mEditFoundNoFace || (placed && placed->standsOnNoFace);
    mEditFoundNoFace = false;
    if (canGoBack && foundNoFace) {
        kvutPrintf(L"%ls\n", JnDormerErrorStatus::errorMessageDormer(zr::eDoesNotFitThere).GetString());
        es = zr::eDoesNotFitThere;
    } else {
        es = updateDormerElements(false);
    }
    if (es == Korv::eOk || !canGoBack) return es;
    const bool upgraded = !isWriteEnabled();
    if (upgraded && upgradeOpen() != Korv::eOk) return es;
    // The whole placement goes back: start, direction, size, insertion height and the anchor's
    // face, axes and offset on the roof, so that the roof's next change finds it where it stood.
    (void)setStartPoint(mStartBeforeEdit);
    (void)setDirection(mDirectionBeforeEdit);
    (void)setLength(mLengthBeforeEdit);
    (void)setWidth(mWidthBeforeEdit);
    const std::vector<double*> values = scaledValues();
    for (size_t i = 0; i < values.size() && i < mValuesBeforeEdit.size(); ++i) *values[i] = mValuesBeforeEdit[i];
    if (mAnchorBeforeEdit) {
        // Set back, not read: the placement it answers is the one handed in.
        (void)anchorPlacement(this, mAnchorBeforeEdit.get());
        // Placed anew from that placement: where it stood, not where the edit's search left it.
        (void)qel::updateAnchoredEcs(this);
    }
    if (upgraded) (void)downgradeOpen();
    if (hadElements) (void)updateDormerElements(false);
    return es;
}

// ---- scaling ----

Korv::ErrorStatus ZevaDbDormer::scaleBy(const double& factor, const bool& keepSize) {
    assertWriteEnabled();
    if (!keepSize) {
        (void)setLength(length() * factor);
        (void)setWidth(width() * factor);
    }
    for (double* value : scaledValues()) *value *= factor;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDormer::scaleBy(const QelScaleInfo& info) {
    assertWriteEnabled();
    double factor = info.scaleFactor();
    bool keepSize = false;
    if (info.isUnitOnly()) {
        (void)QelDbLayoutGrid2d::scaleBy(info);
        keepSize = true;
    }
    // Scaled without its roof, the dormer stands where the scaling put it, at the insertion height
    // it has there: that height is not scaled.
    bool alone = false;
    if (!info.isUnitOnly() && zr::isRunningCommand({L"SCALE"})) {
        QelDbAnchor* anchor = nullptr;
        if (openAnchor(anchor, KvDb::kForWrite) == Korv::eOk && anchor != nullptr) {
            (void)anchor->scaleBy(info);
            closeAnchor(anchor);
        }
        factor *= info.transform().scale();
        alone = !JnDbDormerManager::instance().isRoofSelected();
    }
    const double insertion = mInsertionHeight;
    (void)scaleBy(factor, keepSize);
    if (alone) mInsertionHeight = insertion;
    if (!keepSize) (void)updateDormerElements(true);
    return Korv::eOk;
}

// ---- copies and erasing ----

Korv::ErrorStatus ZevaDbDormer::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const ZevaDbDormer* source = cast(other);
    const Korv::ErrorStatus es = QelDbLayoutGrid2d::copyFrom(other);
    if (source == nullptr) return Korv::eBadInput;
    if (es != Korv::eOk) return es;
    takeFiledFields(*source);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDormer::subDeepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& mapping,
                                             bool primary) const {
    const Korv::ErrorStatus es = QelDbLayoutGrid2d::subDeepClone(owner, clone, mapping, primary);
    if (es != Korv::eOk) {
        clone = nullptr;
        return es;
    }
    // A plain copy is regenerated at its new place; a copy into another drawing keeps its elements.
    if (mapping.deepCloneContext() == KvDb::kDcCopy)
        if (ZevaDbDormer* copy = cast(clone)) copy->setIsDirty(true);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDormer::subErase(bool erasing) {
    const Korv::ErrorStatus es = QelDbLayoutGrid2d::subErase(erasing);
    if (es != Korv::eOk || !erasing || dormerContext() == kContextEditing || isInPreview()) return es;
    // The master roof shows the opening of the dormer no more: it works out what it shows anew,
    // under the drawing's update switch (left as it was found).
    QelDbGeo* roof = nullptr;
    if (kvdbOpenObject(roof, masterRoofId(), KvDb::kForRead) == Korv::eOk && roof != nullptr) {
        zr::refreshHost(roof);
        roof->close();
    }
    return es;
}

std::wstring ZevaDbDormer::displayName() const { return zr::moduleText(8301); }

void ZevaDbDormer::list(std::vector<std::wstring>& lines) const {
    QelDbLayoutGrid2d::list(lines);
    // The shape by the name the dormer command offers it under (texts 5001 to 5008).
    const DormerShape shape = shapeType();
    lines.push_back(listText(L"type", shape >= kShaded && shape <= kCompass ? zr::moduleText(5001 + shape) : L""));
    lines.push_back(listHandle(L"roof", masterRoofId())); // the roof it stands on, not its own
    lines.push_back(listPoint(L"base", startPoint()));
    lines.push_back(listFigure(L"width", length())); // along the base line
    lines.push_back(listFigure(L"height", height()));
}

void ZevaDbDormer::summaryInfo(SummaryInfo& entries) const {
    QelDbLayoutGrid2d::summaryInfo(entries);
    entries.emplace_back(L"Description", description());
    entries.emplace_back(L"Length", lengthText(length()));
    entries.emplace_back(L"Height", lengthText(height()));
}
