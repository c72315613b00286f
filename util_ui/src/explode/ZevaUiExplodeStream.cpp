/// \file The explode stream's routing of produced entities, its entity-level operations, the clip
/// boundaries, the flattening and its run-time class.
#include "ZevaUtilUi/ZevaUiExplodeStream.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaUtilDb/ZevaDbMText.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbCurveOps.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbPolyFaceMesh.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelbase/KvGiClipBoundary.h"
#include "qelbase/QelDbGeo.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"

ZEVA_DEFINE_RX(ZevaUiExplodeStream, newKvRxClass(L"ZevaUiExplodeStream", L"QelStreamKorv", 0, nullptr))

JnClipBoundaryInfo::JnClipBoundaryInfo() = default;
JnClipBoundaryInfo::JnClipBoundaryInfo(QelGeProfile* p) : profile(p) {}
JnClipBoundaryInfo::JnClipBoundaryInfo(JnClipBoundaryInfo&&) noexcept = default;
JnClipBoundaryInfo& JnClipBoundaryInfo::operator=(JnClipBoundaryInfo&&) noexcept = default;
JnClipBoundaryInfo::~JnClipBoundaryInfo() = default;

namespace {

bool isExactly(const KvRxObject* object, KvRxClass* cls) {
    return object != nullptr && cls != nullptr && object->isA() == cls;
}

bool isReference(const KvDbEntity* entity) {
    return KvDbBlockReference::cast(entity) != nullptr || QelDbMvBlockRef::cast(entity) != nullptr;
}

KvDbObjectId layerZeroOf(KvDbDatabase* db) {
    KvDbObjectId id;
    KvDbLayerTable* table = nullptr;
    if (db == nullptr || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return id;
    (void)table->getAt(L"0", id); // a drawing always has layer 0; a miss leaves the null id
    table->close();
    return id;
}

bool isIdentity(const KvGeMatrix3d& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m.entry[r][c] - (r == c ? 1.0 : 0.0)) > 1e-12) return false;
    return true;
}

// Pieces handed out by an explode or a clip that nobody took.
void deletePieces(KvArray<void*>& pieces) {
    for (int i = 0; i < pieces.length(); ++i) delete static_cast<KvDbEntity*>(pieces[i]);
    pieces.setLogicalLength(0);
}

// A closed polyline's line work as two open polylines with its properties: its vertices in order,
// then its closing segment (empty for fewer than three vertices).
std::vector<KvDbEntity*> openLineWork(const KvDbPolyline& closed) {
    const unsigned n = closed.numVerts();
    if (n < 3) return {};
    // A polyline's copy is a polyline.
    auto* run = static_cast<KvDbPolyline*>(closed.clone());
    auto* last = static_cast<KvDbPolyline*>(closed.clone());
    run->setClosed(false);
    last->setClosed(false);
    // The closing segment runs from the last vertex (with its bulge) back to the first; every
    // index below is one of the copy's vertices.
    KvGePoint2d first;
    double bulge = 0.0;
    (void)closed.getPointAt(0, first);                                   // a vertex of the polyline
    (void)closed.getBulgeAt(n - 1, bulge);                               // likewise
    for (unsigned i = n - 2; i >= 1; --i) (void)last->removeVertexAt(i); // vertices between the two ends
    (void)last->removeVertexAt(0);                                       // the first, added again at the end
    (void)last->setBulgeAt(0, bulge);                                    // the last vertex, now the only one
    (void)last->addVertexAt(1, first);                                   // appended
    return {run, last};
}

double curveLength(const KvDbEntity* entity) {
    const auto* curve = KvDbCurve::cast(entity);
    double end = 0.0, length = 0.0;
    if (curve == nullptr || curve->getEndParam(end) != Korv::eOk || curve->getDistAtParam(end, length) != Korv::eOk)
        return 0.0;
    return length;
}

// Restores a flag on every path out of a scope.
class FlagRestore {
public:
    FlagRestore(bool& flag, bool value) : mFlag(flag), mSaved(flag) { mFlag = value; }
    ~FlagRestore() { mFlag = mSaved; }
    FlagRestore(const FlagRestore&) = delete;
    FlagRestore& operator=(const FlagRestore&) = delete;

private:
    bool& mFlag;
    bool mSaved;
};

} // namespace

