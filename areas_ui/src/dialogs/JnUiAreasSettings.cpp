/// \file The last-used settings of rooms and room groups: registry sections
/// "Areas_Room" and "Areas_RoomGroup", the numbers in the drawing's settings.
#include "ZevaAreasUi/JnUiAreasDialogManager.h"

#include <string>
#include <tuple>
#include <utility>
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbVBManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

CString first(const QzArray<CString>& column) { return column.GetSize() > 0 ? column[0] : CString(); }

bool undecided(const CString& text) { return text == QzUiUtils::getMultipleSelectionString(); }

// A style by name in the dictionary of `dictClass`, else the dictionary's standard style.
KvDbObjectId styleByName(KvRxClass* dictClass, const CString& name, KvDbObjectId (*standard)(KvDbDatabase*)) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectId id;
    if (!name.IsEmpty() && QzUiStyleManager::instance().getStyleId(dictClass, name, id, db) && !id.isNull()) return id;
    return db != nullptr ? standard(db) : KvDbObjectId();
}

CString styleName(KvRxClass* dictClass, const KvDbObjectId& id) {
    CString name;
    // A style that cannot be named (erased, or of another class) shows an empty name.
    (void)QzUiStyleManager::instance().getStyleName(dictClass, id, name, nullptr);
    return name;
}

// Writes the next number into the drawing's settings and their older layout.
void storeNumber(const CString& number, bool group) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    if (vars == nullptr) return;
    if (group) vars->setGroupNumber(number);
    else vars->setRoomNumber(number);
    vars->close();
    ZevaDbVarsAreasQuantities::migrateToOldVars(kvdbHostApplicationServices()->workingDatabase());
}

CString storedNumber(bool group) {
    CString number = L"01";
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        number = group ? vars->groupNumber() : vars->roomNumber();
        vars->close();
    }
    return number;
}

} // namespace

bool JnUiAreasDialogManager::loadRoomSettings(JnDbAreaRoomData& data) {
    const int edition = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    const JnUiRoomParameters table;
    QzRegistry_ reg(CString(L"Areas_Room"), KvDb::kForRead, CString(L"AREAS_ROOM"), false);
    CString text;
    short number = 0;
    bool flag = false;
    double real = 0.0;

    reg.getString(L"Description", text, first(table.descriptions));
    data.setDescription(text);
    reg.getString(L"Level", text, CString());
    data.setLevel(text);
    reg.getShort(L"Accountability", number, first(table.percentages));
    data.setAccountability(static_cast<unsigned short>(number) > 100 ? 100 : static_cast<unsigned short>(number));
    reg.getString(L"RoomType", text, first(table.roomTypes));
    data.setRoomType(text);
    // The usage columns belong to the edition they were chosen under. A value remembered under
    // another edition that this edition's table does not offer gives way to the table's first
    // row: the 1987 rules know no "NUF", the 2016 rules no net-floor-area division. A value typed
    // by the user under this edition is kept as it is.
    reg.getShort(L"UsageEdition", number, CString(std::to_wstring(edition).c_str()));
    const bool otherEdition = number != edition;
    auto usage = [&](const wchar_t* name, const QzArray<CString>& column) {
        reg.getString(name, text, first(column));
        if (!otherEdition) return text;
        for (INT_PTR i = 0; i < column.GetSize(); ++i)
            if (column[i] == text) return text;
        return first(column);
    };
    data.setUsageType(usage(L"UsageType", table.usageTypes));
    data.setDetailedUsage(usage(L"DetailedUsage", table.detailedUsages));
    data.setNFADivision(usage(L"NFADivision", table.nfaDivisions));
    data.setRoomNo(storedNumber(false));

    reg.getString(L"Sector", text, CString(L"a"));
    wchar_t sector = text.IsEmpty() ? L'a' : text[0];
    if (edition == 2 && (sector == L'a' || sector == L'b' || sector == L'c')) sector = L'R';
    else if (edition != 2 && (sector == L'R' || sector == L'S')) sector = L'a';
    data.setSector(sector);

    reg.getBool(L"Proportional", flag, CString(L"1"));
    data.setIsFixedReduction(!flag);
    reg.setMeasurementDep(true);
    reg.getDouble(L"FixedFinish", real, CString(L"0"));
    reg.setMeasurementDep(false);
    data.setFixedReduction(real);
    reg.getDouble(L"ProportionalFinish", real, CString(L"0"));
    data.setPropReduction(real);

    CString finish;
    if (!reg.getString(L"FloorFinish", finish) || finish.IsEmpty()) {
        QzArray<CString> materials;
        (void)JnDbAreaRoomManager::instance().readMaterials(materials, false);
        finish = materials.GetSize() > 0 ? materials[0] : zeva::areas::baseUiText(10596);
    }
    data.setFloorFinish(finish);
    reg.getString(L"TLFF", text, CString());
    data.setTLFF(text);
    reg.getString(L"TLUF", text, CString());
    data.setTLUF(text);
    CString style;
    zeva::keepUnlessStored(reg, L"Style", style);
    data.setStyleId(styleByName(ZevaDictAreaRoomStyle::desc(), style, &ZevaDictAreaRoomStyle::getStandardStyle));
    data.setMainAreaName(zeva::areas::text(5049));
    data.setHeight(static_cast<JnDbAreaRoomData::SubAreaData::HeightLimit>(1));
    reg.getBool(L"Skip Column", flag, CString(L"FALSE"));
    data.setSkipColumns(flag);
    reg.getDouble(L"Rotation", real, CString());
    data.setRotation(real);
    reg.getString(L"SurfMaterialStyle", text, first(table.materialStyles));
    data.setSurfMaterialStyle(text);
    reg.getShort(L"FilterBoundarySet", number, CString(L"0"));
    data.setBoundarySet(static_cast<JnDbAreaRoomData::BoundarySet>(number));
    reg.getBool(L"ConsiderBoundSpacesFlag", flag, CString(L"TRUE"));
    data.setConsiderBoundSpaces(flag);
    return true;
}

