/// \file The roof window's host windows: the drawing's prototype block with its two prototype
/// windows, the temporary windows built from them, and what the roof window asks of those (style
/// sizes, cut body and profile, materials, scaling).
#include <memory>
#include <string>

#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaRoofDb/JnDormerErrorStatus.h"
#include "ZevaRoofDb/ZevaDbAnchorWindowToRoof.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbAnchor.h"
#include "qelprofile/QelGeProfile.h"
#include "roofwindow/ZevaRoofWindowOverrides.h"

namespace {

// A new anonymous block of the drawing ("*U" and the first free number).
Korv::ErrorStatus addAnonymousBlock(KvDbDatabase* db, KvDbObjectId& id) {
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForWrite); es != Korv::eOk) return es;
    std::wstring name;
    for (int n = 0;; ++n) {
        name = L"*U" + std::to_wstring(n);
        if (!table->has(name.c_str())) break;
    }
    auto block = std::make_unique<KvDbBlockTableRecord>();
    Korv::ErrorStatus es = block->setName(name.c_str());
    if (es == Korv::eOk) es = table->add(id, block.get());
    if (es == Korv::eOk) block.release()->close();
    table->close();
    return es;
}

// The two prototypes, frame window first: windows with the drawing's defaults and the prototype
// switch on, each given its display overrides by `setOverrides` (window, variant).
Korv::ErrorStatus addPrototypes(KvDbDatabase* db, const KvDbObjectId& blockId,
                                void (*setOverrides)(QelDbWindow*, bool)) {
    KvDbBlockTableRecord* block = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(block, blockId, KvDb::kForWrite); es != Korv::eOk) return es;
    Korv::ErrorStatus es = Korv::eOk;
    for (int variant = 0; variant < 2 && es == Korv::eOk; ++variant) {
        auto window = std::make_unique<QelDbWindow>();
        window->setDatabaseDefaults(db);
        window->setPrototype(true);
        es = block->appendKvDbEntity(window.get());
        if (es != Korv::eOk) break;
        QelDbWindow* added = window.release();
        setOverrides(added, variant == 1);
        added->close();
    }
    block->close();
    return es;
}

KvDbDatabase* workingDatabase() {
    return kvdbHostApplicationServices() != nullptr ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

// The roof window's window style, open for read (null when it does not open).
QelDbFramedOpeningStyle* openWindowStyle(const KvDbObjectId& id) {
    QelDbStyle* style = nullptr;
    if (id.isNull() || kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    auto* framed = dynamic_cast<QelDbFramedOpeningStyle*>(style);
    if (framed == nullptr) style->close();
    return framed;
}

// Deletes a temporary window when it goes out of scope.
using TemporaryWindow = std::unique_ptr<QelDbWindow>;

} // namespace

Korv::ErrorStatus ZevaDbRoofWindow::hostWindowBlock(KvDbDatabase* db, KvDbObjectId& blockId) {
    blockId = KvDbObjectId();
    if (db == nullptr) db = workingDatabase();
    if (db == nullptr) return Korv::eBadInput;
    ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForRead, db);
    if (vars == nullptr) return Korv::eBadInput;
    const KvDbObjectId kept = vars->rwBlockId();
    vars->close();
    KvDbBlockTableRecord* block = nullptr;
    if (!kept.isNull() && kvdbOpenObject(block, kept, KvDb::kForRead) == Korv::eOk) {
        block->close();
        blockId = kept;
        return Korv::eOk;
    }
    KvDbObjectId made;
    Korv::ErrorStatus es = addAnonymousBlock(db, made);
    if (es == Korv::eOk) {
        if ((vars = ZevaDbVarsRoof::get(KvDb::kForWrite, db)) == nullptr) return Korv::eBadInput;
        vars->setRwBlockId(made);
        vars->close();
        es = addPrototypes(db, made, &ZevaDbRoofWindow::setOverrides);
    }
    ZevaDbVarsRoof::migrateToOldVars(db);
    if (es == Korv::eOk) blockId = made;
    return es;
}

KvDbObjectId ZevaDbRoofWindow::getQelWindowsBlockId() {
    KvDbDatabase* db = workingDatabase();
    if (db == nullptr) return KvDbObjectId();
    KvAxDocLock lock(db);
    if (lock.lockStatus() != Korv::eOk && lock.lockStatus() != Korv::eNotApplicable) return KvDbObjectId();
    KvDbObjectId id;
    return hostWindowBlock(db, id) == Korv::eOk ? id : KvDbObjectId();
}

