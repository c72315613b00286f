// Styles of windows, doors and door/window assemblies.
#include <algorithm>
#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbStyles.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbWindowStyle, QelDbStyle, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDoorStyle, QelDbStyle, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbWindowAssemblyStyle, QelDbGridAssemblyStyle, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kFramedStyleVersion = 4;   // 2: type and profile definition; 3: sash depth;
                                                 // 4: glass thickness, further length, standard sizes
constexpr Korv::Int16 kAssemblyStyleVersion = 6; // 2: shape type, custom shape, profile; 3: custom grid;
                                                 // 4: frame definition widths; 5: custom-shape data;
                                                 // 6: defaults of new assemblies, third length,
                                                 // code, nested grid
constexpr int kLastShapeType = QelOpenShape::kLastShape;

bool lengthOk(double v) { return std::isfinite(v) && v >= 0.0; }
} // namespace

QelDbFramedOpeningStyle::QelDbFramedOpeningStyle() = default;
QelDbFramedOpeningStyle::~QelDbFramedOpeningStyle() = default;
QelDbWindowStyle::QelDbWindowStyle() = default;
QelDbWindowStyle::~QelDbWindowStyle() = default;
QelDbDoorStyle::QelDbDoorStyle() = default;
QelDbDoorStyle::~QelDbDoorStyle() = default;

