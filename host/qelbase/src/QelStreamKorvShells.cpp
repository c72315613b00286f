// The graphics stream's vertex-buffer shells and meshes, entity properties
// pushed around an object, colour modes and the drawing mode.
#include <algorithm>
#include <cstdlib>

#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbObjectId.h"
#include "qelbase/QelStreamKorv.h"

void QelStreamColorToPropsMap::set(int color, const QelStreamEntProps& props) {
    for (auto& e : mEntries)
        if (e.first == color) {
            e.second = props;
            return;
        }
    mEntries.emplace_back(color, props);
}

bool QelStreamColorToPropsMap::lookup(int color, QelStreamEntProps& props) const {
    for (const auto& e : mEntries)
        if (e.first == color) {
            props = e.second;
            return true;
        }
    return false;
}

void QelStreamKorv::pushTrueColor(int rgb) {
    mTrueColors.push_back(rgb & 0xFFFFFF);
    // A later index push hides the true colour again; the marker -1 keeps the order.
    mColors.push_back(-1);
}

void QelStreamKorv::popTrueColor() {
    if (mTrueColors.empty()) return;
    mTrueColors.pop_back();
    if (!mColors.empty() && mColors.back() == -1) mColors.pop_back();
}

void QelStreamKorv::pushEntityProps(const QelStreamEntProps& props) {
    int pushed = 0;
    if (!props.layer.isNull()) {
        pushLayer(props.layer);
        pushed |= 1;
    }
    if (props.colorIndex >= 0) {
        pushColor(props.colorIndex);
        pushed |= 2;
    }
    if (!props.linetype.isNull()) {
        pushLinetype(props.linetype);
        pushed |= 4;
    }
    mEntPropsPushed.push_back(pushed);
}

void QelStreamKorv::popEntityProps() {
    if (mEntPropsPushed.empty()) return;
    const int pushed = mEntPropsPushed.back();
    mEntPropsPushed.pop_back();
    if (pushed & 4) popLinetype();
    if (pushed & 2) popColor();
    if (pushed & 1) popLayer();
}

KvCmColor QelStreamKorv::currentCmColor() const {
    KvCmColor c;
    if (!mColors.empty() && mColors.back() == -1 && !mTrueColors.empty()) {
        const int rgb = mTrueColors.back();
        c.setRGB(static_cast<Korv::UInt8>((rgb >> 16) & 0xFF), static_cast<Korv::UInt8>((rgb >> 8) & 0xFF),
                 static_cast<Korv::UInt8>(rgb & 0xFF));
        return c;
    }
    int index = 256;
    for (auto it = mColors.rbegin(); it != mColors.rend(); ++it)
        if (*it >= 0) {
            index = *it;
            break;
        }
    if (index == 0) index = 7;
    if (index == 256) {
        index = 7;
        KvDbLayerTableRecord* layer = nullptr;
        const KvDbObjectId id = currentLayer();
        if (!id.isNull() && kvdbOpenObject(layer, id, KvDb::kForRead) == Korv::eOk) {
            const KvCmColor& lc = layer->color();
            layer->close();
            if (!lc.isByACI()) return lc;
            index = lc.colorIndex();
        }
    }
    (void)c.setColorIndex(static_cast<Korv::UInt16>(std::clamp(index, 1, 255))); // within 1..255: accepted
    return c;
}

bool QelStreamKorv::isForegroundColor(const KvCmColor& color) { return color.isByACI() && color.colorIndex() == 7; }

void QelStreamKorv::pushDrawingMode(int mode) { mDrawingModes.push_back(mode); }
void QelStreamKorv::popDrawingMode() {
    if (!mDrawingModes.empty()) mDrawingModes.pop_back();
}

void QelStreamKorv::stream(const KvDbEntity* entity, bool pushEntProps) {
    if (entity == nullptr) return;
    if (!pushEntProps) {
        stream(entity);
        return;
    }
    QelStreamEntProps props;
    props.layer = entity->layerId();
    props.colorIndex = entity->colorIndex();
    props.linetype = entity->linetypeId();
    pushEntityProps(props);
    stream(entity);
    popEntityProps();
}

void QelStreamKorv::streamShellWcs(int numVertices, const KvGePoint3d* vertices, int faceListSize, const int* faceList,
                                   const KvGiEdgeData* edgeData, const KvGiFaceData*, const KvGiVertexData*,
                                   const resbuf*, bool) {
    if (numVertices <= 0 || vertices == nullptr || faceListSize <= 0 || faceList == nullptr) return;
    KvArray<KvGePoint3d> points;
    for (int i = 0; i < numVertices; ++i) points.append(vertices[i]);
    // Only whole faces with indexes inside the vertex buffer are handed on.
    KvArray<int> list;
    int i = 0;
    while (i < faceListSize) {
        const int count = std::abs(faceList[i]);
        if (count == 0 || i + count >= faceListSize) break;
        bool inside = true;
        for (int k = 1; k <= count; ++k)
            if (faceList[i + k] < 0 || faceList[i + k] >= numVertices) inside = false;
        if (!inside) break;
        for (int k = 0; k <= count; ++k) list.append(faceList[i + k]);
        i += count + 1;
    }
    const KvGiVisibility edges = edgeData != nullptr && edgeData->visibility != nullptr
                                     ? static_cast<KvGiVisibility>(edgeData->visibility[0])
                                     : kKvGiVisible;
    if (!list.isEmpty()) streamWcsShell(points, list, edges);
}

void QelStreamKorv::streamMeshWcs(int rows, int columns, const KvGePoint3d* vertices, const KvGiEdgeData*,
                                  const KvGiFaceData*, const KvGiVertexData*) {
    if (rows < 2 || columns < 2 || vertices == nullptr) return;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            const KvGePoint3d q[4] = {vertices[r * columns + c], vertices[r * columns + c + 1],
                                      vertices[(r + 1) * columns + c + 1], vertices[(r + 1) * columns + c]};
            const int face[5] = {4, 0, 1, 2, 3};
            streamShellWcs(4, q, 5, face);
        }
}