bool JnUiAreasDialogManager::saveRoomSettings(const JnDbAreaRoomData& data) {
    QzRegistry_ reg(CString(L"Areas_Room"), KvDb::kForWrite, CString(), false);
    reg.setString(L"Level", data.level().GetString());
    reg.setString(L"Description", data.description().GetString());
    reg.setShort(L"Accountability", static_cast<short>(data.accountability()));
    // Texts a multiple selection left undecided keep their previous values.
    if (!undecided(data.roomType())) reg.setString(L"RoomType", data.roomType().GetString());
    if (!undecided(data.usageType())) reg.setString(L"UsageType", data.usageType().GetString());
    if (!undecided(data.detailedUsage())) reg.setString(L"DetailedUsage", data.detailedUsage().GetString());
    if (!undecided(data.NFADivision())) reg.setString(L"NFADivision", data.NFADivision().GetString());
    if (!undecided(data.usageType()))
        reg.setShort(L"UsageEdition", static_cast<short>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType()));
    if (mode() != 1 && mode() != 2) storeNumber(data.roomNo(), false);
    const wchar_t sector[2] = {data.sector(), 0};
    reg.setString(L"Sector", sector);
    reg.setBool(L"Proportional", !data.isFixedReduction());
    reg.setMeasurementDep(true);
    reg.setDouble(L"FixedFinish", data.fixedReduction());
    reg.setMeasurementDep(false);
    reg.setDouble(L"ProportionalFinish", data.propReduction());
    reg.setString(L"FloorFinish", data.floorFinish().GetString());
    reg.setString(L"TLFF", data.tlff().GetString());
    reg.setString(L"TLUF", data.tluf().GetString());
    reg.setString(L"Style", styleName(ZevaDictAreaRoomStyle::desc(), data.styleId()).GetString());
    reg.setBool(L"Skip Column", data.skipColumns());
    reg.setDouble(L"Rotation", data.rotation());
    if (!undecided(data.surfMaterialStyle())) reg.setString(L"SurfMaterialStyle", data.surfMaterialStyle().GetString());
    if (mode() == 0) reg.setShort(L"FilterBoundarySet", static_cast<short>(data.boundarySet()));
    reg.setBool(L"ConsiderBoundSpacesFlag", data.considerBoundSpaces());
    return true;
}