QelDbWindow* ZevaDbRoofWindow::getPolymorphWindow(bool frame) {
    const KvDbObjectId blockId = getQelWindowsBlockId();
    KvDbBlockTableRecord* block = nullptr;
    if (blockId.isNull() || kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return nullptr;
    const KvDbObjectIdArray ids = block->entityIds();
    block->close();
    if (ids.length() < 2) return nullptr;
    if (resetOverrides) {
        for (int variant = 0; variant < 2; ++variant) {
            QelDbWindow* prototype = nullptr;
            if (kvdbOpenObject(prototype, ids[variant], KvDb::kForWrite) != Korv::eOk) continue;
            setOverrides(prototype, variant == 1);
            prototype->close();
        }
        resetOverrides = false;
    }
    QelDbWindow* window = nullptr;
    if (kvdbOpenObject(window, ids[frame ? 0 : 1], KvDb::kForRead) != Korv::eOk) return nullptr;
    return window;
}

QelDbWindow* ZevaDbRoofWindow::getQelWindow(bool frame) const {
    QelDbWindow* prototype = getPolymorphWindow(frame);
    if (prototype == nullptr) return nullptr;
    KvGeMatrix3d m;
    getUpdatedEcs(m);
    TemporaryWindow window(new QelDbWindow);
    (void)window->copyFrom(prototype);
    prototype->close();
    (void)window->setStyleId(QelDbGeo::styleId());
    (void)window->setSize(mWidth, mHeight);
    (void)window->setRise(mRise);
    (void)window->setEcs(m);
    (void)window->setColor(color(), true);
    // 3 only when the style does not open: the window then stays at the frame's face.
    if (!frame) (void)setFrameLocation(window.get());
    window->setRealWindow(false);
    if (QelDbFramedOpeningStyle* style = openWindowStyle(QelDbGeo::styleId())) {
        KvGePoint3d o;
        KvGeVector3d x, y, z;
        m.getCoordSystem(o, x, y, z);
        const double d = frame ? style->frameDepth() : style->sashDepth();
        style->close();
        const KvGePoint3d c = o + y * (d / 2.0) + x * (mWidth / 2.0);
        if (mFlipY) (void)window->mirror(KvGePlane(c, x));
        if (mFlipX) (void)window->mirror(KvGePlane(c, y));
    }
    return window.release();
}

Korv::ErrorStatus ZevaDbRoofWindow::setFrameLocation(QelDbWindow* window) const {
    QelDbFramedOpeningStyle* style = openWindowStyle(QelDbGeo::styleId());
    if (style == nullptr) return Korv::eBadInput;
    const KvGeVector3d local(0.0, style->sashDepth() / 2.0 - style->frameDepth() / 2.0, 0.0);
    style->close();
    return window->setLocation(window->location() + window->getEcs() * local);
}

void ZevaDbRoofWindow::setRoofWindowFrom(const QelDbWindow* window) {
    (void)QelDbGeo::setStyleId(window->styleId());
    mWidth = window->width();
    mHeight = window->height();
    mRise = window->rise();
    (void)setLocation(window->location());
    setDoUpdate(true);
}

QelDbDictRecord* ZevaDbRoofWindow::openStyle(KvDb::OpenMode mode) const {
    QelDbDictRecord* style = nullptr;
    if (styleId().isNull() || kvdbOpenObject(style, styleId(), mode) != Korv::eOk) return nullptr;
    return style;
}

double ZevaDbRoofWindow::frameWidth() const {
    QelDbFramedOpeningStyle* style = openWindowStyle(styleId());
    if (style == nullptr) return 0.0;
    const double w = style->frameWidth();
    style->close();
    return w;
}

double ZevaDbRoofWindow::frameDepth() const {
    QelDbFramedOpeningStyle* style = openWindowStyle(styleId());
    if (style == nullptr) return 0.0;
    const double d = style->frameDepth();
    style->close();
    return d;
}

void ZevaDbRoofWindow::getCutBody(Volumod::Body& body, double value, bool flag) const {
    TemporaryWindow window(getQelWindow(false));
    if (window) (void)window->cutBody(body, value, flag, KvDbObjectId());
}

QelGeProfile* ZevaDbRoofWindow::getCutProfile(double value, bool flag1, bool flag2) const {
    TemporaryWindow window(getQelWindow(false));
    return window ? window->cutProfile(value, flag1, flag2) : nullptr;
}

Korv::ErrorStatus ZevaDbRoofWindow::bodyLocal(Volumod::Body& body) const {
    body.init(true);
    TemporaryWindow window(getQelWindow(true));
    if (!window) return Korv::eNotApplicable;
    if (Korv::ErrorStatus es = window->bodyLocal(body); es != Korv::eOk) return es;
    body.transform(Volumod::Transf3d(getEcs().inverse() * window->getEcs()));
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbRoofWindow::getMaterialComponents(KvArray<int>& indices, QelRmCStringArray& names,
                                                          KvDbObjectIdArray& materials) const {
    TemporaryWindow window(getQelWindow(false));
    if (!window) return zr::eNoWindowToRead;
    return window->getMaterialComponents(indices, names, materials);
}

Korv::ErrorStatus ZevaDbRoofWindow::setMaterialComponents(const KvArray<int>& indices,
                                                          const KvDbObjectIdArray& materials) {
    // The materials go to a temporary window that is released again: the roof window keeps none
    // of its own.
    TemporaryWindow window(getQelWindow(true));
    if (!window) return Korv::eNotOpen;
    return window->setMaterialComponents(indices, materials);
}

Korv::ErrorStatus ZevaDbRoofWindow::scaleBy(const QelScaleInfo& scale) {
    if (Korv::ErrorStatus es = QelDbGeo::scaleBy(scale); es != Korv::eOk) return es;
    TemporaryWindow window(getQelWindow(false));
    if (!window) return Korv::eOk;
    const Korv::ErrorStatus es = window->scaleBy(scale);
    // The base scaling placed the window; the temporary window stands set back into the roof, so
    // its location is not taken back (each scaling would move the roof window by the set-back).
    const KvGePoint3d at = location();
    setRoofWindowFrom(window.get());
    (void)setLocation(at);
    return es;
}

QelDbWindow* ZevaDbRoofWindow::getHostWindow() const {
    TemporaryWindow source(getQelWindow(false));
    if (!source) return nullptr;
    auto window = std::make_unique<QelDbWindow>();
    window->setDatabaseDefaults(database() != nullptr ? database() : workingDatabase());
    (void)window->setStyleId(source->styleId());
    (void)window->setSize(source->width(), source->height());
    (void)window->setRise(source->rise());
    window->setPrototype(source->isPrototype());
    return window.release();
}

namespace {
// Ties the converted window to the roof window's roof, with the roof's coordinate system.
Korv::ErrorStatus tieToRoof(const ZevaDbRoofWindow* roofWindow, QelDbWindow* window) {
    QelDbAnchor* anchor = nullptr;
    if (roofWindow->openAnchor(anchor, KvDb::kForRead) != Korv::eOk || anchor == nullptr) return Korv::eOk;
    KvDbObjectId roofId;
    if (const auto* toRoof = ZevaDbAnchorWindowToRoof::cast(anchor)) roofId = toRoof->referenceId();
    roofWindow->closeAnchor(anchor);
    QelDbGeo* roof = nullptr;
    if (roofId.isNull() || kvdbOpenObject(roof, roofId, KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    const KvGeMatrix3d roofEcs = roof->getEcs();
    roof->close();
    auto tie = std::make_unique<QelDbAnchorToRef>();
    Korv::ErrorStatus es = tie->setReferenceId(roofId);
    if (es == Korv::eOk) es = tie->setRefEcs(roofEcs);
    if (es == Korv::eOk) es = window->setAnchor(tie.get());
    if (es == Korv::eOk) tie.release()->close();
    return es;
}
} // namespace

Korv::ErrorStatus ZevaDbRoofWindow::convertToWindow(KvDbBlockTableRecord* block, KvDbObjectId& windowId) const {
    windowId = KvDbObjectId();
    if (block == nullptr) return Korv::eBadInput;
    KvGeMatrix3d ecs;
    getUpdatedEcs(ecs);
    auto window = std::make_unique<QelDbWindow>();
    window->setDatabaseDefaults(workingDatabase());
    window->setPrototype(true);
    (void)window->setStyleId(QelDbGeo::styleId());
    (void)window->setSize(mWidth, mHeight);
    (void)window->setRise(mRise);
    (void)window->setEcs(ecs);
    (void)window->setColor(color(), true);
    window->setRealWindow(false);
    zeva::putOnLayer(window.get(), layerId(), true);
    (void)window->setLinetype(linetypeId(), true);
    (void)window->setLinetypeScale(linetypeScale(), true);
    (void)window->setLineWeight(lineWeight(), true);
    if (!block->isWriteEnabled()) {
        if (Korv::ErrorStatus es = block->upgradeOpen(); es != Korv::eOk) return es;
    }
    KvDbObjectId id;
    if (Korv::ErrorStatus es = block->appendKvDbEntity(id, window.get()); es != Korv::eOk) return es;
    QelDbWindow* added = window.release();
    windowId = id;
    (void)zr::transferObjectOverrides(this, added);
    const KvDbObjectId styleId = added->styleId();
    (void)tieToRoof(this, added);
    added->close();
    (void)zr::transferStyleDispProps(styleId);
    return Korv::eOk;
}
