// Element sketches of the workbook outputs: one building element drawn off
// screen through OpenGL into a 128 x 128 memory bitmap and written as a BMP
// file, with the element's layer and door state set back on every path.
#include <cmath>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaBaseUi/QzUiColorConverter.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"
#include "ZevaQuantitiesUi/ZevaUiOpenGLStream.h"
#include "kvbase/crt.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvwin/files.h"
#include "mfcx/CWnd.h"
#include "mfcx/gdi.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbGeo.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Epsilon.h"

namespace {

// The current directory as the outputs read it: into 200 characters.
constexpr DWORD kDirectoryBuffer = 200;

// Sets the modeler's absolute tolerance for the drawing and back afterwards.
class EpsAbsScope {
public:
    explicit EpsAbsScope(double eps) : mSaved(Volumod::gEpsAbs) { Volumod::setEpsAbs(eps); }
    EpsAbsScope(const EpsAbsScope&) = delete;
    EpsAbsScope& operator=(const EpsAbsScope&) = delete;
    ~EpsAbsScope() { Volumod::setEpsAbs(mSaved); }

private:
    double mSaved;
};

// Sets the host's current view direction for the drawing and back afterwards.
class ViewDirectionScope {
public:
    explicit ViewDirectionScope(const KvGeVector3d& direction) : mSaved(QelDispRepManager::currentViewDirection()) {
        QelDispRepManager::setCurrentViewDirection(direction);
    }
    ViewDirectionScope(const ViewDirectionScope&) = delete;
    ViewDirectionScope& operator=(const ViewDirectionScope&) = delete;
    ~ViewDirectionScope() { QelDispRepManager::setCurrentViewDirection(mSaved); }

private:
    KvGeVector3d mSaved;
};

// Across along the element's x axis, up along its z axis, towards the viewer along its -y axis.
const double kElevationAxes[4][4] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}};
const Volumod::Transf3d kElevationView(kElevationAxes);

Volumod::Transf3d rotationZ(double angle) {
    return Volumod::Transf3d::rotation(Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 0, 1)), angle);
}

void widen(KvGePoint3d& lo, KvGePoint3d& hi, const KvDbExtents& e) {
    if (e.isEmpty()) return;
    lo.set(std::min(lo.x, e.minPoint().x), std::min(lo.y, e.minPoint().y), std::min(lo.z, e.minPoint().z));
    hi.set(std::max(hi.x, e.maxPoint().x), std::max(hi.y, e.maxPoint().y), std::max(hi.z, e.maxPoint().z));
}

// The attached objects of a geometric object; none for other entities.
KvDbObjectIdArray attachedObjectsOf(const KvDbEntity* entity) {
    KvDbObjectIdArray ids;
    if (const QelDbGeo* geo = QelDbGeo::cast(entity)) (void)geo->getAttachedObjects(ids); // none when it fails
    return ids;
}

// The world direction towards the viewer of a sketch: the view's z axis taken back
// through the view (orthogonal, so its transpose) and the element's own axes.
KvGeVector3d sketchViewDirection(const KvDbObjectId& element, const Volumod::Transf3d& view) {
    KvGeVector3d ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
    QelDbGeo* geo = nullptr;
    if (kvdbOpenObject(geo, element, KvDb::kForRead) == Korv::eOk) {
        geo->getAxes(ex, ey, ez);
        geo->close();
    }
    return ex * view.m[2][0] + ey * view.m[2][1] + ez * view.m[2][2];
}

} // namespace

CString JnUiQuantitiesOutput::sketchFileName(unsigned long long idNumber) {
    // Base 20 (digits 0-9, a-j); 64 bits take at most 15 of them.
    wchar_t digits[24] = {};
    return CString(_ui64tow(idNumber, digits, 20));
}