ZevaUiExplodeStream::ZevaUiExplodeStream(KvDbDatabase* source, ZevaUiConversionJob* job, ZevaUiOutputMap* outputMap,
                                         bool dimensionsCopied, bool facesAsLines, bool keyBySource,
                                         bool baseDrawingFlags)
    : mOutputMap(outputMap), mDimensionsCopied(dimensionsCopied), mFacesAsLines(facesAsLines),
      mKeyBySource(keyBySource), mBaseDrawingFlags(baseDrawingFlags), mJob(job) {
    setDatabase(source);
    mClipBoundaries.reserve(8);
    setDrawingOption(0, false);
    setDrawingOption(1, false);
    // The stream hands on copies of the classes that are copied as they are.
    setCloningEnabled(true);
    pushFillMode(true);
    mPlanView = QelDispRepManager::currentViewDirection().isParallelTo(KvGeVector3d::kZAxis);
}

ZevaUiExplodeStream::~ZevaUiExplodeStream() { popFillMode(); }

KvDbObjectId ZevaUiExplodeStream::currentSourceId() const {
    const KvDbEntity* object = currentObject();
    if (object == nullptr) return KvDbObjectId();
    if (isExactly(object, ZevaDbSymLine::desc()) || QelDbEntity::cast(object) != nullptr) return object->objectId();
    return KvDbObjectId();
}

KvDbObjectId ZevaUiExplodeStream::keyFor(KvDbObjectId given) const {
    KvDbObjectId key = currentSourceId();
    const auto& nesting = objectNesting();
    if (nesting.size() > 1 && nesting.front() != nullptr) key = nesting.front()->objectId();
    if (key.isNull()) key = given;
    if (key.isNull()) key = mSourceId;
    return key;
}

void ZevaUiExplodeStream::fileEntity(KvDbObjectId key, KvDbEntity* entity) {
    if (entity == nullptr) return;
    if (mOutputMap == nullptr) {
        delete entity;
        return;
    }
    mOutputMap->emplace(key, entity);
}

void ZevaUiExplodeStream::resolveTraits(KvDbEntity* entity) {
    // The colour: the topmost entry that is not by block; the bottom entry whatever it holds.
    const std::vector<int>& colours = colorStack();
    int colour = -1;
    for (size_t i = colours.size(); i-- > 0;) {
        if (colours[i] != KVDB_COLOR_BYBLOCK || i == 0) {
            colour = colours[i];
            break;
        }
    }
    if (colour >= 0) (void)entity->setColorIndex(colour); // an index from a stack of valid ones

    // A dimension group's own traits are in force for what it draws.
    const QelDbDimensionGroup* group = QelDbDimensionGroup::cast(currentObject());
    if (group != nullptr) {
        pushColor(group->colorIndex());
        pushLayer(group->layerId());
        pushLinetype(group->linetypeId());
        pushLineweight(group->lineWeight());
        pushLinetypeScale(group->linetypeScale());
    }
    KvDbObjectId layer = mForcedLayerId.isNull() ? currentLayer() : mForcedLayerId;
    KvDbObjectId linetype = currentLinetype();
    int lineweight = currentLineweight();
    // The object's own linetype scale times its display component's; a dimension group's own
    // traits are what is pushed for it.
    double linetypeScale = group != nullptr ? currentLinetypeScale() : linetypeScaleInForce();
    bool nested = false;
    const auto& nesting = objectNesting();
    for (size_t i = nesting.size(); i-- > 0;) {
        const KvDbEntity* entry = nesting[i];
        if (entry == nullptr) continue;
        nested = true;
        if (isReference(entry)) {
            layer = entry->layerId();
            linetype = entry->linetypeId();
            linetypeScale = entry->linetypeScale();
            lineweight = entry->lineWeight();
            break;
        }
        if (entry->database() != nullptr && layer == layerZeroOf(entry->database())) layer = entry->layerId();
    }
    // A point drawn inside another object keeps the layer it has.
    if (!layer.isNull() && !(isExactly(entity, KvDbPoint::desc()) && nested)) (void)entity->setLayer(layer);
    if (!linetype.isNull()) (void)entity->setLinetype(linetype);
    entity->setLinetypeScale(linetypeScale);
    entity->setLineWeight(lineweight);
    if (group != nullptr) {
        popLinetypeScale();
        popLineweight();
        popLinetype();
        popLayer();
        popColor();
    }
}

