// The lines of a floor area's table and their order.
#include "ZevaFloorAreaTable.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numeric>

#include "ZevaBaseDb/QzDbUtils.h"

namespace zq::floortable {

CString percentText(double percent, int decimals) {
    CString text;
    if (QzDbUtils::shownText(decimals, percent, text, false) != Korv::eOk) text.Empty();
    return text;
}

namespace {
// The number a value text shows, when the text is a plain decimal number ("185.42", "185,42").
bool shownNumber(const CString& text, double& value) {
    CString plain = text;
    plain.Trim();
    plain.Replace(L',', L'.');
    if (plain.IsEmpty()) return false;
    wchar_t* end = nullptr;
    value = std::wcstod(plain.GetString(), &end);
    return end != nullptr && *end == L'\0';
}
} // namespace

std::vector<Line> composeLines(const Parts& parts, const Format& format, const Labels& labels,
                               const AreaWriter& writeArea) {
    const int partCount = format.rules2016 ? 2 : 3;
    const wchar_t* letters = format.rules2016 ? L"RS" : L"abc";
    const double* groups[3] = {parts.gross, parts.construction, parts.net};
    const CString* names[3] = {&labels.gross, &labels.construction, &labels.net};

    // Converted parts and totals; imperial values are rounded to the area
    // precision (the gross total and every part) before they are written.
    double converted[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    double totals[3] = {0, 0, 0};
    for (int g = 0; g < 3; ++g)
        for (int p = 0; p < partCount; ++p) {
            converted[g][p] = groups[g][p] * format.areaFactor;
            totals[g] += converted[g][p];
        }
    const bool roundImperial = !format.metric && format.roundingType == 0;
    auto rounded = [&](double v) { return roundImperial ? QzDbUtils::shownValue(v, format.areaPrecision) : v; };

    const double gross = totals[0];
    CString shownTotals[3];
    std::vector<Line> lines;
    lines.reserve(kFieldCount);
    int field = 0;
    for (int g = 0; g < 3; ++g) {
        const double shown = g == 0 ? rounded(totals[g]) : totals[g];
        shownTotals[g] = writeArea(shown);
        CString text;
        text.Format(L"%s %s: %s", names[g]->GetString(), labels.suffix.GetString(), shownTotals[g].GetString());
        lines.push_back({text, field++});
        double percent = 0.0;
        if (gross != 0.0) percent = g == 0 ? 100.0 : 100.0 * totals[g] / gross;
        text.Format(L"%s %%: %s%%", names[g]->GetString(), percentText(percent, format.percentDecimals).GetString());
        lines.push_back({text, field++});
    }
    for (int g = 0; g < 3; ++g) {
        for (int p = 0; p < partCount; ++p) {
            CString text;
            text.Format(format.rules2016 ? L"%s (%c) %s: %s" : L"%s -%c %s: %s", names[g]->GetString(), letters[p],
                        labels.suffix.GetString(), writeArea(rounded(converted[g][p])).GetString());
            lines.push_back({text, field++});
        }
        // The 2016 rules have two parts: an empty line keeps the field numbering. The gross
        // group's line says what the printed net and construction areas add up to where that
        // misses the printed gross area: the three are measured and rounded apart.
        if (format.rules2016) lines.push_back({g == 0 ? sumLine(shownTotals, labels, writeArea) : CString(), field++});
    }
    return lines;
}

CString sumLine(const CString shownTotals[3], const Labels& labels, const AreaWriter& writeArea) {
    double gross = 0.0, construction = 0.0, net = 0.0;
    if (!shownNumber(shownTotals[0], gross) || !shownNumber(shownTotals[1], construction) ||
        !shownNumber(shownTotals[2], net))
        return CString();
    const CString parts = writeArea(net + construction);
    double sum = 0.0;
    if (!shownNumber(parts, sum) || std::fabs(sum - gross) <= 1e-9 * std::max(1.0, std::fabs(gross))) return CString();
    CString text;
    text.Format(L"%s + %s %s: %s %s", labels.net.GetString(), labels.construction.GetString(),
                labels.suffix.GetString(), parts.GetString(), labels.measuredApart.GetString());
    return text;
}

std::vector<int> listingOrder(const std::vector<int>& orders) {
    std::vector<int> positions(orders.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](int a, int b) { return orders[static_cast<size_t>(a)] < orders[static_cast<size_t>(b)]; });
    return positions;
}

bool splitLabelValue(const CString& text, CString& label, CString& value) {
    const int at = text.FindOneOf(L"0123456789");
    if (at <= 0) return false;
    label = text.Left(at);
    value = text.Mid(at);
    return true;
}

} // namespace zq::floortable
