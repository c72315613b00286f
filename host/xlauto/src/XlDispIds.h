#pragma once
// The dispatch ids of the spreadsheet objects' members (their numbers in the
// application's type library, which compiled clients bind to).
#include "kvcom/unknwn.h"

namespace xlauto::disp {
constexpr DISPID Default = 0x0;
constexpr DISPID Value = 0x6;
constexpr DISPID Bold = 0x60;
constexpr DISPID Name = 0x6E;
constexpr DISPID Clear = 0x6F;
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
constexpr DISPID Text = 0x8A;
constexpr DISPID Font = 0x92;
constexpr DISPID Application = 0x94;
constexpr DISPID Parent = 0x96;
constexpr DISPID Item = 0xAA;
constexpr DISPID Add = 0xB5;
constexpr DISPID NumberFormat = 0xC1;
constexpr DISPID Range = 0xC5;
constexpr DISPID MergeCells = 0xD0;
constexpr DISPID Address = 0xEC;
constexpr DISPID Cells = 0xEE;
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
constexpr DISPID FullName = 0x121;
constexpr DISPID Path = 0x123;
constexpr DISPID Quit = 0x12E;
constexpr DISPID Activate = 0x130;
constexpr DISPID ActiveSheet = 0x133;
constexpr DISPID ActiveWorkbook = 0x134;
constexpr DISPID DisplayAlerts = 0x157;
constexpr DISPID Worksheet = 0x15C;
constexpr DISPID Version = 0x188;
constexpr DISPID Find = 0x18E;
constexpr DISPID Borders = 0x1B3;
constexpr DISPID Sheets = 0x1E5;
constexpr DISPID Index = 0x1E6;
constexpr DISPID Worksheets = 0x1EE;
constexpr DISPID Copy = 0x227;
constexpr DISPID Visible = 0x22E;
constexpr DISPID Merge = 0x234;
constexpr DISPID Workbooks = 0x23C;
constexpr DISPID Open = 0x2AA;
constexpr DISPID Pictures = 0x303;
constexpr DISPID Shapes = 0x561;
constexpr DISPID AddComment = 0x56D;
constexpr DISPID ClearComments = 0x56E;
constexpr DISPID AddPicture = 0x6BB;
} // namespace xlauto::disp