bool JnUiAreasDialogManager::loadRoomGroupSettings(JnDbAreaRoomGroupData& data) {
    QzRegistry_ reg(CString(L"Areas_RoomGroup"), KvDb::kForRead, CString(L"AREAS_ROOMGROUP"), false);
    CString text;
    short number = 0;
    bool flag = false;
    double real = 0.0;
    reg.getString(L"Description", text, CString(L"STANDARD"));
    data.setDescription(text);
    text = data.level();
    zeva::keepUnlessStored(reg, L"Level", text);
    data.setLevel(text);
    reg.getShort(L"Filter", number, CString(L"0"));
    data.setFilter(number);
    text = data.attribute();
    zeva::keepUnlessStored(reg, L"Attribute", text);
    data.setAttribute(text);
    data.setRoomGroupNo(storedNumber(true));
    reg.getBool(L"GlobalReduction", flag, CString(L"FALSE"));
    data.setIsGlobalReduction(flag);
    reg.getDouble(L"Reduction", real, CString(L"3"));
    data.setGlobalReduction(real);
    CString style;
    zeva::keepUnlessStored(reg, L"Style", style);
    data.setStyleId(
        styleByName(ZevaDictAreaRoomGroupStyle::desc(), style, &ZevaDictAreaRoomGroupStyle::getStandardStyle));
    reg.getDouble(L"Rotation", real, CString(L"0.0"));
    data.setRotation(real);
    return true;
}

bool JnUiAreasDialogManager::loadFloorAreaSettings(JnDbAreaFloorData& data) {
    QzRegistry_ reg(CString(L"Floor_Area"), KvDb::kForRead, CString(L"FLOOR_AREA"), false);
    CString style;
    zeva::keepUnlessStored(reg, L"Style", style);
    data.setStyleId(styleByName(ZevaDictAreaFloorStyle::desc(), style, &ZevaDictAreaFloorStyle::getStandardStyle));
    return true;
}

bool JnUiAreasDialogManager::saveFloorAreaSettings(const JnDbAreaFloorData& data) {
    QzRegistry_ reg(CString(L"Floor_Area"), KvDb::kForWrite, CString(), false);
    reg.setString(L"Style", styleName(ZevaDictAreaFloorStyle::desc(), data.styleId()).GetString());
    return true;
}

bool JnUiAreasDialogManager::saveRoomGroupSettings(const JnDbAreaRoomGroupData& data) {
    QzRegistry_ reg(CString(L"Areas_RoomGroup"), KvDb::kForWrite, CString(), false);
    reg.setString(L"Level", data.level().GetString());
    reg.setString(L"Description", data.description().GetString());
    reg.setShort(L"Filter", data.filter());
    reg.setString(L"Attribute", data.attribute().GetString());
    if (mode() != 1 && mode() != 2) storeNumber(data.roomGroupNo(), true);
    reg.setBool(L"GlobalReduction", data.isGlobalReduction());
    reg.setDouble(L"Reduction", data.globalReduction());
    reg.setString(L"Style", styleName(ZevaDictAreaRoomGroupStyle::desc(), data.styleId()).GetString());
    reg.setDouble(L"Rotation", data.rotation());
    return true;
}

CString JnUiAreasDialogManager::loadXmlPath() {
    QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForRead, CString(L"AREA_EVAL"), false);
    CString folder;
    reg.getString(L"XMLPath", folder, CString(L"\\Projects\\Xml\\"));
    return folder;
}

bool JnUiAreasDialogManager::loadEvaluationSettings(short& activePage, bool& roomsAll, bool& groupsAll, bool& rooms,
                                                    bool& groups, bool& allInternal, bool& allExternal, bool& internal,
                                                    bool& external) {
    QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForRead, CString(L"AREA_EVAL"), false);
    activePage = 0;
    reg.getShort(L"ActivePage", activePage, CString(L"0"));
    const std::pair<const wchar_t*, bool*> offs[] = {{L"RoomsAll", &roomsAll},
                                                     {L"GroupsAll", &groupsAll},
                                                     {L"AllInternalGRV", &allInternal},
                                                     {L"AllExternalGRV", &allExternal}};
    const std::pair<const wchar_t*, bool*> ons[] = {
        {L"Rooms", &rooms}, {L"Groups", &groups}, {L"InternalGRV", &internal}, {L"ExternalGRV", &external}};
    for (const auto& [name, value] : offs) {
        *value = false;
        reg.getBool(name, *value, CString(L"FALSE"));
    }
    for (const auto& [name, value] : ons) {
        *value = true;
        reg.getBool(name, *value, CString(L"TRUE"));
    }
    return true;
}

