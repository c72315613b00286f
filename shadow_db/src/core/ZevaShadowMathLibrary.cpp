/// \file Loading and binding of the shadow geometry library.
#include "ZevaShadowDb/ZevaShadowMathLibrary.h"

#include "kvwin/modules.h"
#include "mfcx/module.h"

namespace {

HINSTANCE gLibrary = nullptr;
zs::ShadowMathApi gApi{};
bool gBound = false;

template <class Fn>
bool bindExport(HMODULE module, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return out != nullptr;
}

} // namespace

namespace zs {

void loadShadowMath(const std::wstring& folder) {
    gBound = false;
    if (gLibrary == nullptr) gLibrary = AfxLoadLibrary((folder + kShadowMathFile).c_str());
    if (gLibrary == nullptr) return;
    ShadowMathApi api{};
    // Every function must be there: a library of another build computes nothing.
    gBound = bindExport(gLibrary, "initVals", api.initVals) &&
             bindExport(gLibrary, "createLightCone", api.createLightCone) &&
             bindExport(gLibrary, "createXOYplane", api.createXOYplane) &&
             bindExport(gLibrary, "createPoints", api.createPoints) &&
             bindExport(gLibrary, "addPointsToTree", api.addPointsToTree) &&
             bindExport(gLibrary, "scaleAndCalcAngles", api.scaleAndCalcAngles) &&
             bindExport(gLibrary, "filter", api.filter) && bindExport(gLibrary, "createTree", api.createTree) &&
             bindExport(gLibrary, "getFaces", api.getFaces) && bindExport(gLibrary, "computeFaces", api.computeFaces) &&
             bindExport(gLibrary, "deleteSegment", api.deleteSegment) &&
             bindExport(gLibrary, "deleteSegments", api.deleteSegments) &&
             bindExport(gLibrary, "distanceToLight", api.distanceToLight) &&
             bindExport(gLibrary, "delVals", api.delVals);
    gApi = gBound ? api : ShadowMathApi{};
}

void freeShadowMath() {
    gBound = false;
    gApi = ShadowMathApi{};
    if (HMODULE loaded = GetModuleHandleW(kShadowMathFile)) {
        // Our own load is released; a module of that name loaded by someone else is left.
        if (gLibrary == loaded) (void)AfxFreeLibrary(gLibrary);
    }
    gLibrary = nullptr;
}

const ShadowMathApi* shadowMath() { return gBound ? &gApi : nullptr; }

} // namespace zs
