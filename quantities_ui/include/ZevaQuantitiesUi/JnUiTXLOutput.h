#pragma once
/// \file The worksheet sink of a report table: every title, head and cell the
/// table flushes becomes automation calls on one worksheet of an open
/// workbook (merge, frame, bold, number format, value), and element sketches
/// rendered for the run are placed as pictures.
#include <set>

#include "ZevaBaseUi/QzUiTTable.h"
#include "kvbase/export.h"
#include "kvcom/unknwn.h"
#include "mfcx/CString.h"

class KV_EXPORT JnUiTXLOutput : public QzUiTOutputImpl {
public:
    /// Keeps its own reference to the worksheet (null: every call fails).
    explicit JnUiTXLOutput(IDispatch* worksheet);
    JnUiTXLOutput(const JnUiTXLOutput&) = delete;
    JnUiTXLOutput& operator=(const JnUiTXLOutput&) = delete;
    ~JnUiTXLOutput() override;

    /// The sketch files this run rendered; only a text equal to one of them is
    /// placed as a picture and its file deleted afterwards. Any other text,
    /// also one that names a ".bmp" file, is written as text. Not owned.
    void setSketchPaths(const std::set<CString>* paths) { mSketchPaths = paths; }

    bool writeValue(const QzUiTPosition& topLeft, const QzUiTPosition& bottomRight, VARIANT value, double precision,
                    bool border, bool bold) override;
    bool writeCell(const QzUiTPosition& topLeft, const QzUiTPosition& bottomRight, QzUiTCell& cell) override;
    bool writeBorderAround(const QzUiTPosition& topLeft, const QzUiTPosition& bottomRight) override;

    /// Bijective base-26 letters, lower case: 1 "a", 26 "z", 27 "aa", 703
    /// "aaa"; empty below 1.
    static CString columnLetters(long long column);
    /// The row number in decimals; empty below 1.
    static CString rowText(long long row);
    /// "c5" for column 3, row 5.
    static CString reference(const QzUiTPosition& position);

    /// The most characters a cell holds.
    static constexpr int kCellTextLimit = 32767;
    /// Fits a text over kCellTextLimit into a cell (false: it fits as it is). A list of numbers
    /// joined by ", " writes each run of three or more consecutive numbers as "first-last"; a
    /// list that still does not fit keeps its first whole items and ends in ", …", any
    /// other text is cut and ends in " …". `note` gets the text of the cell's comment
    /// for a cut (how many of the list's numbers are shown), empty when nothing was left out.
    static bool fitCellText(CString& text, CString& note);

    /// A number as a cell of `precision` decimals shows it: its own decimals when it has up to
    /// three more (0.175 at two decimals stays 0.175), else rounded half away from zero to the
    /// precision (10/3 at two decimals is 3.33). A value has those decimals within a thousandth
    /// of their step at most, so a figure's last digits (site coordinates) never change how many
    /// it shows. A negative precision keeps the number. The cell
    /// holds this value and every sum adds it, so the cells read back add up to the sums.
    /// `rounded` (a measured quantity, QzUiTCellStyle::getRounded) always rounds to the
    /// precision: 35.0056 at two decimals is 35.01, as every other file states it.
    static double shownNumber(double value, double precision, bool rounded = false);

    /// A sketch file that could not be deleted after its picture was placed;
    /// empty when none. The flush goes on; the caller reports it.
    const CString& undeletedSketch() const { return mUndeleted; }

    /// Widens each column the table wrote to its longest text in the table's rows (a column
    /// keeps a wider width of its own), at most kFittedColumnLimit characters: a column holding
    /// a longer text gets that width, its texts wrap, and the rows take the height of their lines.
    /// False when the worksheet refused a call.
    bool fitColumnsToTexts();
    static constexpr double kFittedColumnLimit = 60.0;

private:
    bool placePicture(const CString& path, long long column, long long row);
    void copyFormatFromAbove(const QzUiTPosition& topLeft);

    IDispatch* mSheet = nullptr;
    const std::set<CString>* mSketchPaths = nullptr;
    CString mUndeleted;
    long long mFirstRow = 0, mLastRow = 0, mLastColumn = 0; // what the table wrote
};
