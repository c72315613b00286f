// The OpenGL stream of the element sketches: lines, shells, meshes and modeler
// bodies as OpenGL primitives in the current context, with the extents of all
// that was drawn.
#include "ZevaQuantitiesUi/ZevaUiOpenGLStream.h"

#include <array>
#include <cmath>
#include <exception>
#include <vector>

#include "ZevaBaseUi/QzUiColorConverter.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"

// Proxy flags 0x50 and a pseudo-constructor, no DXF or application name.
KV_DEFINE_MEMBERS_CREATABLE(ZevaUiOpenGLStream, QelStreamKorv, 0, 0, 0x50, nullptr, nullptr)

namespace {

// The model background from which on the foreground colour is drawn dark.
constexpr unsigned kDarkForegroundFrom = 0xB5B5B5;

void setGlColor(unsigned char r, unsigned char g, unsigned char b) {
    const QzUiColorConverter c(r, g, b);
    glColor3f(c.Red(), c.Green(), c.Blue());
}

// One tessellation at a time: the GLU callbacks carry no user data.
struct TessState {
    ZevaUiOpenGLStream* stream = nullptr;
    double normal[3] = {0, 0, 1};
    std::vector<double*> combined; // vertices the combine callback made
    bool primitiveOpen = false;
    bool failed = false;
};
TessState gTess;

void tessBegin(GLenum type) {
    gTess.stream->beginPrimitive(type);
    gTess.primitiveOpen = true;
    glNormal3d(gTess.normal[0], gTess.normal[1], gTess.normal[2]);
}

void tessVertex(void* data) {
    const double* p = static_cast<const double*>(data);
    glVertex3d(p[0], p[1], p[2]);
    gTess.stream->addToExtents(KvGePoint3d(p[0], p[1], p[2]));
}

void tessEnd() {
    glEnd();
    gTess.primitiveOpen = false;
}

void tessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out) {
    double* v = new double[3]{coords[0], coords[1], coords[2]};
    gTess.combined.push_back(v);
    *out = v;
}

// Ends what is open and marks the shell failed; the combined vertices may
// still be referenced by the tessellator, so they are freed only after the
// polygon has ended.
void tessError(GLenum) {
    if (gTess.primitiveOpen) glEnd();
    gTess.primitiveOpen = false;
    gTess.failed = true;
    if (gTess.stream && gTess.stream->lighting()) glEnable(GL_LIGHTING);
}

void freeCombined() {
    for (double* v : gTess.combined) delete[] v;
    gTess.combined.clear();
}

// (v[i] - v[i-1]) x (v[i-2] - v[i-1]) for the first triple that is not
// degenerate, normalised as far as possible.
KvGeVector3d loopNormal(const std::vector<const KvGePoint3d*>& v) {
    KvGeVector3d n(0, 0, 0);
    for (size_t i = 2; i < v.size(); ++i) {
        n = (*v[i] - *v[i - 1]).crossProduct(*v[i - 2] - *v[i - 1]);
        if (n.length() > 1e-6) break;
    }
    if (n.length() > 0) n.normalize();
    return n;
}

} // namespace

ZevaUiOpenGLStream::ZevaUiOpenGLStream() = default;

ZevaUiOpenGLStream::ZevaUiOpenGLStream(KvDbDatabase* db, bool lighting) : mLighting(lighting) {
    setDatabase(db);
    if (db != nullptr) {
        pushLayer(db->clayer());
        // The drawing keeps no current linetype of its own: new objects take
        // the layer's ("ByLayer").
        KvDbObjectId byLayer;
        KvDbLinetypeTable* linetypes = nullptr;
        if (db->getLinetypeTable(linetypes, KvDb::kForRead) == Korv::eOk) {
            (void)linetypes->getAt(L"ByLayer", byLayer); // missing: null, which also means by layer
            linetypes->close();
        }
        pushLinetype(byLayer);
    }
}

ZevaUiOpenGLStream::~ZevaUiOpenGLStream() = default;

void ZevaUiOpenGLStream::stream(const KvDbEntity* entity, bool pushEntProps) {
    if (entity == nullptr) return;
    try {
        QelStreamKorv::stream(entity, pushEntProps);
    } catch (...) {
        kvutPrintf(L"\nJnUiOpenGLStream::stream(KvDbEntity* ent, Vlt::Boolean pushEntProps) error.");
    }
}

void ZevaUiOpenGLStream::streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) {
    if (fillMode() && onPaper() && !mPaperFill) {
        // On paper a body is drawn as a line drawing: its faces in the paper's colour, set back a
        // little in depth, hide what lies behind them, and its edges are drawn dark over them,
        // so that the parts of an element (a frame, its leaf, the glass) stay apart.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        mPaperFill = true;
        {
            QzUiDrawGLGeom geom(this, true, map);
            body.triangulate(&geom, 1, false);
        }
        mPaperFill = false;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_LIGHTING);
        unsigned char rgb[3];
        currentRgb(rgb);
        setGlColor(rgb[0], rgb[1], rgb[2]);
        // The triangulation's own edge lines lie at the same depth in the paper's colour.
        GLint depthFunc = GL_LESS;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glDepthFunc(GL_LEQUAL);
        for (const Volumod::Body* b = &body; b != nullptr; b = b->next())
            for (const Volumod::Face* f = b->faceList(); f != nullptr; f = f->next()) drawFaceEdges(f);
        glDepthFunc(static_cast<GLenum>(depthFunc));
        if (mLighting) glEnable(GL_LIGHTING);
    } else if (fillMode()) {
        QzUiDrawGLGeom geom(this, true, map);
        body.triangulate(&geom, 1, false);
    } else {
        drawBodyWireframe(body);
    }
}

