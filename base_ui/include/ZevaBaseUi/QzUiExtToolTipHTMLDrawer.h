#pragma once
/// \file The drawer of rich tooltips: a short text in the system's small HTML
/// dialect, styled by a built-in style sheet, measured in one pass and painted
/// in a second pass that uses the line records of the first.
///
/// Tags: b, i/em, u, s/strike, font (face, size, color, style, weight, bkgnd),
/// hr, br, t, the alignments left/center/right/justify and
/// baseline/top/vcenter/middle/bottom, body, h1-h6, code, pre, big, small, sub,
/// sup (their style-sheet rules), span class=…, tables and the images bmp, icon
/// and ilst; string is read and draws nothing.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "kvbase/export.h"
#include "kvwin/gdi.h"
#include "kvwin/gdiextra.h"

/// The style state of the text.
struct KV_EXPORT QzUiExtToolTipStyle {
    std::wstring name; ///< pairing name of the tag that pushed this state
    int fontSize = 16;
    int fontWeight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool overline = false;
    std::wstring fontFace = L"Verdana";
    COLORREF textColor = 0;
    COLORREF backColor = 0xFFFFFF;
    COLORREF borderColorLight = 0;
    COLORREF borderColorDark = 0;
    std::wstring backgroundImage;
    int backMode = TRANSPARENT;
    int hAlign = 0; ///< 0 left, 1 center, 2 right, 3 justify
    int vAlign = 3; ///< 0 top, 1 middle, 2 bottom, 3 baseline
    int borderStyle = 0;
    int borderWidth = 0;
    int width = 0;
    int height = 0;
    int cellPadding = 2;
    int cellSpacing = 0;
};

/// One laid-out line of the measuring pass.
struct KV_EXPORT QzUiExtToolTipLine {
    int lineWidth = 0;
    int lineHeight = 0;
    int maxDescent = 0;
    int percentWidth = 0;
    int hAlign = 0;
    int breakCount = 0;
    int justifiable = 0;
};

/// One grid position of a table.
struct KV_EXPORT QzUiExtToolTipCell {
    int colSpan = 1; ///< -1: covered by another cell's span
    int rowSpan = 1;
    int contentWidth = 0;
    int contentHeight = 0;
    int outerWidth = 0;
    int outerHeight = 0;
    int fixedWidth = 0;
};

/// One table of the measuring pass.
struct KV_EXPORT QzUiExtToolTipTable {
    std::vector<std::vector<QzUiExtToolTipCell>> cells; ///< rows of columns
    std::vector<int> columnWidths;
    std::vector<int> rowHeights;
    std::vector<int> columnFixed;
};

/// Draws the tooltip's pictures. A picture is read as a 32-bit top-down copy
/// of the drawn size; when any of its pixels has a non-zero alpha it is blended
/// onto the destination pixel by pixel (picture × a + destination × (1 − a),
/// a = alpha / 255), otherwise it goes through its mask, so that transparent
/// pixels keep the background.
class KV_EXPORT QzUiExtToolTipDrawManager {
public:
    virtual ~QzUiExtToolTipDrawManager() = default;

    /// Set while a picture is prepared when any of its pixels has a non-zero
    /// alpha; reset at the start of each bitmap or icon drawing.
    bool hasAlpha = false;

    /// The `part` of a bitmap (all of it, or one image of a strip) at (x, y),
    /// stretched to width × height by nearest pixel. Masked pixels of exactly
    /// `maskColor` stay transparent. Effects: 1 grey, 4 lighter.
    void DrawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, const RECT& part, bool masked,
                    COLORREF maskColor, int effects);
    /// An icon (whose `info` GetIconInfo gave) at (x, y), stretched to width ×
    /// height. Black is the icon's mask colour: it takes no effects.
    void DrawIcon(HDC dc, int x, int y, int width, int height, HICON icon, const ICONINFO& info, int effects);
};

class KV_EXPORT QzUiExtToolTipHTMLDrawer {
public:
    QzUiExtToolTipHTMLDrawer();
    virtual ~QzUiExtToolTipHTMLDrawer();
    QzUiExtToolTipHTMLDrawer(const QzUiExtToolTipHTMLDrawer&) = delete;
    QzUiExtToolTipHTMLDrawer& operator=(const QzUiExtToolTipHTMLDrawer&) = delete;

    /// The width at which lines wrap; 0: no limit.
    void SetMaxWidth(int width) { mMaxWidth = width; }
    int maxWidth() const { return mMaxWidth; }
    /// Prepares and measures the text: `size` is its size plus one pixel in
    /// each direction (the width capped at the limit first), (0, 0) for a text
    /// that lays out to nothing.
    void PrepareOutput(HDC dc, const wchar_t* text, SIZE& size);
    /// Paints the prepared text into the rectangle (after PrepareOutput of the
    /// same text, limit and resolution).
    void DrawPreparedOutput(HDC dc, const RECT& rect);