CString JnUiQuantitiesOutput::sketchFilePath(unsigned long long idNumber) {
    wchar_t directory[kDirectoryBuffer] = {};
    const DWORD n = GetCurrentDirectoryW(kDirectoryBuffer, directory);
    // A longer directory does not fit the buffer; the name then stands alone
    // (relative to the current directory, which is the same place).
    CString path = n > 0 && n < kDirectoryBuffer ? CString(directory) + L"\\" : CString();
    return path + sketchFileName(idNumber) + L".bmp";
}

void JnUiQuantitiesOutput::prepareElement(const KvDbObjectId& element, const KvDbObjectId&, bool& overrideWasOn,
                                          unsigned char& oldPercent, bool& layerWasOff, bool prepare,
                                          QelDbDispRepSet* set, KvDbDatabase* db) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, element, KvDb::kForWrite) != Korv::eOk) return;
    // A picture changes nothing the user could undo.
    KvDbDatabase* owner = entity->database();
    const bool recorded = owner != nullptr && owner->undoRecording();
    if (owner != nullptr) owner->disableUndoRecording(true);
    KvDbLayerTableRecord* layer = nullptr;
    if (kvdbOpenObject(layer, entity->layerId(), KvDb::kForWrite) == Korv::eOk) {
        if (prepare) {
            layerWasOff = layer->isOff();
            layer->setIsOff(false);
        } else {
            layer->setIsOff(layerWasOff);
        }
        layer->close();
    }
    if (QelDbDoor* door = QelDbDoor::cast(entity)) {
        bool previousOverride = false;
        unsigned char previousPercent = 0;
        if (prepare) (void)QzUiUtils::setDoorOpeningPercent(door, true, 0, overrideWasOn, oldPercent, nullptr, set, db);
        else
            (void)QzUiUtils::setDoorOpeningPercent(door, overrideWasOn, oldPercent, previousOverride, previousPercent,
                                                   nullptr, set, db);
    }
    if (owner != nullptr) owner->disableUndoRecording(!recorded);
    entity->close();
}

