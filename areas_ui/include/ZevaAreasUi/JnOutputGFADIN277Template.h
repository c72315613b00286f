#pragma once
/// \file The DIN 277 gross-floor-area evaluation in a template workbook. It starts
/// from the last floor area of the current drawing's model space and follows the
/// drawings its floor-area lists reference (each drawing once, compared without
/// case). Sheet 1 gets per drawing and story the NFA, CFA and GFA rows with the
/// story totals, then a summary of every story and the grand totals; sheet 2 the
/// story totals with their shares of the gross floor area, then the grand totals
/// with their shares. The workbook stays open and unsaved.
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaAreasUi/JnXlDispatch.h"
#include "ZevaBaseDb/QzArray.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KV_EXPORT JnOutputGFADIN277Template {
public:
    using Drawing = JnUiXMLOutput::JnGFA_XL_Dwgs;
    static constexpr int kTotals = 12;

    JnOutputGFADIN277Template(const CString& templatePath, const CString& outputPath);
    JnOutputGFADIN277Template(const JnOutputGFADIN277Template&) = delete;
    JnOutputGFADIN277Template& operator=(const JnOutputGFADIN277Template&) = delete;
    virtual ~JnOutputGFADIN277Template();

    /// False when it stopped before or while evaluating the drawings (the user is
    /// told why); true when it ended, also after an automation error it reported.
    bool run();
    /// Appends a drawing unless one of the same path (ignoring case) is listed.
    void addDrawing(const CString& path, const KvDbHandle& floorAreaHandle, const KvDbObjectId& floorAreaId);
    /// The first writing row below the marker; -1 without the marker.
    int prepareSheet(IDispatch* sheet);
    /// Writes the stories of drawing `index` on both sheets; false when the drawing
    /// or its floor area cannot be read.
    bool writeDrawing(int index, IDispatch* sheet1, IDispatch* sheet2, QzArray<int>& storyRows, int& row1, int& row2);

    const QzArray<Drawing>& drawings() const { return m_drawings; }
    const double* totals() const { return m_totals; }
    const QzArray<CString>& storyNames() const { return m_storyNames; }

protected:
    /// The summary block after the last story on sheet 1.
    void writeSummary(IDispatch* sheet, int& row, int top, const QzArray<int>& storyRows);
    /// The share block after the last story on sheet 2.
    void writeShares(IDispatch* sheet, int& row, int top);

    CString m_templatePath;
    CString m_outputPath;
    QzArray<Drawing> m_drawings;
    double m_totals[kTotals] = {};
    QzArray<CString> m_storyNames;
    int m_collectionType = 2;

private:
    void writeStoryTotals(IDispatch* sheet1, IDispatch* sheet2, const CString& story, const double sums[3][4],
                          QzArray<int>& storyRows, int& row1, int& row2);
    // Under a totals row at `row`: where the printed net and construction areas of `values`
    // (by value index) miss the printed gross area, a line that says why.
    void noteMeasuredApart(IDispatch* sheet, int row, const double* values) const;
    bool abc() const { return m_collectionType != 2; }
    // True while the story being written derives one of its three areas from the other two.
    bool m_storyDerived = false;
};
