#pragma once
/// \file Late-bound calls into the spreadsheet application: a counted dispatch
/// reference, member calls by dispatch identifier with the standard missing
/// argument, and attaching to the running application or starting one. Every
/// failed call throws `_com_error` with the failure code and, where the
/// application supplied them, its source and description.
#include <initializer_list>
#include <vector>

#include "kvbase/export.h"
#include "kvcom/comdef.h"
#include "kvcom/objbase.h"

namespace JnXl {

/// One counted reference to an automation object; released when it goes.
class KV_EXPORT Ref {
public:
    Ref() = default;
    /// Takes over a reference the caller owns (no AddRef).
    explicit Ref(IDispatch* owned) : mPtr(owned) {}
    Ref(const Ref& other);
    Ref(Ref&& other) noexcept : mPtr(other.mPtr) { other.mPtr = nullptr; }
    Ref& operator=(Ref other) noexcept;
    ~Ref();

    IDispatch* get() const { return mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    void reset();

private:
    IDispatch* mPtr = nullptr;
};

/// The missing optional argument (VT_ERROR, DISP_E_PARAMNOTFOUND).
KV_EXPORT _variant_t missing();
/// A 16-bit spreadsheet constant (alignments, line styles).
inline _variant_t constant(short value) { return _variant_t(value, VT_I2); }

/// Calls member `id` of `target` with the arguments in their natural order;
/// missing arguments at the end are dropped from the call. A property put
/// passes its value as the last argument. Throws `_com_error` on failure
/// (E_POINTER for a null target).
KV_EXPORT _variant_t invoke(IDispatch* target, DISPID id, WORD flags, std::vector<_variant_t> args = {});
/// A property or method that answers an object; an empty reference when it
/// answers nothing (a search without a hit).
KV_EXPORT Ref object(IDispatch* target, DISPID id, std::vector<_variant_t> args = {},
                     WORD flags = DISPATCH_PROPERTYGET | DISPATCH_METHOD);
/// Property get.
KV_EXPORT _variant_t get(IDispatch* target, DISPID id, std::vector<_variant_t> args = {});
/// Property put of `value`.
KV_EXPORT void put(IDispatch* target, DISPID id, const _variant_t& value, std::vector<_variant_t> args = {});
/// Method call; its result is dropped.
KV_EXPORT void call(IDispatch* target, DISPID id, std::vector<_variant_t> args = {});

/// The running application of the class registered under "Excel.Application",
/// else a new one created in any context and put into its running state; an
/// empty reference when neither works. Never throws.
KV_EXPORT Ref attachApplication();

// Dispatch identifiers of the members the area outputs call.
namespace disp {
constexpr DISPID Value = 0x6;
constexpr DISPID Bold = 0x60;
constexpr DISPID Name = 0x6E;
constexpr DISPID ClearContents = 0x71;
constexpr DISPID Delete = 0x75;
constexpr DISPID Count = 0x76;
constexpr DISPID LineStyle = 0x77;
constexpr DISPID Weight = 0x78;
constexpr DISPID Width = 0x7A;
constexpr DISPID Height = 0x7B;
constexpr DISPID Top = 0x7E;
constexpr DISPID Left = 0x7F;
constexpr DISPID HorizontalAlignment = 0x88;
constexpr DISPID WrapText = 0x114;
constexpr DISPID Font = 0x92;
constexpr DISPID Application = 0x94;
constexpr DISPID Item = 0xAA;
constexpr DISPID Add = 0xB5;
constexpr DISPID NumberFormat = 0xC1;
constexpr DISPID Range = 0xC5;
constexpr DISPID MergeCells = 0xD0;
constexpr DISPID ClearNotes = 0xEF;
constexpr DISPID Column = 0xF0;
constexpr DISPID ColumnWidth = 0xF2;
constexpr DISPID EntireColumn = 0xF6;
constexpr DISPID EntireRow = 0xF7;
constexpr DISPID Insert = 0xFC;
constexpr DISPID Row = 0x101;
constexpr DISPID Formula = 0x105;
constexpr DISPID RowHeight = 0x110;
constexpr DISPID Close = 0x115;
constexpr DISPID SaveAs = 0x11C;
constexpr DISPID Activate = 0x130;
constexpr DISPID DisplayAlerts = 0x157;
constexpr DISPID Version = 0x188;
constexpr DISPID Find = 0x18E;
constexpr DISPID Borders = 0x1B3;
constexpr DISPID Sheets = 0x1E5;
constexpr DISPID Copy = 0x227;
constexpr DISPID Visible = 0x22E;
constexpr DISPID Workbooks = 0x23C;
constexpr DISPID Open = 0x2AA;
constexpr DISPID Pictures = 0x303;
constexpr DISPID ClearComments = 0x56E;
constexpr DISPID Shapes = 0x561;
constexpr DISPID AddPicture = 0x6BB;
} // namespace disp

// Spreadsheet constants.
constexpr short kAlignRight = -4152;
constexpr short kAlignLeft = -4131;
constexpr short kLineContinuous = 1;
constexpr short kLineNone = -4142;
constexpr int kInsideVertical = 11;
constexpr int kInsideHorizontal = 12;

} // namespace JnXl
