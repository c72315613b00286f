#pragma once
/// \file The report table: an output table with a title, a tree of column
/// heads and a tree of rows whose cells are addressed by column label, laid
/// out on numbered output columns and rows and written to an output sink.
/// Labels are exact, case-sensitive keys; a path joins labels with "|".
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "kvbase/export.h"
#include "kvcom/comdef.h"
#include "mfcx/CString.h"

class QzUiTTable;
class QzUiTComplexColumn;
class QzUiTComplexRow;
class QzUiTOutputImpl;

// A place in the output grid: x the column, y the row.
class KV_EXPORT QzUiTPosition {
public:
    QzUiTPosition() = default;
    QzUiTPosition(long long x, long long y) : mX(x), mY(y) {}
    QzUiTPosition(const QzUiTPosition&) = default;
    QzUiTPosition& operator=(const QzUiTPosition&) = default;
    virtual ~QzUiTPosition() = default;
    void set(long long x, long long y) {
        mX = x;
        mY = y;
    }
    long long getx() const { return mX; }
    long long gety() const { return mY; }
    bool operator==(const QzUiTPosition& o) const { return mX == o.mX && mY == o.mY; }
    bool operator!=(const QzUiTPosition& o) const { return !(*this == o); }

private:
    long long mX = 0;
    long long mY = 0;
};

// How a cell is written. A precision of -1 means no number format.
class KV_EXPORT QzUiTCellStyle {
public:
    QzUiTCellStyle() = default;
    QzUiTCellStyle(bool border, bool bold) : mBorder(border), mBold(bold) {}
    bool getBorder() const { return mBorder; }
    void setBorder(bool on) { mBorder = on; }
    bool getBold() const { return mBold; }
    void setBold(bool on) { mBold = on; }
    int getVertSpan() const { return mVertSpan; }
    void setVertSpan(int span) { mVertSpan = span; }
    int getHorzSpan() const { return mHorzSpan; }
    void setHorzSpan(int span) { mHorzSpan = span; }
    double getPrecision() const { return mPrecision; }
    void setPrecision(double precision) { mPrecision = precision; }
    // A rounded number shows its precision whatever decimals of its own it has (4.375 at two
    // decimals shows 4.38): the figure another file states at those decimals.
    bool getRounded() const { return mRounded; }
    void setRounded(bool on) { mRounded = on; }

private:
    bool mBorder = true;
    bool mRounded = false;
    bool mBold = false;
    int mVertSpan = 0; // extra rows below the cell
    int mHorzSpan = 0; // extra columns to the right
    double mPrecision = -1.0;
};

class KV_EXPORT QzUiTCell {
public:
    QzUiTCell() = default;
    QzUiTCell(const VARIANT& value) : mValue(value) {}
    QzUiTCell(const QzUiTCell&) = default;
    QzUiTCell& operator=(const QzUiTCell&) = default;
    virtual ~QzUiTCell() = default;
    _variant_t getValue() const { return mValue; }
    void setValue(const VARIANT& value) { mValue = value; }
    QzUiTCellStyle& getStyle() { return mStyle; }
    const QzUiTCellStyle& getStyle() const { return mStyle; }
    void setStyle(const QzUiTCellStyle& style) { mStyle = style; }
    // The destination address of the cell's top-left corner; formulas read it.
    CString getTopLeft() const { return mTopLeft; }
    void setTopLeft(const CString& address) { mTopLeft = address; }

private:
    _variant_t mValue;
    CString mTopLeft;
    QzUiTCellStyle mStyle;
};

// A cell named by a row path (relative to the evaluating row) and a column path.
class KV_EXPORT QzUiTCellRef {
public:
    QzUiTCellRef() = default;
    QzUiTCellRef(const CString& row, const CString& column) : row(row), column(column) {}
    QzUiTCellRef(const QzUiTCellRef&) = default;
    QzUiTCellRef& operator=(const QzUiTCellRef&) = default;
    virtual ~QzUiTCellRef() = default;
    CString row;
    CString column;
};

// "=" followed by the operand cells' addresses joined by the operator; the
// operand's row path may hold "*" for every sub-row.
class KV_EXPORT QzUiTFormula {
public:
    QzUiTFormula() = default;
    QzUiTFormula(const QzUiTCellRef& target, const CString& op, const QzUiTCellRef& operand)
        : mTarget(target), mOperator(op), mOperand(operand) {}
    QzUiTFormula(const QzUiTFormula&) = default;
    QzUiTFormula& operator=(const QzUiTFormula&) = default;
    virtual ~QzUiTFormula() = default;
    const QzUiTCellRef& getTarget() const { return mTarget; }
    void setTarget(const QzUiTCellRef& target) { mTarget = target; }
    const QzUiTCellRef& getOperand() const { return mOperand; }
    // Kept for callers; the operand is given at construction.
    void setOperand(const QzUiTCellRef&) {}
    const CString& getOperator() const { return mOperator; }
    void setOperator(const CString& op) { mOperator = op; }

private:
    QzUiTCellRef mTarget;
    CString mOperator;
    QzUiTCellRef mOperand;
};

