/// \file The dormer-window manager: the window or window assembly of a dormer's front wall, made,
/// replaced and read back.
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"

#include <cmath>

#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "core/ElementDrawing.h"
#include "dormerwindow/DormerOpening.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "volumod/Body.h"

namespace {
bool wantsWindow(const JnDbDormerWindowAssemblyData& w) {
    return w.buildingPart() == JnDbDormerWindowAssemblyData::kWindow;
}

// The layer name of a host layer-key number.
QelRmCString layerOfKeyNumber(int number) {
    const wchar_t* key = qelarch::layerKeyOfNumber(number);
    return key == nullptr ? QelRmCString() : QelRmCString(QzDbUtils::getLayerByKey(key));
}

// The entity onto the standard layer of its layer key (made when missing); what fails leaves
// the entity on its layer.
void applyLayerKey(QelDbGeo* entity) {
    std::wstring key;
    if (!entity->layerKey(key)) return;
    const CString name = QzDbUtils::getLayerByKey(key.c_str());
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    KvDbObjectId layer;
    if (layers.getLayerKeyStyleId(layer, name) != Korv::eOk || layer.isNull()) {
        (void)layers.createStandardLayer(name, entity);
        (void)layers.getLayerKeyStyleId(layer, name); // null id: checked below
    }
    if (!layer.isNull()) zeva::putOnLayer(entity, layer, true);
}

// The lowest point of the object: of its body in the world where it has one (the host's
// extents of a building object are those of its plan), else of its extents.
double lowestZ(const KvDbEntity* entity, bool& found) {
    found = false;
    if (entity == nullptr) return 0.0;
    Volumod::Body body;
    if (const QelDbGeo* geo = QelDbGeo::cast(entity);
        geo != nullptr && geo->bodyWorld(body) == Korv::eOk && !body.isNull() && !body.interval().isEmpty()) {
        found = true;
        return body.interval().lower().z;
    }
    KvDbExtents box;
    found = kvdbGetGeomExtents(entity, box) == Korv::eOk && !box.isEmpty();
    return found ? box.minPoint().z : 0.0;
}

} // namespace

JnDbDormerWindowAssemblyManager::JnDbDormerWindowAssemblyManager() = default;
JnDbDormerWindowAssemblyManager::~JnDbDormerWindowAssemblyManager() = default;

QzAutoPtr<JnDbDormerWindowAssemblyManager> JnDbDormerWindowAssemblyManager::mInstance;

JnDbDormerWindowAssemblyManager& JnDbDormerWindowAssemblyManager::instance() {
    if (!mInstance) mInstance = QzAutoPtr<JnDbDormerWindowAssemblyManager>(new JnDbDormerWindowAssemblyManagerImp);
    return *mInstance;
}

JnDbDormerWindowAssemblyManagerImp::JnDbDormerWindowAssemblyManagerImp() = default;
JnDbDormerWindowAssemblyManagerImp::~JnDbDormerWindowAssemblyManagerImp() = default;

