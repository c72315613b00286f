/// \file The dialog manager's part in the roof representation: its last values in the
/// settings, its dialog and the two-step choice of roofs and the objects under them.
#include <memory>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRoofRepDlg.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelUiSelection.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

namespace {

constexpr double kRoofRepDegree = 3.14159265358979323846 / 180.0;
constexpr int kRoofHatch = 3;

// Where a component's linetype comes from when the stored name names none of the drawing's.
enum class RoofRepFallback { kHidden, kDotted, kStandard, kNone };

struct RoofRepComponentDefaults {
    const wchar_t* section;
    const wchar_t* defaults; // the defaults-file section; empty: none
    const wchar_t* visible;
    const wchar_t* linetypeScale;
    RoofRepFallback fallback; // kNone: a hatch that keeps its visibility only
};

const RoofRepComponentDefaults kRoofRepComponents[9] = {
    {L"RoofRepresentation\\WallsProps", L"ROOFREP_WALLSPROPS", L"TRUE", L"2", RoofRepFallback::kHidden},
    {L"RoofRepresentation\\WallsHatchProps", L"ROOFREP_WALLSHATCHPROPS", L"FALSE", nullptr, RoofRepFallback::kNone},
    {L"RoofRepresentation\\OpeningsProps", L"ROOFREP_OPENINGSPROPS", L"TRUE", L"2", RoofRepFallback::kHidden},
    {L"RoofRepresentation\\RoofHatchProps", L"ROOFREP_ROOFHATCHPROPS", L"TRUE", L"1", RoofRepFallback::kStandard},
    {L"RoofRepresentation\\RoofHatchContourProps", L"ROOFREP_ROOFHATCHCONTOURPROPS", L"TRUE", L"1",
     RoofRepFallback::kStandard},
    {L"RoofRepresentation\\WallAboveProps", L"", L"TRUE", L"0.5", RoofRepFallback::kDotted},
    {L"RoofRepresentation\\WallHatchAboveProps", L"", L"FALSE", nullptr, RoofRepFallback::kNone},
    {L"RoofRepresentation\\RoofLinesAboveProps", L"", L"TRUE", L"1.5", RoofRepFallback::kDotted},
    {L"RoofRepresentation\\DormerRoofLinesAboveProps", L"", L"TRUE", L"1.5", RoofRepFallback::kDotted},
};

KvDbDatabase* roofRepDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

KvDbObjectId roofRepFallbackLinetype(RoofRepFallback fallback) {
    KvDbDatabase* db = roofRepDrawing();
    if (db == nullptr) return KvDbObjectId();
    if (fallback == RoofRepFallback::kHidden || fallback == RoofRepFallback::kDotted) {
        // Loaded from the framework's linetype file when the drawing lacks it.
        const KvDbObjectId id = QzDbUtils::getLineTypeId(db, fallback == RoofRepFallback::kDotted ? 1 : 0);
        if (!id.isNull() && id.isValid()) return id;
    }
    return db->continuousLinetype();
}

// The stored name's linetype in the working drawing, or the component's fallback.
KvDbObjectId roofRepLinetype(const CString& name, RoofRepFallback fallback) {
    KvDbObjectId id;
    if (!name.IsEmpty() &&
        QzDbLayerManager_::instance().getLinetypeId(id, name.GetString(), roofRepDrawing()) == Korv::eOk &&
        !id.isNull() && id.isValid())
        return id;
    return roofRepFallbackLinetype(fallback);
}

void loadRoofRepComponent(QzRegistry_& section, const RoofRepComponentDefaults& component, int index,
                          QelDispComp& comp) {
    bool visible = true;
    if (section.getBool(L"Visibility", visible, component.visible)) (void)comp.setIsVisible(visible);
    if (component.fallback == RoofRepFallback::kNone) return;
    CString color;
    if (section.getString(L"Color", color)) {
        KvCmColor value = comp.color();
        (void)QzDbUtils::stringToKvCmColor(color, value);
        (void)comp.setColor(value);
    }
    CString linetype;
    zeva::keepUnlessStored(section, L"Linetype", linetype);
    (void)comp.setLinetypeId(roofRepLinetype(linetype, component.fallback));
    short weight = -2;
    if (section.getShort(L"LineWeight", weight, L"-2")) (void)comp.setLineWeight(weight);
    auto* hatch = index == kRoofHatch ? QelDispCompHatch::cast(&comp) : nullptr;
    if (hatch != nullptr) {
        CString pattern;
        zeva::keepUnlessStored(section, L"HatchPattern", pattern);
        if (pattern.IsEmpty()) pattern = L"ANSI31";
        (void)hatch->setPatternType(1); // predefined
        (void)hatch->setPatternName(pattern.GetString());
        double degrees = 45.0;
        if (section.getDouble(L"HatchAngle", degrees, L"45")) (void)hatch->setPatternAngle(degrees * kRoofRepDegree);
        bool oriented = true;
        if (section.getBool(L"hatchOrientation", oriented, L"TRUE")) (void)hatch->setIsOrientedToObject(oriented);
    }
    double scale = 1.0;
    if (section.getDouble(L"LinetypeScale", scale, component.linetypeScale)) (void)comp.setLinetypeScale(scale);
    if (hatch != nullptr) {
        section.setMeasurementDep(true);
        double hatchScale = 50.0;
        if (section.getDouble(L"HatchScale", hatchScale, L"50")) (void)hatch->setPatternScale(hatchScale);
        section.setMeasurementDep(false);
    }
}

void saveRoofRepComponent(QzRegistry_& section, const RoofRepComponentDefaults& component, int index,
                          const QelDispComp& comp) {
    zeva::remembered(section.setBool(L"Visibility", comp.isVisible()));
    if (component.fallback == RoofRepFallback::kNone) return;
    CString color;
    if (QzDbUtils::KvCmColorToString(comp.color(), color))
        zeva::remembered(section.setString(L"Color", color.GetString()));
    CString linetype;
    // A null or unknown line type is stored as an empty name: the load gives the component's fallback.
    (void)QzDbLayerManager_::instance().getLinetypeName(comp.linetypeId(), linetype);
    zeva::remembered(section.setString(L"Linetype", linetype.GetString()));
    zeva::remembered(section.setShort(L"LineWeight", static_cast<short>(comp.lineWeight())));
    const auto* hatch = index == kRoofHatch ? QelDispCompHatch::cast(&comp) : nullptr;
    if (hatch != nullptr) {
        zeva::remembered(section.setString(L"HatchPattern", hatch->patternName().c_str()));
        zeva::remembered(section.setDouble(L"HatchAngle", hatch->patternAngle() / kRoofRepDegree));
        zeva::remembered(section.setBool(L"HatchOrientation", hatch->isOrientedToObject()));
    }
    zeva::remembered(section.setDouble(L"LinetypeScale", comp.linetypeScale()));
    if (hatch != nullptr) {
        section.setMeasurementDep(true);
        zeva::remembered(section.setDouble(L"HatchScale", hatch->patternScale()));
        section.setMeasurementDep(false);
    }
}

} // namespace

