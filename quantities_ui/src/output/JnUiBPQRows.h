#pragma once
// What the building-part sheet writers share beyond the public output: value
// conversions that raise the conversion error, the ply-grouped row scheme of
// walls, slabs and roof slabs, and the multi-line sub-rows of blocks.
#include <functional>
#include <vector>

#include "ZevaQuantitiesUi/JnUiBPQOutput.h"
#include "ZevaQuantitiesUi/JnUiTXLOutput.h"
#include "kvcom/oleauto.h"

// A text of the plug-in's resource module.
inline CString bpqText(unsigned id) { return JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesUi", id); }

// The text of a value by the automation coercion; a value without a text form
// raises the conversion error.
inline CString bpqValueText(const VARIANT& value) {
    if (value.vt == VT_BSTR) return CString(value.bstrVal != nullptr ? value.bstrVal : L"");
    _variant_t text;
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) throw _com_error(DISP_E_TYPEMISMATCH);
    return CString(text.bstrVal != nullptr ? text.bstrVal : L"");
}

template <typename T>
T bpqConverted(const VARIANT& value, VARTYPE type) {
    _variant_t out;
    if (FAILED(VariantChangeType(&out, &value, 0, type))) throw _com_error(DISP_E_TYPEMISMATCH);
    switch (type) {
    case VT_BOOL: return static_cast<T>(out.boolVal != VARIANT_FALSE ? 1 : 0);
    case VT_I2: return static_cast<T>(out.iVal);
    case VT_I4: return static_cast<T>(out.lVal);
    default: return static_cast<T>(out.dblVal);
    }
}
inline double bpqDouble(const VARIANT& v) { return bpqConverted<double>(v, VT_R8); }

/// An amount as the column `key` of `table` shows it, which is what every sum adds, so that the
/// rows read back add up to their sums.
inline double bpqShown(const QzUiTTable& table, const CString& key, double v) {
    return JnUiTXLOutput::shownNumber(v, table.getColumnPrecision(key), table.roundsColumn(key));
}
inline bool bpqBool(const VARIANT& v) { return bpqConverted<short>(v, VT_BOOL) != 0; }
inline short bpqShort(const VARIANT& v) { return bpqConverted<short>(v, VT_I2); }

/// The integer a text begins with (leading blanks and a sign allowed); 0 when
/// it begins with no digits.
int bpqLeadingInteger(const CString& text);

/// Where a sub-area leaf's cell goes.
enum class BpqCellPlace { SubArea, Ply, PlyAndSubArea, Entity, None };

/// One leaf of a sub-area as the ply scheme hands it to the writer.
struct BpqSubAreaLeaf {
    const CString& key;
    _variant_t& value;
    int subAreaIndex; ///< among the ply's children
    /// Per ply: the sub-area id the writer read last, whether areas and volumes count.
    int& idNumber;
    bool& areaCounts;
    bool& volumeCounts;
    /// Per sub-area: subtracted, VOB area (or surface) and VOB volume.
    bool subtract;
    bool& vobArea;
    bool& vobVolume;
    /// The ply's records in the style group, the story and the sheet.
    JnUiQntPlyTotals* records[3];
    double& cumulatedPrice; ///< of the entity
    QzUiTComplexRow& plyRow;
    QzUiTSimpleRow& subAreaRow;
    /// The sheet's table: a sum adds the amount as the leaf's column shows it.
    const QzUiTTable* table = nullptr;
    double shown(double v) const { return table != nullptr ? bpqShown(*table, key, v) : v; }
    void addToSum(int index, double v) const {
        const double s = shown(v);
        for (JnUiQntPlyTotals* r : records) r->sums[index] += s;
    }
    /// A ply's price: into the ply sum `index` and the entity's cumulated price, each as its
    /// column shows it.
    void addPlyPrice(int index, double v) const {
        addToSum(index, v);
        cumulatedPrice += shown(v);
    }
    /// Adds the amount to the sums when they count it; an amount they leave out (an opening
    /// that VOB does not deduct) shows "---", so that each column adds up to its totals.
    void countOrMark(int index, double v, bool counted) const {
        if (counted) addToSum(index, v);
        else if (v != 0.0) value = _variant_t(L"---");
    }
};

/// The particulars of a sheet whose entities hold plies and sub-areas, with
/// ply totals in place of the plain total rows.
struct BpqPlyScheme {
    CString totalStyleText;         ///< "_Style" cell of a style or story block's first row
    const wchar_t* sumKeys[7] = {}; ///< the columns of the seven ply sums (null: not written)
    bool plyNumberFromOne = false;  ///< a ply without index is numbered from 1, else from 0
    bool framedSheetTotal = false;
    bool priceOfferOnPlyRow = false; ///< the empty "_WPTotalPerPlies" cell goes to the ply row
    /// The writer's rule for one leaf of a sub-area (after "_Operator", the
    /// ply's work-position keys and the first sub-area's "_PlyIndex").
    std::function<BpqCellPlace(BpqSubAreaLeaf&)> subAreaLeaf;
};

/// Writes the ply-grouped rows of `node` into `table`.
void bpqWritePlyRows(JnUiBPQOutput& output, QzUiTTable* table, QzAttrNode* node, const BpqPlyScheme& scheme);

/// The multi-line sub-rows of one record row (detail components, attributes).
class BpqMultiLineRows {
public:
    BpqMultiLineRows(QzUiTTable* table, QzUiTComplexRow& record) : mTable(table), mRecord(record) {}
    /// True when the leaf is one of the multi-line keys (it is then handled).
    bool handle(const CString& key, const VARIANT& value, bool components, bool attributes);

private:
    void components(const CString& key, const CString& text);
    void attributes(const CString& key, const CString& text);
    QzUiTTable* mTable;
    QzUiTComplexRow& mRecord;
    std::vector<QzUiTSimpleRow*> mComponents;
    std::vector<QzUiTSimpleRow*> mAttributes;
};

class ZevaIfRefurbish;

/// How the refurbishment service decorates a group label: the prefix or the
/// suffix of the object's state, then the reuse mark of a flagged object.
/// Without the service nothing changes.
class BpqRefurbishDecoration {
public:
    explicit BpqRefurbishDecoration(ZevaIfRefurbish* service);
    CString apply(const CString& name, const KvDbObjectId& id) const;
    bool active() const { return mService != nullptr; }

private:
    ZevaIfRefurbish* mService;
    bool mPrefixFirst[3] = {false, false, false}; ///< existing, demolition, new
    CString mPrefix[3], mSuffix[3];
    CString mReusedMark;
};
