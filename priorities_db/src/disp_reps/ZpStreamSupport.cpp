/// \file The cutting of the bodies that the priority model streams draw.
#include "disp_reps/ZpStreamSupport.h"

#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDispComp.h"

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelStreamKorv.h"
#include "volumod/Epsilon.h"

namespace zp {
namespace {
// The modeler's absolute epsilon for the sections, put back however the scope ends.
class SectionEpsilon {
public:
    SectionEpsilon() : mSaved(Volumod::gEpsAbs) { Volumod::setEpsAbs(1e-6); }
    ~SectionEpsilon() { Volumod::setEpsAbs(mSaved); }
    SectionEpsilon(const SectionEpsilon&) = delete;
    SectionEpsilon& operator=(const SectionEpsilon&) = delete;

private:
    double mSaved;
};

void sectionByPlanes(Volumod::Body& body, const std::vector<KvGePlane>& planes) {
    const SectionEpsilon epsilon;
    for (const KvGePlane& plane : planes) {
        bool keep = true;
        try {
            keep = Volumod::keepInputBodiesWhenBooleanOperationsFail();
        } catch (...) {
            continue;
        }
        try {
            body.section(Volumod::Plane(plane), keep);
        } catch (...) {
            // The body goes on as the modeler left it.
        }
    }
}
} // namespace

void drawPriorityBody(PriorityScratch& scratch, const Volumod::Body& body, QelStreamColorToPropsMap* map,
                      const Volumod::Body& cutting, const std::vector<KvGePlane>& planes, const KvGeMatrix3d& toWorld,
                      QelStreamKorv* target) {
    {
        const QzTolerance tolerance(nullptr, 1e-8, 1e-8, 1e-8);
        scratch.working = body;
        if (!cutting.isNull()) {
            try {
                // The host hands bodies in the coordinates of the current matrix; the cutting
                // body is in world coordinates.
                Volumod::Body tool(cutting);
                if (!toWorld.isEqualTo(KvGeMatrix3d())) tool.transform(Volumod::Transf3d(toWorld.inverse()));
                Volumod::Body cut = scratch.working.boolOper(tool, Volumod::kBoolOperSubtract);
                scratch.working = std::move(cut);
            } catch (...) {
                // Drawn uncut rather than not at all.
            }
        }
        if (!planes.empty()) {
            scratch.sectioned = body;
            scratch.sectioned.transform(Volumod::Transf3d(toWorld));
            sectionByPlanes(scratch.sectioned, planes);
            scratch.sectioned.transform(Volumod::Transf3d(toWorld.inverse()));
            (void)QzDbBodyUtils::safeBodyBoolOperation(scratch.working, scratch.sectioned, Volumod::kBoolOperIntersect);
            scratch.sectioned = Volumod::Body();
        }
    }
    if (target != nullptr) target->stream(scratch.working, map);
    scratch.working = Volumod::Body();
}

bool drawingHidesPlanHatching() {
    QelDbVarsDwgSetup* setup = nullptr;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead, false) != Korv::eOk || setup == nullptr)
        return false;
    const bool hide = setup->hideRoofPlanHatching();
    setup->close();
    return hide;
}
} // namespace zp

zp::ComponentTraits::ComponentTraits(QelStreamKorv* stream, const QelDispComp* component)
    : mStream(component != nullptr ? stream : nullptr) {
    if (mStream == nullptr) return;
    mStream->pushDispComp(component);
    mStream->pushColor(component->colorIndex());
    mStream->pushLinetype(component->linetypeId());
    mStream->pushLinetypeScale(component->linetypeScale());
    mStream->pushLineweight(component->lineWeight());
}

zp::ComponentTraits::~ComponentTraits() {
    if (mStream == nullptr) return;
    mStream->popLineweight();
    mStream->popLinetypeScale();
    mStream->popLinetype();
    mStream->popColor();
    mStream->popDispComp();
}

bool zp::planHatchingOff(KvDbDatabase* db) {
    QelDbVarsDwgSetup* setup = nullptr;
    if (db == nullptr || QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) != Korv::eOk || setup == nullptr)
        return false;
    const bool off = setup->hideRoofPlanHatching();
    setup->close();
    return off;
}

void zp::drawMergedSegment(QelStreamKorv* stream, const KvGeLineSeg2d& segment, QzArray<KvGeLineSeg2d>& drawn) {
    QzArray<KvGeLineSeg2d> pieces;
    pieces.Add(segment);
    (void)JnDbRoofReprDataManager::instance().subtractCollinearSegments(pieces, drawn);
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        drawn.Add(pieces[i]);
        stream->stream(KvGePoint3d(pieces[i].startPoint().x, pieces[i].startPoint().y, 0.0),
                       KvGePoint3d(pieces[i].endPoint().x, pieces[i].endPoint().y, 0.0));
    }
}