Korv::ErrorStatus JnUiQuantitiesOutput::drawElement(const KvDbObjectId& element, const KvDbObjectId& displaySet,
                                                    const Volumod::Transf3d& view, int background, const CRect& rect,
                                                    CDC* dc, KvDbDatabase* db) {
    // The element (and below each attached object) is prepared and set back on
    // every path, also when drawing throws.
    struct Guard {
        JnUiQuantitiesOutput* out;
        KvDbObjectId id, set;
        QelDbDispRepSet* setObject;
        KvDbDatabase* db;
        bool overrideWasOn = false, layerWasOff = false;
        unsigned char percent = 0;
        Guard(JnUiQuantitiesOutput* o, const KvDbObjectId& e, const KvDbObjectId& s, QelDbDispRepSet* so,
              KvDbDatabase* d)
            : out(o), id(e), set(s), setObject(so), db(d) {
            out->prepareElement(id, set, overrideWasOn, percent, layerWasOff, true, setObject, db);
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { out->prepareElement(id, set, overrideWasOn, percent, layerWasOff, false, setObject, db); }
    };
    Guard prepared(this, element, displaySet, nullptr, db);

    // Bounds: the body, widened by attached objects; windows drawn by blocks and
    // doors by their extents and height.
    KvGePoint3d lo(0, 0, 0), hi(0, 0, 0);
    bool bounded = false; // something of the element has a place to draw at
    Volumod::Body body;
    if (QzDbBodyUtils::getBody(element, body, true)) {
        const Volumod::Interval3d box = body.interval(10 * Volumod::gEpsAbs);
        if (!box.isEmpty()) {
            lo.set(box.lower().x, box.lower().y, box.lower().z);
            hi.set(box.upper().x, box.upper().y, box.upper().z);
            bounded = true;
        }
    }
    KvDbObjectIdArray attached;
    {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, element, KvDb::kForWrite) == Korv::eOk) {
            attached = attachedObjectsOf(entity);
            for (const KvDbObjectId& id : attached) {
                KvDbEntity* part = nullptr;
                if (kvdbOpenObject(part, id, KvDb::kForRead) != Korv::eOk) continue;
                KvDbExtents e;
                if (kvdbGetGeomExtents(part, e) == Korv::eOk && !e.isEmpty()) {
                    widen(lo, hi, e);
                    bounded = true;
                }
                part->close();
            }
            if (QelDbWindow* window = QelDbWindow::cast(entity)) {
                KvDbObject* style = nullptr;
                if (kvdbOpenObject(style, window->styleId(), KvDb::kForRead) == Korv::eOk) {
                    KvDbObjectId props;
                    const bool found = QzUiUtils::getDispProps(window->isA(), style, props, db) ||
                                       QzUiUtils::getDispProps(window->isA(), nullptr, props, db);
                    style->close();
                    QelDbDispProps* dp = nullptr;
                    int blocks = 0;
                    if (found && kvdbOpenObject(dp, props, KvDb::kForRead) == Korv::eOk) {
                        blocks = dp->numCustomBlocks();
                        dp->close();
                    }
                    KvDbExtents e;
                    if (blocks > 0 && kvdbGetGeomExtents(window, e) == Korv::eOk && !e.isEmpty()) {
                        lo = e.minPoint();
                        hi = e.maxPoint();
                        bounded = true;
                        if (lo.z == 0 || lo.z == hi.z) {
                            lo.z = window->location().z;
                            hi.z = lo.z + window->height();
                        }
                    }
                }
            } else if (QelDbDoor* door = QelDbDoor::cast(entity)) {
                KvDbExtents e;
                if (kvdbGetGeomExtents(door, e) == Korv::eOk && !e.isEmpty()) {
                    lo = e.minPoint();
                    hi = e.maxPoint();
                    bounded = true;
                }
                lo.z = door->location().z;
                hi.z = lo.z + door->height();
            }
            // An opening that gives neither body nor extents is framed by its size at
            // its place (width along its x axis, height along its z axis).
            const QelDbOpeningBase* opening = QelDbOpeningBase::cast(entity);
            if (!bounded && opening != nullptr && opening->width() > 0 && opening->height() > 0) {
                KvGeVector3d ax, ay, az;
                opening->getAxes(ax, ay, az);
                const KvGePoint3d at = opening->location();
                const KvGePoint3d far = at + ax * opening->width() + az * opening->height();
                lo.set(std::min(at.x, far.x), std::min(at.y, far.y), std::min(at.z, far.z));
                hi.set(std::max(at.x, far.x), std::max(at.y, far.y), std::max(at.z, far.z));
                bounded = true;
            }
            entity->close();
        }
    }
    // An element without a body, extents or attached objects has nothing to draw:
    // a blank picture would pass for its sketch.
    if (!bounded) return Korv::eDataMissing;
    const KvGeVector3d diagonal = hi - lo;
    const double depth = diagonal.length();
    const KvGePoint3d centre = lo + diagonal / 2;

    // World directions into the element's axes, then viewed: V x E^T.
    KvGeVector3d ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
    {
        QelDbGeo* geo = nullptr;
        if (kvdbOpenObject(geo, element, KvDb::kForRead) == Korv::eOk) {
            geo->getAxes(ex, ey, ez);
            geo->close();
        }
    }
    const double eT[4][4] = {{ex.x, ex.y, ex.z, 0}, {ey.x, ey.y, ey.z, 0}, {ez.x, ez.y, ez.z, 0}, {0, 0, 0, 1}};
    const Volumod::Transf3d m = view * Volumod::Transf3d(eT);
    double glMatrix[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) glMatrix[c * 4 + r] = m.m[r][c];

    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const HDC hdc = dc != nullptr ? dc->GetSafeHdc() : nullptr;
    const int format = hdc != nullptr ? ChoosePixelFormat(hdc, &pfd) : 0;
    HGLRC context = nullptr;
    if (format == 0 || !SetPixelFormat(hdc, format, &pfd) || (context = wglCreateContext(hdc)) == nullptr)
        return Korv::eBadInput;
    struct ContextScope {
        HGLRC context;
        ~ContextScope() {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(context);
        }
    } contextScope{context};
    if (!wglMakeCurrent(hdc, context)) return Korv::eBadInput;

    glDepthRange(0.0, 1.0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glViewport(rect.left, rect.top, rect.right, rect.bottom);
    glRenderMode(GL_RENDER);
    if (background == -1) {
        KvColorSettings settings{};
        if (kvedGetCurrentColors(&settings)) {
            const DWORD bg = settings.dwGfxModelBkColor;
            unsigned char red = static_cast<unsigned char>(bg & 0xFF),
                          green = static_cast<unsigned char>((bg >> 8) & 0xFF),
                          blue = static_cast<unsigned char>((bg >> 16) & 0xFF);
            const QzUiColorConverter c(red, green, blue);
            glClearColor(c.Red(), c.Green(), c.Blue(), 1.0f);
        } else {
            glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        }
    } else if (background == kPaperBackground) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    } else {
        const QzUiColorConverter c(static_cast<short>(background));
        glClearColor(c.Red(), c.Green(), c.Blue(), 1.0f);
    }

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(0, 0, -depth / 2);
    glMultMatrixd(glMatrix);
    glTranslated(-centre.x, -centre.y, -centre.z);

    // A flat axis of the box is extended by 1 so that the projection is never empty.
    KvGePoint3d boxHi = hi;
    if (boxHi.x - lo.x < 1e-6) boxHi.x += 1;
    if (boxHi.y - lo.y < 1e-6) boxHi.y += 1;
    if (boxHi.z - lo.z < 1e-6) boxHi.z += 1;
    Volumod::Interval3d box(Volumod::Point3d(lo.x, lo.y, lo.z), Volumod::Point3d(boxHi.x, boxHi.y, boxHi.z));
    box.enlarge(10 * Volumod::gEpsAbs);
    const double w = box.length();
    const double W = rect.right - rect.left, H = rect.bottom - rect.top;
    const double width = W + H > 0 ? 2 * w * W / (W + H) : w, height = W + H > 0 ? 2 * w * H / (W + H) : w;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-width / 2, width / 2, -height / 2, height / 2, 0, depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Korv::ErrorStatus status = Korv::eOk;
    {
        ZevaUiOpenGLStream stream(kvdbHostApplicationServices()->workingDatabase(), false);
        if (background == kPaperBackground) stream.setBackground(0xFFFFFF);
        QelDbDispRepSet* set = nullptr;
        status = kvdbOpenObject(set, displaySet, KvDb::kForRead);
        if (status == Korv::eOk) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, element, KvDb::kForWrite) == Korv::eOk) {
                stream.pushDrawingMode(1);
                stream.pushDisplaySet(displaySet);
                stream.stream(entity, true);
                // A door or window that drew nothing itself has no 3D body the modeler could
                // make: the picture would be blank paper (or its attached objects alone)
                // passing for its sketch.
                if (stream.extents().isEmpty() && QelDbOpeningBase::cast(entity) != nullptr)
                    status = Korv::eModelerFailed;
                for (const KvDbObjectId& id : attachedObjectsOf(entity)) {
                    Guard part(this, id, displaySet, set, db);
                    KvDbEntity* object = nullptr;
                    if (kvdbOpenObject(object, id, KvDb::kForRead) == Korv::eOk) {
                        stream.stream(object, true);
                        object->close();
                    }
                }
                stream.popDisplaySet();
                stream.popDrawingMode();
                entity->close();
            }
            set->close();
        }
    }
    SwapBuffers(hdc);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return status;
}

