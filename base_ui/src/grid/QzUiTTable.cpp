// The report table: lookups by label path, positions, cells and the flush
// into an output sink.
#include "ZevaBaseUi/QzUiTTable.h"

#include <algorithm>

const CString QzUiTUtilities::Separator(L"|");

CString QzUiTUtilities::sectionString(CString& path, const CString& separator) {
    const int at = separator.IsEmpty() ? -1 : path.Find(separator);
    if (at < 0) return CString();
    CString first = path.Left(at);
    path = path.Mid(at + separator.GetLength());
    return first;
}

namespace {

// Splits a copy of the path: the first section and the rest; an empty first
// section means that the path is a single label.
struct Split {
    explicit Split(const CString& path) : rest(path) {
        first = QzUiTUtilities::sectionString(rest, QzUiTUtilities::Separator);
    }
    bool single() const { return first.IsEmpty(); }
    CString first;
    CString rest;
};

bool hasRange(const QzUiTPosition& a, const QzUiTPosition& b) { return b.getx() >= a.getx() && b.gety() >= a.gety(); }

bool takesColumnPrecision(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_DECIMAL:
    case VT_BSTR:
    case VT_LPSTR:
    case VT_VARIANT: return true;
    default: return false;
    }
}

template <class T>
void deleteAll(std::vector<T*>& list) {
    for (T* item : list) delete item;
    list.clear();
}

} // namespace

// ---- columns

QzUiTGenericColumn::QzUiTGenericColumn(const CString& label, const CString& labelLook, QzUiTComplexColumn* parent)
    : QzUiTGenericContainer(label), mLabelLook(labelLook) {
    setParent(parent);
}

long long QzUiTGenericColumn::getHorizontalPosition() const {
    auto* parent = dynamic_cast<QzUiTGenericColumn*>(getParent());
    return mPosition + (parent ? parent->getHorizontalPosition() : 0);
}

void QzUiTGenericColumn::writeHead(QzUiTOutputImpl& sink, const QzUiTPosition& topLeft,
                                   const QzUiTPosition& bottomRight) const {
    // A complex column without sub-columns covers no output column: no head.
    if (!hasRange(topLeft, bottomRight)) return;
    const double precision = dynamic_cast<QzUiTComplexColumn*>(getParent()) ? -99.0 : -1.0;
    _variant_t text(static_cast<const wchar_t*>(mLabelLook));
    sink.writeValue(topLeft, bottomRight, text.Detach(), precision, true, false);
}

QzUiTSimpleColumn::QzUiTSimpleColumn(const CString& label, const CString& labelLook)
    : QzUiTGenericColumn(label, labelLook, nullptr) {}

QzUiTGenericColumn* QzUiTSimpleColumn::getSubColumn(const CString& path) { return getLabel() == path ? this : nullptr; }

void QzUiTSimpleColumn::flushHead(QzUiTOutputImpl& sink, const long long& row, long long& column,
                                  const long long& bottom) const {
    writeHead(sink, QzUiTPosition(column + 1, row + 1), QzUiTPosition(column + 1, bottom + 1));
    column += 1;
}

QzUiTGenericColumn* QzUiTSimpleColumn::clone() const { return new QzUiTSimpleColumn(*this); }

QzUiTComplexColumn::QzUiTComplexColumn(const CString& label, const CString& labelLook)
    : QzUiTGenericColumn(label, labelLook, nullptr) {}

QzUiTComplexColumn::QzUiTComplexColumn(const QzUiTComplexColumn& other) : QzUiTGenericColumn(other) {
    for (const QzUiTGenericColumn* sub : other.mSubColumns) {
        QzUiTGenericColumn* copy = sub->clone();
        copy->setParent(this);
        mSubColumns.push_back(copy);
    }
}

QzUiTComplexColumn::~QzUiTComplexColumn() { deleteAll(mSubColumns); }

