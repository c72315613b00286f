/// \file The display properties and representations of roof windows and dormers, and the
/// dormers' transient display data.
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "qelarch/QelDbWindow.h"
#include <memory>
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "core/ZevaRoofShellFiling.h"
#include "display/ZevaRoofWindowDrawing.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelUnit.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include <cmath>

ZR_DEFINE_FILED_CLASS(ZevaDbDispRepRoofWindowModel, QelDbDispRep, L"QelDbDispRep")
ZR_DEFINE_FILED_CLASS(ZevaDbDispRepRoofWindowPlan, QelDbDispRepOpeningPlan, L"QelDbDispRepOpeningPlan")
ZR_DEFINE_FILED_CLASS(ZevaDbDispRepRoofWindowSection, QelDbDispRep, L"QelDbDispRep")
ZR_DEFINE_FILED_CLASS(ZevaDbDispRepDormer, QelDbDispRep, L"QelDbDispRep")
ZR_DEFINE_FILED_CLASS(ZevaDbDispRepDormerModel, ZevaDbDispRepDormer, L"ZevaDbDispRepDormer")

ZR_DEFINE_TRANSIENT(ZevaDispRepTDataDormer, L"QelDispRepTData")
ZR_DEFINE_TRANSIENT(ZevaDispRepTDataDormerModel, L"ZevaDispRepTDataDormer")
ZevaDispRepTDataDormer::ZevaDispRepTDataDormer() = default;
ZevaDispRepTDataDormer::~ZevaDispRepTDataDormer() = default;
ZevaDispRepTDataDormerModel::ZevaDispRepTDataDormerModel() = default;
ZevaDispRepTDataDormerModel::~ZevaDispRepTDataDormerModel() = default;

namespace {
// The view types the module names in its resource module: model, plan, section.
constexpr unsigned kModelViewText = 8224, kPlanViewText = 8223, kSectionViewText = 8021;

// The text is kept per view type for the life of the process: the host holds on to the pointer.
const wchar_t* viewTypeText(unsigned id) {
    static std::wstring texts[3];
    std::wstring& text = texts[id == kModelViewText ? 0 : id == kPlanViewText ? 1 : 2];
    if (text.empty()) text = zr::moduleText(id);
    return text.c_str();
}
} // namespace

const wchar_t* ZevaDbDispRepRoofWindowModel::viewTypeDisplayName() const { return viewTypeText(kModelViewText); }
const wchar_t* ZevaDbDispRepRoofWindowPlan::viewTypeDisplayName() const { return viewTypeText(kPlanViewText); }
const wchar_t* ZevaDbDispRepRoofWindowSection::viewTypeDisplayName() const { return viewTypeText(kSectionViewText); }
const wchar_t* ZevaDbDispRepDormer::viewTypeDisplayName() const { return viewTypeText(kPlanViewText); }
const wchar_t* ZevaDbDispRepDormerModel::viewTypeDisplayName() const { return viewTypeText(kModelViewText); }

// A roof window's display properties keep the components they have.
#define ZR_KEEP_DISP_PROPS(CLASS_NAME)                                                                                 \
    Korv::ErrorStatus CLASS_NAME::setOverriddenDispPropsDefaults(QelDbDispProps*) const { return Korv::eOk; }
namespace {
// The roof window needs its window style to be drawn.
Korv::ErrorStatus checkRoofWindowStyle(QelDispRepTData* data) {
    const ZevaDbRoofWindow* window = data != nullptr ? ZevaDbRoofWindow::cast(data->entity()) : nullptr;
    if (window == nullptr) return Korv::eBadInput;
    QelDbDictRecord* style = window->openStyle(KvDb::kForRead);
    if (style == nullptr) {
        kvutPrintf(L"\nERROR: ZevaDbRoofWindow could not open Window style.\n");
        return Korv::eBadInput;
    }
    style->close();
    return Korv::eOk;
}
} // namespace