// The host anchors only openings that are in a drawing: the new opening is filed in the model
// space before it is anchored, and everything made is erased again when a later step fails.
Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::createEntity(JnDbDormerData& data, QelDbGeo*& object) {
    object = nullptr;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    const KvDbObjectId wallId = data.wallsId().isEmpty() ? KvDbObjectId() : data.wallsId()[0];
    if (!data.createWindows() || wallId.isNull() || !wallId.isValid()) return Korv::eDataMissing;

    JnDbDormerWindowAssemblyData& w = data.windowData();
    const bool window = wantsWindow(w);
    QelDbGeo* made = nullptr;
    if (window) made = new (std::nothrow) QelDbWindow;
    else made = new (std::nothrow) QelDbWindowAssembly;
    if (made == nullptr) return Korv::eNotCreated;
    made->setDatabaseDefaults(db);
    if (window && w.layer().IsEmpty()) w.setLayer(layerOfKeyNumber(90));
    if (!window && w.assLayer().IsEmpty()) w.setAssLayer(layerOfKeyNumber(91));

    KvDbObjectId id;
    if (Korv::ErrorStatus es = zr::appendToModelSpace(made, id); es != Korv::eOk) {
        delete made;
        return es;
    }
    // A window that no wall takes is no dormer window: it goes, and the caller hears why.
    QelDbWall* wall = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(wall, wallId, KvDb::kForWrite);
    if (es == Korv::eOk) {
        const double width = w.adjustSize() || w.length() <= 0.0 ? 0.0 : w.length();
        es = zr::anchorInWall(made, wall, std::max(0.0, (wall->length() - width) / 2.0), w.parapetHeight());
        wall->close();
    }
    if (es == Korv::eOk) {
        applyLayerKey(made);
        es = applyEntityData(made, data, true);
    }
    if (es != Korv::eOk) {
        zr::eraseOpening(made);
        return es;
    }
    object = made;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::applyEntityData(QelDbGeo*& object, JnDbDormerData& data,
                                                                      bool clearEndcap) {
    if (object == nullptr) return Korv::eBadInput;
    const bool window = wantsWindow(data.windowData());
    if (window) {
        if (QelDbWindow* w = QelDbWindow::cast(object)) {
            Korv::ErrorStatus es = applyWindowData(w, data, clearEndcap);
            object = w;
            return es;
        }
    } else if (QelDbWindowAssembly* a = QelDbWindowAssembly::cast(object)) {
        Korv::ErrorStatus es = applyAssemblyData(a, data, clearEndcap);
        object = a;
        return es;
    }
    if (object->objectId().isNull()) return Korv::eNotCreated;

    // The building part changed: a new object of the other class takes the old one's place.
    QelDbGeo* fresh = nullptr;
    if (Korv::ErrorStatus es = instance().createEntity(data, fresh); es != Korv::eOk) return es;
    KvDbObjectId freshId = fresh->objectId();
    if (freshId.isNull()) {
        if (Korv::ErrorStatus es = zr::appendToModelSpace(fresh, freshId); es != Korv::eOk) {
            delete fresh;
            return es;
        }
    }
    KvArray<KvDbObjectId> ids;
    ids.append(freshId);
    data.setWindowsId(ids);
    fresh->close();
    if (object->isWriteEnabled() || object->upgradeOpen() == Korv::eOk) {
        if (!object->anchorId().isNull()) (void)object->releaseAnchor();
        zeva::eraseOpened(object);
    }
    object->close();
    object = nullptr;
    QelDbGeo* reopened = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(reopened, freshId, KvDb::kForWrite); es != Korv::eOk) return es;
    object = reopened;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::getEntityData(QelDbGeo*& object, JnDbDormerData& data) {
    if (QelDbWindow* w = QelDbWindow::cast(object)) {
        Korv::ErrorStatus es = getWindowData(w, data);
        object = w;
        return es;
    }
    if (QelDbWindowAssembly* a = QelDbWindowAssembly::cast(object)) {
        Korv::ErrorStatus es = getAssemblyData(a, data);
        object = a;
        return es;
    }
    return Korv::eBadInput;
}

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::getWindowData(QelDbWindow*& window, JnDbDormerData& data) {
    if (window == nullptr) return Korv::eNothingThere;
    JnDbDormerWindowAssemblyData w = data.windowData();
    w.setStyleId(window->styleId());
    w.setHeight(window->height());
    w.setLength(window->width());
    w.setRise(window->rise());
    w.setLayer(QelRmCString(window->layer().c_str()));
    zr::readOpeningAnchor(window, ownerAboveWall(data, zr::anchoredWall(window)), w);
    data.setWindowData(w);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::getAssemblyData(QelDbWindowAssembly*& assembly,
                                                                      JnDbDormerData& data) {
    if (assembly == nullptr) return Korv::eNothingThere;
    JnDbDormerWindowAssemblyData w = data.windowData();
    w.setStyleId(assembly->styleId());
    w.setHeight(assembly->height());
    w.setLength(assembly->width());
    w.setRise(assembly->rise());
    w.setAssLayer(QelRmCString(assembly->layer().c_str()));
    zr::readOpeningAnchor(assembly, ownerAboveWall(data, zr::anchoredWall(assembly)), w);
    data.setWindowData(w);
    return Korv::eOk;
}

double JnDbDormerWindowAssemblyManagerImp::ownerAboveWall(const JnDbDormerData& data, const KvDbObjectId& wallId) {
    if (data.wallsOnTop() || data.interruptEave() || mOwnerObject == nullptr || wallId.isNull()) return 0.0;
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return 0.0;
    bool ownerFound = false, wallFound = false;
    double owner = lowestZ(mOwnerObject, ownerFound);
    // A dormer whose grid has no extents of its own stands at its base elevation.
    if (!ownerFound) {
        owner = mOwnerObject->location().z;
        ownerFound = true;
    }
    const double bottom = lowestZ(wall, wallFound);
    wall->close();
    const double d = owner - bottom;
    return ownerFound && wallFound && d > 0.0 ? d : 0.0;
}

bool JnDbDormerWindowAssemblyManagerImp::checkStyleShape(const JnDbDormerData& data, int& requiredShape) {
    const JnDbDormerWindowAssemblyData& w = data.windowData();
    int styleShape = 0;
    if (wantsWindow(w)) {
        QelDbWindowStyle* style = nullptr;
        if (kvdbOpenObject(style, w.styleId(), KvDb::kForRead) != Korv::eOk) return false;
        styleShape = style->shapeType();
        style->close();
    } else {
        QelDbWindowAssemblyStyle* style = nullptr;
        if (kvdbOpenObject(style, w.styleId(), KvDb::kForRead) != Korv::eOk) return false;
        styleShape = style->shapeType();
        style->close();
    }
    int wanted = 0;
    switch (data.shape()) {
    case ZevaDbDormer::kShaded:
    case ZevaDbDormer::kHip:
    case ZevaDbDormer::kDoubleHip: wanted = 0; break;
    case ZevaDbDormer::kTrapezoid: requiredShape = zr::kProfileShape; return false;
    case ZevaDbDormer::kTriangle: wanted = 8; break;
    case ZevaDbDormer::kGable: wanted = 10; break;
    case ZevaDbDormer::kRound: wanted = 2; break;
    case ZevaDbDormer::kCompass: wanted = 5; break;
    default: return false;
    }
    requiredShape = wanted;
    return styleShape == wanted;
}

bool JnDbDormerWindowAssemblyManagerImp::getStyleSize(const KvDbObjectId& styleId, double& height, double& width) {
    QelDbWindowAssemblyStyle* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return false;
    const QelAssemblyCustomShape* shape = style->customShapeData();
    std::vector<QelAssemblyShapeElement> elements;
    if (shape != nullptr) elements = shape->elements();
    style->close();
    if (elements.empty()) return false;
    KvGePoint2d lo, hi;
    elements[0].curve.getExtents(lo, hi);
    for (size_t i = 1; i < elements.size(); ++i) {
        KvGePoint2d a, b;
        elements[i].curve.getExtents(a, b);
        lo.set(std::min(lo.x, a.x), std::min(lo.y, a.y));
        hi.set(std::max(hi.x, b.x), std::max(hi.y, b.y));
    }
    height = std::fabs(hi.y - lo.y);
    width = std::fabs(hi.x - lo.x);
    // A shape drawn as a line stands for a square.
    if (width < 0.001 && height > 0.001) width = height;
    if (width > 0.001 && height < 0.001) height = width;
    return !(height < 0.001 || width < 0.001);
}
