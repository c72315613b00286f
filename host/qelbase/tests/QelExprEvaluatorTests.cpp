// The framework's expression evaluator: precedence, functions and failures.
#include <gtest/gtest.h>

#include <cmath>

#include "kvcom/oleauto.h"
#include "qelbase/QelExprEvaluator.h"

namespace {

bool eval(const wchar_t* text, double& value) {
    QelExprEvaluator e;
    VARIANT v;
    VariantInit(&v);
    const bool ok = e.evaluate(text, &v);
    if (ok) {
        EXPECT_EQ(v.vt, VT_R8);
        value = v.dblVal;
    } else {
        EXPECT_EQ(v.vt, VT_EMPTY);
    }
    return ok;
}

TEST(QelExprEvaluator, ValuesAndPrecedence) {
    const struct {
        const wchar_t* text;
        double value;
    } cases[] = {
        {L"1+2*3", 7},
        {L"(1+2)*3", 9},
        {L"-2^2", -4},
        {L"2^-1", 0.5},
        {L"2^3^2", 512},
        {L"8/4/2", 1},
        {L"3*-2", -6},
        {L"(-2)^2", 4},
        {L"10-4-3", 3},
        {L"1.50000000000000000000*2", 3},
        {L" 2 * ( 3 + 4 ) ", 14},
        {L"INT(-2.5)", -3},
        {L"FIX(-2.5)", -2},
        {L"INT(1+2)", 3},
        {L"ROUND(2.5)", 3},
        {L"ROUND(-2.5)", -3},
        {L"SGN(-7)", -1},
        {L"SGN(0)", 0},
        {L"ABS(-3)", 3},
        {L"SQR(9)", 3},
        {L"(SQR(4))^2", 4},
        {L"EXP(0)", 1},
        {L"LOG(1)", 0},
        {L"COS(0)+SIN(0)+TAN(0)+ATN(0)", 1},
    };
    for (const auto& c : cases) {
        double value = 0;
        ASSERT_TRUE(eval(c.text, value)) << c.text;
        EXPECT_NEAR(value, c.value, 1e-12) << c.text;
    }
    double pi = 0;
    ASSERT_TRUE(eval(L"(180)*3.14159265358979311600/180", pi));
    EXPECT_NEAR(pi, M_PI, 1e-12);
}

TEST(QelExprEvaluator, Failures) {
    for (const wchar_t* text : {L"", L"1/0", L"0/0", L"(30*2", L"30)", L"SQR(-1)", L"LOG(0)", L"FOO(1)", L"X*2",
                                L"2**3", L"1.2.3", L"abs(1)", L"ABS 1", L"((((1)))"}) {
        double value = 0;
        EXPECT_FALSE(eval(text, value)) << "accepted: " << text;
    }
    QelExprEvaluator e;
    EXPECT_FALSE(e.evaluate(L"1", nullptr));
    VARIANT v;
    VariantInit(&v);
    EXPECT_FALSE(e.evaluate(nullptr, &v));
    // A deep nesting is refused, not a stack overflow.
    std::wstring deep(5000, L'(');
    deep += L"1" + std::wstring(5000, L')');
    EXPECT_FALSE(e.evaluate(deep.c_str(), &v));
}

TEST(QelExprEvaluator, RndFollowsAFixedRow) {
    QelExprEvaluator a, b;
    VARIANT va, vb;
    VariantInit(&va);
    VariantInit(&vb);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(a.evaluate(L"RND(1)", &va));
        ASSERT_TRUE(b.evaluate(L"RND(1)", &vb));
        EXPECT_EQ(va.dblVal, vb.dblVal);
        EXPECT_GE(va.dblVal, 0.0);
        EXPECT_LT(va.dblVal, 1.0);
    }
}

} // namespace
