/// \file The catalogue of the selection-criteria dialog: the building-part
/// types, the properties each offers, their operators and value controls, and
/// the transfer of a criterion's operator and value to and from the controls.
#include <cwchar>
#include <vector>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "JnUiBPQBuildPartRows.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesUi/JnUiBPQ_SelCritDialog.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "kvdb/KvDbObjectId.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbProfileDef.h"

namespace {

using Dialog = JnUiBPQ_SelCritDialog;

// The texts of the property codes 1 to 29 in "ZevaQuantitiesDb".
const unsigned kPropertyTexts[30] = {0,    5192, 5191, 5183, 5181, 5203, 5174, 5193, 5190, 5180,
                                     5189, 5184, 5202, 5188, 5187, 5186, 5178, 5179, 5177, 5175,
                                     5172, 5176, 5185, 5182, 5194, 5195, 8580, 8581, 8582, 1021};

// The properties of each building-part type, in list order; index = code.
const std::vector<int> kPropertyLists[22] = {
    {1, 2, 3, 5, 4},
    {1, 2, 3, 8, 9, 4},
    {1, 2, 3, 5, 9, 4},
    {1, 2, 3, 10, 11, 12, 4, 5, 9, 13, 14},
    {1, 2, 3, 10, 11, 12, 4, 5, 9, 13, 14, 29, 16, 17, 18},
    {3, 10, 11, 5, 9, 13, 14, 15},
    {1, 2, 3, 10, 11, 4, 5, 9, 13},
    {1, 2, 3, 10, 11, 12, 4, 5, 6, 7},
    {1, 2, 3, 10, 11, 12, 4, 5, 6, 7},
    {1, 2, 3, 4, 7},
    {1, 2, 3, 4, 5, 9, 8, 26, 27, 28},
    {1, 2, 3, 4, 5, 9, 8},
    {3, 10, 4, 19, 20, 21},
    {1, 2, 3, 4, 7, 19, 20, 21},
    {3, 4},
    {3, 1, 10, 6, 5, 9, 13, 22, 4},
    {3, 25, 24, 4},
    {1, 2, 3},
    {23},
    {3},
    {3, 1, 10, 6, 5, 9, 13, 22, 4},
    {3, 1, 10, 6, 5, 9, 13, 22, 4},
};

// An enumeration list: (code, text id in "ZevaQuantitiesDb") in shown order.
struct Item {
    int code;
    unsigned text;
};
using List = std::vector<Item>;
const List kYesNo = {{0, 5135}, {1, 5142}};
const List kOpeningShapes = {{0, 5101}, {1, 5108}, {2, 5097}, {3, 5098},  {4, 5099},  {5, 5100}, {6, 5109},
                             {7, 5102}, {8, 5103}, {9, 5104}, {10, 5105}, {11, 5106}, {12, 5107}};
const List kMemberShapes = {{0, 5148}, {1, 5149}, {3, 5150}, {4, 5151}};
const List kRoofShapes = {{0, 5156}, {4, 5154}, {2, 5155}, {3, 5152}, {1, 5153}};
const List kFreeformShapes = {{0, 5169}, {1, 5157}, {2, 5158}, {3, 5159},  {4, 5160},  {5, 5161}, {6, 5162},
                              {7, 5163}, {8, 5164}, {9, 5165}, {10, 5166}, {11, 5167}, {14, 8363}};
const List kWindowTypes = {{1, 5110}, {2, 5115},  {3, 5111},  {4, 5112},  {5, 5113},  {6, 5114},  {7, 5117}, {8, 5116},
                           {9, 5197}, {10, 5198}, {11, 5199}, {12, 5200}, {13, 5201}, {14, 5208}, {15, 5209}};
const List kDoorTypes = {{1, 5119},  {2, 5118},  {3, 5122},  {4, 5120},  {5, 5121},  {6, 5123},  {7, 5124},
                         {8, 5134},  {9, 5125},  {10, 5126}, {11, 5127}, {12, 5128}, {13, 5129}, {14, 5130},
                         {16, 5132}, {15, 5131}, {17, 5133}, {18, 5210}, {20, 5211}, {19, 5212}};
const List kMemberTypes = {{0, 5144}, {1, 5145}, {2, 5146}, {4, 5143}, {3, 5147}, {5, 5196}};
const List kFrameTypes = {{0, 5140}, {1, 5141}, {2, 5173}};
const List kHardwareTypes = {{0, 5136}, {1, 5137}, {2, 5138}, {3, 5139}};

// The enumeration list of a list-valued property for a building-part type, and
// the code it starts at; null where the pair has none.
const List* enumList(int property, int part, int& initial) {
    initial = 0;
    switch (property) {
    case 10:
        if (part >= 3 && part <= 6) return &kOpeningShapes;
        if (part == 7 || part == 8) return &kMemberShapes;
        if (part == 12) {
            initial = 3;
            return &kRoofShapes;
        }
        if (part == 15 || part == 20 || part == 21) return &kFreeformShapes;
        return nullptr;
    case 12:
        if (part == 3) {
            initial = 1;
            return &kWindowTypes;
        }
        if (part == 4) {
            initial = 1;
            return &kDoorTypes;
        }
        if (part == 7 || part == 8) {
            initial = 4;
            return &kMemberTypes;
        }
        return nullptr;
    case 14: return part >= 3 && part <= 5 ? &kYesNo : nullptr;
    case 15: return part == 5 ? &kYesNo : nullptr;
    case 16: return part == 4 ? &kFrameTypes : nullptr;
    case 17: return part == 4 ? &kHardwareTypes : nullptr;
    default: return nullptr;
    }
}

// The host style class whose styles property 1 offers for a building-part type.
const KvRxClass* styleClassOf(int part) {
    switch (part) {
    case 0: return QelDbWallStyle::desc();
    case 1: return QelDbCurtainWallLayoutStyle::desc();
    case 2: return QelDbCurtainWallUnitStyle::desc();
    case 3: return QelDbWindowStyle::desc();
    case 4: return QelDbDoorStyle::desc();
    case 6: return QelDbWindowAssemblyStyle::desc();
    case 7:
    case 8: return QelsDbMemberStyle::desc();
    case 9: return QelDbSlabStyle::desc();
    case 10: return QelDbStairStyle::desc();
    case 11: return QelDbRailingStyle::desc();
    case 13: return QelDbRoofSlabStyle::desc();
    case 15: return QelDbMassElemStyle::desc();
    case 17: return QelDbMvBlockDef::desc();
    default: return nullptr;
    }
}

bool isListProperty(int property) {
    switch (property) {
    case 1:
    case 10:
    case 11:
    case 12:
    case 14:
    case 15:
    case 16:
    case 17:
    case 23: return true;
    default: return false;
    }
}

// The leading decimal integer of a text (optional sign); 0 when it starts otherwise.
int leadingInteger(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

template <class T>
T* catalogChild(const QzUiCompositeProperty* dialog, unsigned id) {
    return dynamic_cast<T*>(dialog->getProperty(id));
}

using IntCombo = QzUiEnumCombo<int>;

} // namespace

void JnUiBPQ_SelCritDialog::getBuildPartNames(QzArray<CString>& names) { zeva::quantities::bprows::names(names); }

void JnUiBPQ_SelCritDialog::getPropertyCodes(int buildPartCode, QzArray<int>& codes) {
    const std::vector<int>& list =
        buildPartCode >= 0 && buildPartCode < 22 ? kPropertyLists[buildPartCode] : kPropertyLists[19];
    for (int code : list) codes.Add(code);
}

QzArray<int> JnUiBPQ_SelCritDialog::operatorCodes(int property) {
    QzArray<int> codes;
    const bool yesNo = property == 14 || property == 15;
    const bool twoWay =
        isListProperty(property) || property == 2 || property == 3 || property == 4 || property == 18 || property == 25;
    const int last = yesNo ? 0 : twoWay ? 1 : 3;
    for (int c = 0; c <= last; ++c) codes.Add(c);
    return codes;
}

void JnUiBPQ_SelCritDialog::fillBuildPartList() {
    auto* list = catalogChild<QzUiCheckListBox>(this, kParts);
    if (list == nullptr) return;
    QzArray<CString> names;
    getBuildPartNames(names);
    QzArray<bool> states;
    for (INT_PTR r = 0; r < names.GetSize(); ++r) {
        if (list->GetSafeHwnd())
            (void)list->AddString(names[r].GetString(), zeva::quantities::bprows::enabled(static_cast<int>(r)));
        states.Add(false);
    }
    list->setVal(states);
}

void JnUiBPQ_SelCritDialog::fillPropertyList() {
    auto* parts = catalogChild<QzUiCheckListBox>(this, kParts);
    auto* list = catalogChild<QzUiCheckListBox>(this, kProperties);
    if (parts == nullptr || list == nullptr) return;
    const int row = selectedRow(kParts);
    QzArray<int> codes;
    getPropertyCodes(codeOfRow(row < 0 ? 0 : row), codes);
    if (list->GetSafeHwnd()) list->ResetContent();
    QzArray<bool> states;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        if (list->GetSafeHwnd())
            (void)list->AddString(zeva::quantities::qntDbText(kPropertyTexts[codes[i]]).GetString());
        states.Add(false);
    }
    list->setVal(states);
}

