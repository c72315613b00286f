/// \file The dialog manager's dormer sheet and the per-shape roof defaults.
#include "ZevaRoofUi/JnUiDormexDialogManager.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofUi/JnUiDormerPropertySheet.h"
#include "kvcore/KvEdFrame.h"

namespace {

const wchar_t* shapeWord(int shape) {
    static const wchar_t* const kWords[] = {L"Sheded", L"Trapezoid", L"Triangle", L"Gable",
                                            L"Hip",    L"DoubleHip", L"Round",    L"Compass"};
    return shape >= 0 && shape < 8 ? kWords[shape] : nullptr;
}

} // namespace

JnUiDormexDialogManager& JnUiDormexDialogManager::instance() {
    static JnUiDormexDialogManager manager;
    return manager;
}

bool JnUiDormexDialogManager::showDormerPropertySheet(int mode, JnDbDormerData& data) {
    mEditMode = mode;
    JnUiDormerPropertySheet sheet(kvedGetKorvFrame(), 0);
    (void)sheet.setDormerData(data);
    if (sheet.DoModal() != IDOK) return false;
    (void)sheet.getDormerData(data);
    return true;
}

namespace {

// Visits each stored roof value with its name and whether it is a length (lengths follow
// the drawing's units, angles are stored as they are); a visit answering true writes back.
template <class Visit> void eachRoofValue(JnDbDormerRoofData& roof, Visit visit) {
    double v[] = {roof.thickness(),     roof.frontElevation(), roof.front1stAngle(),
                  roof.front2ndAngle(), roof.frontExtention(), roof.sideElevation(),
                  roof.side1stAngle(),  roof.side2ndAngle(),   roof.sideExtention()};
    static const wchar_t* const kNames[] = {L"Thickness",     L"FrontElevation", L"Front1stAngle",
                                            L"Front2ndAngle", L"FrontExtension", L"SideElevation",
                                            L"Side1stAngle",  L"Side2ndAngle",   L"SideExtension"};
    static const bool kLength[] = {true, true, false, false, true, true, false, false, true};
    bool changed = false;
    for (int i = 0; i < 9; ++i) changed |= visit(kNames[i], v[i], kLength[i]);
    if (!changed) return;
    roof.setThickness(v[0]);
    roof.setFrontElevation(v[1]);
    roof.setFront1stAngle(v[2]);
    roof.setFront2ndAngle(v[3]);
    roof.setFrontExtention(v[4]);
    roof.setSideElevation(v[5]);
    roof.setSide1stAngle(v[6]);
    roof.setSide2ndAngle(v[7]);
    roof.setSideExtention(v[8]);
}

CString sectionOf(int shape) { return CString(L"Dormer\\Roof\\") + shapeWord(shape); }
CString defaultsSectionOf(int shape) {
    CString word(shapeWord(shape));
    word.MakeUpper();
    return CString(L"DORMER_ROOF_") + word;
}

} // namespace

bool JnUiDormexDialogManager::saveRoofDefaults(int shape, const JnDbDormerRoofData& roof) {
    if (shapeWord(shape) == nullptr) return false;
    QzRegistry_ section(sectionOf(shape), KvDb::kForWrite, defaultsSectionOf(shape), true);
    JnDbDormerRoofData copy(roof);
    bool ok = true;
    eachRoofValue(copy, [&](const wchar_t* name, double& value, bool length) {
        section.setMeasurementDep(length);
        ok = section.setDouble(name, value) && ok;
        return false;
    });
    section.setMeasurementDep(false);
    ok = section.setLong(L"EaveType", static_cast<long>(roof.eaveType())) && ok;
    ok = section.setLong(L"Segments", static_cast<long>(roof.segmentsNo())) && ok;
    return ok;
}

bool JnUiDormexDialogManager::loadRoofDefaults(int shape, JnDbDormerRoofData& roof) {
    if (shapeWord(shape) == nullptr) return false;
    QzRegistry_ section(sectionOf(shape), KvDb::kForRead, defaultsSectionOf(shape), true);
    bool all = true;
    eachRoofValue(roof, [&](const wchar_t* name, double& value, bool length) {
        section.setMeasurementDep(length);
        double read = value;
        if (section.getDouble(name, read, CString()))
            value = read;
        else
            all = false;
        return true;
    });
    section.setMeasurementDep(false);
    long eave = static_cast<long>(roof.eaveType()), segments = static_cast<long>(roof.segmentsNo());
    if (section.getLong(L"EaveType", eave, CString()) && (eave == 1 || eave == 2))
        roof.setEaveType(static_cast<JnDbDormerRoofData::RoofEaveType>(eave));
    if (section.getLong(L"Segments", segments, CString()) && segments >= 3 && segments <= 256)
        roof.setSegmentsNo(static_cast<unsigned short>(segments));
    return all;
}

void JnUiDormexDialogManager::saveDormerDefaults(const JnDbDormerData& data) {
    QzRegistry_ section(L"Dormer", KvDb::kForWrite, L"DORMER", false);
    (void)section.setLong(L"Shape", static_cast<long>(data.shape()));
    (void)section.setBool(L"WallsOnTop", data.wallsOnTop());
    (void)section.setBool(L"InterruptEave", data.interruptEave());
    (void)section.setBool(L"CreateWalls", data.createWalls());
    (void)section.setBool(L"CreateWindows", data.createWindows());
    (void)saveRoofDefaults(static_cast<int>(data.shape()), data.roofData());
}
