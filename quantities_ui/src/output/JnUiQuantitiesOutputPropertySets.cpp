// Property-set columns and the totals maps the sheet writers share.
#include <cmath>

#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"
#include "kvcom/oleauto.h"
#include "kvdb/KvDbUnitsText.h"
#include "kvwin/locale.h"
#include "qelbase/QelRmCString.h"

namespace {

CString propertySetValueText(const VARIANT& value) {
    if (value.vt == VT_BSTR) return CString(value.bstrVal != nullptr ? value.bstrVal : L"");
    _variant_t text;
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) throw _com_error(DISP_E_TYPEMISMATCH);
    return CString(text.bstrVal != nullptr ? text.bstrVal : L"");
}

// The figure a property's text states, written with a point or with the locale's separator
// (a set already shown once holds the shown text); the text is left with a point. Lists, words
// and exponents are no figure.
bool propertySetNumber(CString& text, double& number) {
    if (text.IsEmpty() || text.Find(L'E') >= 0 || text.Find(L'e') >= 0) return false;
    CString plain(text);
    wchar_t separator[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 0 && separator[0] != 0 &&
        separator[0] != L'.') {
        if (plain.Find(L'.') >= 0 && plain.Find(separator[0]) >= 0) return false;
        plain.Replace(separator[0], L'.');
    }
    if (kvdbDisToF(plain.GetString(), -1, &number) != kConversionOk || !std::isfinite(number)) return false;
    text = plain;
    return true;
}

} // namespace

void JnUiQuantitiesOutput::expandPropertySetColumns(QzUiTTable* table, QzAttrNode* typeNode, bool storyLevel) {
    if (table == nullptr || typeNode == nullptr) return;
    auto entitySets = [&](QzAttrNode* entities) {
        for (int e = 0; e < entities->childCount(); ++e) {
            QzAttrNode* entity = entities->child(e)->getNode();
            if (entity == nullptr) continue;
            for (int p = 0; p < entity->childCount(); ++p) {
                QzAttrNode* set = entity->child(p)->getNode();
                if (set != nullptr && set->key() == L"_PropertySets") addPropertySetColumns(table, set, nullptr, true);
            }
        }
    };
    if (!storyLevel) {
        entitySets(typeNode);
        return;
    }
    for (int s = 0; s < typeNode->childCount(); ++s)
        if (QzAttrNode* story = typeNode->child(s)->getNode()) entitySets(story);
}

void JnUiQuantitiesOutput::addPropertySetColumns(QzUiTTable* table, QzAttrNode* setNode, QzUiTGenericRow* row,
                                                 bool columnsOnly) {
    if (table == nullptr || setNode == nullptr || (row == nullptr && !columnsOnly)) return;
    static const CString perPly = moduleText(L"ZevaQuantitiesDb", 1023);
    static const CString quantity = moduleText(L"ZevaQuantitiesDb", 1024);
    static const CString amount = moduleText(L"ZevaQuantitiesDb", 1025);
    const CString setName = propertySetValueText(setNode->value());
    for (int i = 0; i < setNode->childCount(); ++i) {
        QzAttrLeaf* property = setNode->child(i);
        const CString name = property->key();
        const CString combined = setName + L"|" + name;
        QzUiTGenericColumn* column = table->getColumn(setName);
        QzUiTComplexColumn* complex = column != nullptr ? column->getComplexColumn() : nullptr;
        if (complex == nullptr) {
            complex = new QzUiTComplexColumn(setName, setName);
            table->addColumn(complex);
        }
        QzUiTGenericColumn* sub = complex->getSubColumn(name);
        if (sub == nullptr || sub->getComplexColumn() != nullptr) complex->addColumn(new QzUiTSimpleColumn(name, name));
        bool written = name != perPly;
        if (written && name == amount) {
            _variant_t number;
            const VARIANT& v = property->value();
            written = !(SUCCEEDED(VariantChangeType(&number, &v, 0, VT_R8)) && number.dblVal == 0.0);
        }
        const bool measured = name == perPly || name == amount || name == quantity;
        if (!columnsOnly && row != nullptr && written) {
            CString text = propertySetValueText(property->value());
            double number = 0.0;
            const bool numeric = propertySetNumber(text, number);
            const double precision = textPrecision(text);
            property->set(property->key(), _variant_t(text.GetString()), property->id());
            table->setColumnPrecision(combined, precision);
            if (table->getColumn(name) != nullptr) table->setColumnPrecision(name, precision);
            // A figure goes in as a number, so that a spreadsheet adds it; it shows the decimals
            // its text had (a quantity and a price at least the length's).
            const double shown = measured ? lengthPrecision() : precision;
            if (numeric && shown >= 0.0) {
                QzUiTCell cell{_variant_t(number)};
                cell.getStyle().setPrecision(shown);
                table->setColumnPrecision(combined, shown);
                row->addCell(combined, cell);
            } else {
                row->addCell(combined, QzUiTCell(_variant_t(text.GetString())));
            }
        }
        if (measured) table->setColumnPrecision(combined, lengthPrecision());
    }
}

void JnUiQuantitiesOutput::addTotals(std::map<CString, double>& target, std::map<CString, double> source) {
    for (const auto& [key, sum] : source) target[key] += sum;
}

CString JnUiQuantitiesOutput::moduleText(const wchar_t* module, unsigned id) {
    QelRmCString s;
    s.loadString(module, id);
    return CString(s.GetString());
}