class KV_EXPORT QzUiTGenericContainer {
public:
    explicit QzUiTGenericContainer(const CString& label) : mLabel(label) {}
    QzUiTGenericContainer(const QzUiTGenericContainer&) = default;
    QzUiTGenericContainer& operator=(const QzUiTGenericContainer&) = default;
    virtual ~QzUiTGenericContainer() = default;
    CString getLabel() const { return mLabel; }
    void setLabel(const CString& label) { mLabel = label; }
    QzUiTGenericContainer* getParent() const { return mParent; }
    void setParent(QzUiTGenericContainer* parent) { mParent = parent; }

private:
    CString mLabel;
    QzUiTGenericContainer* mParent = nullptr; // not owned
};

class KV_EXPORT QzUiTUtilities {
public:
    // The text before the first separator, removed with the separator from
    // `path`; empty, `path` unchanged, when there is no separator.
    static CString sectionString(CString& path, const CString& separator);
    static const CString Separator;
};

// ---- columns

class KV_EXPORT QzUiTGenericColumn : public QzUiTGenericContainer {
public:
    QzUiTGenericColumn(const CString& label, const CString& labelLook, QzUiTComplexColumn* parent);
    virtual QzUiTComplexColumn* getComplexColumn() = 0;
    virtual long long getHorizontalExtent() const = 0;
    virtual QzUiTGenericColumn* getSubColumn(const CString& path) = 0;
    virtual long long getDepth() const = 0;
    virtual void flushHead(QzUiTOutputImpl& sink, const long long& row, long long& column,
                           const long long& bottom) const = 0;
    // A copy of the column and everything below it.
    virtual QzUiTGenericColumn* clone() const = 0;

    long long getRealHorizontalPosition() const { return mPosition; }
    void setHorizontalPosition(long long position) { mPosition = position; }
    // The position among all output columns of the table, from 0.
    long long getHorizontalPosition() const;
    CString getLabelLook() const { return mLabelLook; }

protected:
    void writeHead(QzUiTOutputImpl& sink, const QzUiTPosition& topLeft, const QzUiTPosition& bottomRight) const;

private:
    long long mPosition = 0; // relative to the parent column
    CString mLabelLook;
};

class KV_EXPORT QzUiTSimpleColumn : public QzUiTGenericColumn {
public:
    QzUiTSimpleColumn(const CString& label, const CString& labelLook);
    QzUiTComplexColumn* getComplexColumn() override { return nullptr; }
    long long getHorizontalExtent() const override { return 1; }
    QzUiTGenericColumn* getSubColumn(const CString& path) override;
    long long getDepth() const override { return 1; }
    void flushHead(QzUiTOutputImpl& sink, const long long& row, long long& column,
                   const long long& bottom) const override;
    QzUiTGenericColumn* clone() const override;
};

class KV_EXPORT QzUiTComplexColumn : public QzUiTGenericColumn {
public:
    QzUiTComplexColumn(const CString& label, const CString& labelLook);
    QzUiTComplexColumn(const QzUiTComplexColumn& other);
    QzUiTComplexColumn& operator=(const QzUiTComplexColumn&) = delete;
    ~QzUiTComplexColumn() override;
    QzUiTComplexColumn* getComplexColumn() override { return this; }
    long long getHorizontalExtent() const override;
    QzUiTGenericColumn* getSubColumn(const CString& path) override;
    long long getDepth() const override;
    void flushHead(QzUiTOutputImpl& sink, const long long& row, long long& column,
                   const long long& bottom) const override;
    QzUiTGenericColumn* clone() const override;

    // Takes ownership; moves the later siblings one place to the right.
    void addColumn(QzUiTGenericColumn* column);
    std::vector<QzUiTGenericColumn*> getAllSubColumns() const { return mSubColumns; }

private:
    std::vector<QzUiTGenericColumn*> mSubColumns;
};

// ---- rows

class KV_EXPORT QzUiTGenericRow : public QzUiTGenericContainer {
public:
    // A row under a complex parent is attached to it; a label column that is
    // found receives the label as a text cell.
    QzUiTGenericRow(const CString& label, QzUiTTable* table, const CString& labelColumn, QzUiTGenericRow* parent);
    QzUiTGenericRow(const QzUiTGenericRow&) = default;
    QzUiTGenericRow& operator=(const QzUiTGenericRow&) = default;

