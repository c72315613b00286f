#pragma once
// What the settings code asks of the host: the current drawing's measurement and
// linear unit, the framework module's folder, and length conversions between
// the architecture framework's unit codes.
#include <string>

namespace zeva::settings {

// Unit codes of the architecture framework.
enum UnitCode {
    kUnitMetre = 2,
    kUnitDecimetre = 23,
    kUnitCentimetre = 24,
    kUnitMillimetre = 25,
    kUnitFoot = 30,
    kUnitInch = 31
};

struct DrawingUnits {
    int measurement = 1;         // 0 imperial, 1 metric; metric without a drawing
    int linearUnit = kUnitMetre; // kUnitMetre when the drawing's unit cannot be told
};

// Measurement and linear unit of the working drawing, read under its document lock.
DrawingUnits currentDrawingUnits();

// Folder of the framework module (Windows form, without trailing backslash).
std::wstring frameworkModuleFolder();

// Factor that converts a length in unit `from` into unit `to`; 1 when either
// unit is unknown.
double unitFactor(int from, int to);

} // namespace zeva::settings