int JnUiBPQ_SelCritDialog::propertyCodeAt(int row) const {
    if (catalogChild<QzUiCheckListBox>(this, kProperties) == nullptr || row < 0) return 0;
    const int partRow = selectedRow(kParts);
    QzArray<int> codes;
    getPropertyCodes(codeOfRow(partRow < 0 ? 0 : partRow), codes);
    return row < codes.GetSize() ? codes[row] : 0;
}

bool JnUiBPQ_SelCritDialog::getCurrentIndexes(int& buildPartRow, int& buildPartRowCopy, int& propertyRow,
                                              int& propertyCode) const {
    if (catalogChild<QzUiCheckListBox>(this, kParts) == nullptr ||
        catalogChild<QzUiCheckListBox>(this, kProperties) == nullptr)
        return false;
    buildPartRow = selectedRow(kParts);
    if (buildPartRow < 0) buildPartRow = 0;
    buildPartRowCopy = buildPartRow;
    propertyRow = selectedRow(kProperties);
    if (propertyRow < 0) propertyRow = 0;
    propertyCode = propertyCodeAt(propertyRow);
    return true;
}

int JnUiBPQ_SelCritDialog::findSelectionIndex(const QzArray<JnBPSelection>& selections) const {
    const int row = selectedRow(kParts);
    if (row < 0) return -1;
    for (INT_PTR i = 0; i < selections.GetSize(); ++i)
        if (selections[i].bpType == codeOfRow(row)) return static_cast<int>(i);
    return -1;
}

