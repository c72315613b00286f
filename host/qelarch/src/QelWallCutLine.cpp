// The vertex form of wall cut lines (floor and roof lines of walls).
#include "qelarch/QelWallCutLine.h"

#include <cmath>

namespace {
constexpr double kOnWall = 1e-9;
bool knownReferences(const QelWallCutLineVertex& v) {
    return (v.positionReference == QelWallCutLine::kFromStart || v.positionReference == QelWallCutLine::kFromEnd) &&
           v.heightReference == QelWallCutLine::kFromBaseLine && std::isfinite(v.position) && std::isfinite(v.height);
}
} // namespace

Korv::ErrorStatus QelWallCutLine::initialize(double baseHeight, double length) {
    if (!std::isfinite(baseHeight) || !std::isfinite(length) || baseHeight < 0.0 || length < 0.0)
        return Korv::eBadInput;
    mBaseHeight = baseHeight;
    mLength = length;
    const double h = mKind == kFloorLine ? 0.0 : baseHeight;
    mVertices = {{0.0, kFromStart, h, kFromBaseLine}, {0.0, kFromEnd, h, kFromBaseLine}};
    return Korv::eOk;
}

Korv::ErrorStatus QelWallCutLine::getVertex(int index, QelWallCutLineVertex& vertex) const {
    if (index < 0 || index >= numVertices()) return Korv::eInvalidIndex;
    vertex = mVertices[static_cast<size_t>(index)];
    return Korv::eOk;
}

Korv::ErrorStatus QelWallCutLine::setVertex(int index, const QelWallCutLineVertex& vertex) {
    if (index < 0 || index >= numVertices()) return Korv::eInvalidIndex;
    mVertices[static_cast<size_t>(index)] = vertex;
    return Korv::eOk;
}

Korv::ErrorStatus QelWallCutLine::insertVertexAt(int index, const QelWallCutLineVertex& vertex) {
    if (index < 0 || index > numVertices()) return Korv::eInvalidIndex;
    mVertices.insert(mVertices.begin() + index, vertex);
    return Korv::eOk;
}

Korv::ErrorStatus QelWallCutLine::resolveVertex(int index, int referenceCode, double& distance, double& height) const {
    if (index < 0 || index >= numVertices()) return Korv::eInvalidIndex;
    if (referenceCode != kFromBaseLine) return Korv::eBadInput;
    const QelWallCutLineVertex& v = mVertices[static_cast<size_t>(index)];
    if (!knownReferences(v)) return Korv::eBadInput;
    distance = v.positionReference == kFromStart ? v.position : mLength - v.position;
    height = v.height;
    return Korv::eOk;
}

bool QelWallCutLine::isVertexValid(int index) const {
    double d = 0.0, h = 0.0;
    if (resolveVertex(index, kFromBaseLine, d, h) != Korv::eOk) return false;
    return d >= -kOnWall && d <= mLength + kOnWall;
}

int QelWallCutLine::numEvaluatedPoints() const {
    int n = 0;
    for (int i = 0; i < numVertices(); ++i)
        if (isVertexValid(i)) ++n;
    return n;
}

Korv::ErrorStatus QelWallCutLine::evaluatedPoint(int index, double& distance, double& height) const {
    if (index < 0) return Korv::eInvalidIndex;
    int n = 0;
    for (int i = 0; i < numVertices(); ++i) {
        if (!isVertexValid(i)) continue;
        if (n++ == index) return resolveVertex(i, kFromBaseLine, distance, height);
    }
    return Korv::eInvalidIndex;
}
