#pragma once
/// \file What the three display-properties classes of the area objects share:
/// component names, list operations, layer re-binding and the DXF checks.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "qeldisplay/QelDispComp.h"

class KvDbDatabase;
class QelScaleInfo;
class ZevaDbDispField;
class ZevaDbDispFieldText;

namespace zqdisp {
/// Resource texts of the component names.
enum ComponentNameText : unsigned {
    kHatchName = 8086,
    kFieldName = 8098,
    kFrameName = 8099,
    kContourName = 8100,
    kDissectionName = 8101,
    kSubFieldName = 8102,
    kSubHatchName = 8103,
    kSubContourName = 8104,
    kSubFrameName = 8105,
    kDissectLabelName = 8129,
    kConnectionName = 8134,
    kSubConnectionName = 8135,
    kWarningName = 8151
};
/// The alignment of a text field with its label left and its value right.
constexpr int kNormalAlignment = 5;
/// A new text field of the height with the order.
ZevaDbDispFieldText* newField(double height, unsigned short order);
/// The text field at `i` of the list; null past its end or for another component.
ZevaDbDispFieldText* textAt(const QelDispCompList& list, int i);
/// The module's resource text, followed by the number when `number` is not negative ("%s%d").
std::wstring componentName(unsigned id, int number = -1);
/// The drawing's layer "0" for a component without a layer or with one of another drawing.
void applyDatabaseDefaults(QelDispComp* comp, KvDbDatabase* db);
/// The component takes the same-named layer (a hatch also the same-named
/// linetype) of `db` when its own belongs to another drawing; a name that
/// cannot be read or is missing in `db` keeps it.
void rebindToDatabase(QelDispComp* comp, KvDbDatabase* db);
/// Text heights and hatch pattern scales times the factor.
void scaleComponent(QelDispComp* comp, const QelScaleInfo& scale);
/// The first failing status of the operation on every element, else 0.
Korv::ErrorStatus setListToStandard(QelDispCompList& list, KvDbDatabase* db);
void applyListDatabaseDefaults(QelDispCompList& list, KvDbDatabase* db);
void scaleList(QelDispCompList& list, const QelScaleInfo& scale);
void rebindList(QelDispCompList& list, KvDbDatabase* db);
/// A field whose copy of `source` is owned by the caller (the field stays when source is null).
void copyComponent(QelDispComp* target, const QelDispComp* source);
/// Whether the drawing keeps the 2016 rules (collection type 2), read without
/// making its settings object: new display properties are also made while a
/// drawing's display system is built, which must not create the settings. A
/// drawing without settings (or with foreign ones) counts as 2016.
bool usesRules2016(KvDbDatabase* db);
/// Component names and components side by side.
void append(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps, std::wstring name, QelDispComp* comp);
} // namespace zqdisp
