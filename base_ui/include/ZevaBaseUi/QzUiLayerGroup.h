#pragma once
/// \file A layer list with a check box that selects the drawing's current
/// layer (and locks the list while it is ticked).
#include "ZevaBaseUi/QzUiProperty.h"

class KV_EXPORT QzUiLayerGroup : public QzUiCompositeProperty {
public:
    QzUiLayerGroup(unsigned int id, unsigned int comboId, unsigned int checkBoxId, const wchar_t* layerKey);
    /// Ticks the box and locks the list when the shown layer is the current one.
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// The list's value; empty without a list.
    CString getSelectedLayer() const;
    /// Ticks the box (unless `id` is the box's own id, the user's tick), shows
    /// the current layer and disables the list.
    void setToCurrentLayer(unsigned int id);
    /// Unticks the box and shows the layer (or the "varies" text as varying).
    void setToLayer(const CString& layer);
    bool isLayerControlMultiSelect() const;

private:
    unsigned int mComboId, mCheckBoxId;
};
