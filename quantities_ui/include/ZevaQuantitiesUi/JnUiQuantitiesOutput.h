#pragma once
/// \file The common base of the quantities plug-in's workbook outputs: one
/// report table per worksheet of a template workbook, the helpers the outputs
/// fill them with, the transfer into the spreadsheet application, and the
/// 128 x 128 element sketches.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ZevaBaseUi/QzUiTTable.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvcom/unknwn.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "volumod/Geometry.h"

class CDC;
class CRect;
class CWnd;
class KvDbDatabase;
class QelDbDispRepSet;
class QzAttrNode;

/// One worksheet: its table, whether it stays and is filled (else it is deleted
/// from the workbook) and the template's column letters to delete first.
struct KV_EXPORT JnUiSheetEntry {
    QzUiTTable table;
    bool filled = false;
    std::set<CString> columnsToDelete;
};

class KV_EXPORT JnUiQuantitiesOutput {
public:
    /// Orders sheet names by their UTF-16 code units (a prefix first).
    struct SheetNameLess {
        bool operator()(const CString& a, const CString& b) const;
    };
    using NameSet = std::set<CString>;
    /// (column key, column label) in the order of the template sheet's columns
    /// ("A", "B" ...).
    using ColumnList = std::vector<std::pair<CString, CString>>;
    /// (name, selected) records of a selection.
    using SelectionList = std::vector<std::pair<CString, bool>>;

    /// A sheet holds at most this many column keys (letters "A" to "Z").
    static constexpr int kMaxColumns = 26;
    /// The edge of a sketch in pixels.
    static constexpr int kSketchSize = 128;
    /// The background of `drawElement` that is white paper whatever the host's
    /// model background is (-1 takes the model background, others are indexes).
    static constexpr int kPaperBackground = -2;

    explicit JnUiQuantitiesOutput(const CString& templatePath);

    /// Lets the derived output build its tables when the transfer starts.
    virtual void buildTables();
    /// Fills one kept sheet (its automation object) from its table.
    virtual void writeTemplateOutput(IDispatch* sheet, QzUiTTable* table) = 0;

    void setDocumentInfo(const CString& first, const CString& second, const CString& third);
    void setPrecisions(double lengthPrecision, double areaPrecision, double volumePrecision);
    /// The table of the sheet, made from `entry` when the sheet is new; the
    /// entry's `filled` replaces the sheet's in every case.
    QzUiTTable* sheetTable(const CString& sheetName, const JnUiSheetEntry& entry);
    /// Appends a simple column per listed key that is selected, in list order.
    void addColumns(QzUiTTable* table, const NameSet& selected, const ColumnList& columns);
    /// Marks the letter of every listed key that is not selected for deletion.
    /// Nothing for a sheet without an entry; a list of more than 26 keys is
    /// refused (3) and changes nothing, as columns past "Z" have no letter.
    [[nodiscard]] Korv::ErrorStatus assignColumnLetters(const NameSet& selected, const ColumnList& columns,
                                                        const CString& sheetName);
    void collectSelectedNames(NameSet& names, const SelectionList& selection);
    /// The number of decimals of a number given as text: 0 for a whole number,
    /// the length precision for one with decimals (its "." then becomes the
    /// user's decimal separator), -1 for anything else or a value above 1e9.
    double textPrecision(CString& text) const;
    /// The columns of every property set below the type node (story nodes,
    /// entities, sets with `storyLevel`; entities, sets without), in the order met.
    void expandPropertySetColumns(QzUiTTable* table, QzAttrNode* typeNode, bool storyLevel);
    /// The missing columns of one property set (a complex column of the set
    /// name, a sub-column per property); unless `columnsOnly`, its values as
    /// texts with the user's decimal separator into the row (and the tree).
    void addPropertySetColumns(QzUiTTable* table, QzAttrNode* setNode, QzUiTGenericRow* row, bool columnsOnly);
    /// A text of a resource module by id ("ZevaQuantitiesUi", "ZevaQuantitiesDb").
    static CString moduleText(const wchar_t* module, unsigned id);
    /// The pieces of a text between separators: none for an empty text, no
    /// empty last piece after a final separator, an empty piece between two.
    static std::vector<CString> splitAt(const CString& text, wchar_t separator);
    /// Adds each sum of `source` to the target's sum of its key.
    static void addTotals(std::map<CString, double>& target, std::map<CString, double> source);
    /// Fills the template workbook in the spreadsheet application (attached to
    /// or started); false when it is not there, without a template, or on any
    /// error after the tables were built.
    bool writeToWorkbook();

    /// Draws the element's sketch and writes it as a BMP file; 15 without a
    /// current display representation set, the status of opening the element
    /// when it does not open, of drawing it when that fails (nothing to draw:
    /// 335, OpenGL: 3, thrown: 20033); the file is written only when it answers 0.
    /// Drawn dark on white in the display set and extents of the sketch's own view
    /// direction, whatever view the user works in.
    Korv::ErrorStatus renderSketch(const KvDbObjectId& element, const CString& path, CWnd* window);
    /// The sketch file of an element: the current directory, "\", the
    /// identifier number in base 20 (digits 0-9, a-j) and ".bmp".
    static CString sketchFilePath(unsigned long long idNumber);
    /// The base-20 name of the identifier number alone.
    static CString sketchFileName(unsigned long long idNumber);

    const std::map<CString, JnUiSheetEntry, SheetNameLess>& sheets() const { return mSheets; }
    double lengthPrecision() const { return mLengthPrecision; }
    double areaPrecision() const { return mAreaPrecision; }
    double volumePrecision() const { return mVolumePrecision; }
    const CString& documentText(int index) const { return mDocumentTexts[index < 0 || index > 2 ? 0 : index]; }
    const CString& templatePath() const { return mTemplatePath; }

protected:
    /// Destroyed through the derived output's own type only.
    ~JnUiQuantitiesOutput();
    /// The template part of a worksheet: finds the header marker (text 10801 of
    /// the framework's texts) in A1:A100 as the application finds it (row r),
    /// writes the four header texts into C(r) to C(r+3), clears the sample area
    /// from row r+4 to row 100 (never above r+4), writes the table from row r+4
    /// and places the listed sketches. False without a marker or on an
    /// automation error; what was written stays.
    bool fillTemplate(IDispatch* sheet, QzUiTTable* table, const CString (&header)[4],
                      const std::set<CString>* sketchPaths);

    /// Draws the element into the memory context through OpenGL; 3 when the
    /// OpenGL set-up fails, else the status of opening the display set. On
    /// `kPaperBackground` the foreground colour is drawn dark.
    Korv::ErrorStatus drawElement(const KvDbObjectId& element, const KvDbObjectId& displaySet,
                                  const Volumod::Transf3d& view, int background, const CRect& rect, CDC* dc,
                                  KvDbDatabase* db);
    /// prepare: the element's layer on and a door drawn closed, the earlier
    /// states in the outputs; !prepare: those states set back.
    void prepareElement(const KvDbObjectId& element, const KvDbObjectId& displaySet, bool& overrideWasOn,
                        unsigned char& oldPercent, bool& layerWasOff, bool prepare, QelDbDispRepSet* set,
                        KvDbDatabase* db);

private:
    std::map<CString, JnUiSheetEntry, SheetNameLess> mSheets;
    CString mTemplatePath;
    CString mDocumentTexts[3];
    double mLengthPrecision = -1.0;
    double mAreaPrecision = -1.0;
    double mVolumePrecision = -1.0;
};
