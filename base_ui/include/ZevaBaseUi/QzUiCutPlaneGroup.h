#pragma once
/// \file A check box that switches a cut-plane distance on and off; the edit
/// and a companion item (its label) follow the box.
#include "ZevaBaseUi/QzUiProperty.h"

class KV_EXPORT QzUiCutPlaneGroup : public QzUiCompositeProperty {
public:
    /// `nonNegative`: a ticked box limits the distance to values from 0.
    QzUiCutPlaneGroup(unsigned int id, unsigned int checkBoxId, unsigned int editId, unsigned int companionId,
                      bool nonNegative);
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// Both values; untouched when a child is missing.
    void getData(int& state, double& distance) const;
    void setData(int state, double distance);

private:
    void checkBoxChanged();

    unsigned int mCheckBoxId, mEditId, mCompanionId;
    bool mNonNegative;
};
