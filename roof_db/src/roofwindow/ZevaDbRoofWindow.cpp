/// \file The roof window: run-time class, construction and copies, its coordinate system in the
/// roof, its transformations and erasure, and the filing of its fields across class versions; what LIST prints of it.
#include "ZevaRoofDb/ZevaDbRoofWindow.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ZevaRoofDb/JnDbDormerGeometry.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "core/ZevaRoofShellFiling.h"
#include "dormer/DormerCommands.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelEcsData.h"
#include "qelbase/QelObjRelGraph.h"
#include "roofwindow/ZevaRoofWindowRoof.h"

ZR_DEFINE_DB(ZevaDbRoofWindow, L"QelDbGeo")

bool ZevaDbRoofWindow::resetOverrides = false;

ZevaDbRoofWindow::ZevaDbRoofWindow() = default;
ZevaDbRoofWindow::~ZevaDbRoofWindow() = default;

ZevaDbRoofWindow::ZevaDbRoofWindow(QelDbWindow* window) {
    if (window == nullptr) return;
    (void)setEcs(window->getEcs()); // a window's own system, never singular
    setRoofWindowFrom(window);
    delete window;
}

ZevaDbRoofWindow::ZevaDbRoofWindow(const ZevaDbRoofWindow& other) : QelDbGeo() { assign(other); }

ZevaDbRoofWindow& ZevaDbRoofWindow::operator=(const ZevaDbRoofWindow& other) {
    if (this != &other) assign(other);
    return *this;
}

void ZevaDbRoofWindow::assign(const ZevaDbRoofWindow& other) {
    mJustify = other.mJustify;
    mParapetDist = other.mParapetDist;
    mHeadDist = other.mHeadDist;
    mFromParapet = other.mFromParapet;
    mFree = other.mFree;
    mOpUppSide = other.mOpUppSide;
    mOpLowSide = other.mOpLowSide;
    mUseDrawnSize = other.mUseDrawnSize;
    (void)QelDbGeo::setStyleId(other.QelDbGeo::styleId());
    (void)setWidth(other.mWidth);
    (void)setHeight(other.mHeight);
    (void)setRise(other.mRise);
    mFlipX = other.mFlipX;
    mFlipY = other.mFlipY;
}

