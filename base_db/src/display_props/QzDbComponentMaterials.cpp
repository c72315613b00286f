// The materials of a style's components, one entry per component: the geometric
// components of wall, slab and roof-slab styles, else the style's material components.
#include "ZevaBaseDb/QzDbMaterialManager.h"

#include <vector>

#include "qelarch/QelDbComponentStyles.h"
#include "qelbase/QelDbGeo.h"

namespace {

// Names and materials of geometric components; false when the style has none.
template <class Comp>
bool fromComponents(const std::vector<Comp>& comps, QelRmCStringArray& names, QelRmCStringArray& materials) {
    if (comps.empty()) return false;
    for (const Comp& c : comps) {
        names.Add(QelRmCString(c.name.c_str()));
        materials.Add(QelRmCString(c.material.c_str()));
    }
    return true;
}

bool geometricComponents(const QelDbStyle* style, QelRmCStringArray& names, QelRmCStringArray& materials) {
    if (const auto* wall = QelDbWallStyle::cast(style)) return fromComponents(wall->wallComponents(), names, materials);
    if (const auto* slab = QelDbSlabStyle::cast(style)) return fromComponents(slab->slabComponents(), names, materials);
    if (const auto* roofSlab = QelDbRoofSlabStyle::cast(style))
        return fromComponents(roofSlab->slabComponents(), names, materials);
    return false;
}

} // namespace

Korv::ErrorStatus QzDbMaterialManager::getComponentMaterials(QelDbGeo* object, QelDbStyle* style,
                                                             QelRmCStringArray& names, QelRmCStringArray& materials) {
    names.RemoveAll();
    materials.RemoveAll();
    if (style == nullptr) return Korv::eBadInput;
    QelRmCStringArray styleNames, styleMaterials;
    const Korv::ErrorStatus es = getStyleMaterials(object, style, styleNames, styleMaterials);
    if (!geometricComponents(style, names, materials)) {
        if (es != Korv::eOk) return es;
        names.Copy(styleNames);
        materials.Copy(styleMaterials);
        return Korv::eOk;
    }
    // A component without its own material takes the material component of its name.
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (!materials[i].IsEmpty()) continue;
        for (INT_PTR k = 0; k < styleNames.GetSize() && k < styleMaterials.GetSize(); ++k)
            if (styleNames[k] == names[i]) {
                materials[i] = styleMaterials[k];
                break;
            }
    }
    return Korv::eOk;
}
