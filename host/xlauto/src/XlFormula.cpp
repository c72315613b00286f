// The formula subset of the spreadsheet application: evaluation, reference
// shifting for inserted and removed lines, and the locale forms of the text.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <set>

#include "XlModel.h"

namespace xlauto {

namespace {

struct Token {
    enum Kind { Number, String, Ref, Colon, Op, LParen, RParen, Comma, Func, Other } kind;
    std::wstring text; // as written
    // Ref: the parts of a cell reference
    bool colAbs = false, rowAbs = false;
    int row = 0, col = 0;
};

bool isLetter(wchar_t c) { return c < 128 && std::iswalpha(c); }

// Splits an invariant formula (without its "=") into tokens; unknown characters
// become Other tokens so that the text can be written back unchanged.
std::vector<Token> tokenize(const std::wstring& f) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < f.size()) {
        const wchar_t c = f[i];
        if (c == L'"') {
            size_t j = i + 1;
            while (j < f.size()) {
                if (f[j] == L'"') {
                    if (j + 1 < f.size() && f[j + 1] == L'"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.push_back({Token::String, f.substr(i, std::min(j + 1, f.size()) - i)});
            i = std::min(j + 1, f.size());
        } else if (std::iswdigit(c) || (c == L'.' && i + 1 < f.size() && std::iswdigit(f[i + 1]))) {
            size_t j = i;
            while (j < f.size() && (std::iswdigit(f[j]) || f[j] == L'.')) ++j;
            if (j < f.size() && (f[j] == L'E' || f[j] == L'e')) {
                size_t k = j + 1;
                if (k < f.size() && (f[k] == L'+' || f[k] == L'-')) ++k;
                if (k < f.size() && std::iswdigit(f[k])) {
                    j = k;
                    while (j < f.size() && std::iswdigit(f[j])) ++j;
                }
            }
            out.push_back({Token::Number, f.substr(i, j - i)});
            i = j;
        } else if (c == L'$' || isLetter(c)) {
            size_t j = i;
            while (j < f.size() &&
                   (isLetter(f[j]) || std::iswdigit(f[j]) || f[j] == L'$' || f[j] == L'_' || f[j] == L'.'))
                ++j;
            const std::wstring word = f.substr(i, j - i);
            Token t{Token::Other, word};
            // A cell reference: [$]letters[$]digits.
            size_t k = 0;
            if (k < word.size() && word[k] == L'$') t.colAbs = true, ++k;
            int col = 0;
            size_t letters = 0;
            // Past the sheet's last column or row the value only has to stay
            // out of range: it is held there instead of growing (and overflowing)
            // with every further letter or digit, so the word is no reference.
            while (k < word.size() && isLetter(word[k])) {
                if (col <= kMaxColumns) col = col * 26 + (std::towupper(word[k]) - L'A' + 1);
                ++k, ++letters;
            }
            if (k < word.size() && word[k] == L'$') t.rowAbs = true, ++k;
            int row = 0;
            size_t digits = 0;
            while (k < word.size() && std::iswdigit(word[k])) {
                if (row <= kMaxRows) row = row * 10 + (word[k] - L'0');
                ++k, ++digits;
            }
            const bool followedByBang = j < f.size() && f[j] == L'!';
            if (k == word.size() && letters > 0 && letters <= 3 && digits > 0 && row > 0 && row <= kMaxRows &&
                col <= kMaxColumns && !followedByBang) {
                t.kind = Token::Ref;
                t.row = row;
                t.col = col;
            } else if (j < f.size() && f[j] == L'(' && word.find(L'$') == std::wstring::npos) {
                t.kind = Token::Func;
            }
            out.push_back(t);
            i = j;
        } else if (c == L':') {
            out.push_back({Token::Colon, L":"});
            ++i;
        } else if (c == L'+' || c == L'-' || c == L'*' || c == L'/') {
            out.push_back({Token::Op, std::wstring(1, c)});
            ++i;
        } else if (c == L'(') {
            out.push_back({Token::LParen, L"("});
            ++i;
        } else if (c == L')') {
            out.push_back({Token::RParen, L")"});
            ++i;
        } else if (c == L',') {
            out.push_back({Token::Comma, L","});
            ++i;
        } else if (std::iswspace(c)) {
            size_t j = i;
            while (j < f.size() && std::iswspace(f[j])) ++j;
            out.push_back({Token::Other, f.substr(i, j - i)});
            i = j;
        } else {
            out.push_back({Token::Other, std::wstring(1, c)});
            ++i;
        }
    }
    return out;
}

std::wstring refText(const Token& t) {
    return (t.colAbs ? L"$" : L"") + columnName(t.col) + (t.rowAbs ? L"$" : L"") + std::to_wstring(t.row);
}

bool parseInvariantNumber(const std::wstring& text, double& out) {
    const std::wstring t = text;
    if (t.empty()) return false;
    size_t i = 0;
    if (t[i] == L'+' || t[i] == L'-') ++i;
    bool digits = false;
    while (i < t.size() && std::iswdigit(t[i])) ++i, digits = true;
    if (i < t.size() && t[i] == L'.') {
        ++i;
        while (i < t.size() && std::iswdigit(t[i])) ++i, digits = true;
    }
    if (!digits) return false;
    if (i < t.size() && (t[i] == L'e' || t[i] == L'E')) {
        ++i;
        if (i < t.size() && (t[i] == L'+' || t[i] == L'-')) ++i;
        bool exp = false;
        while (i < t.size() && std::iswdigit(t[i])) ++i, exp = true;
        if (!exp) return false;
    }
    if (i != t.size()) return false;
    out = std::wcstod(t.c_str(), nullptr);
    return std::isfinite(out);
}

// A value met during evaluation: a scalar or a range of the sheet.
struct Operand {
    CellValue scalar;
    bool isRange = false;
    Rect range;
};

class Evaluator {
public:
    explicit Evaluator(const Sheet& sheet) : mSheet(sheet) {}

    CellValue cell(int r, int c) {
        const Cell* x = mSheet.find(r, c);
        if (x == nullptr) return CellValue();
        if (x->formula.empty()) return x->value;
        auto done = mDone.find({r, c});
        if (done != mDone.end()) return done->second;
        if (!mVisiting.insert({r, c}).second) return CellValue::err(L"#REF!");
        CellValue v = formula(x->formula);
        mVisiting.erase({r, c});
        mDone[{r, c}] = v;
        return v;
    }

    CellValue formula(const std::wstring& text) {
        std::vector<Token> tokens;
        for (auto& t : tokenize(text.size() > 1 ? text.substr(1) : std::wstring()))
            if (!(t.kind == Token::Other && !t.text.empty() && std::iswspace(t.text[0]))) tokens.push_back(t);
        // A referenced formula is evaluated in the middle of this one.
        std::swap(tokens, mTokens);
        const size_t saved = mPos;
        mPos = 0;
        CellValue result;
        try {
            if (mTokens.empty()) throw Fail{L"#NAME?"};
            Operand o = expression();
            if (mPos != mTokens.size()) throw Fail{L"#NAME?"};
            result = scalar(o);
        } catch (const Fail& f) {
            result = CellValue::err(f.error);
        }
        std::swap(tokens, mTokens);
        mPos = saved;
        return result;
    }

private:
    struct Fail {
        std::wstring error;
    };

    const Token* peek() const { return mPos < mTokens.size() ? &mTokens[mPos] : nullptr; }

    Operand expression() {
        Operand left = term();
        while (const Token* t = peek()) {
            if (t->kind != Token::Op || (t->text != L"+" && t->text != L"-")) break;
            const bool plus = t->text == L"+";
            ++mPos;
            const double a = number(left), b = number(term());
            left = Operand{CellValue::num(plus ? a + b : a - b)};
        }
        return left;
    }

    Operand term() {
        Operand left = unary();
        while (const Token* t = peek()) {
            if (t->kind != Token::Op || (t->text != L"*" && t->text != L"/")) break;
            const bool times = t->text == L"*";
            ++mPos;
            const double a = number(left), b = number(unary());
            if (!times && b == 0.0) throw Fail{L"#DIV/0!"};
            left = Operand{CellValue::num(times ? a * b : a / b)};
        }
        return left;
    }

    Operand unary() {
        const Token* t = peek();
        if (t && t->kind == Token::Op && (t->text == L"-" || t->text == L"+")) {
            const bool minus = t->text == L"-";
            ++mPos;
            const double v = number(unary());
            return Operand{CellValue::num(minus ? -v : v)};
        }
        return primary();
    }

    Operand primary() {
        const Token* t = peek();
        if (t == nullptr) throw Fail{L"#NAME?"};
        ++mPos;
        switch (t->kind) {
        case Token::Number: {
            double v = 0;
            if (!parseInvariantNumber(t->text, v)) throw Fail{L"#NAME?"};
            return Operand{CellValue::num(v)};
        }
        case Token::String: {
            std::wstring s = t->text.substr(1, t->text.size() >= 2 ? t->text.size() - 2 : 0);
            for (size_t p = s.find(L"\"\""); p != std::wstring::npos; p = s.find(L"\"\"", p + 1)) s.erase(p, 1);
            return Operand{CellValue::str(s)};
        }
        case Token::Ref: {
            Rect r{t->row, t->col, t->row, t->col};
            const Token* colon = peek();
            if (colon && colon->kind == Token::Colon) {
                ++mPos;
                const Token* end = peek();
                if (end == nullptr || end->kind != Token::Ref) throw Fail{L"#NAME?"};
                ++mPos;
                r = Rect{std::min(t->row, end->row), std::min(t->col, end->col), std::max(t->row, end->row),
                         std::max(t->col, end->col)};
            }
            Operand o;
            o.isRange = true;
            o.range = r;
            return o;
        }
        case Token::LParen: {
            Operand o = expression();
            const Token* close = peek();
            if (close == nullptr || close->kind != Token::RParen) throw Fail{L"#NAME?"};
            ++mPos;
            return o;
        }
        case Token::Func: return function(lowered(t->text));
        default: throw Fail{L"#NAME?"};
        }
    }

    std::vector<Operand> arguments() {
        std::vector<Operand> args;
        const Token* open = peek();
        if (open == nullptr || open->kind != Token::LParen) throw Fail{L"#NAME?"};
        ++mPos;
        const Token* t = peek();
        if (t && t->kind == Token::RParen) {
            ++mPos;
            return args;
        }
        for (;;) {
            args.push_back(expression());
            t = peek();
            if (t == nullptr) throw Fail{L"#NAME?"};
            ++mPos;
            if (t->kind == Token::RParen) return args;
            if (t->kind != Token::Comma) throw Fail{L"#NAME?"};
        }
    }

    Operand function(const std::wstring& name) {
        if (name == L"sum") {
            double total = 0;
            for (const Operand& a : arguments()) {
                if (!a.isRange) {
                    total += number(a);
                    continue;
                }
                const Rect& r = a.range;
                for (auto it = mSheet.cells.lower_bound({r.r1, 0}); it != mSheet.cells.end() && it->first.first <= r.r2;
                     ++it) {
                    if (it->first.second < r.c1 || it->first.second > r.c2) continue;
                    const CellValue v = cell(it->first.first, it->first.second);
                    if (v.kind == CellValue::Error) throw Fail{v.text};
                    if (v.kind == CellValue::Number) total += v.number;
                }
            }
            return Operand{CellValue::num(total)};
        }
        if (name == L"round") {
            std::vector<Operand> args = arguments();
            if (args.size() != 2) throw Fail{L"#VALUE!"};
            const double x = number(args[0]);
            const int digits = static_cast<int>(std::trunc(number(args[1])));
            if (digits > 15 || digits < -15) return Operand{CellValue::num(x)};
            const double p = std::pow(10.0, digits);
            // Through 15 significant digits, so that 2.675 rounds as written.
            wchar_t buffer[64];
            std::swprintf(buffer, 64, L"%.15g", x * p);
            const double scaled = std::wcstod(buffer, nullptr);
            return Operand{CellValue::num(std::round(scaled) / p)};
        }
        throw Fail{L"#NAME?"};
    }

    CellValue scalar(const Operand& o) {
        if (!o.isRange) return o.scalar;
        if (!o.range.single()) throw Fail{L"#VALUE!"};
        CellValue v = cell(o.range.r1, o.range.c1);
        return v;
    }

    double number(const Operand& o) {
        const CellValue v = scalar(o);
        switch (v.kind) {
        case CellValue::Empty: return 0.0;
        case CellValue::Number: return v.number;
        case CellValue::Bool: return v.number != 0.0 ? 1.0 : 0.0;
        case CellValue::Error: throw Fail{v.text};
        case CellValue::Text: {
            double d = 0;
            if (parseInvariantNumber(v.text, d)) return d;
            throw Fail{L"#VALUE!"};
        }
        }
        return 0.0;
    }

    const Sheet& mSheet;
    std::vector<Token> mTokens;
    size_t mPos = 0;
    std::set<std::pair<int, int>> mVisiting;
    std::map<std::pair<int, int>, CellValue> mDone;
};

// Position of one reference end after a shift; 0 when its line is removed.
int shiftLine(int p, int at, int count) {
    if (p < at) return p;
    if (count >= 0) return p + count;
    if (p < at - count) return 0;
    return p + count;
}

} // namespace

CellValue evaluate(const Sheet& sheet, const std::wstring& formula) {
    Evaluator e(sheet);
    return e.formula(formula);
}

void recalculate(Sheet& sheet) {
    Evaluator e(sheet);
    for (auto& [key, c] : sheet.cells)
        if (!c.formula.empty()) c.value = e.cell(key.first, key.second);
}

std::wstring shiftFormula(const std::wstring& formula, bool rows, int at, int count, const std::pair<int, int>* band) {
    if (formula.size() < 2) return formula;
    std::vector<Token> tokens = tokenize(formula.substr(1));
    std::wstring out = L"=";
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.kind != Token::Ref) {
            out += t.text;
            continue;
        }
        // A range a:b shifts its two ends together, so a removal inside shrinks it.
        const bool range =
            i + 2 < tokens.size() && tokens[i + 1].kind == Token::Colon && tokens[i + 2].kind == Token::Ref;
        Token& end = range ? tokens[i + 2] : t;
        auto inBand = [&](const Token& x) {
            if (band == nullptr) return true;
            const int across = rows ? x.col : x.row;
            return across >= band->first && across <= band->second;
        };
        if (!inBand(t) || !inBand(end)) {
            out += refText(t);
            if (range) out += L":" + refText(end), i += 2;
            continue;
        }
        int& a = rows ? t.row : t.col;
        int& b = rows ? end.row : end.col;
        int na = shiftLine(a, at, count), nb = shiftLine(b, at, count);
        if (range && count < 0) {
            if (na == 0 && nb == 0) {
                out += L"#REF!";
                i += 2;
                continue;
            }
            if (na == 0) na = at;
            if (nb == 0) nb = at - 1;
        }
        if (na == 0 || nb == 0) {
            out += L"#REF!";
            if (range) i += 2;
            continue;
        }
        a = na;
        b = nb;
        out += refText(t);
        if (range) out += L":" + refText(end), i += 2;
    }
    return out;
}

namespace {
std::wstring swapOutsideTexts(const std::wstring& text, wchar_t fromDecimal, wchar_t toDecimal, wchar_t fromList,
                              wchar_t toList) {
    std::wstring out = text;
    bool inText = false;
    for (wchar_t& c : out) {
        if (c == L'"') inText = !inText;
        if (inText) continue;
        if (c == fromDecimal) c = toDecimal;
        else if (c == fromList) c = toList;
    }
    return out;
}
} // namespace

std::wstring formulaToInvariant(const std::wstring& text, wchar_t decimal, wchar_t list) {
    if (decimal == L'.' && list == L',') return text;
    return swapOutsideTexts(text, decimal, L'.', list, L',');
}

std::wstring formulaToLocale(const std::wstring& text, wchar_t decimal, wchar_t list) {
    if (decimal == L'.' && list == L',') return text;
    return swapOutsideTexts(text, L'.', decimal, L',', list);
}

} // namespace xlauto
