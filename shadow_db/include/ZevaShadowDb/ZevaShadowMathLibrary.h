#pragma once
/// \file The binding of the shadow geometry library "ZevaShadowDbMath.dll": loaded from the
/// module's own folder when the module starts, its functions looked up by name, freed when the
/// module stops. The shadow engine is its only caller and refuses to compute while the binding
/// is incomplete.
#include <string>

#include "ZevaShadowDb/ZevaShadowRx.h"
#include "ZevaShadowDbMath/ZevaShadowDbMath.h"

namespace zs {

/// The library's functions the engine calls.
struct ShadowMathApi {
    decltype(&::initVals) initVals;
    decltype(&::createLightCone) createLightCone;
    decltype(&::createXOYplane) createXOYplane;
    decltype(&::createPoints) createPoints;
    decltype(&::addPointsToTree) addPointsToTree;
    decltype(&::scaleAndCalcAngles) scaleAndCalcAngles;
    decltype(&::filter) filter;
    decltype(&::createTree) createTree;
    decltype(&::getFaces) getFaces;
    decltype(&::computeFaces) computeFaces;
    decltype(&::deleteSegment) deleteSegment;
    decltype(&::deleteSegments) deleteSegments;
    decltype(&::distanceToLight) distanceToLight;
    decltype(&::delVals) delVals;
};

/// The library's file name.
inline constexpr const wchar_t* kShadowMathFile = L"ZevaShadowDbMath.dll";

/// Loads the library from `folder` (a path ending in a backslash) and binds its functions; a
/// load that fails, or a function that is missing, leaves the binding empty.
ZEVA_SHADOWDB_API void loadShadowMath(const std::wstring& folder);
/// Frees the library when a module of its file name is loaded; the binding is emptied.
ZEVA_SHADOWDB_API void freeShadowMath();
/// The bound functions; null while the library or one of its functions is missing.
ZEVA_SHADOWDB_API const ShadowMathApi* shadowMath();

} // namespace zs
