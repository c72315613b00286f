#pragma once
/// \file The lines of a floor area's DIN 277 table: their texts from the
/// area parts and the drawing's formatting rules, the order in which the
/// table lists them, and how a label-and-value line is split into its two
/// columns. Nothing here draws or opens objects.
#include <functional>

#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include <vector>

#include "mfcx/CString.h"

class KvDbDatabase;
class ZevaDbFloorArea;

namespace zq::floortable {

/// The fifteen stamp fields of a floor area's table.
constexpr int kFieldCount = 15;

/// The areas of a floor area by area class: a, b, c under the earlier rules,
/// R and S (the first two) under the 2016 rules; in drawing units squared.
struct Parts {
    double gross[3] = {0, 0, 0};
    double construction[3] = {0, 0, 0};
    double net[3] = {0, 0, 0};
};

/// How the values are written.
struct Format {
    bool rules2016 = true;
    /// Decimals of every percentage.
    int percentDecimals = 2;
    /// 0: plain decimals; otherwise the rounding rule applied to the step in `precision`.
    int roundingType = 0;
    /// Decimals when the rounding type is 0, else the rounding step.
    double precision = 2.0;
    /// The drawing's area precision (imperial values are rounded to it).
    int areaPrecision = 2;
    /// Metric: values become square metres and are written by `metricText`;
    /// otherwise square feet written by `imperialText`.
    bool metric = true;
    /// Drawing units squared to square metres (metric) or to square feet.
    double areaFactor = 1.0;
};

/// The labels of the three totals (gross, construction, net) and the area suffix; the
/// remark after a net plus construction area that misses the gross area.
struct Labels {
    CString gross, construction, net;
    CString suffix;
    CString measuredApart;
};

/// One line of the table: its text (empty for the place holders of the 2016
/// rules) and the stamp field that measures and draws it.
struct Line {
    CString text;
    int field = 0;
};

/// Writes an area value (square metres or square feet) as the table shows it.
using AreaWriter = std::function<CString(double value)>;

/// The formatting rules of a drawing: its settings object (percentage
/// decimals, rounding, rule set; a drawing without one follows the 2016 rules)
/// and its drawing setup (unit system and unit). False when the drawing setup
/// does not open.
ZEVA_QNTDB_API bool readFormat(KvDbDatabase* db, Format& format);
/// The labels of the rule set (loaded once per process) and the area suffix
/// (read on every call; every "$" becomes a blank).
ZEVA_QNTDB_API Labels readLabels(bool rules2016);
/// The stored area parts of a floor area (open for read) under the rule set.
/// With `entryDecimals` 0 or more each entry is added as the lists print it, rounded to
/// that many decimals, so that a part is the sum of its printed entries.
ZEVA_QNTDB_API Parts partsOf(const ZevaDbFloorArea& floor, bool rules2016, int entryDecimals = -1);

/// The fifteen lines in field order: three totals with their percentages,
/// then the parts of gross, construction and net area (under the 2016 rules
/// two parts and an empty line each; the gross group's line is `sumLine`).
ZEVA_QNTDB_API std::vector<Line> composeLines(const Parts& parts, const Format& format, const Labels& labels,
                                              const AreaWriter& writeArea);

/// Where the printed net and construction totals (plain decimal texts, `shownTotals` gross,
/// construction, net) do not add up to the printed gross total: "NRF + KGF m²: 185.40" and the
/// remark, the sum written by `writeArea`; else, and for texts that are no plain number, empty.
ZEVA_QNTDB_API CString sumLine(const CString shownTotals[3], const Labels& labels, const AreaWriter& writeArea);

/// The percentage text: the value with `decimals` decimals and "." as separator.
ZEVA_QNTDB_API CString percentText(double percent, int decimals);

/// The positions of recorded lines in the order the table lists them:
/// ascending order numbers, lines of equal numbers in the order they were
/// recorded. Order numbers need not be a permutation of the line indexes.
ZEVA_QNTDB_API std::vector<int> listingOrder(const std::vector<int>& orders);

/// Splits a label-and-value line at its first digit when that is not the
/// first character: the label before it and the value from it. False (both
/// left untouched) when the line has no such digit.
ZEVA_QNTDB_API bool splitLabelValue(const CString& text, CString& label, CString& value);

} // namespace zq::floortable
