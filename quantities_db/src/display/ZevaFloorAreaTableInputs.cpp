// What a floor area's table is made of: the drawing's formatting rules, the
// labels and suffix, and the stored area parts.
#include "ZevaFloorAreaTable.h"

#include <mutex>

#include "ZevaBaseDb/QzRegistry.h"
#include "core/ZevaQntSupportFiles.h"
#include "ZevaQuantitiesDb/ZevaAreaRoomStampTexts.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelbase/QelDbVarsDwgSetup.h"

namespace zq::floortable {

bool readFormat(KvDbDatabase* db, Format& format) {
    format = Format();
    RoomStampSettings settings;
    if (settings.read(db)) {
        format.percentDecimals = settings.lengthPrecision;
        format.roundingType = settings.roundingType;
        format.precision = settings.stepOrPrecision;
        format.rules2016 = settings.collectionType == ZevaDbVarsAreasQuantities::kDin277_2016;
    }
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, db)) {
        format.areaPrecision = static_cast<int>(vars->areaPrecision());
        vars->close();
    }
    QelDbVarsDwgSetup* setup = nullptr;
    if (QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) != Korv::eOk || setup == nullptr) return false;
    setup->close();
    const StampUnits units = StampUnits::ofDrawing(db);
    format.metric = !units.imperial;
    format.areaFactor = units.areaValue(1.0);
    return true;
}

Labels readLabels(bool rules2016) {
    // The labels of both rule sets, loaded on first use and kept.
    static CString gross, construction, net, net2016, apart;
    static std::once_flag once;
    std::call_once(once, [] {
        gross = qnt::moduleText(8039).c_str();
        construction = qnt::moduleText(8040).c_str();
        net = qnt::moduleText(8041).c_str();
        net2016 = qnt::moduleText(8079).c_str();
        apart = qnt::moduleText(8402).c_str();
    });
    Labels labels;
    labels.gross = gross;
    labels.construction = construction;
    labels.net = rules2016 ? net2016 : net;
    labels.measuredApart = apart;
    QzRegistry_ settings(L"Areas_FloorArea", KvDb::kForRead, L"AREAS_FLOORAREA", false);
    if (!settings.getString(L"AreaSuffix", labels.suffix, CString(qnt::moduleText(8222).c_str())))
        labels.suffix = qnt::moduleText(8222).c_str();
    labels.suffix.Replace(L'$', L' ');
    return labels;
}

Parts partsOf(const ZevaDbFloorArea& floor, bool rules2016, int entryDecimals) {
    Parts parts;
    if (entryDecimals >= 0) {
        floor.shownAreas(entryDecimals, rules2016, parts.gross, parts.construction, parts.net);
    } else if (rules2016) {
        floor.areaGFA_2016(parts.gross[0], parts.gross[1]);
        floor.areaCFA_2016(parts.construction[0], parts.construction[1]);
        floor.areaNFA_2016(parts.net[0], parts.net[1]);
    } else {
        floor.areaGFA(parts.gross[0], parts.gross[1], parts.gross[2]);
        floor.areaCFA(parts.construction[0], parts.construction[1], parts.construction[2]);
        floor.areaNFA(parts.net[0], parts.net[1], parts.net[2]);
    }
    return parts;
}

} // namespace zq::floortable