void ZevaUiExplodeStream::postEntity(KvDbEntity* entity, KvDbObjectId sourceKey) {
    if (entity == nullptr) return;
    if (mDropText && KvDbText::cast(entity) != nullptr) {
        delete entity;
        return;
    }
    if (hasTraits()) resolveTraits(entity);
    if (mPlanView) flattenEntity(entity, planProjection(), false);
    // Clipped by every boundary in force, one after the other: what one boundary keeps goes on
    // to the next. A clip that leaves nothing (or cannot clip) drops the entity and whatever it
    // made.
    std::vector<KvDbEntity*> kept{entity};
    // A closed polyline here is an object's outline, line work like any other: a boundary that
    // crosses it keeps the pieces of its segments inside and draws no line along its own edge
    // (clipped as an area it would). One that the boundaries keep whole stays as it was.
    KvDbPolyline* wholeOutline = nullptr;
    if (auto* outline = KvDbPolyline::cast(entity);
        outline != nullptr && outline->isClosed() && !mClipBoundaries.empty()) {
        std::vector<KvDbEntity*> runs = openLineWork(*outline);
        if (!runs.empty()) {
            wholeOutline = outline;
            kept = runs;
        }
    }
    for (const JnClipBoundaryInfo& boundary : mClipBoundaries) {
        std::vector<KvDbEntity*> next;
        for (KvDbEntity* each : kept) {
            KvArray<void*> pieces;
            if (QzDbProfileUtils::clipEntity(each, boundary.profile.get(), pieces) != Korv::eOk || each == nullptr) {
                delete each;
                deletePieces(pieces);
                continue;
            }
            for (int i = 0; i < pieces.length(); ++i) next.push_back(static_cast<KvDbEntity*>(pieces[i]));
            next.push_back(each);
        }
        kept.swap(next);
    }
    if (wholeOutline != nullptr) {
        double length = 0.0;
        for (const KvDbEntity* each : kept) length += curveLength(each);
        const double whole = curveLength(wholeOutline);
        if (kept.size() == 2 && std::fabs(length - whole) <= 1e-9 * std::max(1.0, whole)) {
            for (KvDbEntity* each : kept) delete each;
            kept = {wholeOutline};
        } else {
            delete wholeOutline;
        }
    }
    const KvDbObjectId key = keyFor(sourceKey);
    for (KvDbEntity* each : kept) fileEntity(key, each);
}

KvGeMatrix3d ZevaUiExplodeStream::planProjection() {
    return KvGeMatrix3d::projection(KvGePlane(KvGePoint3d::kOrigin, KvGeVector3d::kZAxis), KvGeVector3d::kZAxis);
}

void ZevaUiExplodeStream::flattenEntity(KvDbEntity*& entity, const KvGeMatrix3d& m, bool projectCurves) {
    if (entity == nullptr) return;
    // A line already parallel to the plan needs no new curve: it is moved in place below.
    const KvDbLine* flatLine = KvDbLine::cast(entity);
    const bool parallel = flatLine != nullptr && std::fabs(flatLine->startPoint().z - flatLine->endPoint().z) < 1e-9;
    if (projectCurves && !parallel) {
        if (const KvDbCurve* curve = KvDbCurve::cast(entity)) {
            KvGePoint3d origin;
            KvGeVector3d x, y, z;
            m.getCoordSystem(origin, x, y, z);
            KvDbCurve* projected = nullptr;
            if (kvdbGetOrthoProjectedCurve(curve, KvGePlane(origin, x, y), projected) == Korv::eOk &&
                projected != nullptr) {
                entity = projected;
                return;
            }
        }
    }
    if (KvDbLine* line = KvDbLine::cast(entity)) {
        (void)line->setStartPoint(m * line->startPoint()); // a line takes any point
        (void)line->setEndPoint(m * line->endPoint());
    } else if (KvDbPolyline* polyline = KvDbPolyline::cast(entity)) {
        polyline->setElevation(0.0);
    } else if (KvDbArc* arc = KvDbArc::cast(entity)) {
        (void)arc->setCenter(m * arc->center());
    } else if (KvDbCircle* circle = KvDbCircle::cast(entity)) {
        (void)circle->setCenter(m * circle->center());
    } else if (KvDbText* text = KvDbText::cast(entity)) {
        (void)text->setPosition(m * text->position());
    } else if (KvDbMText* mtext = KvDbMText::cast(entity)) {
        (void)mtext->setLocation(m * mtext->location());
    } else if (KvDbHatch* hatch = KvDbHatch::cast(entity)) {
        if (hatch->normal().isEqualTo(KvGeVector3d::kZAxis)) (void)hatch->setElevation(0.0);
        else (void)hatch->transformBy(m);
    } else if (KvDbBlockReference* reference = KvDbBlockReference::cast(entity)) {
        (void)reference->setPosition(m * reference->position());
    } else if (KvDbPoint* point = KvDbPoint::cast(entity)) {
        (void)point->setPosition(m * point->position());
    } else {
        (void)entity->transformBy(m); // classes that cannot move stay as they are
    }
}

