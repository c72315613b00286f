/// \file Row selections and sums of the net-floor-area form: the rows of a
/// story by room number, the usage types and divisions that occur per height
/// class, and the reduced areas by usage or division, sector and height class.
#include <algorithm>
#include <cmath>
#include <vector>
#include <cwchar>

#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaAreasUi/JnUiNFADin277Output.h"

namespace {

// Texts compare code unit by code unit, case-sensitive.
int nfaCompare(const CString& a, const CString& b) { return std::wcscmp(a.GetString(), b.GetString()); }

const CString& nfaDivisionKey(const NFADin277Output& row, int collectionType) {
    return collectionType == 2 ? row.detailedUsage : row.nfaDivision;
}

bool nfaHasHeightClass(const NFADin277Output& row, const CString& heightClass) {
    for (INT_PTR i = 0; i < row.subAreas.GetSize(); ++i)
        if (row.subAreas[i].heightClass == heightClass) return true;
    return false;
}

void nfaAddUnique(QzArray<CString>& list, const CString& text) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (nfaCompare(list[i], text) == 0) return;
    list.Add(text);
}

// The reduced area of the matching rows; `heightClass` null counts every entry.
template <typename KeyOf>
double nfaSum(const QzArray<NFADin277Output>& rows, const CString& key, wchar_t sector, bool areaSource,
              const CString* heightClass, KeyOf keyOf, const JnUiNFADin277Output::Shown& shownOf) {
    const auto shown = [&](double value) { return shownOf ? shownOf(value) : value; };
    double sum = 0.0;
    for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
        const NFADin277Output& row = rows[r];
        if (nfaCompare(keyOf(row), key) != 0 || row.sector != sector) continue;
        double rowSum = 0.0;
        bool whole = true;
        for (INT_PTR s = 0; s < row.subAreas.GetSize(); ++s) {
            const SubArea& entry = row.subAreas[s];
            if (heightClass != nullptr && entry.heightClass != *heightClass) {
                whole = false;
                continue;
            }
            if (areaSource) {
                rowSum += shown(entry.area);
            } else {
                for (INT_PTR d = 0; d < entry.dissections.GetSize(); ++d) rowSum += shown(entry.dissections[d].area);
            }
        }
        // A room taken whole takes off the reduction it prints, where it prints one of its own.
        if (row.reductionPrinted && whole) rowSum += row.printedReduction;
        else if (std::fabs(row.propReduction) > 1e-6) rowSum += shown(rowSum * row.propReduction / -100.0);
        sum += rowSum;
    }
    return sum;
}

} // namespace

void JnUiNFADin277Output::rowsOfStory(const Story& story, const QzArray<NFADin277Output>& rows,
                                      QzArray<NFADin277Output>& selected) {
    // Each row goes before the first selected row with a greater number: a stable
    // order by number, merged into what `selected` holds; rows are copied once.
    std::vector<const NFADin277Output*> order;
    for (INT_PTR i = 0; i < selected.GetSize(); ++i) order.push_back(&selected[i]);
    const size_t held = order.size();
    for (INT_PTR r = 0; r < rows.GetSize(); ++r)
        if (rows[r].drawingPath == story.drawingPath && rows[r].story == story.name) order.push_back(&rows[r]);
    const auto less = [](const NFADin277Output* a, const NFADin277Output* b) {
        return nfaCompare(a->roomNumber, b->roomNumber) < 0;
    };
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(held), order.end(), less);
    std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(held), order.end(), less);
    QzArray<NFADin277Output> result;
    for (const NFADin277Output* row : order) result.Add(*row);
    selected = result;
}

void JnUiNFADin277Output::usageTypesOfHeightClass(const QzArray<NFADin277Output>& rows, const CString& heightClass,
                                                  QzArray<CString>& list) {
    for (INT_PTR r = 0; r < rows.GetSize(); ++r)
        if (nfaHasHeightClass(rows[r], heightClass)) nfaAddUnique(list, rows[r].usageType);
}

void JnUiNFADin277Output::usageTypesByHeightClass(const QzArray<NFADin277Output>& rows, QzArray<CString>& list) {
    QzArray<CString> high, low;
    usageTypesOfHeightClass(rows, kHigh, high);
    usageTypesOfHeightClass(rows, kLow, low);
    list = high;
    for (INT_PTR i = 0; i < low.GetSize(); ++i) nfaAddUnique(list, low[i]);
}

void JnUiNFADin277Output::divisionsOfHeightClass(const QzArray<NFADin277Output>& rows, const CString& heightClass,
                                                 int collectionType, QzArray<CString>& list) {
    for (INT_PTR r = 0; r < rows.GetSize(); ++r)
        if (nfaHasHeightClass(rows[r], heightClass)) nfaAddUnique(list, nfaDivisionKey(rows[r], collectionType));
}

