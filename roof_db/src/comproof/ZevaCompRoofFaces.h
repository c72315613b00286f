#pragma once
/// \file The upper faces of a composite roof as the composite-roof manager gives them: the
/// element's component bodies and the exterior faces of the first, freed with it. What the
/// anchors and the roof-window manager look at on a composite roof.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "kvbase/KvArray.h"
#include "qelarch/QelDbMassElem.h"
#include "volumod/Body.h"

namespace zr {

/// The component bodies of a composite roof (world coordinates) and the upper faces of the
/// first; no faces for an object that is no mass element or has no components.
struct CompRoofFaces {
    QzArray<Volumod::Body*> bodies;
    KvArray<void*> faces;
    explicit CompRoofFaces(const QelDbGeo* roof) {
        const QelDbMassElem* element = QelDbMassElem::cast(roof);
        if (element == nullptr) return;
        JnDbCompRoofManager& manager = JnDbCompRoofManager::instance();
        KvArray<int> indices;
        if (!manager.components(element, bodies, indices) || bodies.GetSize() == 0 || bodies[0] == nullptr) return;
        // A body that is not valid gives no faces (count 0), as the callers expect of a failure.
        (void)manager.getExteriorFaces(*bodies[0], faces);
    }
    ~CompRoofFaces() { QzDbBodyUtils::killBodyArray(bodies); }
    CompRoofFaces(const CompRoofFaces&) = delete;
    CompRoofFaces& operator=(const CompRoofFaces&) = delete;
    int count() const { return faces.length(); }
    /// Face number i, null out of range.
    Volumod::Face* face(int i) const {
        return i >= 0 && i < faces.length() ? static_cast<Volumod::Face*>(faces[i]) : nullptr;
    }
};

} // namespace zr
