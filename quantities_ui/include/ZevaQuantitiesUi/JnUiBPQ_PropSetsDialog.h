#pragma once
/// \file The property-set dialog of one building-part type of a take-off range:
/// the sets that apply to the type, the properties of the selected sets with a
/// check box each (a property shared by several selected sets shows once), and
/// the type's choice written back in the range's stored form.
#include <memory>
#include <vector>

#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseDb/QzDbPropSetsRange.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiBPQ_PropSetsDialog : public QzUiDialog {
public:
    JnUiBPQ_PropSetsDialog();
    ~JnUiBPQ_PropSetsDialog() override;

    unsigned getHelpId() override { return 1405 + 20000; }
    QelRmCString getHelpFileName() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    void setPropSetsRange(int typeIndex, const QzDbPropSetsRange& range, bool checkAllWorkPositions);
    QzDbPropSetsRange getPropSetsRange() const { return mRange; }
    bool getCheckAllWorkPositions() const { return mCheckAllWorkPositions; }

    /// The sets of the type, their shared check cells and the stored choice applied.
    void fillFromRange();
    int listedSetCount() const { return static_cast<int>(mListed.size()); }
    const QzPropSetData& listedSet(int i) const { return mRange.propSets[mListed[static_cast<size_t>(i)]]; }
    /// The check state (1 or 0) of property j of listed set i; -1 outside the lists.
    int state(int set, int property) const;
    void setState(int set, int property, int value);
    bool isSetChecked(int set) const;
    /// Selects listed sets (ascending indexes) for the property list.
    void selectSets(const std::vector<int>& sets) { mSelected = sets; }
    /// The properties of the selected sets: each name once, checked only when checked in every set that has it.
    void collectProperties(QzArray<CString>& names, QzArray<CString>& texts, QzArray<int>& states) const;
    /// Gives a property name of the selected sets the state in every selected set that has it.
    void setPropertyState(const CString& name, int value);
    /// The type's choice in the stored form: per set of the range -1, then its checked property indexes.
    QzArray<int> storedChoice() const;

private:
    void fillPropertyList();
    void readListChecks();
    void updateSetChecks();
    void updateButtons();
    int setSetChecked(int set, int value, bool withList);

    int mTypeIndex = 0;
    QzDbPropSetsRange mRange;
    bool mCheckAllWorkPositions = false;
    std::vector<int> mListed;                      // indexes into mRange.propSets
    std::vector<std::vector<int*>> mStates;        // per listed set, per property: a shared cell
    std::vector<std::unique_ptr<int>> mOwnedCells; // the dialog owns its cells until it goes
    QzArray<QzArray<int>> mCommonNumbers;
    std::vector<int> mSelected;
    bool mBusy = false;
    bool mFilling = false;
};