// The priorities module is looked up on each call, not kept: a pointer kept across calls
// would outlive an unloaded module.
bool JnUiDormexDialogManager::loadRoofRepSettings(JnUiRoofRepSettings& settings) {
    ZevaIfPriorities* service = queryIfPriorities();
    if (service == nullptr) return false;
    QzRegistry_ main(L"RoofRepresentation", KvDb::kForRead, L"ROOFREP", true);
    (void)zeva::roofui::readRegistryDouble(main, "CutPlaneHeight", settings.cutPlaneHeight, L"1000");
    main.setMeasurementDep(false);
    bool fromSlab = true;
    if (main.getBool(L"ElevationFromSlab", fromSlab, L"1")) settings.elevationFromSlab = fromSlab;
    for (int i = 0; i < 9; ++i) {
        const RoofRepComponentDefaults& component = kRoofRepComponents[i];
        QzRegistry_ section(component.section, KvDb::kForRead, component.defaults, false);
        QelDispComp* fetched = nullptr;
        if (!service->getDataAt(settings.dispProps, i, fetched) || fetched == nullptr) continue;
        std::unique_ptr<QelDispComp> comp(fetched);
        loadRoofRepComponent(section, component, i, *comp);
        // Fails only without the display service or for an index it lacks, which getDataAt above refused already.
        (void)service->setDataAt(settings.dispProps, i, comp.get());
    }
    return true;
}

