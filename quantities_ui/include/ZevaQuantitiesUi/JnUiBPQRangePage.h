#pragma once
/// \file The range page of the building-part sheet (1004): the take-off range
/// chooser and, per building-part type, the quantity columns of the range.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiBPQRangePage : public QzUiPropertyPage {
public:
    JnUiBPQRangePage();
    ~JnUiBPQRangePage() override;
    unsigned getHelpId() override { return 1004 + 20000; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// Loads the range named in the range combo into the page's controls.
    void loadRange();
};
