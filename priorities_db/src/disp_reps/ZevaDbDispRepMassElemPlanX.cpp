/// \file The mass-element plan with its own display properties: the cut plane from the
/// module's settings for new properties, and the height lines of composite roofs.
#include <new>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZpHeightLines.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qeldisplay/QelDispComp.h"

namespace {
KvDbDatabase* massPlanXDrawing(const KvDbObject* object) {
    KvDbDatabase* db = object != nullptr ? object->database() : nullptr;
    return db != nullptr ? db : kvdbHostApplicationServices()->workingDatabase();
}
} // namespace

KvRxClass* ZevaDbDispRepMassElemPlanX::displayPropsClass() const { return ZevaDbDispPropsMassElemPlanX::desc(); }

QelDbDispProps* ZevaDbDispRepMassElemPlanX::createNewDispProps() const {
    auto* props = new (std::nothrow) ZevaDbDispPropsMassElemPlanX;
    if (props == nullptr) return nullptr;
    KvDbDatabase* db = massPlanXDrawing(this);
    (void)props->subSetDatabaseDefaults(db);
    (void)props->setToStandard(db);
    // New properties of this class, not in a drawing: the framework takes them.
    (void)prepareNewDispProps(props);
    return props;
}

Korv::ErrorStatus ZevaDbDispRepMassElemPlanX::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    if (props == nullptr) return Korv::eOk;
    if (Korv::ErrorStatus es = ZevaDbDispRepMassElemPlan::setOverriddenDispPropsDefaults(props); es != Korv::eOk)
        return es;
    auto* own = ZevaDbDispPropsMassElemPlanX::cast(props);
    KvDbDatabase* db = massPlanXDrawing(this);
    if (own == nullptr || db == nullptr) return Korv::eOk;
    zp::setHeightLineDefaults(*own, db, L"MassElem\\DispProps");
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepMassElemPlanX::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = ZevaDbDispRepMassElemPlan::preDraw(stream, data); es != Korv::eOk) return es;
    if (data == nullptr || data->dispProps() == nullptr || QelDbMassElem::cast(data->entity()) == nullptr)
        return Korv::eDataMissing;
    return Korv::eOk;
}

void ZevaDbDispRepMassElemPlanX::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    (void)drawWithDataX(stream, data);
}

bool ZevaDbDispRepMassElemPlanX::drawWithDataX(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr || stream == nullptr) return false;
    const QelDbMassElem* element = QelDbMassElem::cast(data->entity());
    const auto* own = ZevaDispRepTDataMassElemX::cast(data);
    const bool heightLines = element != nullptr && QzDbDefinesManager::isComplexRoof(element, false, true, true) &&
                             (own == nullptr || !own->isDormerRoof);
    // The roof-line collector takes a composite roof's height lines instead of its plan.
    if (!(heightLines && zp::isRoofLinesCollector(stream)) && !drawWithData(stream, data)) return false;
    if (!heightLines) return true;
    stream->pushTransform(element->getEcs());
    bool sectionFailed = false;
    const Korv::ErrorStatus es = zp::drawHeightLines(this, stream, data, &sectionFailed);
    stream->popTransform();
    // Height lines drawn on a display stream end with 3 (nothing went to a collector): that
    // drawing succeeded all the same.
    return es == Korv::eOk || (es == Korv::eBadInput && !sectionFailed && !zp::isRoofLinesCollector(data->stream()));
}

void ZevaDbDispRepMassElemPlanX::postDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    ZevaDbDispRepMassElemPlan::postDraw(stream, data);
    if (auto* own = ZevaDispRepTDataMassElemX::cast(data)) {
        own->dormerOpeningBodies.RemoveAll();
        own->dormerVolumeBodies.RemoveAll();
        own->isDormerRoof = false;
    }
}
