/// \file The correction of texture file names of the host's materials and of legacy render
/// materials: "&" in the names of the host's standard library became "-".
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"

void ZevaDbAppPriorities::correctKorvMaterialsFileNames() {}
const std::vector<std::wstring>& ZevaDbAppPriorities::textureFileNames() {
    static const std::vector<std::wstring> names;
    return names;
}