Korv::ErrorStatus JnUiQuantitiesOutput::renderSketch(const KvDbObjectId& element, const CString& path, CWnd* window) {
    const CRect rect(0, 0, kSketchSize, kSketchSize);
    // The window's corner first: what the file shows when drawing fails.
    CDC memory;
    CBitmap bitmap;
    CDC* windowDc = window != nullptr ? window->GetDC() : nullptr;
    memory.CreateCompatibleDC(windowDc);
    bitmap.CreateCompatibleBitmap(windowDc != nullptr ? windowDc : &memory, kSketchSize, kSketchSize);
    CBitmap* previous = memory.SelectObject(&bitmap);
    if (windowDc != nullptr) {
        memory.BitBlt(0, 0, kSketchSize, kSketchSize, windowDc, 0, 0, SRCCOPY);
        window->ReleaseDC(windowDc);
    }
    auto destroy = [&]() {
        memory.SelectObject(previous);
        bitmap.DeleteObject();
        memory.DeleteDC();
    };

    // The element's elevation: its own x axis across, its z axis up, seen from its -y side. The
    // host gives an opening its x axis along the wall, so the side view would see a door or
    // window edge on; an element of no such kind keeps the side view.
    Volumod::Transf3d view = Volumod::Transf3d::kRightView;
    Korv::ErrorStatus status;
    KvDbDatabase* db = nullptr;
    {
        QelDbEntity* entity = nullptr;
        status = kvdbOpenObject(entity, element, KvDb::kForRead);
        if (status == Korv::eOk) {
            QelDbWindow* corner = QelDbWindow::cast(entity);
            if (QelDbOpeningBase::cast(entity) != nullptr || QelDbWindowAssembly::cast(entity) != nullptr)
                view = kElevationView;
            if (corner != nullptr && corner->isCornerWindow()) {
                view = Volumod::Transf3d();
                double angle = 0.0;
                status = corner->getCornerAngle(angle);
                const double r = angle / 2 - M_PI / 4;
                QelDbAnchor* anchor = nullptr;
                if (corner->openAnchor(anchor, KvDb::kForRead) == Korv::eOk) {
                    const auto* inWall = QelDbAnchorOpeningToWall::cast(anchor);
                    if (inWall != nullptr && inWall->flipX() != inWall->flipY())
                        view = Volumod::Transf3d::mirroring(
                            Volumod::Plane(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, -1, 0).normal()));
                    corner->closeAnchor(anchor);
                }
                view = view * rotationZ(-r);
                view = Volumod::Transf3d::kIsometricView * view;
            }
            if (entity->database() != kvdbHostApplicationServices()->workingDatabase()) db = entity->database();
            entity->close();
        }
    }

    KvDbDatabase* drawing = db != nullptr ? db : kvdbHostApplicationServices()->workingDatabase();
    // A drawing without a set for the current view gets no sketch. Drawn is the set of
    // the direction the sketch looks from, not of the user's current view: a plan view's
    // set draws a door or window flat in its plan, which the side view sees edge on.
    const KvGeVector3d userView = QelDispRepManager::currentViewDirection();
    const KvGeVector3d sketchView = sketchViewDirection(element, view);
    KvDbObjectId displaySet = QelDispRepManager::displaySetFor(drawing, userView);
    if (!displaySet.isNull()) {
        const KvDbObjectId sketchSet = QelDispRepManager::displaySetFor(drawing, sketchView);
        if (!sketchSet.isNull()) displaySet = sketchSet;
    }
    if (displaySet.isNull()) {
        destroy();
        return Korv::eNothingThere;
    }
    if (status == Korv::eOk) {
        EpsAbsScope tolerance(1e-6);
        // The element's extents, which frame the sketch, are those of the sketch's view too
        // (a plan's extents hold the door's swing and the opening's plan, not its height).
        ViewDirectionScope looking(sketchView);
        try {
            // The sketch goes on a workbook's page: dark lines on white, as the room
            // pictures are, not in the colours of the host's (black by default) screen.
            status = drawElement(element, displaySet, view, kPaperBackground, rect, &memory, db);
        } catch (...) {
            // The element's state is set back inside.
            status = Korv::eInternalFailure;
        }
    }
    // A sketch that could not be drawn is reported, never written as a blank picture.
    if (status == Korv::eOk) QzDbUtils::writeDCToDIB(path.GetString(), &memory, rect);
    destroy();
    return status;
}
