// The framework's expression evaluator: a recursive descent over the text.
#include "qelbase/QelExprEvaluator.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "kvcom/oleauto.h"

namespace {

class Parser {
public:
    Parser(const wchar_t* text, uint64_t& seed) : mText(text), mSeed(seed) {}

    bool run(double& value) {
        value = expression();
        skipBlanks();
        return mOk && *mPos == 0 && std::isfinite(value);
    }

private:
    void skipBlanks() {
        while (*mPos == L' ' || *mPos == L'\t') ++mPos;
    }
    bool take(wchar_t c) {
        skipBlanks();
        if (*mPos != c) return false;
        ++mPos;
        return true;
    }
    double fail() {
        mOk = false;
        return 0.0;
    }
    // Bounds the nesting, so that a hostile text cannot exhaust the stack.
    struct Depth {
        explicit Depth(Parser& p) : parser(p) { ++parser.mDepth; }
        ~Depth() { --parser.mDepth; }
        Parser& parser;
    };

    double expression() {
        Depth d(*this);
        if (mDepth > 200) return fail();
        double value = term();
        while (mOk) {
            if (take(L'+')) value += term();
            else if (take(L'-')) value -= term();
            else break;
        }
        return value;
    }
    double term() {
        double value = unary();
        while (mOk) {
            if (take(L'*')) value *= unary();
            else if (take(L'/')) value /= unary();
            else break;
        }
        return value;
    }
    double unary() {
        Depth d(*this);
        if (mDepth > 200) return fail();
        if (take(L'-')) return -unary();
        if (take(L'+')) return unary();
        return power();
    }
    double power() {
        const double base = primary();
        if (mOk && take(L'^')) return std::pow(base, unary());
        return base;
    }
    double primary() {
        skipBlanks();
        if (!mOk) return 0.0;
        if (take(L'(')) {
            const double value = expression();
            if (!take(L')')) return fail();
            return value;
        }
        if ((*mPos >= L'0' && *mPos <= L'9') || *mPos == L'.') return number();
        if (*mPos >= L'A' && *mPos <= L'Z') return function();
        return fail();
    }
    double number() {
        std::string digits;
        bool point = false, any = false;
        for (; (*mPos >= L'0' && *mPos <= L'9') || *mPos == L'.'; ++mPos) {
            if (*mPos == L'.') {
                if (point) return fail();
                point = true;
            } else {
                any = true;
            }
            digits.push_back(static_cast<char>(*mPos));
        }
        if (!any) return fail();
        return std::strtod(digits.c_str(), nullptr);
    }
    double function() {
        std::wstring name;
        while ((*mPos >= L'A' && *mPos <= L'Z')) name.push_back(*mPos++);
        if (!take(L'(')) return fail();
        const double x = expression();
        if (!take(L')')) return fail();
        if (name == L"ABS") return std::fabs(x);
        if (name == L"ATN") return std::atan(x);
        if (name == L"COS") return std::cos(x);
        if (name == L"EXP") return std::exp(x);
        if (name == L"FIX") return std::trunc(x);
        if (name == L"INT") return std::floor(x);
        if (name == L"LOG") return x > 0 ? std::log(x) : fail();
        if (name == L"RND") return random();
        if (name == L"ROUND") return std::round(x);
        if (name == L"SGN") return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
        if (name == L"SIN") return std::sin(x);
        if (name == L"SQR") return x >= 0 ? std::sqrt(x) : fail();
        if (name == L"TAN") return std::tan(x);
        return fail();
    }
    double random() {
        // A 64-bit linear congruential row; the upper 53 bits make the fraction.
        mSeed = mSeed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(mSeed >> 11) / 9007199254740992.0;
    }

    const wchar_t* mText;
    const wchar_t* mPos = mText;
    uint64_t& mSeed;
    bool mOk = true;
    int mDepth = 0;
};

} // namespace

QelExprEvaluator::QelExprEvaluator() : mSeed(0x2545F4914F6CDD1DULL) {}

bool QelExprEvaluator::evaluate(const wchar_t* text, VARIANT* result) {
    if (result == nullptr) return false;
    VariantClear(result);
    if (text == nullptr) return false;
    double value = 0.0;
    Parser parser(text, mSeed);
    if (!parser.run(value)) return false;
    result->vt = VT_R8;
    result->dblVal = value;
    return true;
}