void ZevaUiExplodeStream::transformHatchLoops(KvDbHatch* hatch, const KvGeMatrix3d& m) {
    if (hatch == nullptr || isIdentity(m)) return;
    QzArray<QelGeProfile*> profiles;
    QzDbProfileUtils::convertHatchLoopsToProfiles(hatch, profiles);
    for (int i = static_cast<int>(profiles.GetSize()); i-- > 0;)
        if (profiles[i] != nullptr) profiles[i]->transformBy(m);
    QzDbProfileUtils::convertProfilesToHatchLoops(hatch, profiles);
    for (int i = 0; i < static_cast<int>(profiles.GetSize()); ++i) delete profiles[i];
}

// ---- entity-level operations ---------------------------------------------------------------

void ZevaUiExplodeStream::streamClone(const KvDbEntity* entity) {
    KvRxObject* copy = nullptr;
    try {
        copy = entity->clone();
    } catch (...) {
        copy = nullptr;
    }
    KvDbEntity* clone = KvDbEntity::cast(copy);
    if (clone == nullptr) {
        delete copy;
        return;
    }
    const KvDbEntity* object = currentObject();
    const bool inReference =
        isExactly(object, QelDbMvBlockRef::desc()) || isExactly(object, KvDbBlockReference::desc());
    // A hatch is moved as its own image: the copy finds its pattern in the hatch's drawing.
    KvDbEntity* hatchImage = nullptr;
    if (isExactly(clone, KvDbHatch::desc()) &&
        entity->getTransformedCopy(currentTransform(), hatchImage) == Korv::eOk && hatchImage != nullptr) {
        delete clone;
        clone = hatchImage;
    } else if (clone->transformBy(currentTransform()) != Korv::eOk && inReference) {
        // A circle or an arc in a reference scaled unevenly becomes the ellipse it is drawn as.
        KvDbEntity* image = nullptr;
        if (entity->getTransformedCopy(currentTransform(), image) == Korv::eOk && image != nullptr) {
            delete clone;
            clone = image;
        } else if (isExactly(clone, KvDbHatch::desc())) {
            // A hatch in a reference scaled unevenly cannot move as a hatch: its loops are carried alone.
            transformHatchLoops(KvDbHatch::cast(clone), currentTransform());
        }
    }
    if (isExactly(object, KvDbBlockReference::desc())) {
        const int index = clone->colorIndex();
        if ((index == KVDB_COLOR_BYLAYER && clone->layerId() == layerZeroOf(entity->database())) ||
            index == KVDB_COLOR_BYBLOCK) {
            clone->setColor(object->color());
        } else if (index == KVDB_COLOR_BYLAYER) {
            KvDbLayerTableRecord* layer = nullptr;
            if (kvdbOpenObject(layer, clone->layerId(), KvDb::kForRead) == Korv::eOk) {
                clone->setColor(layer->color());
                layer->close();
            }
        }
    }
    if (mFacesAsLines && isExactly(clone, KvDbFace::desc())) {
        postFace(KvDbFace::cast(clone));
        return;
    }
    postEntity(clone, mKeyBySource ? entity->objectId() : KvDbObjectId());
}

void ZevaUiExplodeStream::postExplodedTexts(const KvDbEntity* entity) {
    KvArray<void*> pieces;
    if (entity->explode(pieces) == Korv::eOk) {
        for (int i = 0; i < pieces.length(); ++i) {
            KvDbEntity* piece = static_cast<KvDbEntity*>(pieces[i]);
            pieces[i] = nullptr;
            const bool text = (KvDbText::cast(piece) != nullptr || KvDbMText::cast(piece) != nullptr) &&
                              KvDbAttributeDefinition::cast(piece) == nullptr;
            if (text) postEntity(piece, entity->objectId());
            else delete piece;
        }
    }
    deletePieces(pieces);
}

