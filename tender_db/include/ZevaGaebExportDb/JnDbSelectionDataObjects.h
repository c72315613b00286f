#pragma once
/// \file The criteria branch of a selection tree: stories, layers, refurbishment classes
/// and building-part property criteria.
#include "ZevaGaebExportDb/JnDbSelectionDataBP.h"
#include "ZevaGaebExportDb/JnDbSelectionDataStrings.h"

class ZEVA_GAEBDB_API JnDbSelectionDataObjects : public JnDbTreeItem {
public:
    JnDbSelectionDataObjects() = default;
    JnDbSelectionDataObjects(const JnDbSelectionDataObjects&) = default;
    JnDbSelectionDataObjects& operator=(const JnDbSelectionDataObjects&) = default;
    ~JnDbSelectionDataObjects() override = default;

    /// The four lists; not the branch's own tree-item part.
    bool operator==(const JnDbSelectionDataObjects& o) const;
    bool operator!=(const JnDbSelectionDataObjects& o) const { return !(*this == o); }

    const JnDbSelectionDataStrings& getStoryArray() const { return mStoryArray; }
    JnDbSelectionDataStrings& getStoryArray() { return mStoryArray; }
    void setStoryArray(const JnDbSelectionDataStrings& list) { mStoryArray = list; }
    const JnDbSelectionDataStrings& getLayerArray() const { return mLayerArray; }
    JnDbSelectionDataStrings& getLayerArray() { return mLayerArray; }
    void setLayerArray(const JnDbSelectionDataStrings& list) { mLayerArray = list; }
    const JnDbSelectionDataStrings& getRefurbishClassificationArray() const { return mRefurbishArray; }
    JnDbSelectionDataStrings& getRefurbishClassificationArray() { return mRefurbishArray; }
    void setRefurbishClassificationArray(const JnDbSelectionDataStrings& list) { mRefurbishArray = list; }
    const JnDbSelectionDataBP& getBuildPartsArray() const { return mBuildPartsArray; }
    JnDbSelectionDataBP& getBuildPartsArray() { return mBuildPartsArray; }
    void setBuildPartsArray(const JnDbSelectionDataBP& list) { mBuildPartsArray = list; }

    /// Fills the stories, layers and refurbishment classes of the working drawing and
    /// the property criteria of every building-part kind.
    void init();
    /// Takes the ticks of a stored criteria branch; the status of the property criteria's copy.
    [[nodiscard]] Korv::ErrorStatus markForSelection(const JnDbSelectionDataObjects& stored);

    using JnDbTreeItem::setStatus;
    /// Bits 1, 2, 4 and 8 only, passed to the four lists.
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool drop) override;
    int calculateSelectedChildNumber(bool prune, bool setBit) override;

private:
    JnDbSelectionDataStrings mStoryArray;
    JnDbSelectionDataStrings mLayerArray;
    JnDbSelectionDataStrings mRefurbishArray;
    JnDbSelectionDataBP mBuildPartsArray;
};
