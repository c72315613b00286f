#pragma once
/// \file What the hatch and contour dialogs share: the entity-property controls (colour, layer,
/// linetype, linetype scale, lineweight, plot style) shown from and taken into a record part,
/// the layer that follows the layer list, and the cancel state that keeps the field checks
/// quiet while the user leaves a field to cancel.
#include <memory>
#include <string>

#include "ZevaBaseUi/JnUiDlgWorksheet.h"
#include "kvbase/export.h"
#include "kvdb/KvCmColor.h"
#include "kvui/HostControls.h"

class KV_EXPORT JnUiShadowPropertyDialog : public JnUiDlgWorksheetModal {
public:
    /// The control identifiers of the entity properties in the dialog's template.
    struct EntityControls {
        int color, layer, linetype, linetypeScale, lineWeight, plotStyle;
    };
    /// The entity properties of a record part, referred to (not owned).
    struct EntityFields {
        KvCmColor& color;
        std::wstring& layer;
        std::wstring& linetype;
        double& linetypeScale;
        int& lineWeight;
        std::wstring& plotStyleName;
    };

    JnUiShadowPropertyDialog(UINT templateId, UINT resizeLayoutId, CWnd* parent, const EntityControls& ids);
    ~JnUiShadowPropertyDialog() override;

    /// Whether OK changed a field of the record.
    bool modified() const { return mModified; }
    QelRmCString getHelpFileName() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// The record's layer from the layer list (when it is empty) and that layer made current.
    void onLayerChanged();

protected:
    /// The entity fields of a record part (hatch or contour properties; null: no record).
    template <class Part>
    void setEntityPart(Part* part) {
        mFields.reset(part != nullptr ? new EntityFields{part->color, part->layer, part->linetype, part->linetypeScale,
                                                         part->lineWeight, part->plotStyleName}
                                      : nullptr);
    }
    /// Before the base initialisation: the bound lists get the record's values.
    void prepareEntityControls();
    /// After it: the lists filled and showing the record, the layer list's choice made current.
    void showEntityControls();
    /// The controls' values into the record (each change marks the record modified); a negative
    /// linetype scale is not taken.
    void takeEntityControls();
    /// Runs `check` unless the user is cancelling (then it passes) or a check runs already (a
    /// message box or the focus it gives back; then it fails).
    template <class Check>
    bool checkOnce(Check check) {
        if (mCancelling) return true;
        if (mChecking) return false;
        mChecking = true;
        bool ok = false;
        try {
            ok = check();
        } catch (...) {
            mChecking = false;
            throw;
        }
        mChecking = false;
        return ok;
    }
    /// Takes a value into a field; a change marks the record modified.
    template <class T, class V>
    void take(T& field, const V& value) {
        if (field == value) return;
        field = value;
        mModified = true;
    }
    void clearModified() { mModified = false; }

private:
    EntityControls mIds;
    std::unique_ptr<EntityFields> mFields;
    bool mModified = false;
    bool mCancelling = false;
    bool mChecking = false;
    CKvUiLineWeightComboBox mLineWeight;
    CKvUiPlotStyleNamesComboBox mPlotStyle;
};
