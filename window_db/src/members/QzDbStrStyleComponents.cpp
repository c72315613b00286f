/// \file Member style components written from their records and made for the parametric writers.
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "ZevaWindowDb/ZevaWindowDbStatus.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeVector2d.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"

namespace {
KvDbDatabase* strWorkingDrawing() {
    auto* services = kvdbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

Korv::ErrorStatus strCheckStyle(QelsDbMemberStyle* style) {
    if (!style) return Korv::eBadInput;
    return style->isWriteEnabled() ? Korv::eOk : Korv::eNeedsWriteOpen;
}
} // namespace

Korv::ErrorStatus QzDbStrStyleManagerImp::setComponent(QelsDbMemberStyle* style, const QzComponentData& data) {
    if (Korv::ErrorStatus es = strCheckStyle(style); es != Korv::eOk) return es;
    if (!strWorkingDrawing()) return Korv::eNoDrawing;
    const int position = style->numMemberComponents();
    style->addMemberComponent(static_cast<const wchar_t*>(data.name), KvDbObjectId(), KvDbObjectId(), data.materialId);
    int which = 0;
    for (const QzNodeComponent* node : {&data.start, &data.end}) {
        QelsMemberEndShape end;
        if (Korv::ErrorStatus es = setNode(end, *node); es != Korv::eOk) return es;
        if (Korv::ErrorStatus es = style->setMemberEndShape(position, which++, end); es != Korv::eOk) return es;
    }
    if (Korv::ErrorStatus es = style->setMemberComponentOffsets(position, data.start.offset, data.end.offset);
        es != Korv::eOk)
        return es;
    return style->setMemberComponentNumber(position, data.componentNumber, data.value);
}

Korv::ErrorStatus QzDbStrStyleManagerImp::setNode(QelsMemberEndShape& end, const QzNodeComponent& node) {
    const QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), strWorkingDrawing());
    KvDbObjectId dictionary;
    const Korv::ErrorStatus reach = shapes.dictionaryId(dictionary);
    if (reach != Korv::eOk && reach != Korv::eKeyAbsent) return Korv::eDataMissing;
    end.setFlag(node.flag);
    zw::keepOwnIfRefused(end.setFirstReal(node.firstReal));
    zw::keepOwnIfRefused(end.setSecondReal(node.secondReal));
    zw::keepOwnIfRefused(end.setOffset(KvGeVector2d(node.x, node.y)));
    end.setNodeShape(shapes.getAt(static_cast<const wchar_t*>(node.shapeName)));
    zw::keepOwnIfRefused(end.setNodeId(static_cast<Korv::UInt16>(node.nodeIndex), node.relativeEnd));
    return Korv::eOk;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::createComponent(QelsDbMemberStyle* style, const CString& name,
                                                          const KvDbObjectId& startShape, const KvDbObjectId& endShape,
                                                          const double& startOffset, const double& endOffset,
                                                          const int& startRelativeEnd, const int& endRelativeEnd,
                                                          const KvDbObjectId& material) {
    if (Korv::ErrorStatus es = strCheckStyle(style); es != Korv::eOk) return es;
    const int position = style->numMemberComponents();
    style->addMemberComponent(static_cast<const wchar_t*>(name), KvDbObjectId(), KvDbObjectId(), material);
    QelsMemberEndShape start, end;
    (void)initNode(start, startShape, startRelativeEnd);
    (void)initNode(end, endShape, endRelativeEnd);
    for (Korv::ErrorStatus es :
         {style->setMemberEndShape(position, 0, start), style->setMemberEndShape(position, 1, end),
          style->setMemberComponentOffsets(position, startOffset, endOffset),
          style->setMemberComponentNumber(position, 1, 0)})
        if (es != Korv::eOk) return es;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::initNode(QelsMemberEndShape& end, const KvDbObjectId& shape,
                                                   int relativeEnd) {
    if (shape.isNull()) return Korv::eBadInput;
    end.setFlag(false);
    // Finite values: taken.
    (void)end.setFirstReal(0.0);
    (void)end.setSecondReal(1.0);
    (void)end.setOffset(KvGeVector2d(0.0, 0.0));
    end.setNodeShape(shape);
    return end.setNodeId(0, relativeEnd);
}