long long QzUiTComplexColumn::getHorizontalExtent() const {
    long long extent = 0;
    for (const QzUiTGenericColumn* sub : mSubColumns) extent += sub->getHorizontalExtent();
    return extent;
}

QzUiTGenericColumn* QzUiTComplexColumn::getSubColumn(const CString& path) {
    const Split split(path);
    if (split.single() && getLabel() == path) return this;
    for (QzUiTGenericColumn* sub : mSubColumns) {
        if (sub->getLabel() == split.first) return sub->getSubColumn(split.rest);
        if (sub->getLabel() == path) return sub->getSubColumn(path);
    }
    return nullptr;
}

long long QzUiTComplexColumn::getDepth() const {
    long long deepest = 0;
    for (const QzUiTGenericColumn* sub : mSubColumns) deepest = std::max(deepest, sub->getDepth());
    return 1 + deepest;
}

void QzUiTComplexColumn::flushHead(QzUiTOutputImpl& sink, const long long& row, long long& column,
                                   const long long& bottom) const {
    writeHead(sink, QzUiTPosition(column + 1, row + 1), QzUiTPosition(column + getHorizontalExtent(), row + 1));
    for (const QzUiTGenericColumn* sub : mSubColumns) sub->flushHead(sink, row + 1, column, bottom);
}

QzUiTGenericColumn* QzUiTComplexColumn::clone() const { return new QzUiTComplexColumn(*this); }

void QzUiTComplexColumn::addColumn(QzUiTGenericColumn* column) {
    if (!column) return;
    column->setParent(this);
    column->setHorizontalPosition(static_cast<long long>(mSubColumns.size()));
    mSubColumns.push_back(column);

    std::vector<QzUiTGenericColumn*> siblings;
    if (auto* table = dynamic_cast<QzUiTTable*>(getParent())) siblings = table->getAllColumns();
    else if (auto* parent = dynamic_cast<QzUiTComplexColumn*>(getParent())) siblings = parent->getAllSubColumns();
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end()) return;
    for (auto it = self + 1; it != siblings.end(); ++it)
        (*it)->setHorizontalPosition((*it)->getRealHorizontalPosition() + 1);
}

// ---- rows

QzUiTGenericRow::QzUiTGenericRow(const CString& label, QzUiTTable* table, const CString& labelColumn,
                                 QzUiTGenericRow* parent)
    : QzUiTGenericContainer(label), mTable(table) {
    setParent(parent);
    if (table && !labelColumn.IsEmpty()) {
        mLabelPosition = table->getColumnPosition(labelColumn);
        if (mLabelPosition != -1 && !label.IsEmpty()) {
            QzUiTCell cell;
            cell.setValue(_variant_t(static_cast<const wchar_t*>(label)));
            addCell(mLabelPosition, cell);
        }
    }
    if (parent && parent->getComplexRow()) parent->getComplexRow()->addRow(this);
}

void QzUiTGenericRow::rebind(QzUiTTable* table, QzUiTGenericContainer* parent) {
    mTable = table;
    setParent(parent);
}

bool QzUiTGenericRow::addCell(const long long& position, const QzUiTCell& cell) {
    return mCells.emplace(position, cell).second;
}

bool QzUiTGenericRow::addCell(const CString& columnPath, QzUiTCell cell) {
    if (!mTable) return false;
    const long long position = mTable->getColumnPosition(columnPath);
    if (position == -1) return false;
    const double precision = mTable->getColumnPrecision(columnPath);
    if (takesColumnPrecision(cell.getValue().vt) && precision != -1.0) {
        cell.getStyle().setPrecision(precision);
        cell.getStyle().setRounded(mTable->roundsColumn(columnPath));
    }
    addCell(position, cell);
    return true;
}

bool QzUiTGenericRow::setCell(const long long& position, const QzUiTCell& cell) {
    const auto it = mCells.find(position);
    if (it == mCells.end()) return false;
    it->second = cell;
    return true;
}

