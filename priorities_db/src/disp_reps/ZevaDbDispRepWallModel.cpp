/// \file The wall model representation: walls in model views cut by the objects of higher
/// priority, dormer walls also by the planes of the dormer's roof.
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpStreamSupport.h"

void ZevaDbDispRepWallModel::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr) {
        QelDbDispRep::draw(stream, data);
        return;
    }
    QzArray<KvGePlane> dormerPlanes;
    std::vector<KvGePlane> planes;
    ZevaIfDormex* roofs = queryIfDormex();
    if (roofs != nullptr && roofs->getDormerWallCuttingPlanes(const_cast<KvDbEntity*>(data->entity()), dormerPlanes))
        for (int i = 0; i < dormerPlanes.GetSize(); ++i) planes.push_back(dormerPlanes[i]);
    zp::drawThroughPriorityStream(data, planes, [&](QelStreamKorv* drawn) { QelDbDispRep::draw(drawn, data); });
}
