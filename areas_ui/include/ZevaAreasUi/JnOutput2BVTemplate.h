#pragma once
/// \file The living-area evaluation after the II. BV ordinance in a template
/// workbook: per room its main area and sub-areas with the shapes of their
/// dissection and area formulas (or one area per entry), reductions and the room
/// total, optionally a sketch of the room; group sections with totals per room
/// type, the rooms without a group and sheet totals. The first sheet takes the
/// groups without a global reduction and then the ungrouped rooms, the second
/// the groups with one.
#include "ZevaAreasUi/JnOutputTemplate.h"

class CWnd;
class ZevaDbAreaRoom;

class KV_EXPORT JnOutput2BVTemplate : public JnOutputTemplate {
public:
    /// One line of the totals per room type.
    struct RoomTypeTotal {
        CString roomType;
        double area = 0.0;
        short count = 0;
    };

    JnOutput2BVTemplate(const CString& templatePath, CString* outputPath, const QzArray<AreaEvalData>& rooms,
                        const QzArray<AreaEvalData>& groups, CWnd* evalSheet);
    ~JnOutput2BVTemplate() override;

    /// Counts the record in the line of its room type (exact text), or appends it.
    static void addRoomTypeTotal(QzArray<RoomTypeTotal>& list, const RoomTypeTotal& record);
    int lastColumn() const { return m_lastColumn; }

protected:
    void prepareSheet(IDispatch* sheet) override;
    int fillSheet(IDispatch* sheet, int& row) override { return writeGroups(sheet, row); }
    void fillUngroupedRooms(IDispatch* sheet, int& row) override { writeUngroupedRooms(sheet, row); }
    void writeTotals(IDispatch* sheet, int& row) override { writeRoomTypeTotals(sheet, row); }
    void getSheetNameIds(int& first, int& second) override;

    int writeGroups(IDispatch* sheet, int& row);
    void writeUngroupedRooms(IDispatch* sheet, int& row);
    void writeRoomTypeTotals(IDispatch* sheet, int& row);
    void writeGroupFooter(KvDbDatabase* db, IDispatch* sheet, ZevaDbRoomGroup* group,
                          const QzArray<RoomTypeTotal>& totals, int& row, bool summary);
    /// The picture of a room beside its rows; its height, 0 when none was placed.
    double insertRoomSketch(IDispatch* sheet, const KvDbObjectId& roomId, const CString& number, wchar_t column,
                            int row, ZevaDbRoomGroup* group);
    /// The area block of one open room from `row` on; the room total.
    double writeRoomAreas(KvDbDatabase* db, IDispatch* sheet, ZevaDbAreaRoom* room, int& row, ZevaDbRoomGroup* group);

    QzArray<RoomTypeTotal> m_firstSheetTotals;
    QzArray<RoomTypeTotal> m_secondSheetTotals;
    CWnd* m_evalSheet = nullptr;

private:
    /// The rows of one room (number, description, type, areas, sketch); false when
    /// the room does not open.
    bool writeRoomRows(KvDbDatabase* db, IDispatch* sheet, const KvDbObjectId& roomId, int& row, ZevaDbRoomGroup* group,
                       QzArray<RoomTypeTotal>& section, const SubRoomGroup* placed);
    /// The lines of a totals list from `row` on (type, area, unit, count); their sum.
    double writeTypeLines(IDispatch* sheet, const QzArray<RoomTypeTotal>& totals, int& row);
    int sketchOffset() const { return m_sketchColumn ? 1 : 0; }
    int nameColumn() const { return 6 + sketchOffset(); }
    bool onFirstSheet(IDispatch* sheet) const;
    bool onSecondSheet(IDispatch* sheet) const;
};