void JnUiNFADin277Output::divisionsByHeightClass(const QzArray<NFADin277Output>& rows, int collectionType,
                                                 QzArray<CString>& list) {
    QzArray<CString> high, low;
    divisionsOfHeightClass(rows, kHigh, collectionType, high);
    divisionsOfHeightClass(rows, kLow, collectionType, low);
    list = high;
    for (INT_PTR i = 0; i < low.GetSize(); ++i) nfaAddUnique(list, low[i]);
}

void JnUiNFADin277Output::sumOfUsageAndHeightClass(const QzArray<NFADin277Output>& rows, const CString& heightClass,
                                                   const CString& usage, wchar_t sector, bool areaSource, double& sum,
                                                   const Shown& shown) {
    sum = nfaSum(
        rows, usage, sector, areaSource, &heightClass,
        [](const NFADin277Output& row) -> const CString& { return row.usageType; }, shown);
}

void JnUiNFADin277Output::sumOfUsage(const QzArray<NFADin277Output>& rows, const CString& usage, wchar_t sector,
                                     bool areaSource, double& sum, const Shown& shown) {
    sum = nfaSum(
        rows, usage, sector, areaSource, nullptr,
        [](const NFADin277Output& row) -> const CString& { return row.usageType; }, shown);
}

void JnUiNFADin277Output::sumOfDivisionAndHeightClass(const QzArray<NFADin277Output>& rows, const CString& heightClass,
                                                      const CString& division, wchar_t sector, bool areaSource,
                                                      int collectionType, double& sum, const Shown& shown) {
    sum = nfaSum(
        rows, division, sector, areaSource, &heightClass,
        [collectionType](const NFADin277Output& row) -> const CString& { return nfaDivisionKey(row, collectionType); },
        shown);
}

void JnUiNFADin277Output::sumOfDivision(const QzArray<NFADin277Output>& rows, const CString& division, wchar_t sector,
                                        bool areaSource, int collectionType, double& sum, const Shown& shown) {
    sum = nfaSum(
        rows, division, sector, areaSource, nullptr,
        [collectionType](const NFADin277Output& row) -> const CString& { return nfaDivisionKey(row, collectionType); },
        shown);
}

QzArray<NFADin277Output> JnUiNFADin277Output::printedRows(const QzArray<NFADin277Output>& rows, double precision,
                                                          short roundingType) {
    QzArray<NFADin277Output> printed = rows;
    for (INT_PTR r = 0; r < printed.GetSize(); ++r) {
        NFADin277Output& row = printed[r];
        std::vector<double> entries, shapes;
        double entrySum = 0.0, shapeSum = 0.0;
        for (INT_PTR s = 0; s < row.subAreas.GetSize(); ++s) {
            const SubArea& entry = row.subAreas[s];
            entries.push_back(entry.area);
            entrySum += entry.area;
            for (INT_PTR d = 0; d < entry.dissections.GetSize(); ++d) {
                shapes.push_back(entry.dissections[d].area);
                shapeSum += entry.dissections[d].area;
            }
        }
        if (roundingType > 0) {
            // In steps each entry's shapes add up to its printed figure, as the area XML states them.
            std::vector<std::vector<double>> shapesOf;
            for (INT_PTR s = 0; s < row.subAreas.GetSize(); ++s) {
                shapesOf.emplace_back();
                for (INT_PTR d = 0; d < row.subAreas[s].dissections.GetSize(); ++d)
                    shapesOf.back().push_back(row.subAreas[s].dissections[d].area);
            }
            const ShownRoomParts shown = shownSteppedRoomParts(entries, shapesOf, precision, roundingType);
            for (INT_PTR s = 0; s < row.subAreas.GetSize(); ++s) {
                SubArea& entry = row.subAreas[s];
                entry.area = shown.entries[static_cast<std::size_t>(s)];
                for (INT_PTR d = 0; d < entry.dissections.GetSize(); ++d)
                    entry.dissections[d].area = shown.shapes[static_cast<std::size_t>(s)][static_cast<std::size_t>(d)];
            }
            if (std::fabs(row.propReduction) > 1e-6) {
                row.printedReduction =
                    -shownSteppedReduction(entrySum, entrySum * row.propReduction / 100.0, precision, roundingType);
                row.reductionPrinted = true;
            }
            continue;
        }
        const std::vector<double> shownEntries = shownCellParts(entries, entrySum, precision, roundingType);
        const std::vector<double> shownShapes = shownCellParts(shapes, shapeSum, precision, roundingType);
        std::size_t k = 0;
        for (INT_PTR s = 0; s < row.subAreas.GetSize(); ++s) {
            SubArea& entry = row.subAreas[s];
            entry.area = shownEntries[static_cast<std::size_t>(s)];
            for (INT_PTR d = 0; d < entry.dissections.GetSize(); ++d) entry.dissections[d].area = shownShapes[k++];
        }
    }
    return printed;
}