bool JnUiAreasDialogManager::saveEvaluationSettings(short activePage, bool roomsAll, bool groupsAll, bool rooms,
                                                    bool groups, bool allInternal, bool allExternal, bool internal,
                                                    bool external) {
    QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForWrite, CString(), false);
    zeva::remembered(reg.setShort(L"ActivePage", activePage));
    const std::pair<const wchar_t*, bool> values[] = {
        {L"RoomsAll", roomsAll},    {L"GroupsAll", groupsAll},        {L"Rooms", rooms},
        {L"Groups", groups},        {L"AllInternalGRV", allInternal}, {L"AllExternalGRV", allExternal},
        {L"InternalGRV", internal}, {L"ExternalGRV", external}};
    for (const auto& [name, value] : values) zeva::remembered(reg.setBool(name, value));
    return true;
}

bool JnUiAreasDialogManager::loadOutputPaths(CString& iiBV, CString& dinNfa, CString& dinNra, CString& dinGfa,
                                             CString& tableCol, CString& grv, CString& din2016Gfa,
                                             CString& din2016TableCol, CString& din2016Grv) {
    QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForRead, CString(L"AREA_EVAL"), false);
    const std::tuple<const wchar_t*, CString*, const wchar_t*> folders[] = {
        {L"IIBVPath", &iiBV, L"\\Projects\\V+U Veredevozuri\\F II BV\\"},
        {L"DinNfaPath", &dinNfa, L"\\Projects\\V+U Veredevozuri\\F DIN277 NGF\\"},
        {L"DinNraPath", &dinNra, L"\\Projects\\V+U Veredevozuri\\F DIN277 NRF\\"},
        {L"DinGfaPath", &dinGfa, L"\\Projects\\V+U Veredevozuri\\F DIN277 BGF\\"},
        {L"TableColPath", &tableCol, L"\\Projects\\V+U Veredevozuri\\F Tabellenspalten\\"},
        {L"GRVPath", &grv, L"\\Projects\\V+U Veredevozuri\\F BRI\\"},
        {L"Din2016GfaPath", &din2016Gfa, L"\\Projects\\V+U Veredevozuri\\F DIN277_2016 BGF\\"},
        {L"Din2016TableColPath", &din2016TableCol, L"\\Projects\\V+U Veredevozuri\\F DIN277_2016_Tabellenspalten\\"},
        {L"Din2016GRVPath", &din2016Grv, L"\\Projects\\V+U Veredevozuri\\F DIN277_2016 BRI\\"}};
    for (const auto& [name, value, fallback] : folders) reg.getString(name, *value, CString(fallback));
    return true;
}

bool JnUiAreasDialogManager::loadVirtualBoundarySettings(JnDbVBData& data) {
    QzRegistry_ reg(CString(L"VRB"), KvDb::kForRead, CString(L"VRB"), false);
    CString text;
    zeva::keepUnlessStored(reg, L"Font Color", text);
    KvCmColor color;
    (void)QzDbUtils::stringToKvCmColor(text, color);
    data.setTrueColor(color);
    reg.getString(L"LineType", text, CString());
    data.setLineType(QelRmCString(text.GetString()));
    reg.getString(L"Story", text, CString());
    data.setStory(text);
    reg.getString(L"Layer", text, CString());
    data.setLayer(QelRmCString(text.GetString()));
    double scale = 0.0;
    reg.setMeasurementDep(true);
    reg.getDouble(L"LineTypeScale", scale, CString(L"0"));
    reg.setMeasurementDep(false);
    if (scale == 0.0) {
        resbuf rb = {};
        if (kvedGetVar(L"LTSCALE", &rb) == RTNORM && rb.restype == RTREAL) scale = rb.resval.rreal;
    }
    data.setLineTypeScale(scale);
    return true;
}

bool JnUiAreasDialogManager::saveVirtualBoundarySettings(const JnDbVBData& data) {
    QzRegistry_ reg(CString(L"VRB"), KvDb::kForWrite, CString(), false);
    CString color;
    (void)QzDbUtils::KvCmColorToString(data.trueColor(), color);
    reg.setString(L"Font Color", color.GetString());
    reg.setString(L"LineType", data.lineType().GetString());
    reg.setString(L"Story", data.story().GetString());
    reg.setString(L"Layer", data.layer().GetString());
    reg.setMeasurementDep(true);
    reg.setDouble(L"LineTypeScale", data.lineTypeScale());
    reg.setMeasurementDep(false);
    return true;
}
