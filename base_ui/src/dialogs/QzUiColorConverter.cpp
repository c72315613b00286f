/// \file Colour conversions between RGB, HSV and the host's index palette.
#include "ZevaBaseUi/QzUiColorConverter.h"

#include "kvcore/KvEdDisplay.h"

namespace {

// The model background as the host stores it (0x00BBGGRR); pure white turns
// index 7 black so that it stays visible.
bool modelBackgroundIsWhite() {
    KvColorSettings colours{};
    if (!kvedGetCurrentColors(&colours)) return false;
    return (colours.dwGfxModelBkColor & 0xFFFFFFu) == 0xFFFFFFu;
}

} // namespace

QzUiColorConverter::QzUiColorConverter(unsigned char& red, unsigned char& green, unsigned char& blue)
    : mRed(static_cast<float>(red / 255.0)), mGreen(static_cast<float>(green / 255.0)),
      mBlue(static_cast<float>(blue / 255.0)) {
    rgb_korv(mRed, mGreen, mBlue, &mIndex);
    rgb_hsv(mRed, mGreen, mBlue, &mHue, &mSaturation, &mValue);
}

QzUiColorConverter::QzUiColorConverter(float& red, float& green, float& blue) : mRed(red), mGreen(green), mBlue(blue) {
    rgb_korv(mRed, mGreen, mBlue, &mIndex);
    rgb_hsv(mRed, mGreen, mBlue, &mHue, &mSaturation, &mValue);
}

QzUiColorConverter::QzUiColorConverter(int& hue, float& saturation, float& value)
    : mHue(static_cast<float>(hue)), mSaturation(saturation), mValue(value) {
    if (mSaturation == 0.0f) {
        // The plain conversion sets nothing for a grey with a defined hue; the
        // object still has to hold a colour, and only the grey of the value fits.
        mRed = mGreen = mBlue = mValue;
    } else {
        hsv_rgb(mHue, mSaturation, mValue, &mRed, &mGreen, &mBlue);
    }
    rgb_korv(mRed, mGreen, mBlue, &mIndex);
}

QzUiColorConverter::QzUiColorConverter(short index) : mIndex(index) {
    korv_rgb(index, &mRed, &mGreen, &mBlue);
    rgb_hsv(mRed, mGreen, mBlue, &mHue, &mSaturation, &mValue);
}

void QzUiColorConverter::GetRGB(float& red, float& green, float& blue) const {
    red = mRed;
    green = mGreen;
    blue = mBlue;
}

void QzUiColorConverter::GetRGB(unsigned char& red, unsigned char& green, unsigned char& blue) const {
    red = static_cast<unsigned char>(mRed * 255.0);
    green = static_cast<unsigned char>(mGreen * 255.0);
    blue = static_cast<unsigned char>(mBlue * 255.0);
}

void QzUiColorConverter::GetHSV(float& hue, float& saturation, float& value) const {
    hue = mHue;
    saturation = mSaturation;
    value = mValue;
}

void QzUiColorConverter::GetKorvColorIndex(int& index) const { index = mIndex; }

void QzUiColorConverter::korv_rgb(int index, float* red, float* green, float* blue) {
    double r = 1.0, g = 1.0, b = 1.0, brightness = 1.0;
    switch (index) {
    case 0:
        r = g = b = 0.0;
        brightness = 0.0;
        break;
    case 1: g = b = 0.0; break;
    case 2: b = 0.0; break;
    case 3: r = b = 0.0; break;
    case 4: r = 0.0; break;
    case 5: r = g = 0.0; break;
    case 6: g = 0.0; break;
    case 7:
        if (modelBackgroundIsWhite()) r = g = b = 0.0;
        break;
    case 8: brightness = 0.66; break;
    case 9: brightness = 0.75; break;
    default:
        if (index >= 10 && index <= 249) {
            int step = (index - 10) / 10;
            if (step >= 24) step -= 24;
            const int shade = index % 10;
            const double x = step / 4.0;
            const int sector = static_cast<int>(x);
            const double f = x - sector;
            static const double kBrightness[] = {1.0, 0.65, 0.5, 0.3, 0.15};
            brightness = kBrightness[shade / 2];
            const double s = (shade % 2) ? 0.5 : 1.0;
            switch (sector) {
            case 0:
                r = 1;
                g = 1 - s * (1 - f);
                b = 1 - s;
                break;
            case 1:
                r = 1 - s * f;
                g = 1;
                b = 1 - s;
                break;
            case 2:
                r = 1 - s;
                g = 1;
                b = 1 - s * (1 - f);
                break;
            case 3:
                r = 1 - s;
                g = 1 - s * f;
                b = 1;
                break;
            case 4:
                r = 1 - s * (1 - f);
                g = 1 - s;
                b = 1;
                break;
            default:
                r = 1;
                g = 1 - s;
                b = 1 - s * f;
                break;
            }
        } else {
            brightness = 0.33 + (index - 250) * 0.134;
        }
        break;
    }
    if (red) *red = static_cast<float>(r * brightness);
    if (green) *green = static_cast<float>(g * brightness);
    if (blue) *blue = static_cast<float>(b * brightness);
}

void QzUiColorConverter::rgb_korv(float red, float green, float blue, short* index) {
    const bool grey = red == green && green == blue;
    const int first = grey ? 250 : 1;
    int best = first;
    float bestDistance = 1000.0f;
    for (int i = first; i <= 255; ++i) {
        float r = 0, g = 0, b = 0;
        korv_rgb(i, &r, &g, &b);
        const float distance = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
        if (distance == 0.0f) break;
    }
    if (best == 255) best = 7;
    if (index) *index = static_cast<short>(best);
}

void QzUiColorConverter::rgb_hsv(float red, float green, float blue, float* hue, float* saturation, float* value) {
    float max = red, min = red;
    if (green > max) max = green;
    if (blue > max) max = blue;
    if (green < min) min = green;
    if (blue < min) min = blue;
    const float delta = max - min;
    const float s = max != 0.0f ? delta / max : 0.0f;
    if (value) *value = max;
    if (saturation) *saturation = s;
    if (!hue) return;
    if (s == 0.0f) {
        *hue = -1.0f;
        return;
    }
    const float rc = (max - red) / delta, gc = (max - green) / delta, bc = (max - blue) / delta;
    float h = 0.0f;
    if (red == max) h = bc - gc;
    else if (green == max) h = 2.0f + rc - bc;
    else h = 4.0f + gc - rc;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    *hue = h;
}

void QzUiColorConverter::hsv_rgb(float hue, float saturation, float value, float* red, float* green, float* blue) {
    float r = 0, g = 0, b = 0;
    if (saturation != 0.0f) {
        float h = hue == 360.0f ? 0.0f : hue;
        h /= 60.0f;
        const int i = static_cast<int>(h);
        const float f = h - static_cast<float>(i);
        const float p = value * (1.0f - saturation);
        const float q = value * (1.0f - saturation * f);
        const float t = value * (1.0f - saturation * (1.0f - f));
        switch (i) {
        case 0:
            r = value;
            g = t;
            b = p;
            break;
        case 1:
            r = q;
            g = value;
            b = p;
            break;
        case 2:
            r = p;
            g = value;
            b = t;
            break;
        case 3:
            r = p;
            g = q;
            b = value;
            break;
        case 4:
            r = t;
            g = p;
            b = value;
            break;
        case 5:
            r = value;
            g = p;
            b = q;
            break;
        default: return;
        }
    } else if (hue < 0.0f) {
        r = g = b = value;
    } else {
        return;
    }
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
}