bool QzUiTGenericRow::setCell(const CString& columnPath, const QzUiTCell& cell) {
    if (!mTable) return false;
    const long long position = mTable->getColumnPosition(columnPath);
    if (position == -1) return false;
    const double precision = mTable->getColumnPrecision(columnPath);
    if (precision < 0.0) return setCell(position, cell);
    QzUiTCell copy(cell);
    copy.getStyle().setPrecision(precision);
    copy.getStyle().setRounded(mTable->roundsColumn(columnPath));
    return setCell(position, copy);
}

bool QzUiTGenericRow::getCell(const long long& position, QzUiTCell& cell) const {
    const auto it = mCells.find(position);
    if (it == mCells.end()) return false;
    cell = it->second;
    return true;
}

bool QzUiTGenericRow::getCell(const CString& rowPath, const CString& columnPath, QzUiTCell& cell) {
    QzUiTGenericRow* row = getSubRow(rowPath);
    if (!row || !mTable) return false;
    const long long position = mTable->getColumnPosition(columnPath);
    if (position == -1) return false;
    row->getCell(position, cell);
    return true;
}

bool QzUiTGenericRow::flush(QzUiTOutputImpl& sink, const long long& row, const long long& column) {
    const long long height = getVerticalExtent();
    for (const auto& [position, stored] : mCells) {
        const QzUiTPosition topLeft(column + position, row);
        QzUiTPosition bottomRight(column + position, row + height - 1);
        QzUiTCell copy(stored);
        if (!mAllowBorders) copy.getStyle().setBorder(false);
        if (mAllWithBold) copy.getStyle().setBold(true);
        const QzUiTCellStyle& style = copy.getStyle();
        if (style.getVertSpan() >= 0 && style.getHorzSpan() >= 0)
            bottomRight.set(bottomRight.getx() + style.getHorzSpan(), bottomRight.gety() + style.getVertSpan());
        sink.writeCell(topLeft, bottomRight, copy);
    }
    // The frame needs the table's width; a row without table has none.
    if (mBorderAround && mTable) {
        const long long width = mTable->getHorizontalExtent();
        const QzUiTPosition topLeft(column, row);
        const QzUiTPosition bottomRight(column + width - 1, row + height - 1);
        if (hasRange(topLeft, bottomRight)) sink.writeBorderAround(topLeft, bottomRight);
    }
    return true;
}

QzUiTSimpleRow::QzUiTSimpleRow(const CString& label, QzUiTTable* table, const CString& labelColumn,
                               QzUiTGenericRow* parent)
    : QzUiTGenericRow(label, table, labelColumn, parent) {}

QzUiTGenericRow* QzUiTSimpleRow::getSubRow(const CString& path) { return getLabel() == path ? this : nullptr; }

QzUiTGenericRow* QzUiTSimpleRow::clone(QzUiTTable* table, QzUiTGenericContainer* parent) const {
    auto* copy = new QzUiTSimpleRow(*this);
    copy->rebind(table, parent);
    return copy;
}

QzUiTFootnoteRow::QzUiTFootnoteRow(const CString& label, QzUiTTable* table, const CString& labelColumn,
                                   QzUiTGenericRow* parent)
    : QzUiTSimpleRow(label, table, labelColumn, parent) {
    setAllowBorders(false);
    setAllWithBold(true);
}

QzUiTGenericRow* QzUiTFootnoteRow::clone(QzUiTTable* table, QzUiTGenericContainer* parent) const {
    auto* copy = new QzUiTFootnoteRow(*this);
    copy->rebind(table, parent);
    return copy;
}

QzUiTComplexRow::QzUiTComplexRow(const CString& label, QzUiTTable* table, const CString& labelColumn,
                                 QzUiTGenericRow* parent, QzUiTComplexRow*)
    : QzUiTGenericRow(label, table, labelColumn, parent) {}

QzUiTComplexRow::~QzUiTComplexRow() { deleteAll(mSubRows); }

