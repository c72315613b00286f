#pragma once
/// \file The two living-area forms: `JnUiFormWoflOutput` (the form after the
/// living-area ordinance, with sums of areas and deductions) and
/// `JnUiFormLivingOutput` (the calculation form, with one sum and a closing
/// block that takes 3 % off). Both fill one copy of the form sheet per evaluated
/// room group and the form itself with the evaluated rooms no group sheet
/// listed; the template decides which of them runs (its first sheet).
#include <unordered_map>
#include <vector>

#include "ZevaAreasUi/JnOutputDrawings.h"
#include "ZevaAreasUi/JnUiExcelAutomation.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class ZevaDbAreaRoom;
class ZevaDbRoomGroup;

/// What one room row of a living-area form shows.
struct KV_EXPORT FormRowData {
    CString label;
    CString areaFormula;
    double area = 0.0;
    CString deductionFormula;
    double deduction = 0.0;
    /// The room's living area as the area evaluation and the stamp state it: each part's share
    /// taken of the part as shown, the sum shown once, the finishing deduction shown.
    double living = 0.0;
};

/// The machinery both living-area forms share: construction, the run, the
/// sheet preparation and the room and group writers. The forms differ in the
/// first sheet they look for, in their sums and in the block that closes a sheet.
class KV_EXPORT JnUiFormOutput {
public:
    virtual ~JnUiFormOutput();
    JnUiFormOutput(const JnUiFormOutput&) = delete;
    JnUiFormOutput& operator=(const JnUiFormOutput&) = delete;

    /// Fills the template. False only when no spreadsheet application can be
    /// reached or the template lacks the form's first sheet (the workbook is
    /// then closed unsaved); true otherwise, also after an automation error,
    /// which is reported and shown.
    bool run();

    /// The row texts and sums of one room opened in `db` (adds to `row`).
    void fillRowData(KvDbDatabase* db, const ZevaDbAreaRoom* room, FormRowData& row) const;

    const QzArray<bool>& writtenFlags() const { return m_written; }
    const JnOutputDrawings& drawings() const { return m_drawings; }

protected:
    JnUiFormOutput(const CString& templatePath, const CString& outputPath, const QzArray<AreaEvalData>& rooms,
                   const QzArray<AreaEvalData>& groups);

    /// Resource text of the sheet the form needs.
    virtual unsigned firstSheetText() const = 0;
    /// Whether that sheet is renamed to resource text 8033.
    virtual bool renamesFirstSheet() const = 0;
    virtual void resetSums() = 0;
    /// One written row: the area, the deduction (when `withDeduction`) and the result.
    virtual void addRow(double area, double deduction, bool withDeduction, double result) = 0;
    /// The block that closes a sheet at row `T`.
    virtual void writeClosingBlock(IDispatch* sheet, int T) = 0;

    void prepareSheet(IDispatch* sheet);
    /// Writes the group's rooms (nested groups first where they stand); the
    /// outermost call closes the sheet. `chain` holds the groups being written,
    /// so a group that contains itself is not entered again.
    void writeGroupSheet(ZevaDbRoomGroup* group, IDispatch* sheet, const CString& groupPath, int start, int offset,
                         bool topLevel, std::vector<KvDbObjectId>& chain);
    /// True when at least one room row was written.
    bool writeRoomsSheet(IDispatch* sheet);
    void writeRoomRow(const FormRowData& row, int r, int offset, IDispatch* sheet);
    /// The marker row (and column) of the form; false without it.
    static bool findMarker(IDispatch* sheet, int& row, int* column = nullptr);

    QzArray<AreaEvalData> m_groups;
    QzArray<AreaEvalData> m_rooms;
    CString m_templatePath;
    const CString& m_outputPath;
    bool m_formulas = false;
    bool m_totalsPending = false;
    int m_currentRow = 0;
    bool m_neglect = false;
    double m_negligibleArea = 0.0;
    QzArray<SubRoomGroup> m_roomIdentities;
    QzArray<bool> m_written;
    QzArray<KvDbHandle> m_handlePath;

private:
    JnUiExcelAutomation::Apartment m_apartment;
    JnOutputDrawings m_drawings;
    std::unordered_multimap<std::size_t, INT_PTR> m_identityIndex;
};

/// The living-area form: sheet 8073, renamed to 8033; each sheet ends with the
/// sums of areas, of deductions and their difference.
class KV_EXPORT JnUiFormWoflOutput : public JnUiFormOutput {
public:
    JnUiFormWoflOutput(const CString& templatePath, const CString& outputPath, const QzArray<AreaEvalData>& rooms,
                       const QzArray<AreaEvalData>& groups);

protected:
    unsigned firstSheetText() const override { return 8073; }
    bool renamesFirstSheet() const override { return true; }
    void resetSums() override;
    void addRow(double area, double deduction, bool withDeduction, double result) override;
    void writeClosingBlock(IDispatch* sheet, int T) override;

private:
    double m_sumAreas = 0.0;
    double m_sumDeductions = 0.0;
};

/// The living-area calculation form: sheet 8033; each sheet ends with the sum
/// of the row results, 3 % of it taken off, the reduced sum and a formula that
/// subtracts the template's cell below it.
class KV_EXPORT JnUiFormLivingOutput : public JnUiFormOutput {
public:
    JnUiFormLivingOutput(const CString& templatePath, const CString& outputPath, const QzArray<AreaEvalData>& rooms,
                         const QzArray<AreaEvalData>& groups);

protected:
    unsigned firstSheetText() const override { return 8033; }
    bool renamesFirstSheet() const override { return false; }
    void resetSums() override { m_sumResults = 0.0; }
    void addRow(double area, double deduction, bool withDeduction, double result) override;
    void writeClosingBlock(IDispatch* sheet, int T) override;

private:
    double m_sumResults = 0.0;
};