void ZevaUiOpenGLStream::streamWcs(const KvGePoint3d& from, const KvGePoint3d& to) {
    const bool began = !mLineLoopOpen;
    if (began) beginPrimitive(GL_LINES);
    glVertex4d(from.x, from.y, from.z, 1.0);
    glVertex4d(to.x, to.y, to.z, 1.0);
    addToExtents(from);
    addToExtents(to);
    if (began) endPrimitive();
}

void ZevaUiOpenGLStream::streamShellWcs(int numVertices, const KvGePoint3d* vertices, int faceListSize,
                                        const int* faceList, const KvGiEdgeData*, const KvGiFaceData*,
                                        const KvGiVertexData*, const resbuf*, bool) {
    if (numVertices <= 0 || vertices == nullptr || faceListSize <= 0 || faceList == nullptr) return;
    // The faces whose counts and indexes lie inside the lists: (hole, indexes).
    std::vector<std::pair<bool, std::vector<int>>> faces;
    for (int i = 0; i < faceListSize;) {
        const int count = std::abs(faceList[i]);
        if (count == 0 || i + count >= faceListSize) break;
        std::vector<int> idx;
        for (int k = 1; k <= count; ++k) {
            const int v = faceList[i + k];
            if (v < 0 || v >= numVertices) break;
            idx.push_back(v);
        }
        if (static_cast<int>(idx.size()) != count) break;
        faces.emplace_back(faceList[i] < 0, std::move(idx));
        i += count + 1;
    }
    if (faces.empty()) return;

    if (!fillMode()) {
        unsigned char rgb[3] = {0, 0, 0};
        const KvCmColor c = currentCmColor();
        if (c.isByACI()) {
            const Korv::UInt32 v = KvCmEntityColor::lookUpRGB(static_cast<Korv::UInt8>(c.colorIndex()));
            rgb[0] = static_cast<unsigned char>((v >> 16) & 0xFF);
            rgb[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
            rgb[2] = static_cast<unsigned char>(v & 0xFF);
        } else {
            rgb[0] = c.red();
            rgb[1] = c.green();
            rgb[2] = c.blue();
        }
        const QzUiColorConverter conv(rgb[0], rgb[1], rgb[2]);
        glDisable(GL_LIGHTING);
        glColor3d(conv.Red(), conv.Green(), conv.Blue());
        for (const auto& f : faces) {
            glBegin(GL_LINE_LOOP);
            mLineLoopOpen = true;
            for (int v : f.second) {
                glVertex3d(vertices[v].x, vertices[v].y, vertices[v].z);
                addToExtents(vertices[v]);
            }
            glEnd();
            mLineLoopOpen = false;
        }
        if (mLighting) glEnable(GL_LIGHTING);
        return;
    }

    // Filled: one polygon per outer face with the holes that follow it, each
    // with the normal of its outer loop.
    std::vector<std::array<double, 3>> coords(static_cast<size_t>(numVertices));
    for (int i = 0; i < numVertices; ++i) coords[i] = {vertices[i].x, vertices[i].y, vertices[i].z};
    gTess.stream = this;
    gTess.failed = false;
    gTess.primitiveOpen = false;
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr) return;
    gluTessProperty(tess, GLU_TESS_TOLERANCE, 1e-5);
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&tessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&tessVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&tessEnd));
    gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(&tessError));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(&tessCombine));
    size_t f = 0;
    while (f < faces.size() && !gTess.failed) {
        std::vector<const KvGePoint3d*> outer;
        for (int v : faces[f].second) outer.push_back(&vertices[v]);
        const KvGeVector3d n = loopNormal(outer);
        gTess.normal[0] = n.x;
        gTess.normal[1] = n.y;
        gTess.normal[2] = n.z;
        gluTessBeginPolygon(tess, nullptr);
        gluTessNormal(tess, n.x, n.y, n.z);
        do {
            gluTessBeginContour(tess);
            for (int v : faces[f].second) gluTessVertex(tess, coords[v].data(), coords[v].data());
            gluTessEndContour(tess);
            ++f;
        } while (f < faces.size() && faces[f].first);
        gluTessEndPolygon(tess);
        freeCombined();
    }
    gluDeleteTess(tess);
    freeCombined();
    if (mLighting) glEnable(GL_LIGHTING);
    gTess.stream = nullptr;
}

