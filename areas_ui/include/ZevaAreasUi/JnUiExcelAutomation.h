#pragma once
/// \file The spreadsheet automation every area output shares: the COM apartment of
/// an output object, attaching to or starting the spreadsheet application, opening
/// a template, sheets found, copied, renamed and deleted by localized name, cell
/// and range addresses, writing values, formulas and formats, marker rows, and the
/// report of an automation error. The calls go through `JnXl` by dispatch
/// identifier; a failing call throws `_com_error` with the code, source and
/// description that the application supplied.
#include <vector>

#include "ZevaAreasUi/JnXlDispatch.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

/// The shared spreadsheet operations of the area outputs.
class KV_EXPORT JnUiExcelAutomation {
public:
    // Border indexes of single edges (the inner ones are JnXl's).
    static constexpr int kEdgeLeft = 7, kEdgeTop = 8, kEdgeBottom = 9, kEdgeRight = 10;
    /// The longest sheet name the application takes.
    static constexpr int kMaxSheetName = 31;

    /// COM for the calling thread while the object lives (apartment-threaded). It
    /// is ended only when the start succeeded (S_OK or S_FALSE), so a failed start
    /// never ends an apartment that someone else began.
    class KV_EXPORT Apartment {
    public:
        Apartment();
        ~Apartment();
        Apartment(const Apartment&) = delete;
        Apartment& operator=(const Apartment&) = delete;

    private:
        bool mStarted = false;
    };

    /// Puts the application's DisplayAlerts to false and back to the value read
    /// when the guard goes, however the scope ends.
    class KV_EXPORT QuietAlerts {
    public:
        explicit QuietAlerts(IDispatch* application);
        ~QuietAlerts();
        QuietAlerts(const QuietAlerts&) = delete;
        QuietAlerts& operator=(const QuietAlerts&) = delete;

    private:
        JnXl::Ref mApplication;
        bool mWas = true;
        bool mRead = false;
    };

    /// Makes the application visible and opens `templatePath` (a template opens
    /// as a new workbook); the workbook and its sheet collection. Throws.
    static void showAndOpen(IDispatch* application, const CString& templatePath, JnXl::Ref& workbook,
                            JnXl::Ref& sheets);
    /// The sheet named by resource text `textId` of "ZevaAreasUi". Throws when the
    /// workbook has no such sheet.
    static JnXl::Ref sheetByText(IDispatch* sheets, unsigned textId);
    /// Closes a workbook without saving it, `outputPath` as its file name. Throws.
    static void closeWithoutSaving(IDispatch* workbook, const CString& outputPath);
    static CString sheetName(IDispatch* sheet);
    static void rename(IDispatch* sheet, const CString& name);
    static void activate(IDispatch* sheet);
    /// Copies `source` after the last sheet; the copy. Throws.
    static JnXl::Ref copyToEnd(IDispatch* sheets, IDispatch* source);
    /// Each of * : ? / \ [ ] replaced by "_", cut to 31 characters.
    static CString cleanSheetName(const CString& name);
    /// A sheet name made from `base` that the application takes beside `taken`
    /// (compared ignoring case): cleaned first, then, when taken, " (k)" appended
    /// with k from `firstSuffix` on, the base cut so that the suffix stays within
    /// 31 characters. An empty base becomes "_".
    static CString uniqueSheetName(const CString& base, const std::vector<CString>& taken, int firstSuffix = 2);
    /// Deletes a sheet without the application's prompt; DisplayAlerts is as
    /// before afterwards, also when the deletion fails. Throws.
    static void deleteQuietly(IDispatch* application, IDispatch* sheet);

    /// "%c%d" of the column letter and the row.
    static CString cell(wchar_t column, int row);
    /// Two cell addresses joined by ":".
    static CString range(wchar_t column1, int row1, wchar_t column2, int row2);
    /// The range object of an address on a sheet. Throws.
    static JnXl::Ref rangeOf(IDispatch* sheet, const CString& address);
    /// Finds `what` in the range (search direction next, all else omitted); false
    /// when absent, else the found cell's row and, when asked, column. Throws.
    static bool find(IDispatch* sheet, const CString& address, const CString& what, int& row, int* column = nullptr);

    static void putText(IDispatch* sheet, const CString& address, const CString& text);
    static void putInt(IDispatch* sheet, const CString& address, int value);
    static void putFormula(IDispatch* sheet, const CString& address, const CString& formula);
    static void putNumberFormat(IDispatch* sheet, const CString& address, const CString& pattern);
    static void alignRight(IDispatch* sheet, const CString& address);
    /// ClearContents, then the empty formula.
    static void clear(IDispatch* sheet, const CString& address);
    /// Inserts a whole row at the row of `address` (shift omitted).
    static void insertRow(IDispatch* sheet, const CString& address);
    /// Every border of the range on.
    static void frame(IDispatch* sheet, const CString& address);
    /// LineStyle of one border item of the range.
    static void borderLine(IDispatch* sheet, const CString& address, int index, short lineStyle);
    /// A full frame with the inner lines named removed.
    static void outline(IDispatch* sheet, const CString& address, bool innerHorizontal, bool innerVertical);
    static void bold(IDispatch* sheet, const CString& address);
    /// The range's texts break into lines at its column width (the row grows with them).
    static void wrap(IDispatch* sheet, const CString& address);
    /// The text of the cell in `column` of `row` wraps across the empty cells to its right (up to
    /// `lastColumn`, before the first filled one), merged with them.
    static void wrapAcrossEmptyCells(IDispatch* sheet, wchar_t column, int row, wchar_t lastColumn);

    /// The five-line report on standard output, and the failure shown to the user as a message through the
    /// drawing manager (skipped without one), so a failed output never looks done.
    static void reportAndShow(const _com_error& error);
};
