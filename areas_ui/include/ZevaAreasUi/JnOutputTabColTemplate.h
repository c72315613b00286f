#pragma once
/// \file The area evaluation as a table in template columns: one block of rows per
/// room (its header values in A to K, from L on one row per dissection shape with
/// the floor-area, weighted and unreduced blocks), group footers, the ungrouped
/// rooms and sheet totals. The first sheet takes the groups without a global
/// reduction and then the rooms no written group held; the second sheet the
/// groups with one, reduced in their footers. Only values are written: every
/// sum is computed here.
#include "ZevaAreasUi/JnOutputTemplate.h"

class ZevaDbAreaRoom;

class KV_EXPORT JnOutputTabColTemplate : public JnOutputTemplate {
public:
    /// What one room adds up to.
    struct Totals {
        double perimeter = 0.0;
        double area = 0.0;
        double weightedArea = 0.0;
        double unreducedArea = 0.0;
    };

    JnOutputTabColTemplate(const CString& templatePath, CString* outputPath, const QzArray<AreaEvalData>& rooms,
                           const QzArray<AreaEvalData>& groups);
    ~JnOutputTabColTemplate() override;

    /// True when the text is exactly that one character.
    static bool isSingleCharacter(const CString& text, wchar_t character);

protected:
    void prepareSheet(IDispatch* sheet) override;
    int fillSheet(IDispatch* sheet, int& row) override;
    void fillUngroupedRooms(IDispatch* sheet, int& row) override;
    void writeTotals(IDispatch* sheet, int& row) override;
    void getSheetNameIds(int& first, int& second) override;

    /// The footer of a group (or, with `ungrouped` and no group, of the rooms
    /// without one) from the totals of the rooms just written.
    void writeGroupFooter(KvDbDatabase* db, IDispatch* sheet, ZevaDbRoomGroup* group, const QzArray<Totals>& totals,
                          int& row, bool ungrouped);
    void writeTotalsRow(IDispatch* sheet, int& row, double perimeter, double area, double weightedArea,
                        double unreducedArea);
    /// One room's block from `row` on; zeros (and nothing written or listed)
    /// when the room cannot be opened.
    Totals writeRoom(KvDbDatabase* db, IDispatch* sheet, int& row, const KvDbObjectId& roomId, ZevaDbRoomGroup* group);
    /// The area rows of the open room from `row` on in column L and right of it.
    Totals writeRoomAreaRows(KvDbDatabase* db, IDispatch* sheet, ZevaDbAreaRoom* room, int& row,
                             ZevaDbRoomGroup* group);

    QzArray<Totals> m_firstSheetTotals;
    QzArray<Totals> m_secondSheetTotals;
    double m_secondSheetArea = 0.0;

private:
    bool isFirstSheet(IDispatch* sheet) const;
    bool isSecondSheet(IDispatch* sheet) const;
    void boldRow(IDispatch* sheet, int row) const;
    static void writeText(IDispatch* sheet, int column, int row, const CString& text);
    static void writeNumber(IDispatch* sheet, int column, int row, double value);
};
