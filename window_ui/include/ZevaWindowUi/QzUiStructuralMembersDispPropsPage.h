#pragma once
/// \file The display-properties page of the member-style sheet: the member
/// class's display properties per representation, the levels the user may
/// choose (default and style; the object level only outside the style
/// command) and the further settings of a representation.
#include "ZevaBaseUi/QzUiDispPropPage.h"

class KvRxClass;
class QzDbPropsData;
class QzDbTree;

class KV_EXPORT QzUiStructuralMembersDispPropsPage : public QzUiDispPropPage {
public:
    static constexpr unsigned kHelpId = 35017;

    /// `layerKey`: the layer key the page's layer group starts with.
    explicit QzUiStructuralMembersDispPropsPage(const wchar_t* layerKey);
    unsigned getHelpId() override { return kHelpId; }
    bool initialize() override;
    /// The further settings of the representation in their dialog; true after OK,
    /// when the node took them.
    bool showOthersDialog(const CString& representation, QzDbPropsData* data) override;
    /// Whether the representation has further settings (none for the cross-section).
    bool hasOthers(const CString& representation) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    /// A switch to the style or object level makes the missing level of the
    /// shown representation: the style level from the sheet's style's own display
    /// properties (attached to the style first when it has none).
    void changeSource() override;
    /// Adds a "kStyle" level to `view`, read from the sheet's style's properties of
    /// the representation; `made` stays null when the style or its properties
    /// cannot be had.
    void createStyleLevel(const KvRxClass* viewClass, QzDbPropsData* defaults, QzDbPropsData*& made, QzDbTree* view);
};
