#pragma once
/// \file The calculation-options sheet: the areas and quantities settings of the
/// current drawing on four pages (precisions, areas, quantities, refurbishment).
/// The sheet loads every control from the drawing before it is shown and stores
/// them back after OK; a change of the collection type is stored only after the
/// user confirmed it.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"
#include "qelbase/QelRmCString.h"

class KV_EXPORT JnUiCalcOptPropSheet : public QzUiPropertySheet {
public:
    JnUiCalcOptPropSheet(CWnd* parent, const wchar_t* moduleName, UINT selectPage, UINT bindingId);
    ~JnUiCalcOptPropSheet() override;

    /// The options command: the sheet on the current drawing, stored after OK;
    /// when the collection type changed, every area room, room group, floor area
    /// and block reference is brought up to date. True on OK.
    static bool editOptions();

    /// Fills every control from the drawing; false when a control it expects is missing.
    bool readOptions();
    /// Stores every control; false when a control is missing or the new collection
    /// type was not confirmed (everything else is still stored), and false when the
    /// drawing refuses the options or a switch: that is said (text 4062, or 4063 with
    /// the first status) and the command counts as refused.
    bool writeOptions();
    /// The three precisions of the main page become the display precision of the
    /// value edits on the other pages.
    void updatePrecisions();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    QelRmCString getHelpFileName() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The answer of the collection-type alert at the last OK (1 Yes, 0 No).
    unsigned char collectionTypeConfirmed() const { return mConfirmed; }

private:
    double mAreaPrecision = 2, mLengthPrecision = 2, mVolumePrecision = 2;
    QelRmCString mModuleName;
    unsigned char mConfirmed = 0;
};
