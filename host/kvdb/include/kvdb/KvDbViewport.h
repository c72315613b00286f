#pragma once
// Layout viewports: an entity of a layout's block record that shows the model space. Its number
// tells the viewports apart (1 is the layout's own paper-space viewport); it keeps the layers
// frozen in it alone, which stay on and thawed everywhere else.
#include "kvdb/KvDbEntity.h"

class KV_EXPORT KvDbViewport : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbViewport);
    KvDbViewport();
    ~KvDbViewport() override;

    int number() const {
        assertReadEnabled();
        return mNumber;
    }
    /// 3 (nothing changed) for a number below 1.
    [[nodiscard]] Korv::ErrorStatus setNumber(int number);

    /// Adds the layers to the viewport's frozen ones, each once; null identifiers are left out.
    [[nodiscard]] Korv::ErrorStatus freezeLayersInViewport(const KvDbObjectIdArray& layers);
    /// Takes the layers out of the viewport's frozen ones.
    [[nodiscard]] Korv::ErrorStatus thawLayersInViewport(const KvDbObjectIdArray& layers);
    [[nodiscard]] Korv::ErrorStatus thawAllLayersInViewport();
    bool isLayerFrozenInViewport(const KvDbObjectId& layer) const;
    /// The frozen layers in the order they were frozen.
    [[nodiscard]] Korv::ErrorStatus getFrozenLayerList(KvDbObjectIdArray& layers) const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mNumber = 1;
    KvDbObjectIdArray mFrozen;
};
