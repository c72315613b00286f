#pragma once
/// \file One colour held as RGB, HSV and host colour index at once, with the
/// conversions between them as static functions.
#include "kvbase/export.h"

/// Constructing from any one representation fills the other two. RGB, saturation
/// and value run from 0.0 to 1.0; the hue from 0 to below 360 degrees, -1 when
/// undefined (a grey). The colour index is an entry of the host's 256-colour
/// palette, where index 7 follows the model background (black on white, white
/// otherwise), so its RGB depends on the host's settings at the time of the call.
class KV_EXPORT QzUiColorConverter {
public:
    /// Components 0 to 255, each divided by 255.0.
    QzUiColorConverter(unsigned char& red, unsigned char& green, unsigned char& blue);
    /// Components 0.0 to 1.0, taken as they are.
    QzUiColorConverter(float& red, float& green, float& blue);
    /// A hue in whole degrees. With saturation 0 the colour is the grey of the
    /// value whatever the hue says (the plain conversion leaves RGB alone when
    /// the hue is defined).
    QzUiColorConverter(int& hue, float& saturation, float& value);
    /// A palette index; RGB as the palette gives it.
    explicit QzUiColorConverter(short index);

    QzUiColorConverter(const QzUiColorConverter&) = default;
    QzUiColorConverter(QzUiColorConverter&&) = default;
    QzUiColorConverter& operator=(const QzUiColorConverter&) = default;
    QzUiColorConverter& operator=(QzUiColorConverter&&) = default;

    void GetRGB(float& red, float& green, float& blue) const;
    /// Each component times 255, truncated towards zero (0.5 gives 127).
    void GetRGB(unsigned char& red, unsigned char& green, unsigned char& blue) const;
    void GetHSV(float& hue, float& saturation, float& value) const;
    void GetKorvColorIndex(int& index) const;

    float Red() const { return mRed; }
    float Green() const { return mGreen; }
    float Blue() const { return mBlue; }
    float Hue() const { return mHue; }
    float Saturation() const { return mSaturation; }
    float Value() const { return mValue; }

    /// The palette colour of an index: 1-6 the primaries, 7 black or white after
    /// the model background, 8 and 9 light greys, 10-249 the colour wheel (ten
    /// shades per hue step), 250-255 the greys. Indexes outside 0-255 follow the
    /// grey ramp's formula.
    static void korv_rgb(int index, float* red, float* green, float* blue);
    /// The nearest palette entry by squared distance, the lowest index winning a
    /// tie. An exact grey searches only 250-255; 255 is answered as 7, and 0 is
    /// never answered (black gives 250).
    static void rgb_korv(float red, float green, float blue, short* index);
    /// Hue -1 when the saturation is 0.
    static void rgb_hsv(float red, float green, float blue, float* hue, float* saturation, float* value);
    /// Hue 360 counts as 0. Saturation 0 with an undefined (negative) hue gives
    /// the grey of the value; saturation 0 with a defined hue, or a hue beyond
    /// 360, leaves the outputs unchanged.
    static void hsv_rgb(float hue, float saturation, float value, float* red, float* green, float* blue);

private:
    float mRed = 0.0f;
    float mGreen = 0.0f;
    float mBlue = 0.0f;
    float mHue = -1.0f;
    float mSaturation = 0.0f;
    float mValue = 0.0f;
    short mIndex = 0;
};
