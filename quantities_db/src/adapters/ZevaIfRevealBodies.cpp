// The reveal adapter's body operations: the solid a window, door or opening occupies in its
// wall when the wall's jambs are shaped by end caps, and the bookkeeping of the anchor's
// opening end-cap style around it.
#include <cmath>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfReveals.h"
#include "kvdb/KvDbXrecord.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {
const wchar_t* const kRevealsData = L"REVEALS_DATA";

// The anchor's own opening end-cap style: null unless it has a valid one.
KvDbObjectId overrideOf(const QelDbAnchorOpeningToWall* anchor) {
    return anchor->isEndcapOverrideValid() ? anchor->endcapOverride() : KvDbObjectId();
}

// Deletes the face bodies of a cross-section list, from the last to the first.
void deleteBodies(KvArray<void*>& list) {
    for (int i = list.length() - 1; i >= 0; --i) delete static_cast<Volumod::Body*>(list[i]);
    list.removeAll();
}

// Frame width, frame depth and the frame-follows-wall setting of a window or door; false
// for a plain opening.
bool openingFrame(const QelDbOpeningBase* opening, QelOpeningFrame& frame, double& depth) {
    if (const QelDbWindow* w = QelDbWindow::cast(opening)) {
        frame = w->frameData(&depth);
        depth = frame.frameDepth;
        return true;
    }
    if (const QelDbDoor* d = QelDbDoor::cast(opening)) {
        frame = d->frameData(&depth);
        depth = frame.frameDepth;
        return true;
    }
    return false;
}
} // namespace

void ZevaIfReveals::getFillingData(const QelDbOpeningBase* opening) {
    if (opening == nullptr) return;
    auto* object = const_cast<QelDbOpeningBase*>(opening);
    ZevaIfFilling* filling = ZevaIfFilling::instance();
    QelOpenShape::ShapeType type = QelOpenShape::kRectangular;
    (void)filling->getShape(object, type); // unreadable: the rectangle
    mShape = type;
    (void)filling->getProfileId(object, mProfileId); // a shape without a profile leaves the id null
    QelDbAnchor* anchor = nullptr;
    if (opening->anchorId().isNull() || kvdbOpenObject(anchor, opening->anchorId(), KvDb::kForRead) != Korv::eOk)
        return;
    if (const QelDbAnchorOpeningToWall* toWall = QelDbAnchorOpeningToWall::cast(anchor)) {
        // The position record's reference kind and direction are the anchor's mode and flag.
        const QelDbAnchorOpeningToWall::Position p = toWall->position();
        mOffset = (p.mode == 2 && p.flag == 1) ? -p.offset : p.offset;
    }
    anchor->close();
}

Korv::ErrorStatus ZevaIfReveals::getEndcapStyleId(const KvDbObjectId& anchorId, KvDbObjectId& id) {
    id = KvDbObjectId();
    if (anchorId.isNull()) return Korv::eOk;
    QelDbAnchorOpeningToWall* anchor = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(anchor, anchorId, KvDb::kForRead); es != Korv::eOk) return es;
    id = overrideOf(anchor);
    anchor->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfReveals::setEndcapStyleId(const KvDbObjectId& anchorId, const KvDbObjectId& id) {
    if (anchorId.isNull()) return Korv::eOk;
    QelDbAnchorOpeningToWall* anchor = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(anchor, anchorId, KvDb::kForRead); es != Korv::eOk) return es;
    const bool same = overrideOf(anchor) == id;
    anchor->close();
    if (same) return Korv::eOk; // nothing to write: the drawing stays untouched
    if (Korv::ErrorStatus es = kvdbOpenObject(anchor, anchorId, KvDb::kForWrite); es != Korv::eOk) return es;
    if (id.isNull()) anchor->clearEndcapOverride();
    else anchor->setEndcapOverride(id);
    anchor->close();
    return Korv::eOk;
}

void ZevaIfReveals::resetRevealEndcaps(const QelDbOpeningBase* opening) {
    if (opening == nullptr || opening->anchorId().isNull()) return;
    (void)setEndcapStyleId(opening->anchorId(), KvDbObjectId());
}