void QzUiTComplexRow::addRow(QzUiTGenericRow* row) {
    if (!row) return;
    row->setParent(this);
    mSubRows.push_back(row);
}

long long QzUiTComplexRow::getVerticalExtent() const {
    if (mSubRows.empty()) return 1;
    long long extent = 0;
    for (const QzUiTGenericRow* sub : mSubRows) extent += sub->getVerticalExtent();
    return extent;
}

QzUiTGenericRow* QzUiTComplexRow::getSubRow(const CString& path) {
    const Split split(path);
    if (split.single() && getLabel() == path) return this;
    for (QzUiTGenericRow* sub : mSubRows) {
        if (sub->getLabel() == split.first) return sub->getSubRow(split.rest);
        if (sub->getLabel() == path) return sub->getSubRow(path);
    }
    return nullptr;
}

bool QzUiTComplexRow::flush(QzUiTOutputImpl& sink, const long long& row, const long long& column) {
    bool result = QzUiTGenericRow::flush(sink, row, column);
    long long y = row;
    for (QzUiTGenericRow* sub : mSubRows) {
        result = sub->flush(sink, y, column) && result;
        if (result) y += sub->getVerticalExtent();
    }
    return result;
}

void QzUiTComplexRow::copyFrom(const QzUiTComplexRow& other, QzUiTTable* table, QzUiTGenericContainer* parent) {
    static_cast<QzUiTGenericRow&>(*this) = static_cast<const QzUiTGenericRow&>(other);
    rebind(table, parent);
    for (const QzUiTGenericRow* sub : other.mSubRows) mSubRows.push_back(sub->clone(table, this));
}

QzUiTGenericRow* QzUiTComplexRow::clone(QzUiTTable* table, QzUiTGenericContainer* parent) const {
    auto* copy = new QzUiTComplexRow(getLabel(), nullptr, CString(), nullptr);
    copy->copyFrom(*this, table, parent);
    return copy;
}

QzUiTComplexWithFormula::QzUiTComplexWithFormula(const CString& label, QzUiTTable* table, const CString& labelColumn,
                                                 QzUiTGenericRow* parent, QzUiTComplexRow* formulaRow)
    : QzUiTComplexRow(label, table, labelColumn, parent, nullptr), mFormulaRow(formulaRow) {}

QzUiTComplexWithFormula::~QzUiTComplexWithFormula() { delete mFormulaRow; }

long long QzUiTComplexWithFormula::getVerticalExtent() const {
    return QzUiTComplexRow::getVerticalExtent() + (mFormulaRow ? mFormulaRow->getVerticalExtent() : 0);
}

QzUiTGenericRow* QzUiTComplexWithFormula::clone(QzUiTTable* table, QzUiTGenericContainer* parent) const {
    QzUiTComplexRow* formulaRow = nullptr;
    if (mFormulaRow) formulaRow = static_cast<QzUiTComplexRow*>(mFormulaRow->clone(table, mFormulaRow->getParent()));
    auto* copy = new QzUiTComplexWithFormula(getLabel(), nullptr, CString(), nullptr, formulaRow);
    copy->copyFrom(*this, table, parent);
    copy->mFormulas = mFormulas;
    return copy;
}

bool QzUiTComplexWithFormula::flush(QzUiTOutputImpl& sink, const long long& row, const long long& column) {
    const bool result = QzUiTComplexRow::flush(sink, row, column);
    processFormulas();
    if (mFormulaRow) mFormulaRow->flush(sink, row + QzUiTComplexRow::getVerticalExtent(), column);
    return result;
}

