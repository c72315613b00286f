#pragma once
/// \file What the shadow dialogs share: the lists of the drawing's layers and linetypes, the
/// lineweight and plot-style lists, the layer that follows the layer list, number texts, and the
/// check of a distance field.
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "kvui/HostControls.h"
#include "mfcx/CString.h"

class CWnd;

namespace zeva::shadowui {

/// The layers of the working drawing that come from no external reference, in table order.
QzArray<CString> layerNames();
/// The linetypes of the working drawing, in table order, external-reference ones included.
QzArray<CString> linetypeNames();
/// Subclasses the lineweight list `id` of `dialog`, fills it and selects `weight`; 7 entries open.
void setupLineWeight(CKvUiLineWeightComboBox& list, CWnd* dialog, int id, int weight);
/// Subclasses the plot-style list `id`: with colour-dependent plot styles ("PSTYLEMODE" not 0)
/// only "ByColor", selected and disabled; else the names with `name` selected (prefix search),
/// or the first entry.
void setupPlotStyle(CKvUiPlotStyleNamesComboBox& list, CWnd* dialog, int id, const std::wstring& name);
/// The layer list's text taken over: into `recordLayer` when that is empty, and the layer of
/// that name made current (the by-layer entries of the lists `redrawIds` show its values).
void followLayerList(CWnd* dialog, int layerId, std::wstring& recordLayer, std::initializer_list<int> redrawIds);
/// A value as text in decimal mode (`mode` 2) or the current units (-1), current precision.
CString realText(double value, int mode = 2, int precision = -1);
/// The number at the start of a text (0 when there is none).
double leadingNumber(const CString& text);
/// The trimmed text of a dialog control.
CString controlText(CWnd* dialog, int id);
/// Checks a distance field: 5007 when its text is no distance, 5008 when `positive` and its
/// number is not above 0; 0 when it passes.
unsigned checkDistance(const CString& text, bool positive);
/// Shows the failed check's message and puts the focus on the field; false.
bool refuse(CWnd* dialog, unsigned message, int field);

} // namespace zeva::shadowui
