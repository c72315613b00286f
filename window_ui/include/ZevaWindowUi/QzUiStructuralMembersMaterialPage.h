#pragma once
/// \file The material page of the member-style sheet: the material assignments
/// of the member style, read again from the drawing when another style is chosen.
#include "ZevaBaseUi/QzUiMaterialPage.h"

class KV_EXPORT QzUiStructuralMembersMaterialPage : public QzUiMaterialPage {
public:
    /// The grid's columns: bits 2, 4 and 8.
    static constexpr int kGridColumns = 14;

    QzUiStructuralMembersMaterialPage();
    /// The grid takes the style's assignments; the record's trailing flag stays.
    bool selectStyle(const CString& style) override;
    int getGridFlags() override { return kGridColumns; }
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
};
