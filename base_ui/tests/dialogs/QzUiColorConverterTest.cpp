// The colour converter: palette rows, nearest-index search, HSV round trips and
// the index 7 that follows the model background.
#include <gtest/gtest.h>

#include "ZevaBaseUi/QzUiColorConverter.h"
#include "kvcore/KvEdDisplay.h"

namespace {

struct Rgb8 {
    int r, g, b;
};

Rgb8 paletteBytes(short index) {
    unsigned char r = 0, g = 0, b = 0;
    QzUiColorConverter(index).GetRGB(r, g, b);
    return {r, g, b};
}

short nearestIndex(float r, float g, float b) {
    short index = -1;
    QzUiColorConverter::rgb_korv(r, g, b, &index);
    return index;
}

class ColorConverterTest : public ::testing::Test {
protected:
    void SetUp() override { saved = kvcore::displayRecord().modelBackground; }
    void TearDown() override { kvcore::displayRecord().modelBackground = saved; }
    DWORD saved = 0;
};

TEST_F(ColorConverterTest, PaletteRowsAsBytes) {
    kvcore::displayRecord().modelBackground = 0x000000;
    const struct {
        short index;
        Rgb8 rgb;
    } rows[] = {
        {1, {255, 0, 0}},       {2, {255, 255, 0}},     {5, {0, 0, 255}},       {7, {255, 255, 255}},
        {8, {168, 168, 168}},   {9, {191, 191, 191}},   {10, {255, 0, 0}},      {11, {255, 127, 127}},
        {12, {165, 0, 0}},      {18, {38, 0, 0}},       {20, {255, 63, 0}},     {30, {255, 127, 0}},
        {33, {165, 124, 82}},   {50, {255, 255, 0}},    {90, {0, 255, 0}},      {130, {0, 255, 255}},
        {170, {0, 0, 255}},     {210, {255, 0, 255}},   {240, {255, 0, 63}},    {250, {84, 84, 84}},
        {251, {118, 118, 118}}, {254, {220, 220, 220}}, {255, {255, 255, 255}}, {0, {0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        const Rgb8 got = paletteBytes(row.index);
        EXPECT_EQ(got.r, row.rgb.r);
        EXPECT_EQ(got.g, row.rgb.g);
        EXPECT_EQ(got.b, row.rgb.b);
    }
}

TEST_F(ColorConverterTest, IndexSevenFollowsTheModelBackground) {
    kvcore::displayRecord().modelBackground = 0xFFFFFF;
    Rgb8 c = paletteBytes(7);
    EXPECT_EQ(c.r + c.g + c.b, 0) << "black on a white background";
    EXPECT_EQ(nearestIndex(1.0f, 1.0f, 1.0f), 7) << "255 is still answered as 7";
    kvcore::displayRecord().modelBackground = 0xFEFFFF;
    c = paletteBytes(7);
    EXPECT_EQ(c.r + c.g + c.b, 3 * 255) << "only a pure white background turns it black";
}

TEST_F(ColorConverterTest, NearestIndex) {
    kvcore::displayRecord().modelBackground = 0x000000;
    const struct {
        float r, g, b;
        short index;
    } cases[] = {
        {0.5f, 0.5f, 0.5f, 251},                           // 0.464 is the nearest grey
        {0.0f, 0.0f, 0.0f, 250},                           // 0 is never answered
        {1.0f, 1.0f, 1.0f, 7},      {1.0f, 0.0f, 0.0f, 1}, // the first exact match, before 10
        {0.66f, 0.66f, 0.66f, 252},                        // exact greys never give 8 or 9
        {0.0f, 1.0f, 0.0f, 3},      {0.65f, 0.0f, 0.0f, 12}, {0.64f, 0.49f, 0.33f, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        EXPECT_EQ(nearestIndex(c.r, c.g, c.b), c.index);
    }
    // Every wheel and primary entry finds itself (the greys may fold onto others).
    for (short i = 1; i <= 249; ++i) {
        if (i == 7 || i == 8 || i == 9) continue;
        float r, g, b;
        QzUiColorConverter::korv_rgb(i, &r, &g, &b);
        short back = 0;
        QzUiColorConverter::rgb_korv(r, g, b, &back);
        float rb, gb, bb;
        QzUiColorConverter::korv_rgb(back, &rb, &gb, &bb);
        EXPECT_TRUE(back <= i && rb == r && gb == g && bb == b) << i << " came back as " << back;
    }
}

TEST_F(ColorConverterTest, HsvConversions) {
    float h = 0, s = 0, v = 0;
    QzUiColorConverter::rgb_hsv(1.0f, 0.0f, 0.0f, &h, &s, &v);
    EXPECT_FLOAT_EQ(h, 0.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    QzUiColorConverter::rgb_hsv(0.0f, 0.0f, 1.0f, &h, &s, &v);
    EXPECT_FLOAT_EQ(h, 240.0f);
    QzUiColorConverter::rgb_hsv(1.0f, 0.0f, 0.5f, &h, &s, &v);
    EXPECT_FLOAT_EQ(h, 330.0f) << "negative hues wrap";
    QzUiColorConverter::rgb_hsv(0.3f, 0.3f, 0.3f, &h, &s, &v);
    EXPECT_EQ(h, -1.0f) << "a grey has no hue";
    EXPECT_EQ(s, 0.0f);
    QzUiColorConverter::rgb_hsv(0.0f, 0.0f, 0.0f, &h, &s, &v);
    EXPECT_EQ(s, 0.0f) << "black: no division by a zero maximum";

    float r = 9, g = 9, b = 9;
    QzUiColorConverter::hsv_rgb(360.0f, 1.0f, 1.0f, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(g, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    QzUiColorConverter::hsv_rgb(120.0f, 0.5f, 0.8f, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.4f);
    EXPECT_FLOAT_EQ(g, 0.8f);
    EXPECT_FLOAT_EQ(b, 0.4f);
    QzUiColorConverter::hsv_rgb(-1.0f, 0.0f, 0.25f, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    r = g = b = 9;
    QzUiColorConverter::hsv_rgb(30.0f, 0.0f, 0.25f, &r, &g, &b);
    EXPECT_EQ(r, 9.0f) << "saturation 0 with a defined hue leaves the outputs";
    QzUiColorConverter::hsv_rgb(400.0f, 1.0f, 1.0f, &r, &g, &b);
    EXPECT_EQ(g, 9.0f) << "a sector beyond 5 leaves the outputs";

    // Round trip over the wheel.
    for (int hue = 0; hue < 360; hue += 15) {
        QzUiColorConverter::hsv_rgb(static_cast<float>(hue), 0.6f, 0.9f, &r, &g, &b);
        QzUiColorConverter::rgb_hsv(r, g, b, &h, &s, &v);
        EXPECT_NEAR(h, hue, 1e-3) << hue;
        EXPECT_NEAR(s, 0.6f, 1e-5);
        EXPECT_NEAR(v, 0.9f, 1e-6);
    }
}

TEST_F(ColorConverterTest, ConstructorsFillAllThreeForms) {
    kvcore::displayRecord().modelBackground = 0x000000;
    float half = 0.5f;
    QzUiColorConverter grey(half, half, half);
    int index = 0;
    grey.GetKorvColorIndex(index);
    EXPECT_EQ(index, 251);
    unsigned char r = 0, g = 0, b = 0;
    grey.GetRGB(r, g, b);
    EXPECT_EQ(r, 127) << "truncated, not rounded";
    EXPECT_EQ(grey.Hue(), -1.0f);

    unsigned char br = 255, bg = 0, bb = 0;
    QzUiColorConverter red(br, bg, bb);
    red.GetKorvColorIndex(index);
    EXPECT_EQ(index, 1);
    EXPECT_FLOAT_EQ(red.Saturation(), 1.0f);

    int hue = 360;
    float sat = 1.0f, val = 1.0f;
    QzUiColorConverter fromHsv(hue, sat, val);
    EXPECT_FLOAT_EQ(fromHsv.Red(), 1.0f);
    EXPECT_FLOAT_EQ(fromHsv.Green(), 0.0f);
    fromHsv.GetKorvColorIndex(index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(fromHsv.Hue(), 360.0f) << "the hue is kept as given";

    // Saturation 0 with a defined hue: the grey of the value.
    hue = 90;
    sat = 0.0f;
    val = 0.5f;
    QzUiColorConverter greyHsv(hue, sat, val);
    EXPECT_FLOAT_EQ(greyHsv.Red(), 0.5f);
    EXPECT_FLOAT_EQ(greyHsv.Blue(), 0.5f);
    greyHsv.GetKorvColorIndex(index);
    EXPECT_EQ(index, 251);

    QzUiColorConverter fromIndex(static_cast<short>(20));
    float h = 0, s = 0, v = 0;
    fromIndex.GetHSV(h, s, v);
    EXPECT_FLOAT_EQ(h, 15.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    QzUiColorConverter copy = fromIndex;
    copy = red;
    copy.GetKorvColorIndex(index);
    EXPECT_EQ(index, 1);
    QzUiColorConverter negative(static_cast<short>(-3));
    negative.GetKorvColorIndex(index);
    EXPECT_EQ(index, -3) << "sign-extended";
}

} // namespace