int JnUiBPQ_SelCritDialog::findCriterionIndex(const QzArray<JnBPProp>& criteria) const {
    const int row = selectedRow(kProperties);
    if (row < 0) return -1;
    const int code = propertyCodeAt(row);
    for (INT_PTR i = 0; i < criteria.GetSize(); ++i)
        if (criteria[i].property == code) return static_cast<int>(i);
    return -1;
}

JnBPProp JnUiBPQ_SelCritDialog::getCurrentCriterion() const {
    JnBPProp result;
    int row = 0, copy = 0, propertyRow = 0, property = 0;
    if (!getCurrentIndexes(row, copy, propertyRow, property)) return result;
    const QzArray<JnBPSelection>& parts = mSelection.buildPartsArray();
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        if (parts[i].bpType != codeOfRow(row)) continue;
        for (INT_PTR c = 0; c < parts[i].propArray.GetSize(); ++c)
            if (parts[i].propArray[c].property == property) result = parts[i].propArray[c];
        break;
    }
    return result;
}

void JnUiBPQ_SelCritDialog::getBlockNames(QzArray<CString>& names) {
    names.RemoveAll();
    KvDbObjectIdArray ids;
    // A drawing without blocks lists none.
    (void)QzUiStyleManager::instance().getBlockNames(ids, names, true);
}

void JnUiBPQ_SelCritDialog::getBreakThroughStyles(QzArray<CString>& names) {
    names.RemoveAll();
    JnDbSelectionManager::instance().getAllBreakThroughStyles(names);
}

