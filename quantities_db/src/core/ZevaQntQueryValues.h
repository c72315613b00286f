#pragma once
/// \file How the module's queries (area rooms, room groups) hand their values
/// to the framework: texts, areas and lengths in the drawing's unit, and the
/// "name value" text of a free attribute.
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "kvbase/ErrorStatus.h"
#include "qelbase/QelQuery.h"

namespace zq {

/// The value becomes the text; the format is left to the caller.
void setQueryText(VARIANT& value, const std::wstring& text);
/// An area (`power` 2) or a length (1) of the working drawing in metres or
/// feet, with the unit it is in; 15 without a drawing or its setup.
[[nodiscard]] Korv::ErrorStatus setQueryMeasure(VARIANT& value, QelUnitDesc& unit, double amount, int power);
/// `value` holds the attribute's position (0 to 19): it becomes "name value"
/// of that attribute, or the empty text past the end of the list, as plain
/// text; 3 for a missing or out-of-range position.
[[nodiscard]] Korv::ErrorStatus setQueryFreeAttribute(VARIANT& value, QelUnitDesc& unit,
                                                      const QzArray<JnDbAreaRoomData::FreeAttr>& attributes);

/// Names the properties `first` to `last` through `registerName`: the
/// attributes `freeFirst` to `freeLast` as text `freeText` with their number
/// from 1, the others by the text `nameText` gives (the number itself when the
/// resource module lacks it).
[[nodiscard]] Korv::ErrorStatus
nameQueryProperties(int first, int last, int freeFirst, int freeLast, unsigned freeText, int (*nameText)(int),
                    const std::function<Korv::ErrorStatus(int, const wchar_t*)>& registerName);

/// One value of a property inside a query's range: 15 for a missing object,
/// 335 for a number without value function; an attribute's position is put
/// into `value` before its function runs.
template <class Object, class Fn, std::size_t N>
[[nodiscard]] Korv::ErrorStatus queryValue(const Object* object, const std::array<Fn, N>& values, int first,
                                           int freeFirst, int freeLast, int number, VARIANT& value, QelUnitDesc& unit) {
    if (object == nullptr) return Korv::eNothingThere;
    const Fn fn = values[static_cast<std::size_t>(number - first)];
    if (fn == nullptr) return Korv::eDataMissing;
    if (number >= freeFirst && number <= freeLast) {
        VariantClear(&value);
        value.vt = VT_I4;
        value.lVal = number - freeFirst;
    }
    return fn(object, value, unit);
}

} // namespace zq
