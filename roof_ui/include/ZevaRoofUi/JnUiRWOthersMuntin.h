#pragma once
/// \file The muntins page of the roof-window Others sheet (template 10011): the list of a
/// display representation's window muntins blocks with generated names, the settings of the
/// selected block, and the switch that turns the roof window's muntins off.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"

class QzDbPropsData;

using JnUiMuntinsBlockArray = QzArray<QzDispCompWindowMuntinsBlockData>;

class KV_EXPORT JnUiMuntinsGrid : public QzUiGridProperty<JnUiMuntinsBlockArray> {
public:
    explicit JnUiMuntinsGrid(unsigned id);
    ~JnUiMuntinsGrid() override;

    /// Writes block `block` into row `row` (number and name); nothing for the title row.
    void setRow(int row, const QzDispCompWindowMuntinsBlockData& block);
    /// The block of the selected row (the first one while the title row is current); null
    /// when the list holds no such block, so a row removed above or a row the grid added
    /// without a block is never taken for one.
    QzDispCompWindowMuntinsBlockData* selectedBlock();
    /// The name a new block gets: the prefix (text 1593) and the next number after the
    /// highest one found behind the prefix in the list's names.
    CString nextBlockName() const;

    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;
};

class KV_EXPORT JnUiRWOthersMuntin : public QzUiPropertyPage {
public:
    enum ControlId : unsigned {
        kGrid = 2143,
        kTopPaneCombo = 2144,
        kWidth = 2145,
        kDepth = 2146,
        kSecondOption = 2147,
        kFirstOption = 2148,
        kLitesPatternCombo = 2149,
        kHubStyle = 2150,
        kLitesCountA = 2151,
        kLitesCountB = 2152,
        kRadius = 2153,
        kTopPaneCount = 2154,
        kDisable = 2155,
        kTopPaneMode = 2156,
        kLitesMode = 2157,
        kLitesOnce = 2158,
        kLitesCounted = 2159,
        kPatternCount = 2160,
        kSpinLitesA = 2161,
        kSpinLitesB = 2162,
        kSpinTopPane = 2163,
        kSpinPatternCount = 2164
    };

    JnUiRWOthersMuntin(int shapeType, int windowType, UINT templateId = 10011, UINT resizeLayoutId = 1071);
    ~JnUiRWOthersMuntin() override;

    /// The top-pane patterns a shape and window type offer, in list order.
    static QzArray<int> topPanePatterns(int shapeType, int windowType);

    bool setDispPropsData(QzDbPropsData* data);
    bool getDispPropsData(QzDbPropsData* data);
    bool muntinsDisabled() const { return mMuntinsDisabled; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return 26000 + mTemplateId; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    void showSelectedBlock();
    void applyToSelectedBlock();
    void enableControls();
    void showPatternCombo(bool topPane);

private:
    void fillPatternCombos();

    CSpinButtonCtrl mSpinLitesB, mSpinTopPane, mSpinPatternCount, mSpinLitesA;
    int mShapeType;
    int mWindowType;
    bool mMuntinsDisabled = false;
    UINT mTemplateId;
};
