#pragma once
/// \file The room workbook output in the form the room sheet needs until the
/// room workbook itself is built: the texts of the run, one writer per room
/// object kind and the workbook run. The sheet makes it through `make`, so a
/// test can stand in a recording output.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"
#include "kvbase/export.h"

class QzAttrNode;

/// The key of a room record: its group, its name and number, and its identity.
/// Ordered by group number (code units), group name, room number (code
/// units) and identity; the room name takes no part in the order.
struct KV_EXPORT JnUiQntRoomRow {
    CString groupName;
    CString groupNumber;
    CString roomName; ///< "|" shown as blanks
    CString roomNumber;
    QzDbObjectId id;
    bool operator<(const JnUiQntRoomRow& other) const;
    bool operator==(const JnUiQntRoomRow& other) const;
};

/// What the detail sheets leave for the summary of one room: per sheet the
/// amounts by label (a material, finish or object name; the price entry under
/// text 8298), ordered by their labels' code units, and the window sums.
struct KV_EXPORT JnUiQntRoomMeasures {
    using Entries = std::map<CString, double, JnUiQuantitiesOutput::SheetNameLess>;
    Entries wallEntries, floorEntries, thresholdEntries, ceilingEntries, circumferenceEntries, furnishingEntries;
    double windowSurfaces = 0.0;
    double windowAssemblySurfaces = 0.0;
};

class KV_EXPORT JnUiRoomOutput : public JnUiQuantitiesOutput {
public:
    using Maker = std::function<std::unique_ptr<JnUiRoomOutput>(const CString& templatePath, bool roomRangeFlag5)>;

    JnUiRoomOutput(const CString& templatePath, bool roomRangeFlag5);
    virtual ~JnUiRoomOutput();

    /// The output of a run: made by the installed maker, else this class.
    static std::unique_ptr<JnUiRoomOutput> make(const CString& templatePath, bool roomRangeFlag5);
    /// An empty maker restores this class.
    static void setMaker(Maker maker);

    virtual void setDocumentTexts(const CString& drawing, const CString& calculation, const CString& title,
                                  const CString& range);
    virtual void writeWallSurfaces(QzAttrNode* node);
    virtual void writeFloorSurfaces(QzAttrNode* node);
    virtual void writeSlabSurfaces(QzAttrNode* node);
    virtual void writeCircumference(QzAttrNode* node);
    virtual void writeFurnishingObjects(QzAttrNode* node);
    /// The workbook run; false when it did not happen.
    virtual bool run();
    void writeTemplateOutput(IDispatch* sheet, QzUiTTable* table) override;

    /// The summary sheet from the room records the detail writers left.
    void buildTables() override;
    /// The window and window-assembly sums of every room record as wall entries
    /// (texts 8324 and 8326), when not 0.
    void addWindowSurfaceEntries();
    /// The record of a room, made empty when it is new.
    JnUiQntRoomMeasures& findOrAddRoom(const JnUiQntRoomRow& row);
    const std::map<JnUiQntRoomRow, JnUiQntRoomMeasures>& roomRecords() const { return mRoomRecords; }
    bool pricesEnabled() const { return mFlag5; }
    /// The ids of the six sheets of the room template, in their order.
    static const std::vector<unsigned>& sheetTextIds();
    /// The sheets whose template part failed in the workbook run.
    const std::vector<CString>& failedSheets() const { return mFailedSheets; }

    bool roomRangeFlag5() const { return mFlag5; }
    const CString& title() const { return mTitle; }

private:
    bool mFlag5;
    CString mTitle;
    std::map<JnUiQntRoomRow, JnUiQntRoomMeasures> mRoomRecords;
    std::vector<CString> mFailedSheets;
    void registerSheets();
};
