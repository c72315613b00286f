#pragma once
/// \file The 21 building-part rows shared by the selection-criteria page and
/// dialog: row r is code r up to 18 and code r + 1 from row 19 on (2D elements,
/// code 19, have no row); composite roofs need the roof module, breakthroughs
/// the refurbishment service.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "mfcx/CString.h"

namespace zeva::quantities::bprows {

constexpr int kRows = 21;
inline int codeOfRow(int row) { return row <= 18 ? row : row + 1; }
/// The row names, texts of "ZevaQuantitiesUi".
void names(QzArray<CString>& out);
/// Whether the row can be ticked with the services loaded now.
bool enabled(int row);
/// One tick per row: whether the selection has an entry of the row's code.
QzArray<bool> ticksOf(const QzArray<JnBPSelection>& parts);
/// The codes of the ticked rows, in row order.
QzArray<int> tickedCodes(const QzArray<bool>& ticks);
/// Applies the ticks to the entries: the entry of an unticked row goes with its
/// criteria, a ticked row without entry gets a new one without criteria at the
/// end; entries that stay keep their criteria and place.
void applyTicks(const QzArray<bool>& ticks, QzArray<JnBPSelection>& parts);

} // namespace zeva::quantities::bprows