Korv::ErrorStatus QelDbFramedOpeningStyle::setFrameWidth(double width) {
    if (!lengthOk(width)) return Korv::eBadInput;
    assertWriteEnabled();
    mFrame.frameWidth = width;
    mBuiltInSizes &= ~1u;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbFramedOpeningStyle::setFrameDepth(double depth) {
    if (!lengthOk(depth)) return Korv::eBadInput;
    assertWriteEnabled();
    mFrame.frameDepth = depth;
    mBuiltInSizes &= ~2u;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbFramedOpeningStyle::setSashWidth(double width) {
    if (!lengthOk(width)) return Korv::eBadInput;
    assertWriteEnabled();
    mFrame.sashWidth = width;
    mBuiltInSizes &= ~4u;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbFramedOpeningStyle::setSashDepth(double depth) {
    if (!lengthOk(depth)) return Korv::eBadInput;
    assertWriteEnabled();
    mSashDepth = depth;
    return Korv::eOk;
}

Korv::ErrorStatus QelStandardSizeList::append(const QelStandardSize& size) {
    if (!lengthOk(size.width) || !lengthOk(size.height) || !lengthOk(size.rise) || !lengthOk(size.leaf))
        return Korv::eBadInput;
    mSizes.push_back(size);
    return Korv::eOk;
}

bool QelStandardSizeList::removeLast() {
    if (mSizes.empty()) return false;
    mSizes.pop_back();
    return true;
}

void QelStandardSizeList::scaleBy(double factor) {
    for (QelStandardSize& s : mSizes) {
        s.width *= factor;
        s.height *= factor;
        s.rise *= factor;
        s.leaf *= factor;
    }
}

Korv::ErrorStatus QelDbFramedOpeningStyle::setGlassThickness(double thickness) {
    if (!lengthOk(thickness)) return Korv::eBadInput;
    assertWriteEnabled();
    mGlassThickness = thickness;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbFramedOpeningStyle::setFurtherLength(double length) {
    if (!lengthOk(length)) return Korv::eBadInput;
    assertWriteEnabled();
    mFurtherLength = length;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbFramedOpeningStyle::attachStandardSizes(QelStandardSizeList* list) {
    if (list == nullptr) return Korv::eBadInput;
    // The list is a sub-object of the filed style: a style outside a drawing has nowhere to
    // keep it.
    if (database() == nullptr) return Korv::eNotInDatabase;
    assertWriteEnabled();
    mSizes.reset(list);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbFramedOpeningStyle::setAutoAdjustFrameDepthToWallWidth(bool follows) {
    assertWriteEnabled();
    mFrame.frameDepthFollowsWall = follows;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbFramedOpeningStyle::setShapeType(int shape) {
    if (shape < 0 || shape > kLastShapeType) return Korv::eBadInput;
    assertWriteEnabled();
    mFrame.shapeType = shape;
    return Korv::eOk;
}

double QelDbFramedOpeningStyle::frameDepthIn(double wallWidth) const {
    assertReadEnabled();
    return mFrame.frameDepthFollowsWall ? wallWidth : mFrame.frameDepth;
}

Korv::ErrorStatus QelDbFramedOpeningStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbStyle::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kFramedStyleVersion);
    f->writeDouble(mFrame.frameWidth);
    f->writeDouble(mFrame.frameDepth);
    f->writeDouble(mFrame.sashWidth);
    f->writeBool(mFrame.frameDepthFollowsWall);
    f->writeInt32(mFrame.shapeType);
    f->writeInt32(mKindType);
    f->writeSoftPointerId(KvDbSoftPointerId(mProfileId));
    f->writeDouble(mSashDepth);
    f->writeDouble(mGlassThickness);
    f->writeDouble(mFurtherLength);
    f->writeInt32(mSizes ? mSizes->length() : 0);
    for (int i = 0; mSizes && i < mSizes->length(); ++i) {
        const QelStandardSize& s = mSizes->at(i);
        f->writeDouble(s.width);
        f->writeDouble(s.height);
        f->writeDouble(s.rise);
        f->writeDouble(s.leaf);
    }
    return f->filerStatus();
}

void QelDbFramedOpeningStyle::joinedDatabase() {
    QelDbStyle::joinedDatabase();
    if (mBuiltInSizes == 0) return;
    const KvDbDatabase* db = database();
    if ((mBuiltInSizes & 1u) != 0) mFrame.frameWidth = qelarch::fromMillimetres(db, mFrame.frameWidth);
    if ((mBuiltInSizes & 2u) != 0) mFrame.frameDepth = qelarch::fromMillimetres(db, mFrame.frameDepth);
    if ((mBuiltInSizes & 4u) != 0) mFrame.sashWidth = qelarch::fromMillimetres(db, mFrame.sashWidth);
    mBuiltInSizes = 0;
}

Korv::ErrorStatus QelDbFramedOpeningStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbStyle::dwgInFields(f); es != Korv::eOk) return es;
    mBuiltInSizes = 0;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kFramedStyleVersion, version); es != Korv::eOk) return es;
    QelOpeningFrame frame;
    Korv::Int32 shape = 0, kind = 0;
    KvDbSoftPointerId profile;
    f->readDouble(&frame.frameWidth);
    f->readDouble(&frame.frameDepth);
    f->readDouble(&frame.sashWidth);
    f->readBool(&frame.frameDepthFollowsWall);
    f->readInt32(&shape);
    if (version >= 2) {
        f->readInt32(&kind);
        f->readSoftPointerId(&profile);
    }
    double sashDepth = -1.0;
    if (version >= 3) f->readDouble(&sashDepth);
    double glass = 0.0, further = 0.0;
    std::unique_ptr<QelStandardSizeList> sizes;
    if (version >= 4) {
        f->readDouble(&glass);
        f->readDouble(&further);
        Korv::Int32 count = 0;
        f->readInt32(&count);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (count < 0 || count > 100000) return Korv::eFileCorrupt;
        if (count > 0) sizes = std::make_unique<QelStandardSizeList>();
        for (Korv::Int32 i = 0; i < count; ++i) {
            QelStandardSize s;
            f->readDouble(&s.width);
            f->readDouble(&s.height);
            f->readDouble(&s.rise);
            f->readDouble(&s.leaf);
            if (f->filerStatus() != Korv::eOk) return f->filerStatus();
            if (sizes->append(s) != Korv::eOk) return Korv::eFileCorrupt;
        }
        if (!lengthOk(glass) || !lengthOk(further)) return Korv::eFileCorrupt;
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (kind < 0 || kind > 100) return Korv::eFileCorrupt;
    // A damaged record keeps the defaults rather than values no object can use.
    if (!lengthOk(frame.frameWidth) || !lengthOk(frame.frameDepth) || !lengthOk(frame.sashWidth) || shape < 0 ||
        shape > kLastShapeType)
        return Korv::eFileCorrupt;
    frame.shapeType = shape;
    mFrame = frame;
    mKindType = kind;
    mProfileId = profile;
    mSashDepth = std::isfinite(sashDepth) && sashDepth >= 0.0 ? sashDepth : -1.0;
    mGlassThickness = glass;
    mFurtherLength = further;
    mSizes = std::move(sizes);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbFramedOpeningStyle::setKindType(int type, int maxType) {
    if (type < 0 || type > maxType) return Korv::eBadInput;
    assertWriteEnabled();
    mKindType = type;
    return Korv::eOk;
}

QelDbWindowAssemblyStyle::QelDbWindowAssemblyStyle() = default;
QelDbWindowAssemblyStyle::~QelDbWindowAssemblyStyle() = default;

Korv::ErrorStatus QelDbWindowAssemblyStyle::setDefinitions(const std::vector<QelAssemblyElementDef>& elements,
                                                           const std::vector<QelAssemblyFrameDef>& frames) {
    for (const QelAssemblyFrameDef& fr : frames)
        if (!lengthOk(fr.depth) || !lengthOk(fr.width)) return Korv::eBadInput;
    for (const QelAssemblyElementDef& e : elements)
        if (e.frameDef < -1 || e.frameDef >= static_cast<int>(frames.size())) return Korv::eBadInput;
    assertWriteEnabled();
    mElements = elements;
    mFrames = frames;
    mHasDefs = true;
    return Korv::eOk;
}

const QelAssemblyFrameDef* QelDbWindowAssemblyStyle::frameDefOf(int elementDef) const {
    assertReadEnabled();
    if (elementDef < 0 || elementDef >= static_cast<int>(mElements.size())) return nullptr;
    const int fr = mElements[static_cast<size_t>(elementDef)].frameDef;
    return fr < 0 ? nullptr : &mFrames[static_cast<size_t>(fr)];
}

double QelDbWindowAssemblyStyle::frameDepth() const {
    assertReadEnabled();
    double depth = 0.0;
    for (const QelAssemblyFrameDef& fr : mFrames) depth = std::max(depth, fr.depth);
    return depth;
}

Korv::ErrorStatus QelDbWindowAssemblyStyle::setCustomGridCells(const std::vector<std::vector<KvGePoint2d>>& cells) {
    for (const std::vector<KvGePoint2d>& cell : cells) {
        if (cell.size() < 2) return Korv::eBadInput;
        for (const KvGePoint2d& p : cell)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Korv::eBadInput;
    }
    assertWriteEnabled();
    mCells = cells;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWindowAssemblyStyle::setDefaultWidth(double width) {
    if (!lengthOk(width)) return Korv::eBadInput;
    assertWriteEnabled();
    mDefaultWidth = width;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWindowAssemblyStyle::setDefaultHeight(double height) {
    if (!lengthOk(height)) return Korv::eBadInput;
    assertWriteEnabled();
    mDefaultHeight = height;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWindowAssemblyStyle::setAuxLength(double length) {
    if (!lengthOk(length)) return Korv::eBadInput;
    assertWriteEnabled();
    mAuxLength = length;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWindowAssemblyStyle::setShapeType(int shape) {
    if (shape < 0 || shape > kLastShapeType) return Korv::eBadInput;
    assertWriteEnabled();
    mShapeType = shape;
    return Korv::eOk;
}

namespace {
bool finiteCurve(const QelGePolyline2d& curve) {
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    curve.getVertices(points, bulges);
    for (int i = 0; i < points.length(); ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
    for (int i = 0; i < bulges.length(); ++i)
        if (!std::isfinite(bulges[i])) return false;
    return true;
}
} // namespace

Korv::ErrorStatus QelDbWindowAssemblyStyle::setCustomShapeData(std::unique_ptr<QelAssemblyCustomShape> data) {
    if (data)
        for (const QelAssemblyShapeElement& e : data->elements())
            if (!finiteCurve(e.curve)) return Korv::eBadInput;
    assertWriteEnabled();
    mShapeData = std::move(data);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWindowAssemblyStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbStyle::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kAssemblyStyleVersion);
    f->writeBool(mHasDefs);
    f->writeInt32(static_cast<Korv::Int32>(mFrames.size()));
    for (const QelAssemblyFrameDef& fr : mFrames) {
        f->writeString(fr.name);
        f->writeDouble(fr.depth);
    }
    f->writeInt32(static_cast<Korv::Int32>(mElements.size()));
    for (const QelAssemblyElementDef& e : mElements) {
        f->writeString(e.name);
        f->writeInt32(e.frameDef);
    }
    f->writeInt32(mShapeType);
    f->writeSoftPointerId(KvDbSoftPointerId(mCustomShape));
    f->writeSoftPointerId(KvDbSoftPointerId(mProfile));
    f->writeInt32(static_cast<Korv::Int32>(mCells.size()));
    for (const std::vector<KvGePoint2d>& cell : mCells) {
        f->writeInt32(static_cast<Korv::Int32>(cell.size()));
        for (const KvGePoint2d& p : cell) {
            f->writeDouble(p.x);
            f->writeDouble(p.y);
        }
    }
    for (const QelAssemblyFrameDef& fr : mFrames) f->writeDouble(fr.width);
    f->writeBool(mShapeData != nullptr);
    if (mShapeData) {
        f->writeInt32(static_cast<Korv::Int32>(mShapeData->elements().size()));
        for (const QelAssemblyShapeElement& e : mShapeData->elements()) {
            KvArray<KvGePoint2d> points;
            KvArray<double> bulges;
            e.curve.getVertices(points, bulges);
            f->writeInt32(points.length());
            for (int i = 0; i < points.length(); ++i) {
                f->writeDouble(points[i].x);
                f->writeDouble(points[i].y);
                f->writeDouble(i < bulges.length() ? bulges[i] : 0.0);
            }
        }
    }
    f->writeDouble(mDefaultWidth);
    f->writeDouble(mDefaultHeight);
    f->writeDouble(mAuxLength);
    f->writeUInt16(mAuxCode);
    dwgOutGridFields(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbWindowAssemblyStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbStyle::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kAssemblyStyleVersion, version); es != Korv::eOk) return es;
    bool hasDefs = false;
    Korv::Int32 n = 0;
    f->readBool(&hasDefs);
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 100000) return Korv::eFileCorrupt;
    std::vector<QelAssemblyFrameDef> frames(static_cast<size_t>(n));
    for (QelAssemblyFrameDef& fr : frames) {
        f->readString(fr.name);
        f->readDouble(&fr.depth);
    }
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 100000) return Korv::eFileCorrupt;
    std::vector<QelAssemblyElementDef> elements(static_cast<size_t>(n));
    for (QelAssemblyElementDef& e : elements) {
        Korv::Int32 fr = -1;
        f->readString(e.name);
        f->readInt32(&fr);
        e.frameDef = fr;
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    for (const QelAssemblyElementDef& e : elements)
        if (e.frameDef < -1 || e.frameDef >= static_cast<int>(frames.size())) return Korv::eFileCorrupt;
    Korv::Int32 shape = 0;
    KvDbSoftPointerId custom, profile;
    if (version >= 2) {
        f->readInt32(&shape);
        f->readSoftPointerId(&custom);
        f->readSoftPointerId(&profile);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (shape < 0 || shape > kLastShapeType) return Korv::eFileCorrupt;
    }
    std::vector<std::vector<KvGePoint2d>> cells;
    if (version >= 3) {
        Korv::Int32 count = 0;
        f->readInt32(&count);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (count < 0 || count > 100000) return Korv::eFileCorrupt;
        cells.resize(static_cast<size_t>(count));
        for (std::vector<KvGePoint2d>& cell : cells) {
            Korv::Int32 points = 0;
            f->readInt32(&points);
            if (f->filerStatus() != Korv::eOk) return f->filerStatus();
            if (points < 2 || points > 100000) return Korv::eFileCorrupt;
            cell.resize(static_cast<size_t>(points));
            for (KvGePoint2d& p : cell) {
                f->readDouble(&p.x);
                f->readDouble(&p.y);
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Korv::eFileCorrupt;
            }
        }
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    }
    if (version >= 4) {
        for (QelAssemblyFrameDef& fr : frames) {
            f->readDouble(&fr.width);
            if (f->filerStatus() != Korv::eOk) return f->filerStatus();
            if (!std::isfinite(fr.width) || fr.width < 0.0) return Korv::eFileCorrupt;
        }
    }
    std::unique_ptr<QelAssemblyCustomShape> shapeData;
    bool hasShapeData = false;
    if (version >= 5) f->readBool(&hasShapeData);
    if (hasShapeData) {
        Korv::Int32 count = 0;
        f->readInt32(&count);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (count < 0 || count > 100000) return Korv::eFileCorrupt;
        shapeData = std::make_unique<QelAssemblyCustomShape>();
        for (Korv::Int32 k = 0; k < count; ++k) {
            Korv::Int32 points = 0;
            f->readInt32(&points);
            if (f->filerStatus() != Korv::eOk) return f->filerStatus();
            if (points < 0 || points > 100000) return Korv::eFileCorrupt;
            std::vector<KvGePoint2d> at(static_cast<size_t>(points));
            std::vector<double> bulge(static_cast<size_t>(points), 0.0);
            for (size_t i = 0; i < at.size(); ++i) {
                f->readDouble(&at[i].x);
                f->readDouble(&at[i].y);
                f->readDouble(&bulge[i]);
                if (f->filerStatus() != Korv::eOk) return f->filerStatus();
                if (!std::isfinite(at[i].x) || !std::isfinite(at[i].y) || !std::isfinite(bulge[i]))
                    return Korv::eFileCorrupt;
            }
            QelAssemblyShapeElement element;
            for (size_t i = 1; i < at.size(); ++i)
                if (element.curve.appendSegment(QelGeSegment2d(at[i - 1], at[i], bulge[i - 1])) != Korv::eOk)
                    return Korv::eFileCorrupt;
            shapeData->elements().push_back(std::move(element));
        }
    }
    double width = 0, height = 0, aux = 0;
    Korv::UInt16 code = 0;
    if (version >= 6) {
        f->readDouble(&width);
        f->readDouble(&height);
        f->readDouble(&aux);
        f->readUInt16(&code);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (!lengthOk(width) || !lengthOk(height) || !lengthOk(aux)) return Korv::eFileCorrupt;
        // Last: it takes the nested grid only when all of it reads.
        if (Korv::ErrorStatus es = dwgInGridFields(f); es != Korv::eOk) return es;
    }
    mShapeData = std::move(shapeData);
    mDefaultWidth = width;
    mDefaultHeight = height;
    mAuxLength = aux;
    mAuxCode = code;
    mCells = std::move(cells);
    mShapeType = shape;
    mCustomShape = custom;
    mProfile = profile;
    mHasDefs = hasDefs;
    mFrames = std::move(frames);
    mElements = std::move(elements);
    return Korv::eOk;
}