    virtual QzUiTComplexRow* getComplexRow() = 0;
    virtual long long getVerticalExtent() const = 0;
    virtual QzUiTGenericRow* getSubRow(const CString& path) = 0;
    virtual bool flush(QzUiTOutputImpl& sink, const long long& row, const long long& column);
    // A copy of the row and everything below it, for the given table and parent.
    virtual QzUiTGenericRow* clone(QzUiTTable* table, QzUiTGenericContainer* parent) const = 0;

    bool addCell(const CString& columnPath, QzUiTCell cell);
    bool addCell(const long long& position, const QzUiTCell& cell);
    bool setCell(const CString& columnPath, const QzUiTCell& cell);
    bool setCell(const long long& position, const QzUiTCell& cell);
    bool getCell(const long long& position, QzUiTCell& cell) const;
    bool getCell(const CString& rowPath, const CString& columnPath, QzUiTCell& cell);
    // Kept for callers: a single label names no cell of its own.
    bool getCell(const CString&, QzUiTCell&) const { return false; }
    void setAllowBorders(bool on) { mAllowBorders = on; }
    void setAllWithBold(bool on) { mAllWithBold = on; }
    void setBorderAround(bool on) { mBorderAround = on; }
    // Kept for callers; the label column is given at construction.
    void setLabelPosition(const CString&) {}
    long long getLabelPosition() const { return mLabelPosition; }
    QzUiTTable* getTable() const { return mTable; }
    const std::map<long long, QzUiTCell>& cells() const { return mCells; }

protected:
    void rebind(QzUiTTable* table, QzUiTGenericContainer* parent);

private:
    std::map<long long, QzUiTCell> mCells; // by absolute column position
    long long mLabelPosition = 0;
    bool mAllowBorders = true;
    bool mAllWithBold = false;
    bool mBorderAround = false;
    QzUiTTable* mTable = nullptr; // not owned
};

class KV_EXPORT QzUiTSimpleRow : public QzUiTGenericRow {
public:
    QzUiTSimpleRow(const CString& label, QzUiTTable* table, const CString& labelColumn, QzUiTGenericRow* parent);
    QzUiTComplexRow* getComplexRow() override { return nullptr; }
    long long getVerticalExtent() const override { return 1; }
    QzUiTGenericRow* getSubRow(const CString& path) override;
    QzUiTGenericRow* clone(QzUiTTable* table, QzUiTGenericContainer* parent) const override;
};

// Written without frames and in bold.
class KV_EXPORT QzUiTFootnoteRow : public QzUiTSimpleRow {
public:
    QzUiTFootnoteRow(const CString& label, QzUiTTable* table, const CString& labelColumn, QzUiTGenericRow* parent);
    QzUiTGenericRow* clone(QzUiTTable* table, QzUiTGenericContainer* parent) const override;
};

class KV_EXPORT QzUiTComplexRow : public QzUiTGenericRow {
public:
    // The fifth argument is not used; callers pass null.
    QzUiTComplexRow(const CString& label, QzUiTTable* table, const CString& labelColumn, QzUiTGenericRow* parent,
                    QzUiTComplexRow* unused = nullptr);
    QzUiTComplexRow(const QzUiTComplexRow&) = delete;
    QzUiTComplexRow& operator=(const QzUiTComplexRow&) = delete;
    ~QzUiTComplexRow() override;
    QzUiTComplexRow* getComplexRow() override { return this; }
    long long getVerticalExtent() const override;
    QzUiTGenericRow* getSubRow(const CString& path) override;
    bool flush(QzUiTOutputImpl& sink, const long long& row, const long long& column) override;
    QzUiTGenericRow* clone(QzUiTTable* table, QzUiTGenericContainer* parent) const override;

    // Takes ownership.
    void addRow(QzUiTGenericRow* row);
    std::vector<QzUiTGenericRow*> getAllSubRows() const { return mSubRows; }

protected:
    // Copies the row's own part and clones the sub-rows for the given table.
    void copyFrom(const QzUiTComplexRow& other, QzUiTTable* table, QzUiTGenericContainer* parent);

private:
    std::vector<QzUiTGenericRow*> mSubRows;
};