void ZevaUiOpenGLStream::streamMeshWcs(int rows, int columns, const KvGePoint3d* vertices, const KvGiEdgeData*,
                                       const KvGiFaceData*, const KvGiVertexData*) {
    if (rows < 2 || columns < 2 || vertices == nullptr) return;
    KvArray<KvGePoint3d> points;
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j) {
            const KvGePoint3d& q0 = vertices[i * columns + j];
            const KvGePoint3d& q1 = vertices[i * columns + j + 1];
            const KvGePoint3d& q2 = vertices[(i + 1) * columns + j + 1];
            const KvGePoint3d& q3 = vertices[(i + 1) * columns + j];
            const KvGeVector3d normal = (q2 - q1).crossProduct(q0 - q1);
            points.append(q0);
            points.append(q1);
            points.append(q2);
            points.append(q3);
            drawPolygon(normal, points);
            points.setLogicalLength(0);
        }
}

void ZevaUiOpenGLStream::drawPolygon(const KvGeVector3d& normal, KvArray<KvGePoint3d>& points) {
    beginPrimitive(fillMode() ? GL_POLYGON : GL_LINE_LOOP);
    glNormal3d(normal.x, normal.y, normal.z);
    for (int i = 0; i < points.length(); ++i) {
        glVertex4d(points[i].x, points[i].y, points[i].z, 1.0);
        addToExtents(points[i]);
    }
    endPrimitive();
}

void ZevaUiOpenGLStream::drawFaceEdges(const Volumod::Face* face) {
    if (face == nullptr || face->edgeLoop() == nullptr) return;
    glBegin(GL_LINES);
    Volumod::Edge* e = face->edgeLoop();
    for (int i = 0; i < face->edgeCount() && e != nullptr; ++i, e = e->next()) {
        if (e->isBridge()) continue;
        const Volumod::Point3d a = e->point(), b = e->endPoint();
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
        addToExtents(KvGePoint3d(a.x, a.y, a.z));
        addToExtents(KvGePoint3d(b.x, b.y, b.z));
    }
    glEnd();
}

void ZevaUiOpenGLStream::drawBodyWireframe(const Volumod::Body& body) {
    glDisable(GL_LIGHTING);
    const QzUiColorConverter c(static_cast<Korv::Int16>(currentCmColor().colorIndex()));
    glColor3f(c.Red(), c.Green(), c.Blue());
    for (const Volumod::Body* b = &body; b != nullptr; b = b->next())
        for (const Volumod::Face* f = b->faceList(); f != nullptr; f = f->next()) drawFaceEdges(f);
    if (mLighting) glEnable(GL_LIGHTING);
}

KvDbExtents ZevaUiOpenGLStream::extents() const { return mExtents; }

bool ZevaUiOpenGLStream::onPaper() const { return mHasBackground && (mBackground & 0xFFFFFFu) >= kDarkForegroundFrom; }

void ZevaUiOpenGLStream::currentRgb(unsigned char rgb[3]) const {
    if (mPaperFill) {
        rgb[0] = static_cast<unsigned char>(mBackground & 0xFF);
        rgb[1] = static_cast<unsigned char>((mBackground >> 8) & 0xFF);
        rgb[2] = static_cast<unsigned char>((mBackground >> 16) & 0xFF);
        return;
    }
    rgb[0] = rgb[1] = rgb[2] = 0;
    const KvCmColor c = currentCmColor();
    if (!c.isByACI()) {
        rgb[0] = c.red();
        rgb[1] = c.green();
        rgb[2] = c.blue();
    } else if (!isForegroundColor(c)) {
        const Korv::UInt32 v = KvCmEntityColor::lookUpRGB(static_cast<Korv::UInt8>(c.colorIndex()));
        rgb[0] = static_cast<unsigned char>((v >> 16) & 0xFF);
        rgb[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
        rgb[2] = static_cast<unsigned char>(v & 0xFF);
    } else if (mHasBackground) {
        rgb[0] = rgb[1] = rgb[2] = (mBackground & 0xFFFFFFu) < kDarkForegroundFrom ? 255 : 15;
    } else {
        KvColorSettings settings{};
        if (kvedGetCurrentColors(&settings)) {
            const unsigned char level =
                static_cast<unsigned>(settings.dwGfxModelBkColor) < kDarkForegroundFrom ? 255 : 15;
            rgb[0] = rgb[1] = rgb[2] = level;
        }
    }
}

void ZevaUiOpenGLStream::beginPrimitive(GLenum mode) {
    mLineLoopOpen = false;
    if (mode == GL_LINES || mode == GL_LINE_LOOP || mode == GL_LINE_STRIP) glDisable(GL_LIGHTING);
    glBegin(mode);
    unsigned char rgb[3];
    currentRgb(rgb);
    setGlColor(rgb[0], rgb[1], rgb[2]);
}

void ZevaUiOpenGLStream::endPrimitive() {
    mLineLoopOpen = false;
    glEnd();
    if (mLighting && !glIsEnabled(GL_LIGHTING)) glEnable(GL_LIGHTING);
}

void ZevaUiOpenGLStream::addToExtents(const KvGePoint3d& p) { mExtents.addPoint(p); }