bool ZevaIfReveals::hasReveals(KvDbObject* object) const {
    const QelDbOpeningBase* opening = QelDbOpeningBase::cast(object);
    if (opening == nullptr || opening->anchorId().isNull()) return false;
    QelDbAnchorOpeningToWall* anchor = nullptr;
    if (kvdbOpenObject(anchor, opening->anchorId(), KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId openingEndcapId = overrideOf(anchor);
    anchor->close();
    if (openingEndcapId.isNull() || !openingEndcapId.isValid()) return false;
    QelDbOpeningEndcapStyle* openingStyle = nullptr;
    if (kvdbOpenObject(openingStyle, openingEndcapId, KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId endcapId = openingStyle->sideStyle(QelDbOpeningEndcapStyle::kLeftJamb);
    openingStyle->close();
    if (endcapId.isNull() || !endcapId.isValid()) return false;
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, endcapId, KvDb::kForRead) != Korv::eOk) return false;
    resbuf* items = nullptr;
    const Korv::ErrorStatus es = QzVoDRecordManager::instance().getXRecord(style, 0, items, kRevealsData);
    style->close();
    kvutRelRb(items);
    return es == Korv::eOk;
}

bool ZevaIfReveals::getRevealBodies(const KvRxObject* object, const double& w, const KvArray<double>& thicknesses,
                                    const KvArray<double>& offsets, Volumod::Body& body, KvArray<void*>& bodies,
                                    KvArray<int>& ringIndexes, bool position) {
    body.init(true);
    bodies.removeAll();
    ringIndexes.removeAll();
    auto* opening = const_cast<QelDbOpeningBase*>(QelDbOpeningBase::cast(object));
    if (opening == nullptr || !hasReveals(opening)) return false;
    QelOpeningFrame frame;
    double frameDepth = 0.0;
    const bool framed = openingFrame(opening, frame, frameDepth);
    const double frameWidth = framed ? frame.frameWidth : 0.0;
    if (!framed) frameDepth = 0.0;
    mShapeObject = std::make_unique<QelOpenShape>(mShape, opening->width(), opening->height(), opening->rise(),
                                                  frameWidth, frameDepth, 0, 0.0);
    mEndcapProfile1 = std::make_unique<QelGeProfile>();
    mEndcapProfile2 = std::make_unique<QelGeProfile>();
    (void)getEndcapProfiles(opening, w, thicknesses, offsets, *mEndcapProfile1,
                            *mEndcapProfile2); // no end cap: empty profiles, a plain reveal

    // The local frame: outline in X and Y, wall thickness along Z; rxMat turns it upright.
    const Volumod::Transf3d rxMat =
        Volumod::Transf3d::rotation(Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 0, 0)), M_PI / 2.0);
    QelGeProfile shapeOutline;
    if (!outline(opening, shapeOutline)) return false;
    QelGeProfile prof;
    moveRingsToOrigin(shapeOutline, prof);
    if (qelprofile::extrudeProfile(prof, 10.0 * w, 128, body) != Korv::eOk) body.init(true);
    body.transform(rxMat);
    body.translate(Volumod::Vector3d(0.0, 5.0 * w, 0.0)); // ten wall widths, centred on y = 0

    const QelGeProfile* P = mEndcapProfile1->numRings() > 0 ? mEndcapProfile1.get() : mEndcapProfile2.get();
    KvArray<void*> cutBodyCut, cutBodyAdd, revealBodyAdd;
    KvArray<KvGePoint3d> verts;
    QzArray<Volumod::PolygonVertexData*> vertData;
    int numVerts = 0;
    // A path that cannot be built leaves no vertices: every sweep below is empty, as a refused one is.
    (void)getExtrusionData(opening, P, w, thicknesses, offsets, cutBodyCut, cutBodyAdd, revealBodyAdd, ringIndexes,
                           verts, vertData, numVerts);
    {
        QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
        std::vector<Volumod::Point3d> path;
        for (int i = 0; i < verts.length(); ++i) path.emplace_back(verts[i].x, verts[i].y, verts[i].z);
        std::vector<Volumod::PolygonVertexData*> pathData;
        for (INT_PTR i = 0; i < vertData.GetSize(); ++i) pathData.push_back(vertData[i]);
        // The sweep of one cross-section along the path (a refused sweep gives an empty body).
        auto sweep = [&](const Volumod::Body& section) {
            std::vector<int> startIndices, endIndices;
            Volumod::Body swept = Volumod::Body::extrusionAlongPath(
                section, Volumod::Body(), path.data(), pathData.data(), numVerts, mEndcapMode == 2, true,
                Volumod::Point3d::kNull, 1.0, 0.0, Volumod::MorphingMap::kNull, false, startIndices, endIndices);
            if (!swept.isNull() && swept.isNegated()) swept.negate();
            return swept;
        };
        const bool keep = Volumod::keepInputBodiesWhenBooleanOperationsFail();
        // The union of the sweeps of a list; a failed sweep or union is left out.
        auto uniteSweeps = [&](KvArray<void*>& list) {
            Volumod::Body total;
            for (int i = 0; i < list.length(); ++i) {
                auto* S = static_cast<Volumod::Body*>(list[i]);
                const Volumod::Body kept(total);
                try {
                    Volumod::Body R = sweep(*S);
                    if (!R.isNull()) total = total.isNull() ? R : total.boolOper(R, 0, true, nullptr, keep);
                } catch (const Volumod::ErrorCode&) {
                    total = kept;
                }
                S->init(true);
            }
            deleteBodies(list);
            return total;
        };
        Volumod::Body cutCutBody = uniteSweeps(cutBodyCut);
        Volumod::Body cutAddBody = uniteSweeps(cutBodyAdd);
        // One boolean on the body; a refused one leaves the body as it was.
        auto apply = [&](Volumod::Body& other, int type) {
            if (other.isNull() || body.isNull()) return;
            other.transform(rxMat);
            const Volumod::Body kept(body);
            try {
                body = body.boolOper(other, type, true, nullptr, keep);
            } catch (const Volumod::ErrorCode&) {
                body = kept;
            }
        };
        apply(cutCutBody, 1);
        apply(cutAddBody, 0);
        for (int i = 0; i < revealBodyAdd.length(); ++i) {
            auto* S = static_cast<Volumod::Body*>(revealBodyAdd[i]);
            Volumod::Body R;
            try {
                R = sweep(*S);
            } catch (const Volumod::ErrorCode&) {
                R.init(true);
            }
            S->init(true);
            if (R.isNull()) continue;
            R.transform(rxMat);
            const Volumod::Body kept(body);
            try {
                body = body.isNull() ? R : body.boolOper(R, 0, true, nullptr, keep);
            } catch (const Volumod::ErrorCode&) {
                body = kept;
            }
            bodies.append(new Volumod::Body(R));
        }
        deleteBodies(revealBodyAdd);
        QzDbGeometryUtils::cleanUpVertexDataPtrArray(vertData);
        vertData.RemoveAll();
    }

    // Across the wall: where the frame sits. The stand-in's opening frame has its origin on
    // the wall's middle plane (not on a face), so the distance is taken less half the wall.
    if (position && framed) {
        KvDbObject* style = nullptr;
        if (kvdbOpenObject(style, opening->styleId(), KvDb::kForRead) != Korv::eOk) return false;
        style->close();
        double d = 0.0;
        if (frame.frameDepthFollowsWall) d = w / 2.0;
        else if (!mAnchorFlipped) d = w / 2.0 - mOffset;
        else d = frameDepth - w / 2.0 + mOffset;
        d -= w / 2.0;
        KvGeVector3d move(0.0, d, 0.0);
        if (!opening->measuredToFrameOutside()) move.x = frameWidth;
        body.translate(Volumod::Vector3d(move.x, move.y, move.z));
        QzDbBodyUtils::translateBy(bodies, move);
    }
    if (mAnchorFlipped) {
        auto turn = [](Volumod::Body& b) {
            if (b.isNull()) return;
            const Volumod::Point3d mid = b.interval(10.0 * Volumod::gEpsAbs).mid();
            b.rotate(Volumod::Line3d(mid, Volumod::Vector3d(0, 0, 1)), M_PI);
        };
        turn(body);
        for (int i = 0; i < bodies.length(); ++i) turn(*static_cast<Volumod::Body*>(bodies[i]));
    }
    KvGeMatrix3d toDrawing = opening->getEcs();
    QzDbGeometryUtils::checkEps(toDrawing, 1e-6);
    body.transform(Volumod::Transf3d(toDrawing));
    QzDbGeometryUtils::transformBy(bodies, toDrawing);
    return true;
}