void ZevaUiExplodeStream::stream(const KvDbEntity* entity) {
    if (entity == nullptr) return;
    const KvDbEntity* object = currentObject();
    const bool inMvBlock = isExactly(object, QelDbMvBlockRef::desc());
    if (isExactly(entity, KvDbAttribute::desc()) && inMvBlock) {
        const KvDbAttribute* attribute = KvDbAttribute::cast(entity);
        double xs = 1.0, ys = 1.0;
        if (const QelDbMvBlockRef* reference = QelDbMvBlockRef::cast(object)) {
            xs = reference->scaleFactors().sx;
            ys = reference->scaleFactors().sy;
        }
        auto* text = new KvDbText(attribute->position(), attribute->textStringConst(), attribute->textStyle());
        const double height = attribute->height() * xs;
        (void)text->setAlignmentPoint(attribute->alignmentPoint());
        (void)text->setNormal(attribute->normal());
        (void)text->setOblique(attribute->oblique());
        (void)text->setRotation(attribute->rotation());
        (void)text->setHeight(height);
        (void)text->setWidthFactor(ys != 0.0 ? attribute->widthFactor() * (xs / ys) : attribute->widthFactor());
        (void)text->setHorizontalMode(attribute->horizontalMode());
        (void)text->setVerticalMode(attribute->verticalMode());
        (void)text->transformBy(currentTransform());
        (void)text->setHeight(height);
        (void)text->setPosition(currentTransform() * attribute->position());
        (void)text->setAlignmentPoint(currentTransform() * attribute->alignmentPoint());
        postEntity(text);
        return;
    }
    if (isExactly(entity, KvDbAttributeDefinition::desc()) && inMvBlock) return;
    if (isExactly(entity, KvDbBlockReference::desc())) {
        mExplodeAfterwards = false;
        QelStreamKorv::stream(entity);
        // The texts of a reference scaled unevenly come from its explode.
        if (mExplodeAfterwards) postExplodedTexts(entity);
        mExplodeAfterwards = false;
        return;
    }
    if (cloningEnabled() && entity->isA() != nullptr &&
        ZevaUiConversionJob::isCopiedClass(entity->isA()->name(), mDimensionsCopied) &&
        !isExactly(entity, KvDbPolyFaceMesh::desc())) {
        streamClone(entity);
        return;
    }
    const bool fieldText = isExactly(entity, ZevaDbMText::desc());
    if (fieldText || isExactly(entity, ZevaDbSymLine::desc())) {
        KvArray<void*> pieces;
        if (entity->explode(pieces) == Korv::eOk) {
            const KvDbObjectId key = fieldText && mKeyBySource ? entity->objectId() : KvDbObjectId();
            for (int i = 0; i < pieces.length(); ++i) fileEntity(key, static_cast<KvDbEntity*>(pieces[i]));
            pieces.setLogicalLength(0);
        }
        deletePieces(pieces);
        return;
    }
    if (isExactly(entity, KvDb3dSolid::desc())) {
        KvArray<void*> pieces;
        if (entity->explode(pieces) == Korv::eOk) {
            const KvDbObjectId key = keyFor(KvDbObjectId());
            for (int i = 0; i < pieces.length(); ++i) {
                KvDbEntity* piece = static_cast<KvDbEntity*>(pieces[i]);
                if (mPlanView) flattenEntity(piece, planProjection(), false);
                (void)piece->transformBy(currentTransform()); // classes that cannot move stay as they are
                fileEntity(key, piece);
            }
            pieces.setLogicalLength(0);
        }
        deletePieces(pieces);
        return;
    }

    KvDbEntity* writable = const_cast<KvDbEntity*>(entity);
    const bool wasWrite = entity->isWriteEnabled();
    if (wasWrite) writable->downgradeOpen(); // an entity open for write can always be downgraded
    const bool requested = mExplodeAfterwards;
    setDrawingOption(0, mBaseDrawingFlags);
    setDrawingOption(1, mBaseDrawingFlags);
    mExplodeAfterwards = false;
    {
        FlagRestore keepDrop(mDropText, requested && isExactly(entity, KvDbMText::desc()) ? false : mDropText);
        QelStreamKorv::stream(entity);
    }
    if (mExplodeAfterwards) postExplodedTexts(entity);
    mExplodeAfterwards = false;
    if (wasWrite) (void)writable->upgradeOpen(); // it was open for write before
}

