#pragma once
/// \file The material page of the roof-window sheet: the framework's material page for the
/// components of roof windows, reloaded when another window style is chosen.
#include "ZevaBaseUi/QzUiMaterialPage.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRWMaterialPage : public QzUiMaterialPage {
public:
    /// Name, material and source; no component number.
    static constexpr int kGridColumns = 14;

    JnUiRWMaterialPage();
    ~JnUiRWMaterialPage() override;

    /// The style's material assignments into the grid; the record's trailing switch stays.
    bool selectStyle(const CString& style) override;
    int getGridFlags() override { return kGridColumns; }
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
};