void JnUiBPQ_SelCritDialog::buildValueControls() {
    int row = 0, copy = 0, propertyRow = 0, property = 0;
    if (!getCurrentIndexes(row, copy, propertyRow, property)) return;
    const int part = codeOfRow(row);
    for (unsigned id : {unsigned(kOperator), unsigned(kValueList), unsigned(kValueText)}) (void)removeProperty(id);
    auto* operators = new QzUiEnumCombo<JnBPProp::BPOperator>(kOperator);
    operators->setShowTooltips(false);
    static const unsigned operatorTexts[] = {5006, 5171, 5170, 5168};
    for (int code : operatorCodes(property))
        operators->registerString(zeva::quantities::qntDbText(operatorTexts[code]), JnBPProp::BPOperator(code));
    operators->setVal(JnBPProp::kEqual);
    addProperty(operators);
    const auto show = [&](unsigned id, bool visible) {
        if (GetSafeHwnd())
            if (CWnd* window = GetDlgItem(static_cast<int>(id))) window->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    };
    if (isListProperty(property)) {
        int initial = 0;
        if (const List* list = enumList(property, part, initial)) {
            auto* combo = new IntCombo(kValueList);
            combo->setShowTooltips(false);
            for (const Item& item : *list) combo->registerString(zeva::quantities::qntDbText(item.text), item.code);
            combo->setVal(initial);
            addProperty(combo);
        } else if ((property == 1 && (part == 20 || part == 21)) || property == 23) {
            QzArray<CString> names;
            if (property == 23) getBlockNames(names);
            else getBreakThroughStyles(names);
            auto* combo = new IntCombo(kValueList);
            combo->setShowTooltips(false);
            for (INT_PTR i = 0; i < names.GetSize(); ++i) combo->registerString(names[i], static_cast<int>(i));
            combo->setVal(names.GetSize() > 0 ? 0 : -1);
            addProperty(combo);
        } else if (property == 1 && styleClassOf(part) != nullptr) {
            addProperty(new QzUiStyleCombo(kValueList, styleClassOf(part)));
        } else if (property == 11 && part >= 3 && part <= 8) {
            addProperty(new QzUiStyleCombo(kValueList, QelDbProfileDef::desc()));
        }
        show(kValueList, true);
        show(kValueText, false);
    } else {
        auto* edit = new QzUiStringEdit(kValueText);
        if (property == 24 || property == 26) {
            CString digits;
            digits.Format(L"%d", getCurrentCriterion().value.intValue);
            edit->setVal(digits);
        }
        addProperty(edit);
        show(kValueText, true);
        show(kValueList, false);
    }
}

// ---- values ---------------------------------------------------------------------------------

void JnUiBPQ_SelCritDialog::storeCriterionValue() {
    int row = 0, copy = 0, propertyRow = 0, property = 0;
    if (!getCurrentIndexes(row, copy, propertyRow, property)) return;
    const int part = codeOfRow(row);
    QzArray<JnBPSelection> parts(mSelection.buildPartsArray());
    const int at = findSelectionIndex(parts);
    if (at < 0) return;
    const int which = findCriterionIndex(parts[at].propArray);
    if (which < 0) return;
    JnBPProp& criterion = parts[at].propArray[which];
    if (auto* operators = catalogChild<QzUiEnumCombo<JnBPProp::BPOperator>>(this, kOperator))
        criterion.comparison = operators->getVal();
    auto* edit = catalogChild<QzUiStringEdit>(this, kValueText);
    auto* intCombo = catalogChild<IntCombo>(this, kValueList);
    switch (property) {
    case 2:
    case 3:
    case 4:
    case 18:
    case 25:
        if (edit != nullptr) criterion.stringValue = QelRmCString(edit->getVal().GetString());
        criterion.valueType = JnBPProp::kString;
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 13:
    case 19:
    case 20:
    case 21:
    case 22:
    case 27:
    case 28:
    case 29: {
        double distance = 0;
        if (edit != nullptr && QzUiUtils::stringToDist(edit->getVal(), distance))
            criterion.value.doubleValue = distance;
        criterion.valueType = JnBPProp::kDouble;
        break;
    }
    case 26:
        if (edit != nullptr) criterion.value.intValue = leadingInteger(edit->getVal());
        criterion.valueType = JnBPProp::kInt16;
        break;
    case 23:
        if (intCombo != nullptr) {
            QzArray<CString> names;
            getBlockNames(names);
            if (intCombo->getVal() >= 0 && intCombo->getVal() < names.GetSize())
                criterion.stringValue = QelRmCString(names[intCombo->getVal()].GetString());
        }
        criterion.valueType = JnBPProp::kString;
        break;
    case 14:
    case 15:
        if (intCombo != nullptr) {
            criterion.value.boolValue = intCombo->getVal() == 1;
            criterion.valueType = JnBPProp::kBool;
        }
        break;
    case 1:
    case 11:
        if (auto* styles = catalogChild<QzUiStyleCombo>(this, kValueList)) {
            if (GetSafeHwnd()) UpdateData(FALSE);
            if (!styles->getVal().IsEmpty()) criterion.stringValue = QelRmCString(styles->getVal().GetString());
            criterion.valueType = JnBPProp::kString;
        } else if (intCombo != nullptr) {
            QzArray<CString> names;
            getBreakThroughStyles(names);
            if (intCombo->getVal() >= 0 && intCombo->getVal() < names.GetSize())
                criterion.stringValue = QelRmCString(names[intCombo->getVal()].GetString());
            criterion.valueType = JnBPProp::kString;
        }
        break;
    default: {
        criterion.valueType = JnBPProp::kInt16;
        int initial = 0;
        if (property == 24) {
            if (edit != nullptr) criterion.value.intValue = leadingInteger(edit->getVal());
        } else if (intCombo != nullptr && enumList(property, part, initial) != nullptr) {
            criterion.value.intValue = intCombo->getVal();
        }
        break;
    }
    }
    mSelection.setBuildPartsArray(parts);
}