void ZevaUiExplodeStream::streamBlockContents(const KvDbEntity* object,
                                              const std::vector<const KvDbEntity*>& entities) {
    const KvDbEntity* current = currentObject();
    const bool reference =
        isExactly(current, KvDbBlockReference::desc()) || isExactly(current, QelDbMvBlockRef::desc());
    mExplodeAfterwards = reference && !currentTransform().isUniScaledOrtho();
    if (!mExplodeAfterwards) {
        QelStreamKorv::streamBlockContents(object, entities);
        return;
    }
    // The texts of an unevenly scaled reference cannot be drawn as texts: they are dropped here
    // and come back through the reference's explode.
    FlagRestore drop(mDropText, true);
    for (const KvDbEntity* e : entities) QelStreamKorv::stream(e, true);
}

void ZevaUiExplodeStream::pushClipBoundary(KvGiClipBoundary* boundary) {
    if (boundary == nullptr) return;
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    for (const KvGePoint2d& p : boundary->points) points.append(p);
    QelGeProfile* profile = nullptr;
    if (QzDbProfileUtils::createProfile(points, bulges, profile) == Korv::eOk && profile != nullptr)
        mClipBoundaries.emplace_back(profile);
    else delete profile;
    boundary->drawBoundary = false;
}

void ZevaUiExplodeStream::popClipBoundary() {
    if (!mClipBoundaries.empty()) mClipBoundaries.pop_back();
}

// ---- primitives --------------------------------------------------------------------------------

void ZevaUiExplodeStream::streamArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                                    double startAngle, double endAngle) {
    const KvGeMatrix3d& m = currentTransform();
    KvGePoint3d origin;
    KvGeVector3d u, v;
    KvGePlane(centre, normal).getCoordSystem(origin, u, v);
    // Under an uneven scale the arc is drawn as the elliptical arc it becomes.
    const double end = endAngle < startAngle ? endAngle + 2.0 * M_PI : endAngle;
    if (streamEllipseImage(KvDbEllipse(centre, u.crossProduct(v), u * radius, 1.0, startAngle, end), true)) return;
    const KvGeVector3d startVector = u * std::cos(startAngle) + v * std::sin(startAngle);
    KvGeVector3d n = m * normal;
    if (n.length() > 0) n.normalize();
    const KvGeVector3d s = m * startVector;
    // The angle of the start vector about the normal, from the normal's own x axis.
    KvGeVector3d x, y;
    KvGePlane(KvGePoint3d::kOrigin, n).getCoordSystem(origin, x, y);
    const double start = std::atan2(s.dotProduct(y), s.dotProduct(x));
    const double sweep = endAngle - startAngle;
    const double r = scaleApplies() ? radius * std::fabs(currentScale().sx) : radius;
    // A transform that turns the arc's plane over (a mirror in z, or in plan as a reference that
    // MIRROR turned over carries it) runs the arc back from the start's image.
    const bool mirrored = (m * u).crossProduct(m * v).dotProduct(n) < 0;
    const double a0 = mirrored ? start - sweep : start;
    postEntity(new KvDbArc(m * centre, n, r, a0, a0 + sweep));
}

void ZevaUiExplodeStream::streamArc(const KvGePoint3d& start, const KvGePoint3d& through, const KvGePoint3d& end) {
    // The points are taken where the transform puts them: the arc through them is then right
    // under any transform, where a centre moved on its own would keep untransformed angles.
    const KvGeMatrix3d& m = currentTransform();
    const KvGePoint3d a = m * start, b = m * through, c = m * end;
    const KvGeCircArc3d arc(a, b, c);
    if (!(arc.radius() > 0.0)) {
        postEntity(new KvDbLine(a, c));
        return;
    }
    KvGePoint3d origin;
    KvGeVector3d x, y;
    KvGePlane(KvGePoint3d::kOrigin, arc.normal()).getCoordSystem(origin, x, y);
    const KvGeVector3d s = a - arc.center();
    const double a0 = std::atan2(s.dotProduct(y), s.dotProduct(x));
    postEntity(new KvDbArc(arc.center(), arc.normal(), arc.radius(), a0, a0 + (arc.endAng() - arc.startAng())));
}