bool JnUiDormexDialogManager::saveRoofRepSettings(const JnUiRoofRepSettings& settings) {
    ZevaIfPriorities* service = queryIfPriorities();
    if (service == nullptr) return false;
    QzRegistry_ main(L"RoofRepresentation", KvDb::kForWrite, CString(), true);
    zeva::remembered(main.setDouble(L"CutPlaneHeight", settings.cutPlaneHeight));
    main.setMeasurementDep(false);
    zeva::remembered(main.setBool(L"ElevationFromSlab", settings.elevationFromSlab));
    for (int i = 0; i < 9; ++i) {
        const RoofRepComponentDefaults& component = kRoofRepComponents[i];
        QzRegistry_ section(component.section, KvDb::kForWrite, CString(), false);
        QelDispComp* fetched = nullptr;
        if (!service->getDataAt(settings.dispProps, i, fetched) || fetched == nullptr) continue;
        std::unique_ptr<QelDispComp> comp(fetched);
        saveRoofRepComponent(section, component, i, *comp);
    }
    return true;
}

bool JnUiDormexDialogManager::editRoofRepresentation(JnUiRoofRepSettings& settings) {
    JnUiRoofRepDlg dialog(L"ZevaRoofUi", 1018, 1073, kvedGetKorvFrame());
    dialog.setSettings(settings);
    if (dialog.DoModal() != IDOK) return false;
    return dialog.getSettings(settings);
}

bool JnUiDormexDialogManager::selectRoofRepObjects(KvDbObjectIdArray& roofs, KvDbObjectIdArray& objects) {
    const CString roofPrompt = zeva::roofui::text(1020);
    KvDbObjectIdArray chosen;
    for (;;) {
        KvDbObjectIdArray picked;
        const QzUiSelectionText::InForce selectionTexts;
        const int result = qel::selectEntities(
            roofPrompt.GetString(), {QelDbRoof::desc(), QelDbMassElem::desc(), QelDbRoofSlab::desc()}, picked);
        if (result == qel::kSelectCancelled || result == qel::kSelectNothing) return false;
        if (result != qel::kSelectDone) continue;
        // Plain mass elements are no roofs; what cannot be opened stays for the service to judge.
        chosen = KvDbObjectIdArray();
        for (int i = 0; i < picked.length(); ++i) {
            KvDbObjectPointer<QelDbMassElem> mass(picked[i], KvDb::kForRead);
            if (mass.openStatus() == Korv::eOk && !QzDbDefinesManager::isComplexRoof(mass.object(), false, true, true))
                continue;
            chosen.append(picked[i]);
        }
        if (!chosen.isEmpty()) break;
        // Asked again: a script's selection ends the run at its line.
        kvutPrintf(L"\n%s", zeva::roofui::text(4015).GetString());
        kvedAnswerRefused(zeva::roofui::text(4015).GetString());
    }
    roofs = chosen;
    const QzUiSelectionText::InForce selectionTexts;
    KvDbObjectIdArray below;
    const int result =
        qel::selectEntities(zeva::roofui::text(1021).GetString(),
                            {QelDbWall::desc(), QelDbWindow::desc(), QelDbWindowAssembly::desc()}, below);
    if (result == qel::kSelectCancelled || result == qel::kSelectNothing) return false;
    if (result == qel::kSelectDone) objects = below;
    return true;
}
