#pragma once
/// \file The dialog that floats beside the prompts of "ZEVA_MWA" (template 1005):
/// it shows the width (item 2132) and the height (item 2136) of the freeform
/// roof and writes what the user types there into the command's record; its
/// build button (item 2129) makes the body at once from those values and ends
/// the command. Whenever it goes away it stores the width and the height.
#include "ZevaBaseUi/QzUiModeless.h"
#include "kvbase/export.h"

struct QzLineToSolidData;

class KV_EXPORT JnUiMWAModeless : public QzUiModeless {
public:
    enum ControlId : unsigned { kBuild = 2129, kWidth = 2132, kHeight = 2136 };

    /// Edits `record`, which stays the command's.
    JnUiMWAModeless(QzLineToSolidData* record, CWnd* parent = nullptr);
    ~JnUiMWAModeless() override;

    BOOL OnInitDialog() override;
    /// Shows the record's width and height.
    void updateFromData() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    unsigned getHelpId() override { return 26000 + 1005; }
    QelRmCString getHelpFileName() override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    QzLineToSolidData* mRecord;
};
