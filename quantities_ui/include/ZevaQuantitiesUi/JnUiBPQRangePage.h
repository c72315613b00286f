#pragma once
/// \file The range page of the building-part sheet (1004): the take-off range
/// chooser and, per building-part type, which quantity columns the range
/// computes and which property sets go into the output.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaBaseDb/QzDbPropSetsRange.h"
#include "kvbase/export.h"

class QzUiCatalogGroup;

class KV_EXPORT JnUiBPQRangePage : public QzUiPropertyPage {
public:
    static constexpr int kTypeCount = 22;
    struct linesStruct {
        int textId;
        bool enabled;
    };

    JnUiBPQRangePage();
    ~JnUiBPQRangePage() override;
    unsigned getHelpId() override { return 1004 + 20000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    void buildColumnLists();
    bool fillColumnList();
    void storeColumnChecks();
    /// Reads the range chosen in the chooser and shows it; the sheet calls it too.
    void loadRange();
    void showRangeData(const JnDbRangeData& data);
    void fillRangeData(JnDbRangeData& data);
    CString storeRange();
    /// False when the user cancels the save question.
    bool askSaveChanges();

    const QzArray<linesStruct>& columns(int type) const { return mColumns[type]; }
    const QzArray<bool>& columnChecks(int type) const { return mChecks[type]; }
    int currentType() const { return mCurrentType; }
    QzUiCatalogGroup* catalogGroup() const;

private:
    bool openPropertySets(bool refreshAll);

    bool mSwitchingRange = false;
    int mCurrentType = 0;
    QzArray<linesStruct> mColumns[kTypeCount];
    QzArray<bool> mChecks[kTypeCount];
    QzDbPropSetsRange mPropSets;
    bool mRangeStored = false;
    QzArray<bool> mCheckAllWorkPositions;
};
