/// \file The dialog manager's dormer sheet and the last-used dormer values: the dormer, its
/// roof (one section per shape), its window with the reveals and its side and front walls.
#include "ZevaRoofUi/JnUiDormexDialogManager.h"

#include <cmath>
#include <vector>

#include "../core/SheetWrites.h"
#include "../jigs/RoofSettingsSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofUi/JnUiDormerPropertySheet.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"

namespace zeva::roofui::settings {

KvDbDatabase* workingDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

KvDbObjectId styleIdByName(KvRxClass* cls, const CString& name, bool standardFallback) {
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    KvDbObjectId id;
    if (!name.IsEmpty() && styles.getStyleId(cls, name, id, workingDrawing()) && !id.isNull()) return id;
    id = KvDbObjectId();
    if (standardFallback && !styles.getStyleId(cls, CString(qelarch::standardStyleName()), id, workingDrawing()))
        id = KvDbObjectId();
    return id;
}

CString styleNameById(KvRxClass* cls, const KvDbObjectId& id) {
    CString name;
    if (id.isNull() || !QzUiStyleManager::instance().getStyleName(cls, id, name, workingDrawing())) return CString();
    return name;
}

} // namespace zeva::roofui::settings

namespace {

using zeva::roofui::settings::toDegrees;
using zeva::roofui::settings::toRadians;
using zeva::roofui::settings::styleIdByName;
using zeva::roofui::settings::styleNameById;

const wchar_t* dormexShapeWord(int shape) {
    static const wchar_t* const kWords[] = {L"Sheded", L"Trapezoid", L"Triangle", L"Gable",
                                            L"Hip",    L"DoubleHip", L"Round",    L"Compass"};
    return shape >= 0 && shape < 8 ? kWords[shape] : nullptr;
}

// Which roof field a stored value stands for. A shed's one elevation is both elevations;
// a compass stores its front elevation as the rise above its side elevation.
enum class DormexRoofField {
    kFrontElevation,
    kSideElevation,
    kBothElevations,
    kCompassRise,
    kFrontExtension,
    kSideExtension,
    kThickness,
    kFront1stAngle,
    kSide1stAngle,
    kFront2ndAngle,
    kSide2ndAngle
};

struct DormexRoofValue {
    const wchar_t* name;
    const wchar_t* defaultText;
    DormexRoofField field;
};

bool dormexIsAngle(DormexRoofField f) { return f >= DormexRoofField::kFront1stAngle; }

// The stored values of a shape in reading order: lengths first, then the angles.
std::vector<DormexRoofValue> dormexRoofValues(int shape) {
    using F = DormexRoofField;
    const DormexRoofValue ext{L"Extension", L"100", F::kFrontExtension};
    const DormexRoofValue sideExt{L"SideExtension", L"100", F::kSideExtension};
    const DormexRoofValue thick{L"Thickness", L"100", F::kThickness};
    switch (shape) {
    case 0:
        return {{L"Elevation", L"1000", F::kBothElevations}, ext, sideExt, thick, {L"Angle", L"20", F::kFront1stAngle}};
    case 1:
    case 4:
    case 5: {
        // A trapezoid's sides and a double hip's lower hips rise from the side elevation to the
        // front elevation: with both at 1000 they have no rise, and the double hip can never be
        // built (its knee planes are parallel). A trapezoid's roof rising at 45 degrees meets no
        // roof of 45 degrees or less. So both have their sides at 600, and the trapezoid's roof
        // rises at the shed's 20 degrees; the hip keeps its one eave height.
        const bool knee = shape != 4;
        std::vector<DormexRoofValue> v = {{L"Elevation", L"1000", F::kFrontElevation},
                                          {L"SideElevation", knee ? L"600" : L"1000", F::kSideElevation},
                                          ext,
                                          sideExt,
                                          thick,
                                          {L"Angle", shape == 1 ? L"20" : L"45", F::kFront1stAngle},
                                          {L"SideAngle", L"45", F::kSide1stAngle}};
        if (shape == 5) {
            v.push_back({L"SecondAngle", L"30", F::kFront2ndAngle});
            v.push_back({L"SideSecondAngle", L"30", F::kSide2ndAngle});
        }
        return v;
    }
    case 2: return {ext, thick, {L"Angle", L"45", F::kSide1stAngle}};
    case 3:
        return {{L"Elevation", L"1000", F::kFrontElevation}, ext, sideExt, thick, {L"Angle", L"45", F::kSide1stAngle}};
    case 6: return {{L"Rise", L"1000", F::kFrontElevation}, ext, thick};
    case 7:
        return {{L"Elevation", L"1000", F::kSideElevation}, {L"Rise", L"500", F::kCompassRise}, ext, sideExt, thick};
    default: return {};
    }
}

double dormexRoofGet(const JnDbDormerRoofData& r, DormexRoofField f) {
    using F = DormexRoofField;
    switch (f) {
    case F::kFrontElevation:
    case F::kBothElevations: return r.frontElevation();
    case F::kSideElevation: return r.sideElevation();
    case F::kCompassRise: return r.frontElevation() - r.sideElevation();
    case F::kFrontExtension: return r.frontExtention();
    case F::kSideExtension: return r.sideExtention();
    case F::kThickness: return r.thickness();
    case F::kFront1stAngle: return r.front1stAngle();
    case F::kSide1stAngle: return r.side1stAngle();
    case F::kFront2ndAngle: return r.front2ndAngle();
    case F::kSide2ndAngle: return r.side2ndAngle();
    }
    return 0.0;
}

void dormexRoofSet(JnDbDormerRoofData& r, DormexRoofField f, double v) {
    using F = DormexRoofField;
    switch (f) {
    case F::kFrontElevation: r.setFrontElevation(v); break;
    case F::kSideElevation: r.setSideElevation(v); break;
    case F::kBothElevations:
        r.setFrontElevation(v);
        r.setSideElevation(v);
        break;
    // The side elevation is read before the rise.
    case F::kCompassRise: r.setFrontElevation(v + r.sideElevation()); break;
    case F::kFrontExtension: r.setFrontExtention(v); break;
    case F::kSideExtension: r.setSideExtention(v); break;
    case F::kThickness: r.setThickness(v); break;
    case F::kFront1stAngle: r.setFront1stAngle(v); break;
    case F::kSide1stAngle: r.setSide1stAngle(v); break;
    case F::kFront2ndAngle: r.setFront2ndAngle(v); break;
    case F::kSide2ndAngle: r.setSide2ndAngle(v); break;
    }
}

CString dormexRoofSection(int shape) {
    const wchar_t* word = dormexShapeWord(shape);
    return word != nullptr ? CString(L"Dormer\\Roof\\") + word : CString(L"Dormer\\Roof");
}

CString dormexRoofDefaults(int shape) {
    const wchar_t* word = dormexShapeWord(shape);
    if (word == nullptr) return CString(L"DORMER_ROOF");
    CString upper(word);
    upper.MakeUpper();
    return CString(L"DORMER_ROOF_") + upper;
}

double dormexReadLength(QzRegistry_& section, const wchar_t* name, const wchar_t* defaultText) {
    double v = 0.0;
    section.getDouble(name, v, CString(defaultText));
    return v;
}

short dormexReadShort(QzRegistry_& section, const wchar_t* name, const wchar_t* defaultText) {
    short v = 0;
    section.getShort(name, v, CString(defaultText));
    return v;
}

bool dormexReadBool(QzRegistry_& section, const wchar_t* name, const wchar_t* defaultText) {
    bool v = false;
    section.getBool(name, v, CString(defaultText));
    return v;
}

CString dormexReadText(QzRegistry_& section, const wchar_t* name, const wchar_t* defaultText = nullptr) {
    CString v;
    if (defaultText != nullptr) section.getString(name, v, CString(defaultText));
    else if (!section.getString(name, v)) v.Empty();
    return v;
}

// The drawing's current elevation. It is in drawing units already, so it is taken as it
// stands (scaling it by the metre factor would lift millimetre walls a thousandfold).
double dormexCurrentElevation() {
    resbuf rb = {};
    return kvedGetVar(L"ELEVATION", &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : 0.0;
}

void dormexReadWall(QzRegistry_& section, JnDbDormerWallData& wall) {
    section.setMeasurementDep(true);
    wall.setBaseWidth(dormexReadLength(section, L"BaseWidth", L"240"));
    wall.setCleanupRadius(dormexReadLength(section, L"CleanupRadius", L"100"));
    wall.setWallElevation(dormexCurrentElevation());
    section.setMeasurementDep(false);
    wall.setWallStyleId(styleIdByName(QelDbWallStyle::desc(), dormexReadText(section, L"Style", L"ZI-1-24.0"), true));
    wall.setJustifyType(static_cast<QelArch::WallJustifType>(dormexReadShort(section, L"Justify", L"2")));
    wall.setGraphlinePosition(
        static_cast<JnDbDormerWallData::GraphlinePosition>(dormexReadShort(section, L"GraphlinePosition", L"0")));
    wall.setDoCleanup(dormexReadBool(section, L"Cleanup", L"TRUE"));
    wall.setCleanupGroup(styleIdByName(QelDbCleanupGroupDef::desc(),
                                       dormexReadText(section, L"CleanupGroup", L"Standard_Dormer"), true));
    wall.setWallIsReverse(dormexReadBool(section, L"ReverseWall", L"FALSE"));
}

void dormexWriteWall(QzRegistry_& section, const JnDbDormerWallData& wall) {
    section.setMeasurementDep(true);
    zeva::remembered(section.setDouble(L"BaseWidth", wall.baseWidth()));
    zeva::remembered(section.setDouble(L"CleanupRadius", wall.cleanupRadius()));
    section.setMeasurementDep(false);
    zeva::remembered(
        section.setString(L"Style", styleNameById(QelDbWallStyle::desc(), wall.wallStyleId()).GetString()));
    zeva::remembered(section.setShort(L"Justify", static_cast<short>(wall.justifyType())));
    zeva::remembered(section.setShort(L"GraphlinePosition", static_cast<short>(wall.graphlinePosition())));
    zeva::remembered(section.setBool(L"Cleanup", wall.doCleanup()));
    zeva::remembered(section.setBool(L"ReverseWall", wall.wallIsReversed()));
    zeva::remembered(section.setString(L"CleanupGroup",
                                       styleNameById(QelDbCleanupGroupDef::desc(), wall.cleanupGroup()).GetString()));
}

KvRxClass* dormexWindowStyleClass(int buildingPart) {
    return buildingPart == JnDbDormerWindowAssemblyData::kWindow ? QelDbWindowStyle::desc()
                                                                 : QelDbWindowAssemblyStyle::desc();
}

} // namespace

JnUiDormexDialogManager& JnUiDormexDialogManager::instance() {
    static JnUiDormexDialogManager manager;
    return manager;
}

bool JnUiDormexDialogManager::editDormer(int mode, JnDbDormerData& data) {
    mEditMode = mode;
    // What the sheet writes while it shows (its preview's trial build among them) stays only
    // with its OK.
    zeva::roofui::SheetWrites writes(kvdbHostApplicationServices()->workingDatabase());
    bool ok = false;
    {
        JnUiDormerPropertySheet sheet(kvedGetKorvFrame(), 0);
        (void)sheet.setDormerData(data);
        ok = sheet.DoModal() == IDOK;
        if (ok) (void)sheet.getDormerData(data); // a control the sheet lacks leaves the record's value
    }
    writes.finish(ok);
    return ok;
}

bool JnUiDormexDialogManager::showDormerPropertySheet(int mode, JnDbDormerData& data) { return editDormer(mode, data); }

bool JnUiDormexDialogManager::loadDormerRoofSettings(int shape, JnDbDormerRoofData& roof) {
    QzRegistry_ section(dormexRoofSection(shape), KvDb::kForRead, dormexRoofDefaults(shape), true);
    for (const DormexRoofValue& v : dormexRoofValues(shape)) {
        const bool angle = dormexIsAngle(v.field);
        section.setMeasurementDep(!angle);
        const double read = dormexReadLength(section, v.name, v.defaultText);
        dormexRoofSet(roof, v.field, angle ? toRadians(read) : read);
    }
    return true;
}

bool JnUiDormexDialogManager::saveDormerRoofSettings(int shape, const JnDbDormerRoofData& roof) {
    const std::vector<DormexRoofValue> values = dormexRoofValues(shape);
    if (values.empty()) return true;
    QzRegistry_ section(dormexRoofSection(shape), KvDb::kForWrite, CString(), true);
    for (const DormexRoofValue& v : values) {
        const bool angle = dormexIsAngle(v.field);
        section.setMeasurementDep(!angle);
        const double value = dormexRoofGet(roof, v.field);
        zeva::remembered(section.setDouble(v.name, angle ? toDegrees(value) : value));
    }
    return true;
}

bool JnUiDormexDialogManager::saveRoofDefaults(int shape, const JnDbDormerRoofData& roof) {
    return dormexShapeWord(shape) != nullptr && saveDormerRoofSettings(shape, roof);
}

bool JnUiDormexDialogManager::loadRoofDefaults(int shape, JnDbDormerRoofData& roof) {
    return dormexShapeWord(shape) != nullptr && loadDormerRoofSettings(shape, roof);
}

double JnUiDormexDialogManager::dormerHeight(int shape, const JnDbDormerRoofData& roof, double length) {
    if (shape == 2) {
        // A triangle's roof has no elevation of its own (its settings keep none): its ridge rises
        // from the base line at the side angle, half its length in.
        const double rise = length / 2 * std::tan(roof.side1stAngle());
        return std::isfinite(rise) && rise > 0.0 ? rise : 0.0;
    }
    const bool sideHeight = shape == 3 || shape == 4 || shape == 5 || shape == 7;
    return sideHeight ? roof.sideElevation() : roof.frontElevation();
}

bool JnUiDormexDialogManager::loadDormerSettings(JnDbDormerData& data) {
    QzRegistry_ dormer(L"Dormer", KvDb::kForRead, L"DORMER", false);
    QzRegistry_ roofSection(L"Dormer\\Roof", KvDb::kForRead, L"DORMER_ROOF", true);
    QzRegistry_ windowSection(L"Dormer\\Window", KvDb::kForRead, L"DORMER_WINDOW", true);
    QzRegistry_ walls(L"Dormer\\Walls", KvDb::kForRead, L"DORMER_WALL", true);
    QzRegistry_ frontWall(L"Dormer\\Walls\\FrontWall", KvDb::kForRead, L"DORMER_WALL", true);
    QzRegistry_ revealsSection(L"Window\\Reveals", KvDb::kForRead, L"WINDOW_REVEALS", true);

    // The dormer.
    data.setShape(static_cast<ZevaDbDormer::DormerShape>(dormexReadShort(dormer, L"Shape", L"0")));
    data.setWallsOnTop(dormexReadBool(dormer, L"WallsOnTop", L"FALSE"));
    data.setInterruptEave(dormexReadBool(dormer, L"InterruptedEave", L"FALSE"));
    data.setCreateWindows(dormexReadBool(dormer, L"CreateWindow", L"TRUE"));
    data.setCreateWalls(dormexReadBool(dormer, L"CreateWalls", L"TRUE"));
    data.setFrontWallIsDifferent(dormexReadBool(dormer, L"FrontWallIsDifferent", L"FALSE"));
    dormer.setMeasurementDep(true);
    data.setInsertionHeight(dormexReadLength(dormer, L"InsertionHeight", L"500"));

    // Its roof.
    JnDbDormerRoofData roof(data.roofData());
    roofSection.setMeasurementDep(false);
    roof.setSegmentsNo(static_cast<unsigned short>(dormexReadShort(roofSection, L"SegmentNumber", L"30")));
    roof.setEaveType(static_cast<JnDbDormerRoofData::RoofEaveType>(dormexReadShort(roofSection, L"EaveType", L"1")));
    roof.setStyleId(styleIdByName(QelDbMassElemStyle::desc(), dormexReadText(roofSection, L"Style"), true));
    const int shape = static_cast<int>(data.shape());
    (void)loadDormerRoofSettings(shape, roof);
    data.setRoofData(roof);
    data.setHeight(dormerHeight(shape, roof, data.length()));

    // Its window.
    JnDbDormerWindowAssemblyData window(data.windowData());
    window.setParapetHeight(dormexReadLength(windowSection, L"ParapetHeight", L"885"));
    window.setDistFromTop(dormexReadLength(windowSection, L"DistanceFromTop", L"100"));
    window.setDistFromSide(dormexReadLength(windowSection, L"DistanceFromSide", L"100"));
    window.setDistFromBottom(dormexReadLength(windowSection, L"DistanceFromBottom", L"100"));
    window.setLength(dormexReadLength(windowSection, L"Width", L"1010"));
    window.setHeight(dormexReadLength(windowSection, L"Height", L"1250"));
    window.setRise(dormexReadLength(windowSection, L"Rise", L"750"));
    window.setFrameDistance(dormexReadLength(windowSection, L"FrameDistance", L"125"));
    windowSection.setMeasurementDep(false);
    // Taken as stored: 1 is a window, any other value an assembly, and the window page sizes
    // an assembly of part 2 by its style's outline.
    window.setBuildingPart(
        static_cast<JnDbDormerWindowAssemblyData::BuildingType>(dormexReadShort(windowSection, L"BuildingPart", L"1")));
    window.setStyleId(styleIdByName(dormexWindowStyleClass(window.buildingPart()),
                                    dormexReadText(windowSection, L"Style", L"RE_\u00D6ffnungsfl\u00FCgel 1-flg."),
                                    true));
    window.setAdjustSize(dormexReadBool(windowSection, L"AdjustSize", L"TRUE"));
    window.setEndcapStyleId(
        styleIdByName(QelDbOpeningEndcapStyle::desc(), dormexReadText(windowSection, L"OpeningEndcapStyle"), false));

    // The reveals of the window.
    JnDbRevealsData reveals;
    (void)reveals.init();
    reveals.distance1 = dormexReadLength(revealsSection, L"A", L"50");
    reveals.distance2 = dormexReadLength(revealsSection, L"B", L"65");
    reveals.distance3 = dormexReadLength(revealsSection, L"C", L"115");
    reveals.distance4 = dormexReadLength(revealsSection, L"D", L"65");
    reveals.distance5 = dormexReadLength(revealsSection, L"E", L"115");
    reveals.distance6 = dormexReadLength(revealsSection, L"F", L"10");
    revealsSection.setMeasurementDep(false);
    reveals.angle = dormexReadLength(revealsSection, L"Alpha", L"45");
    reveals.useAngle = dormexReadShort(revealsSection, L"Check_Alpha", L"0") != 0;
    reveals.quoin = static_cast<JnDbRevealsData::RevealQuoin>(dormexReadShort(revealsSection, L"Reveal_quoin", L"0"));
    reveals.bevel = static_cast<JnDbRevealsData::RevealBevel>(dormexReadShort(revealsSection, L"Reveal_bevel", L"0"));
    reveals.finish =
        static_cast<JnDbRevealsData::RevealFinish>(dormexReadShort(revealsSection, L"Reveal_finish", L"0"));
    reveals.side = static_cast<JnDbRevealsData::RevealSide>(dormexReadShort(revealsSection, L"Reveal_sides", L"0"));
    window.setRevealsData(reveals);
    data.setWindowData(window);

    // The side walls, then the front wall with the same defaults in its own section.
    JnDbDormerWallData wall(data.sideWalls());
    dormexReadWall(walls, wall);
    data.setSideWalls(wall);
    wall = data.frontWall();
    dormexReadWall(frontWall, wall);
    data.setFrontWall(wall);
    return true;
}

bool JnUiDormexDialogManager::saveDormerSettings(const JnDbDormerData& data) {
    QzRegistry_ dormer(L"Dormer", KvDb::kForWrite, CString(), false);
    QzRegistry_ revealsSection(L"Window\\Reveals", KvDb::kForWrite, CString(), true);
    QzRegistry_ roofSection(L"Dormer\\Roof", KvDb::kForWrite, CString(), true);
    QzRegistry_ windowSection(L"Dormer\\Window", KvDb::kForWrite, CString(), true);
    QzRegistry_ walls(L"Dormer\\Walls", KvDb::kForWrite, CString(), true);
    QzRegistry_ frontWall(L"Dormer\\Walls\\FrontWall", KvDb::kForWrite, CString(), true);

    zeva::remembered(dormer.setShort(L"Shape", static_cast<short>(data.shape())));
    zeva::remembered(dormer.setBool(L"WallsOnTop", data.wallsOnTop()));
    zeva::remembered(dormer.setBool(L"InterruptedEave", data.interruptEave()));
    zeva::remembered(dormer.setBool(L"CreateWindow", data.createWindows()));
    zeva::remembered(dormer.setBool(L"CreateWalls", data.createWalls()));
    zeva::remembered(dormer.setBool(L"FrontWallIsDifferent", data.frontWallIsDifferent()));
    dormer.setMeasurementDep(true);
    zeva::remembered(dormer.setDouble(L"InsertionHeight", data.insertionHeight()));

    const JnDbDormerRoofData& roof = data.roofData();
    roofSection.setMeasurementDep(false);
    zeva::remembered(roofSection.setShort(L"SegmentNumber", static_cast<short>(roof.segmentsNo())));
    zeva::remembered(roofSection.setShort(L"EaveType", static_cast<short>(roof.eaveType())));
    zeva::remembered(
        roofSection.setString(L"Style", styleNameById(QelDbMassElemStyle::desc(), roof.styleId()).GetString()));
    (void)saveDormerRoofSettings(static_cast<int>(data.shape()), roof);

    const JnDbDormerWindowAssemblyData& window = data.windowData();
    zeva::remembered(windowSection.setDouble(L"ParapetHeight", window.parapetHeight()));
    zeva::remembered(windowSection.setDouble(L"DistanceFromTop", window.distFromTop()));
    zeva::remembered(windowSection.setDouble(L"DistanceFromSide", window.distFromSide()));
    zeva::remembered(windowSection.setDouble(L"DistanceFromBottom", window.distFromBottom()));
    zeva::remembered(windowSection.setDouble(L"Width", window.length()));
    zeva::remembered(windowSection.setDouble(L"Height", window.height()));
    zeva::remembered(windowSection.setDouble(L"Rise", window.rise()));
    zeva::remembered(windowSection.setDouble(L"FrameDistance", window.frameDistance()));
    windowSection.setMeasurementDep(false);
    zeva::remembered(windowSection.setShort(L"BuildingPart", static_cast<short>(window.buildingPart())));
    zeva::remembered(windowSection.setString(
        L"Style", styleNameById(dormexWindowStyleClass(window.buildingPart()), window.styleId()).GetString()));
    zeva::remembered(windowSection.setBool(L"AdjustSize", window.adjustSize()));
    // Without an end cap the text that names no end-cap style is stored.
    const CString endcap = window.endcapStyleId().isNull()
                               ? zeva::roofui::text(5010)
                               : styleNameById(QelDbOpeningEndcapStyle::desc(), window.endcapStyleId());
    zeva::remembered(windowSection.setString(L"OpeningEndcapStyle", endcap.GetString()));

    const JnDbRevealsData& reveals = window.revealsData();
    zeva::remembered(revealsSection.setDouble(L"A", reveals.distance1));
    zeva::remembered(revealsSection.setDouble(L"B", reveals.distance2));
    zeva::remembered(revealsSection.setDouble(L"C", reveals.distance3));
    zeva::remembered(revealsSection.setDouble(L"D", reveals.distance4));
    zeva::remembered(revealsSection.setDouble(L"E", reveals.distance5));
    zeva::remembered(revealsSection.setDouble(L"F", reveals.distance6));
    revealsSection.setMeasurementDep(false);
    zeva::remembered(revealsSection.setDouble(L"Alpha", reveals.angle));
    zeva::remembered(revealsSection.setShort(L"Check_Alpha", static_cast<short>(reveals.useAngle ? 1 : 0)));
    zeva::remembered(revealsSection.setShort(L"Reveal_quoin", static_cast<short>(reveals.quoin)));
    zeva::remembered(revealsSection.setShort(L"Reveal_bevel", static_cast<short>(reveals.bevel)));
    zeva::remembered(revealsSection.setShort(L"Reveal_finish", static_cast<short>(reveals.finish)));
    zeva::remembered(revealsSection.setShort(L"Reveal_sides", static_cast<short>(reveals.side)));

    dormexWriteWall(walls, data.sideWalls());
    dormexWriteWall(frontWall, data.frontWall());
    return true;
}

void JnUiDormexDialogManager::saveDormerDefaults(const JnDbDormerData& data) { (void)saveDormerSettings(data); }