// A complex row whose formulas fill a row written below its sub-rows.
class KV_EXPORT QzUiTComplexWithFormula : public QzUiTComplexRow {
public:
    // Takes ownership of the formula row.
    QzUiTComplexWithFormula(const CString& label, QzUiTTable* table, const CString& labelColumn,
                            QzUiTGenericRow* parent, QzUiTComplexRow* formulaRow);
    ~QzUiTComplexWithFormula() override;
    long long getVerticalExtent() const override;
    bool flush(QzUiTOutputImpl& sink, const long long& row, const long long& column) override;
    QzUiTGenericRow* clone(QzUiTTable* table, QzUiTGenericContainer* parent) const override;
    void addFormula(const QzUiTFormula& formula) { mFormulas.push_back(formula); }
    QzUiTComplexRow* getFormulaRow() const { return mFormulaRow; }

private:
    void processFormulas();
    CString interpret(const CString& op, const CString& rowPattern, const CString& columnPath);
    std::vector<CString> expandRow(const CString& rowPattern);

    std::vector<QzUiTFormula> mFormulas;
    QzUiTComplexRow* mFormulaRow = nullptr; // owned
};

// ---- the table

class KV_EXPORT QzUiTTable : public QzUiTGenericContainer {
public:
    explicit QzUiTTable(const CString& title = CString());
    // Copies duplicate every column and row.
    QzUiTTable(const QzUiTTable& other);
    QzUiTTable& operator=(const QzUiTTable& other);
    ~QzUiTTable() override;

    // Take ownership.
    void addColumn(QzUiTGenericColumn* column);
    void addRow(QzUiTGenericRow* row);
    QzUiTGenericColumn* getColumn(const CString& path) const;
    long long getColumnPosition(const CString& path) const;
    std::vector<QzUiTGenericColumn*> getAllColumns() const { return mColumns; }
    // A top-level row R is named "R|R", its sub-row S "R|S".
    QzUiTGenericRow* getRow(const CString& path);
    bool setCell(const CString& columnPath, const CString& rowPath, const QzUiTCell& cell);
    bool getCell(const CString& columnPath, const CString& rowPath, QzUiTCell& cell);
    void setColumnPrecision(const CString& label, const double& precision);
    double getColumnPrecision(const CString& label) const;
    // Whether the numbers the column precisions format are rounded to them (see
    // QzUiTCellStyle::getRounded), but for the columns `keptAsDrawn` names, which keep a figure's
    // own few decimals more (a dimension: a wall of 0.365 at two decimals shows 0.365); kept by
    // clear() and by copies.
    void setRoundsToPrecision(bool on, std::set<CString> keptAsDrawn = {}) {
        mRoundsToPrecision = on;
        mKeptAsDrawn = std::move(keptAsDrawn);
    }
    bool roundsToPrecision() const { return mRoundsToPrecision; }
    bool roundsColumn(const CString& label) const { return mRoundsToPrecision && mKeptAsDrawn.count(label) == 0; }
    void setStartPosition(const QzUiTPosition& position) { mStart = position; }
    QzUiTPosition getStartPosition() const { return mStart; }
    // Deletes rows and columns and empties the title; start and precisions stay.
    void clear();
    // Writes title, heads, rows and the frame around them; always true.
    bool flush(QzUiTOutputImpl& sink);
    long long getHorizontalExtent() const;
    long long getMaxColumnDepth() const;

private:
    void flushHeader(QzUiTOutputImpl& sink, long long& row);
    void flushColumnHeads(QzUiTOutputImpl& sink, long long& row, const long long& column);
    void flushRows(QzUiTOutputImpl& sink, long long& row, long long& column);
    void copyFrom(const QzUiTTable& other);

    QzUiTPosition mStart;
    std::vector<QzUiTGenericColumn*> mColumns;
    std::vector<QzUiTGenericRow*> mRows;
    std::map<CString, double> mColumnPrecisions;
    bool mRoundsToPrecision = false;
    std::set<CString> mKeptAsDrawn;
};

// The destination of a flush. Ranges are absolute, both corners included.
class KV_EXPORT QzUiTOutputImpl {
public:
    QzUiTOutputImpl() = default;
    QzUiTOutputImpl(const QzUiTOutputImpl&) = default;
    QzUiTOutputImpl& operator=(const QzUiTOutputImpl&) = default;
    virtual ~QzUiTOutputImpl() = default;
    // `value` belongs to the sink. Precision -1 is no number format, -99 marks
    // the head of a column under a complex column.
    virtual bool writeValue(const QzUiTPosition& topLeft, const QzUiTPosition& bottomRight, VARIANT value,
                            double precision, bool border, bool bold) = 0;
    // `cell` is a copy made for this call.
    virtual bool writeCell(const QzUiTPosition& topLeft, const QzUiTPosition& bottomRight, QzUiTCell& cell) = 0;
    virtual bool writeBorderAround(const QzUiTPosition& topLeft, const QzUiTPosition& bottomRight) = 0;
};
