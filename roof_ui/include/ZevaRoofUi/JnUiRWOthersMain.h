#pragma once
/// \file The first page of the roof-window Others sheet (template 10012): the custom blocks drawn
/// with the roof window (their options, placement and insertion), the switch that turns them
/// all off, the opening-percentage override and, for plan representations, the cut-plane switch.
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class QzDbPropsData;

class KV_EXPORT JnUiRWOthersMain : public QzUiPropertyPage {
public:
    enum ControlId : unsigned {
        kCutPlane = 2177,
        kOverridePercent = 2105,
        kPercent = 2106,
        kBlocksOff = 2108,
        kBlockFlag1 = 2112,
        kBlockFlag3 = 2115,
        kBlockFlag2 = 2118,
        kBlockFlag4 = 2117,
        kFirstGroup = 2122,
        kMode2 = 2123,
        kMode1 = 1092,
        kSecondGroup = 1093,
        kMode3 = 2134,
        kMode4 = 2135,
        kPaneNumber = 1094,
        kBlocksGrid = 2110,
        kInsertGrid = 2119
    };

    /// The first argument is not read; `representation` is the display representation edited.
    JnUiRWOthersMain(int unused, const CString& representation, UINT templateId = 10012, UINT resizeLayoutId = 1066);
    ~JnUiRWOthersMain() override;

    bool setDispPropsData(QzDbPropsData* data);
    bool getDispPropsData(QzDbPropsData* data);
    bool isPlanRepresentation() const { return mPlanRepresentation; }

    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return 26000 + mTemplateId; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    void showSelectedBlock();
    void applyToSelectedBlock();
    void enableBlockControls(bool enabled);
    void enableFlagBoxes();
    void selectPlacementGroup(unsigned group, bool enable);
    void showPlacement(int mode, int number);

private:
    void resetBlockControls();
    void showBlock(QzDispCompCustomOpeningBlockData& block);
    void enableOpeningPercentEdit();
    bool anyBlock() const;

    bool mPlanRepresentation = false;
    CString mRepresentation;
    UINT mTemplateId;
    /// The records the page was loaded with and the insertion grid's empty record: the grids
    /// point at them, the page frees them when it goes.
    std::vector<std::unique_ptr<QzDispCompCustomOpeningBlockData>> mLoaded;
    std::unique_ptr<QzDispCompCustomOpeningBlockData> mNoBlock;
};
