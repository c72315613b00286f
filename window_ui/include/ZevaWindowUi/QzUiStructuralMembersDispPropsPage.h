#pragma once
/// \file The display-properties page of the member-style sheet: the member
/// class's display properties per representation, the levels the user may
/// choose (default and style; the object level only outside the style
/// command) and the further settings of a representation.
#include "ZevaBaseUi/QzUiDispPropPage.h"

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
};