// The section view also takes the display properties the model view would draw the roof window
// with: their blocks and opening percentage join the section's.
#define ZR_DRAW_ROOF_WINDOW(CLASS_NAME, VIEW)                                                                          \
    Korv::ErrorStatus CLASS_NAME::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {                        \
        if (Korv::ErrorStatus es = QelDbDispRep::preDraw(stream, data); es != Korv::eOk) return es;                    \
        zr::popPrivateSet(stream, mPrivateSet);                                                                        \
        if (Korv::ErrorStatus es = zr::pushPrivateSet(stream, zr::RoofWindowView::VIEW, mPrivateSet); es != Korv::eOk) \
            return es;                                                                                                 \
        /* No postDraw follows a failed preDraw: the set goes again at once. */                                        \
        if (Korv::ErrorStatus es = checkRoofWindowStyle(data); es != Korv::eOk) {                                      \
            zr::popPrivateSet(stream, mPrivateSet);                                                                    \
            return es;                                                                                                 \
        }                                                                                                              \
        zr::closeModelDispProps(mModelDispProps);                                                                      \
        if (zr::RoofWindowView::VIEW == zr::RoofWindowView::kSection)                                                  \
            mModelDispProps = zr::openModelDispProps(ZevaDbRoofWindow::cast(data->entity()));                          \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    void CLASS_NAME::draw(QelStreamKorv* stream, QelDispRepTData* data) const {                                        \
        (void)zr::drawRoofWindow(stream, data, zr::RoofWindowView::VIEW, &mModelDispProps);                            \
    }                                                                                                                  \
    void CLASS_NAME::postDraw(QelStreamKorv* stream, QelDispRepTData* data) const {                                    \
        zr::closeModelDispProps(mModelDispProps);                                                                      \
        zr::popPrivateSet(stream, mPrivateSet);                                                                        \
        QelDbDispRep::postDraw(stream, data);                                                                          \
    }
ZR_DRAW_ROOF_WINDOW(ZevaDbDispRepRoofWindowModel, kModel)
ZR_DRAW_ROOF_WINDOW(ZevaDbDispRepRoofWindowPlan, kPlan)
ZR_DRAW_ROOF_WINDOW(ZevaDbDispRepRoofWindowSection, kSection)
#undef ZR_DRAW_ROOF_WINDOW

#define ZR_ROOF_WINDOW_PROPS(CLASS_NAME, PROPS)                                                                        \
    KvRxClass* CLASS_NAME::displayPropsClass() const { return PROPS::desc(); }                                         \
    QelDbDispProps* CLASS_NAME::createNewDispProps() const {                                                           \
        auto* props = new PROPS;                                                                                       \
        (void)bindDispProps(props); /* new and not in a drawing: accepted */                                           \
        return props;                                                                                                  \
    }
ZR_ROOF_WINDOW_PROPS(ZevaDbDispRepRoofWindowModel, ZevaDbDispPropsRoofWindow)
ZR_ROOF_WINDOW_PROPS(ZevaDbDispRepRoofWindowPlan, ZevaDbDispPropsRoofWindow)
ZR_ROOF_WINDOW_PROPS(ZevaDbDispRepRoofWindowSection, ZevaDbDispPropsRoofWindowSection)
#undef ZR_ROOF_WINDOW_PROPS

ZR_KEEP_DISP_PROPS(ZevaDbDispRepRoofWindowModel)
ZR_KEEP_DISP_PROPS(ZevaDbDispRepRoofWindowPlan)
ZR_KEEP_DISP_PROPS(ZevaDbDispRepRoofWindowSection)
#undef ZR_KEEP_DISP_PROPS

Korv::ErrorStatus ZevaDbDispRepDormer::getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                     KvArray<int>&, KvArray<int>&) const {
    const ZevaDbDormer* dormer = ZevaDbDormer::cast(entity);
    if (dormer == nullptr) return Korv::eNothingThere;
    points.append(dormer->startPoint());
    points.append(dormer->endPoint());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepDormer::moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                        const KvGeVector3d& offset) const {
    ZevaDbDormer* dormer = ZevaDbDormer::cast(entity);
    if (dormer == nullptr) return Korv::eNothingThere;
    if (offset.length() == 0.0) return Korv::eOk;
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] == 0) {
            // The dormer's anchors see a grip move of its start point.
            const ZevaDbDormer::DormerContext previous = ZevaDbDormer::dormerContext();
            ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextGripMove);
            const Korv::ErrorStatus es = dormer->setStartPoint(dormer->startPoint() + offset);
            ZevaDbDormer::setDormerContext(previous);
            if (es != Korv::eOk) return es;
            dormer->setIsDirty(true);
        } else if (indices[i] == 1) {
            const KvGePoint3d end = dormer->endPoint() + offset;
            if (Korv::ErrorStatus es = dormer->setLength(dormer->startPoint().distanceTo(end)); es != Korv::eOk)
                return es;
            dormer->setIsDirty(true);
        }
    }
    return Korv::eOk;
}