void JnUiBPQ_SelCritDialog::showCriterionValue(const JnBPProp& criterion) {
    int row = 0, copy = 0, propertyRow = 0, property = 0;
    if (!getCurrentIndexes(row, copy, propertyRow, property)) return;
    double decimals = 2;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        decimals = vars->lengthPrecision();
        vars->close();
    }
    if (auto* operators = catalogChild<QzUiEnumCombo<JnBPProp::BPOperator>>(this, kOperator))
        operators->setVal(criterion.comparison);
    auto* edit = catalogChild<QzUiStringEdit>(this, kValueText);
    auto* intCombo = catalogChild<IntCombo>(this, kValueList);
    const CString text(criterion.stringValue.GetString());
    const auto positionIn = [&](const QzArray<CString>& names) {
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            if (names[i] == text) return static_cast<int>(i);
        return -1;
    };
    switch (criterion.valueType) {
    case JnBPProp::kNoValue: break;
    case JnBPProp::kString:
        if (property == 23) {
            QzArray<CString> names;
            getBlockNames(names);
            const int at = positionIn(names);
            if (at >= 0 && intCombo != nullptr) intCombo->setVal(at);
        } else if (property == 1 || property == 11) {
            if (auto* styles = catalogChild<QzUiStyleCombo>(this, kValueList)) {
                styles->setVal(text);
            } else if (intCombo != nullptr) {
                intCombo->setShowTooltips(false);
                QzArray<CString> names;
                getBreakThroughStyles(names);
                const int at = positionIn(names);
                if (at >= 0) intCombo->setVal(at);
            }
        } else if (edit != nullptr) {
            edit->setVal(text);
        }
        break;
    case JnBPProp::kDouble:
        if (edit != nullptr) {
            // A full stop whatever the user's locale: the edit reads distances that way.
            CString shown;
            (void)QzDbUtils::round(decimals, criterion.value.doubleValue, shown, false);
            edit->setVal(shown);
        }
        break;
    default:
        if (property == 14 || property == 15) {
            if (intCombo != nullptr) intCombo->setVal(criterion.value.boolValue ? 1 : 0);
        } else if (criterion.valueType == JnBPProp::kInt16) {
            if (property == 24) {
                if (edit != nullptr) {
                    CString digits;
                    digits.Format(L"%d", criterion.value.intValue);
                    edit->setVal(digits);
                }
            } else if (intCombo != nullptr && property != 26) {
                int initial = 0;
                if (const List* list = enumList(property, codeOfRow(row), initial))
                    for (const Item& item : *list)
                        if (item.code == criterion.value.intValue) intCombo->setVal(item.code);
            }
        }
        break;
    }
}
