// The wall adapter's frame: singleton, caches, style texts and the height of a face set.
#include "ZevaQuantitiesDb/ZevaIfWall.h"

#include "QzAdapterMeasure.h"

#include <string>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvge/KvGeCurve3d.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelObjectNotes.h"
#include "qelbase/QelRmCString.h"
#include "volumod/Body.h"

QzAutoPtr<ZevaIfWall> ZevaIfWall::mInstance;

ZevaIfWall::ZevaIfWall() = default;
ZevaIfWall::~ZevaIfWall() { setBodyCacheActive(false, true); }

ZevaIfWall* ZevaIfWall::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfWall());
    return mInstance.get();
}

void ZevaIfWall::setBodyCacheActive(bool active, bool clear) {
    mBodyCache.setActive(active, clear);
    mCurveCacheActive = active;
    if (clear) mCurveCache.clear(); // each entry frees its curve or point table by its own kind
    if (clear) mJointCuts.clear();
}

Korv::ErrorStatus ZevaIfWall::getStyleName(KvDbObject* object, QelRmCString& text) {
    if (object == nullptr) return Korv::eBadInput;
    const QelDbWall* wall = QelDbWall::cast(object);
    if (wall == nullptr) return Korv::eWrongClass;
    (void)qzadapters::styleNameOf(wall->database(), QelDbWallStyle::desc(), wall->styleId(), text);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getStyleDescription(KvDbObject* object, QelRmCString& text) {
    text = L"";
    if (object == nullptr) return Korv::eBadInput;
    const QelDbWall* wall = QelDbWall::cast(object);
    if (wall == nullptr) return Korv::eWrongClass;
    QelDbWallStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, wall->styleId(), KvDb::kForRead); es != Korv::eOk) return es;
    text = style->description().c_str();
    style->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getNotes(KvDbObject* object, QelRmCString& text) {
    std::wstring notes;
    const Korv::ErrorStatus es = qelarch::getNotes(object, notes);
    text = notes.c_str();
    return es;
}

Korv::ErrorStatus ZevaIfWall::getMaximumHeight(const QzArray<Volumod::Face*>& faces, double& height) {
    height = 0.0;
    if (faces.GetSize() == 0) return Korv::eBadInput;
    QzArray<Volumod::Point3d> points;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
        const Volumod::Face* face = faces[i];
        if (face == nullptr) continue;
        const Volumod::Edge* first = face->edgeLoop();
        const Volumod::Edge* edge = first;
        while (edge != nullptr) {
            const Volumod::Point3d p = edge->point();
            bool known = false;
            for (INT_PTR k = 0; k < points.GetSize() && !known; ++k) known = points[k].isEqual(p);
            if (!known) points.Add(p);
            edge = edge->next();
            if (edge == first) break;
        }
    }
    double top = -1e111;
    double bottom = 1e111;
    for (INT_PTR k = 0; k < points.GetSize(); ++k) {
        top = points[k].z > top ? points[k].z : top;
        bottom = points[k].z < bottom ? points[k].z : bottom;
    }
    if (points.GetSize() > 0) height = top - bottom;
    return Korv::eOk;
}