void QzUiTComplexWithFormula::processFormulas() {
    for (const QzUiTFormula& formula : mFormulas) {
        if (!mFormulaRow) return;
        QzUiTGenericRow* target = mFormulaRow->getSubRow(formula.getTarget().row);
        if (!target) continue;
        QzUiTCell cell;
        target->getCell(formula.getTarget().column, cell);
        const CString text = interpret(formula.getOperator(), formula.getOperand().row, formula.getOperand().column);
        cell.setValue(_variant_t(static_cast<const wchar_t*>(text)));
        target->setCell(formula.getTarget().column, cell);
    }
}

CString QzUiTComplexWithFormula::interpret(const CString& op, const CString& rowPattern, const CString& columnPath) {
    CString result;
    for (const CString& rowPath : expandRow(rowPattern)) {
        QzUiTCell cell;
        if (!getCell(rowPath, columnPath, cell)) continue;
        const CString address = cell.getTopLeft();
        // An operand without address would leave "=+C5" behind.
        if (address.IsEmpty()) continue;
        if (result.IsEmpty()) result = CString(L"=") + address;
        else result += op + address;
    }
    return result;
}

std::vector<CString> QzUiTComplexWithFormula::expandRow(const CString& rowPattern) {
    std::vector<CString> paths;
    CString rest = rowPattern;
    QzUiTGenericRow* current = this;
    for (;;) {
        const CString first = QzUiTUtilities::sectionString(rest, QzUiTUtilities::Separator);
        const CString section = first.IsEmpty() ? rest : first;
        if (section == L"*") {
            if (QzUiTComplexRow* complex = current->getComplexRow()) {
                for (const QzUiTGenericRow* sub : complex->getAllSubRows()) {
                    CString path = rowPattern;
                    path.Replace(L"*", sub->getLabel());
                    paths.push_back(path);
                }
            } else {
                paths.push_back(current->getLabel());
            }
        } else {
            current = current->getSubRow(section);
            // A section that names no row ends the walk.
            if (!current) break;
        }
        if (first.IsEmpty()) break;
    }
    return paths;
}

// ---- the table

QzUiTTable::QzUiTTable(const CString& title) : QzUiTGenericContainer(title) {}

QzUiTTable::QzUiTTable(const QzUiTTable& other) : QzUiTGenericContainer(other) { copyFrom(other); }

QzUiTTable& QzUiTTable::operator=(const QzUiTTable& other) {
    if (this == &other) return *this;
    clear();
    QzUiTGenericContainer::operator=(other);
    copyFrom(other);
    return *this;
}

QzUiTTable::~QzUiTTable() {
    deleteAll(mRows);
    deleteAll(mColumns);
}

void QzUiTTable::copyFrom(const QzUiTTable& other) {
    setParent(nullptr);
    mStart = other.mStart;
    mColumnPrecisions = other.mColumnPrecisions;
    mRoundsToPrecision = other.mRoundsToPrecision;
    mKeptAsDrawn = other.mKeptAsDrawn;
    for (const QzUiTGenericColumn* column : other.mColumns) {
        QzUiTGenericColumn* copy = column->clone();
        copy->setParent(this);
        mColumns.push_back(copy);
    }
    for (const QzUiTGenericRow* row : other.mRows) mRows.push_back(row->clone(this, nullptr));
}

void QzUiTTable::addColumn(QzUiTGenericColumn* column) {
    if (!column) return;
    long long position = 0;
    if (!mColumns.empty()) position = mColumns.back()->getHorizontalPosition() + mColumns.back()->getHorizontalExtent();
    column->setHorizontalPosition(position);
    column->setParent(this);
    mColumns.push_back(column);
}

void QzUiTTable::addRow(QzUiTGenericRow* row) {
    if (row) mRows.push_back(row);
}

QzUiTGenericColumn* QzUiTTable::getColumn(const CString& path) const {
    const Split split(path);
    for (QzUiTGenericColumn* column : mColumns) {
        if (split.single()) {
            if (column->getLabel() == path) return column;
        } else if (column->getLabel() == split.first) {
            return column->getSubColumn(split.rest);
        }
    }
    return nullptr;
}