Korv::ErrorStatus ZevaDbRoofWindow::copyFrom(const KvRxObject* other) {
    const Korv::ErrorStatus es = QelDbGeo::copyFrom(other);
    const ZevaDbRoofWindow* source = ZevaDbRoofWindow::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    if (es != Korv::eOk) return es;
    assign(*source);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbRoofWindow::setWidth(double w) {
    assertWriteEnabled();
    mWidth = w;
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbRoofWindow::setHeight(double h) {
    assertWriteEnabled();
    mHeight = h;
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbRoofWindow::setRise(double r) {
    assertWriteEnabled();
    mRise = r;
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbRoofWindow::setStyleId(const KvDbObjectId& id) {
    assertWriteEnabled();
    return QelDbGeo::setStyleId(id);
}

bool ZevaDbRoofWindow::layerKey(std::wstring& key) const {
    key = getLayerKey();
    return true;
}

void ZevaDbRoofWindow::displayName(std::wstring& text) const { text = zr::moduleText(8300); }

KvDbObjectId ZevaDbRoofWindow::masterRoofId() const {
    QelDbAnchor* anchor = nullptr;
    if (openAnchor(anchor, KvDb::kForRead) != Korv::eOk || anchor == nullptr) return KvDbObjectId();
    KvDbObjectId roof;
    if (const QelDbAnchorToRef* toRef = QelDbAnchorToRef::cast(anchor)) roof = toRef->referenceId();
    closeAnchor(anchor);
    return roof;
}

// ---- coordinate system -------------------------------------------------------------------------

void ZevaDbRoofWindow::getUpdatedEcs(KvGeMatrix3d& out) const {
    KvGeMatrix3d m = getEcs();
    const KvGePoint3d at = location();
    m(0, 3) = at.x;
    m(1, 3) = at.y;
    m(2, 3) = at.z;
    calcQelEcs(m);
    out = m;
}

void ZevaDbRoofWindow::calcQelEcs(KvGeMatrix3d& m) const {
    const KvDbObjectId roofId = masterRoofId();
    // A master roof that was erased is none: the window keeps its own system.
    if (roofId.isNull() || roofId.isErased()) return;
    const double t = zr::roofWindowRoofThickness(roofId, 0.0);
    KvGePoint3d o;
    KvGeVector3d x, y, z;
    m.getCoordSystem(o, x, y, z);
    o = o - y * frameDepth();
    if (mJustify == 1) o = o - x * (mWidth / 2.0);
    else if (mJustify == 2) o = o - x * mWidth;
    if (!mFromParapet) {
        // Placed by its head: down to the sill, less what the upper side's cut takes through the
        // roof. A term whose tangent is not finite (a level or plumb window) is left out, so the
        // window then moves down by its height as with a plumb upper side.
        double d = mHeight;
        const zr::SlopeTangents tangents = zr::slopeTangents(x, z);
        if (mOpUppSide == 0) {
            if (tangents.hasTan) d -= t * tangents.tan;
        } else if (mOpUppSide == 2) {
            if (tangents.hasTan) d -= t * tangents.tan;
            if (tangents.hasCot) d -= t * tangents.cot;
        }
        o = o - z * d;
    }
    m.setCoordSystem(o, x, y, z);
}

// ---- transformations and erasure ---------------------------------------------------------------

Korv::ErrorStatus ZevaDbRoofWindow::transformBy(const KvGeMatrix3d& xform) {
    if (!zr::hasRunningCommand()) return QelDbGeo::transformBy(xform);
    if (zr::isRunningCommand({L"MOVE", L"COPY"})) {
        // The translation alone, through the anchor as every transformation goes (which leaves a
        // window alone whose roof the command takes along).
        const KvGeVector3d shift(xform(0, 3), xform(1, 3), xform(2, 3));
        const Korv::ErrorStatus es = QelDbGeo::transformBy(KvGeMatrix3d::translation(shift));
        setDoUpdate(true);
        return es;
    }
    if (zr::isRunningCommand({L"MIRROR"})) {
        assertWriteEnabled();
        JnDbRoofWindowManager::instance().setPlacementMatrix(xform);
        if (JnDbDormerGeometry::isRoofSelected()) return Korv::eOk;
        KvGeVector3d x, y, z;
        getAxes(x, y, z);
        const KvGePoint3d rightEnd = location() + x * width();
        // The geometry waits while the window moves its own location, and follows it after.
        setDoUpdate(false);
        const Korv::ErrorStatus es = setLocation(xform * rightEnd);
        setDoUpdate(true);
        return es;
    }
    return QelDbGeo::transformBy(xform);
}

Korv::ErrorStatus ZevaDbRoofWindow::subErase(bool erasing) {
    const Korv::ErrorStatus es = QelDbGeo::subErase(erasing);
    // The roof cuts the window's opening: it is asked to renew itself on erase and unerase.
    // Inside the roof drawing's update bracket the roof renews itself once, after what its
    // regeneration sets off has been asked for.
    const KvDbObjectId roof = masterRoofId();
    if (!roof.isNull()) {
        const QelUpdateBracket bracket(roof.database());
        (void)qel::requestRegen(roof);
    }
    return es;
}

// ---- filing -------------------------------------------------------------------------------------

Korv::ErrorStatus ZevaDbRoofWindow::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    // The prototype block travels with the window only when it belongs to the window's drawing.
    KvDbObjectId block;
    KvDbDatabase* working =
        kvdbHostApplicationServices() != nullptr ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    if (working != nullptr && working == filer->database()) {
        if (ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForRead, working)) {
            block = vars->rwBlockId();
            vars->close();
        }
    }
    filer->writeHardPointerId(KvDbHardPointerId(block));
    filer->writeHardPointerId(KvDbHardPointerId(QelDbGeo::styleId()));
    filer->writeDouble(mWidth);
    filer->writeDouble(mHeight);
    filer->writeDouble(mRise);
    filer->writeInt16(mJustify);
    filer->writeDouble(mParapetDist);
    filer->writeDouble(mHeadDist);
    filer->writeBool(mFromParapet);
    filer->writeBool(mFree);
    filer->writeInt16(mOpUppSide);
    filer->writeInt16(mOpLowSide);
    filer->writeBool(mUseDrawnSize);
    filer->writeBool(mFlipX);
    filer->writeBool(mFlipY);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbRoofWindow::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zr::readVersions(filer, this, framework, version, kVersion); es != Korv::eOk) return es;
    // Read into a fresh window first: a damaged record leaves the object as it was. Items a class
    // version lacks keep their defaults.
    ZevaDbRoofWindow read;
    KvDbHardPointerId block, style;
    filer->readHardPointerId(&block);
    filer->readHardPointerId(&style);
    filer->readDouble(&read.mWidth);
    filer->readDouble(&read.mHeight);
    if (version >= 2) filer->readDouble(&read.mRise);
    filer->readInt16(&read.mJustify);
    filer->readDouble(&read.mParapetDist);
    filer->readDouble(&read.mHeadDist);
    filer->readBool(&read.mFromParapet);
    filer->readBool(&read.mFree);
    filer->readInt16(&read.mOpUppSide);
    filer->readInt16(&read.mOpLowSide);
    filer->readBool(&read.mUseDrawnSize);
    if (version >= 3) {
        filer->readBool(&read.mFlipX);
        filer->readBool(&read.mFlipY);
    }
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    (void)QelDbGeo::setStyleId(style);
    mJustify = read.mJustify;
    mParapetDist = read.mParapetDist;
    mHeadDist = read.mHeadDist;
    mFromParapet = read.mFromParapet;
    mFree = read.mFree;
    mOpUppSide = read.mOpUppSide;
    mOpLowSide = read.mOpLowSide;
    mUseDrawnSize = read.mUseDrawnSize;
    mWidth = read.mWidth;
    mHeight = read.mHeight;
    mRise = read.mRise;
    mFlipX = read.mFlipX;
    mFlipY = read.mFlipY;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbRoofWindow::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbGeo::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbRoofWindow::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbGeo::dxfOutFields(filer); });
}

void ZevaDbRoofWindow::list(std::vector<std::wstring>& lines) const {
    QelDbGeo::list(lines);
    lines.push_back(listHandle(L"roof", masterRoofId()));
    lines.push_back(listPoint(L"at", location()));
    lines.push_back(listFigure(L"width", width()));
    lines.push_back(listFigure(L"height", height()));
    lines.push_back(listFigure(L"rise", rise()));
}