    const std::wstring& preparedText() const { return mText; }
    const std::vector<QzUiExtToolTipLine>& lines() const { return mLines; }
    const std::deque<QzUiExtToolTipTable>& tables() const { return mTables; }
    /// The cell rectangles of the last painting pass, in painting order.
    const std::vector<RECT>& paintedCells() const { return mPaintedCells; }
    /// Spans above this are taken as this (a text cannot make a huge grid).
    static constexpr int kMaxSpan = 64;
    /// The current style (during a pass).
    const QzUiExtToolTipStyle& style() const { return mStyle; }

    // The value syntax, also for the table and image layout.
    /// A length given the current value (font-size mode: HTML sizes 1 to 7).
    int lengthOf(const std::wstring& value, int current, bool fontSizeMode) const;
    /// A colour given the current one.
    COLORREF colorOf(const std::wstring& value, COLORREF current) const;
    /// Applies the style-sheet rule of that name (lower-cased) to the style.
    void applyRule(const std::wstring& name, QzUiExtToolTipStyle& style) const;

    /// The image shadow: offset 4 right and 4 down, grey 0x808080 (darkness 50 %).
    SIZE shadowOffset() const { return SIZE{4, 4}; }
    COLORREF shadowColor() const { return RGB(128, 128, 128); }
    /// The drawer of the pictures (its `hasAlpha` tells about the last one drawn).
    const QzUiExtToolTipDrawManager& drawManager() const { return mDrawManager; }

protected:
    /// Draws one piece of text with the current font and colours (a test hook).
    virtual void drawText(int x, int y, const std::wstring& piece);

private:
    struct Tag {
        int code;
        std::wstring pairing;
    };
    void preprocess(const wchar_t* text);
    SIZE runPass(bool measuring, const RECT& area);
    SIZE textBlock(const std::wstring& text, const RECT& area);
    void placeRun(std::wstring run);
    void wrap(const std::wstring& run, int room, std::wstring& piece, std::wstring& rest);
    int textYFor(int cy);
    void lineBreak(int count, bool justifiable);
    void lineStart();
    void handleTag(const std::wstring& tag);
    void applyTagEffect(const std::wstring& name, const Tag& tag, const std::wstring& attributes);
    void applyDeclarations(std::wstring declarations, QzUiExtToolTipStyle& style) const;
    void horizontalRule(const std::wstring& attributes);
    /// A bitmap ("bmp"), an icon ("icon") or a cell of an image strip ("ilst")
    /// in the line. Only a live bitmap or icon of the process is drawn: another
    /// handle draws nothing and takes no room.
    void placeImage(int code, const std::wstring& attributes);
    /// An icon at its natural size (twice its hot spot); its size attributes
    /// are not applied.
    void placeIcon(HICON icon, int effects, int hotEffects);
    /// The top of an image box of that height in the current line (painting).
    int imageTop(int boxHeight) const;
    SIZE tableBlock(const std::wstring& text, const RECT& area);
    void rowLayout(const std::wstring& rowTag, const std::wstring& text, const RECT& content,
                   QzUiExtToolTipTable& table, int row, const std::vector<int>& widths,
                   const std::vector<int>& heights);
    void cellLayout(const std::wstring& cellTag, const std::wstring& text, const RECT& cell,
                    QzUiExtToolTipCell& record);
    /// Reads table, row or cell attributes into the current style; the spans
    /// into `colSpan`/`rowSpan` when given.
    void readCellAttributes(const std::wstring& attributes, bool table, int* colSpan, int* rowSpan);
    void openStyle(const wchar_t* name);
    void closeStyle(const wchar_t* name);
    void drawFrame(const RECT& r, COLORREF topLeft, COLORREF bottomRight, int style, int width);
    void updateFont();
    void loadStyleSheet(const std::wstring& sheet);
    int textWidth(const std::wstring& text) const;
    void resetJustification();

    QzUiExtToolTipDrawManager mDrawManager;
    int mMaxWidth = 0;
    int mTabSize = 32;
    std::map<std::wstring, Tag> mTags;
    std::map<std::wstring, std::wstring> mEntities;
    std::map<std::wstring, COLORREF> mColors;
    std::map<std::wstring, std::wstring> mRules;

    std::wstring mText;
    HDC mDC = nullptr;
    QzUiExtToolTipStyle mStyle;
    std::vector<QzUiExtToolTipStyle> mStack;
    std::vector<QzUiExtToolTipLine> mLines;
    std::deque<QzUiExtToolTipTable> mTables; // a deque: nested tables are added while an outer one is laid out
    int mTableIndex = -1;
    std::vector<RECT> mPaintedCells;
    QzUiExtToolTipLine mLine; // the line being built (measuring) or used (painting)
    size_t mLineIndex = 0;
    RECT mArea{0, 0, 0, 0};
    bool mMeasuring = true;
    int mX = 0, mY = 0;
    int mLineStartX = 0;
    int mBlockWidth = 0;
    int mFree = 0;         // painting: the line's width not yet painted
    int mSpacesToCome = 0; // painting: spaces of the line not yet painted
    HFONT mFont = nullptr;
    HGDIOBJ mOldFont = nullptr;
    int mOldBkMode = 0;
    COLORREF mOldText = 0, mOldBk = 0;
    TEXTMETRICW mMetrics{};
};
