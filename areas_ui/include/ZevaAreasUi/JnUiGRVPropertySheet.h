#pragma once
/// \file The gross-volume sheet: name, sector, story and heights, finishing
/// allowance, sub-volumes and projections of one gross volume. It edits a
/// copy of a volume-room record; the working copy is the value of the
/// sub-volumes grid, which every page reads and stores back.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "kvbase/export.h"

class JnUiGRVSubVolumesGrid;

class KV_EXPORT JnUiGRVPropertySheet : public QzUiPropertySheet {
public:
    JnUiGRVPropertySheet(CWnd* parent, UINT selectPage, UINT bindingId);
    ~JnUiGRVPropertySheet() override;

    void setSolidMode(bool on) { mSolidMode = on; }
    bool isSolidMode() const { return mSolidMode; }
    int collectionType() const { return mCollectionType; }

    /// Fills the pages from the record (whose sector is normalised for the
    /// drawing); false when a control it fills is missing.
    bool setVolumeRoomData(JnDbVolumeRoomData& data);
    /// Reads the pages into the record; false when a control it reads is missing.
    bool getVolumeRoomData(JnDbVolumeRoomData& data);

    /// The position of a story name in the story combo (0 when none).
    int storyIndex(const CString& name);
    CString storyName(int index) const;
    QzArray<CString>& storyNames() { return mStoryNames; }
    /// The working copy of the record (the grid's value); null without the grid.
    JnUiGRVSubVolumesGrid* grid();
    /// The new height carried into every sub-volume of the old height.
    static void carryHeight(JnDbVolumeRoomData& record, double height);

    BOOL OnInitDialog() override;
    /// The preview beside the pages (group 12127 over placeholder 12100).
    void addPreviewGroup() override;
    QelRmCString getHelpFileName() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    wchar_t sectorFromRadios();
    void updatePreview();
    void storyChanged(unsigned comboId);

    QzArray<CString> mStoryNames;
    int mCollectionType = 0;
    JnDbVolumeRoomData mRecord;
    bool mSolidMode = false;
};