long long QzUiTTable::getColumnPosition(const CString& path) const {
    const QzUiTGenericColumn* column = getColumn(path);
    return column ? column->getHorizontalPosition() : -1;
}

QzUiTGenericRow* QzUiTTable::getRow(const CString& path) {
    const Split split(path);
    if (split.single()) return nullptr;
    for (QzUiTGenericRow* row : mRows)
        if (row->getLabel() == split.first) return row->getSubRow(split.rest);
    return nullptr;
}

bool QzUiTTable::setCell(const CString& columnPath, const CString& rowPath, const QzUiTCell& cell) {
    QzUiTGenericColumn* column = getColumn(columnPath);
    QzUiTGenericRow* row = getRow(rowPath);
    if (!column || !row) return false;
    row->setCell(column->getHorizontalPosition(), cell);
    return true;
}

bool QzUiTTable::getCell(const CString& columnPath, const CString& rowPath, QzUiTCell& cell) {
    QzUiTGenericColumn* column = getColumn(columnPath);
    QzUiTGenericRow* row = getRow(rowPath);
    if (!column || !row) return false;
    return row->getCell(column->getHorizontalPosition(), cell);
}

void QzUiTTable::setColumnPrecision(const CString& label, const double& precision) {
    mColumnPrecisions[label] = precision;
}

double QzUiTTable::getColumnPrecision(const CString& label) const {
    const auto it = mColumnPrecisions.find(label);
    return it == mColumnPrecisions.end() ? -1.0 : it->second;
}

void QzUiTTable::clear() {
    deleteAll(mRows);
    deleteAll(mColumns);
    setLabel(CString());
}

long long QzUiTTable::getHorizontalExtent() const {
    long long extent = 0;
    for (const QzUiTGenericColumn* column : mColumns) extent += column->getHorizontalExtent();
    return extent;
}

long long QzUiTTable::getMaxColumnDepth() const {
    long long depth = 0;
    for (const QzUiTGenericColumn* column : mColumns) depth = std::max(depth, column->getDepth());
    return depth;
}

void QzUiTTable::flushHeader(QzUiTOutputImpl& sink, long long& row) {
    if (getLabel().IsEmpty()) return;
    const QzUiTPosition topLeft(mStart.getx() + 1, mStart.gety() + 1);
    const QzUiTPosition bottomRight(mStart.getx() + getHorizontalExtent(), mStart.gety() + 1);
    if (hasRange(topLeft, bottomRight)) {
        _variant_t title(static_cast<const wchar_t*>(getLabel()));
        sink.writeValue(topLeft, bottomRight, title.Detach(), -1.0, true, false);
    }
    row = mStart.gety() + 1;
}

void QzUiTTable::flushColumnHeads(QzUiTOutputImpl& sink, long long& row, const long long& column) {
    const long long depth = getMaxColumnDepth();
    const long long bottom = row + depth - 1;
    long long x = column; // the heads advance their own copy
    for (const QzUiTGenericColumn* head : mColumns) head->flushHead(sink, row, x, bottom);
    row += depth;
}

void QzUiTTable::flushRows(QzUiTOutputImpl& sink, long long& row, long long& column) {
    row += 1;
    column += 1;
    for (QzUiTGenericRow* line : mRows) {
        line->flush(sink, row, column);
        row += line->getVerticalExtent();
    }
}

bool QzUiTTable::flush(QzUiTOutputImpl& sink) {
    long long row = mStart.gety();
    long long column = mStart.getx();
    flushHeader(sink, row);
    flushColumnHeads(sink, row, column);
    flushRows(sink, row, column);
    const QzUiTPosition topLeft(mStart.getx() + 1, mStart.gety() + 1);
    const QzUiTPosition bottomRight(mStart.getx() + getHorizontalExtent(), row - 1);
    // An empty table has no range to frame.
    if (hasRange(topLeft, bottomRight)) sink.writeBorderAround(topLeft, bottomRight);
    return true;
}
