#pragma once
/// \file What the project services tell about one drawing of the current
/// project, by the drawing's full path (a drawing or an attached reference's
/// drawing alike): membership, the project's label of the drawing, the levels
/// its element lies on, the project's levels with their elevations and the
/// drawing's level name, its building sections and elevation; and the framework's length-unit factor of a drawing.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class KvDbDatabase;
class QelDbProject;

namespace qelproject {

/// The current project when the project services are on and one is set, else null.
KV_EXPORT QelDbProject* currentProject();
/// Whether the drawing belongs to the project (false for a null project or path).
KV_EXPORT bool isDrawingOfProject(const QelDbProject* project, const wchar_t* path);
/// The project's label of the drawing: its element's label, else its file name
/// without extension. 3 null project, 100 not a drawing of the project.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus drawingLabel(const QelDbProject* project, const wchar_t* path,
                                                       std::wstring& label);
/// The names of the levels the drawing's element lies on, in project order
/// (none for a drawing without element). 3 null project, 100 not a member.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus drawingLevelNames(const QelDbProject* project, const wchar_t* path,
                                                            std::vector<std::wstring>& names);
/// The drawing's level name: the first level in project order its element lies
/// on ("" without element or level). 3 null project, 100 not a member.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus drawingLevelName(const QelDbProject* project, const wchar_t* path,
                                                           std::wstring& name);
/// The names of the building sections the drawing's element belongs to, in the
/// order the element lists them (none without element). 3 null project, 100 not a member.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus drawingSectionNames(const QelDbProject* project, const wchar_t* path,
                                                              std::vector<std::wstring>& names);
/// The project's levels for one of its drawings: names and elevations, in
/// project order. 3 null project, 100 not a member.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus levelsWithElevations(const QelDbProject* project, const wchar_t* path,
                                                               std::vector<std::wstring>& names,
                                                               std::vector<double>& elevations);
/// The drawing's elevation in the project (0 without element). 3 null project, 100 not a member.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus drawingElevation(const QelDbProject* project, const wchar_t* path,
                                                           double& elevation);

/// The factor that turns the drawing's lengths into the framework's length
/// unit: the drawing's own setting when one is stored, else 1.0 (lengths count
/// in drawing units; also for a null drawing).
KV_EXPORT double lengthUnitFactor(KvDbDatabase* db);
/// Stores the drawing's own setting (a positive finite factor; else 3). 124 without drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setLengthUnitFactor(KvDbDatabase* db, double factor);
/// Key of the stored setting in the named-objects dictionary.
inline const wchar_t* lengthUnitFactorKey() { return L"QEL_LENGTH_UNIT_FACTOR"; }

} // namespace qelproject