KvRxClass* ZevaDbDispRepDormer::transientDataType() const { return ZevaDispRepTDataDormer::desc(); }
KvRxClass* ZevaDbDispRepDormer::displayPropsClass() const { return ZevaDbDispPropsDormer::desc(); }

QelDbDispProps* ZevaDbDispRepDormer::createNewDispProps() const {
    auto* props = new ZevaDbDispPropsDormer;
    KvDbDatabase* db = database() != nullptr ? database() : kvdbHostApplicationServices()->workingDatabase();
    if (db != nullptr) {
        (void)props->subSetDatabaseDefaults(db);
        (void)props->setToStandard(db);
    }
    (void)bindDispProps(props); // new and not in a drawing: accepted
    return props;
}
KvRxClass* ZevaDbDispRepDormerModel::transientDataType() const { return ZevaDispRepTDataDormerModel::desc(); }

Korv::ErrorStatus ZevaDbDispRepDormer::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = QelDbDispRep::preDraw(stream, data); es != Korv::eOk) return es;
    if (data == nullptr || ZevaDbDormer::cast(data->entity()) == nullptr) return Korv::eBadInput;
    bool show = false;
    if (ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForRead)) {
        show = vars->showDormerRectangle();
        vars->close();
    }
    if (auto* dormerData = ZevaDispRepTDataDormer::cast(data)) dormerData->showOutline = show;
    return Korv::eOk;
}

void ZevaDbDispRepDormer::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    const ZevaDbDormer* dormer = data != nullptr ? ZevaDbDormer::cast(data->entity()) : nullptr;
    const auto* dormerData = ZevaDispRepTDataDormer::cast(data);
    // The outline and the marker are drawn as the dormer's display components.
    const auto* props = data != nullptr ? ZevaDbDispPropsDormer::cast(data->dispProps()) : nullptr;
    if (stream == nullptr || dormer == nullptr || dormerData == nullptr || props == nullptr) return;
    // The dormer's graphics carry a blank label of their own.
    stream->streamObjectLabel(L" ", 0);
    if (!stream->isCollectingStream() && !dormerData->showOutline) return;
    const KvGePoint3d s = dormer->startPoint(), e = dormer->endPoint();
    if (s.isEqualTo(e)) return;
    // The width runs along the grid's y axis, across the base line in the dormer's plane.
    const KvGeVector3d across = dormer->normal().crossProduct(dormer->direction()).normal() * dormer->width();
    KvArray<KvGePoint3d> outline;
    for (const KvGePoint3d& p : {s, e, e + across, s + across}) outline.append(p);
    if (stream->beginDisplayComponent(props->outline(), KvDbObjectId(), 0)) {
        stream->streamPolyline(outline, true, 0);
        stream->endDisplayComponent(props->outline(), KvDbObjectId());
    }
    // The marker: a cube of 0.2 m beside the corner across from the start, 0.3 m plus the roof
    // side extension away from it.
    const double metre = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(dormer->database()));
    if (!(std::fabs(metre) > 0.00001)) return;
    const KvGeVector3d p = dormer->direction().perpVector();
    const KvGePoint3d q = s + p * dormer->width() + p.perpVector() * (0.3 * metre + dormer->roofSideExtention());
    const double size = 0.2 * metre;
    if (!stream->beginDisplayComponent(props->marker(), KvDbObjectId(), 0)) return;
    stream->stream(Volumod::Body::box(Volumod::Point3d(q.x, q.y, q.z), Volumod::Vector3d(size, size, size)));
    stream->endDisplayComponent(props->marker(), KvDbObjectId());
}
