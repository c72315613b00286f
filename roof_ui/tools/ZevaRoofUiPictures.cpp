// Writes the dormer sheet's shape pictures as 24-bit bitmaps into every folder named on the
// command line: the eight shape buttons (1040-1042, 1044-1048, 32 x 32), the eight shape
// pictures of the preview window (1050-1057, 96 x 72) and the main page's picture (1058), each
// a front view of the dormer in that shape on a grey ground (the transparent colour of the
// pictures, 192/192/192).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kGround{192, 192, 192}, kWall{240, 236, 224}, kRoof{150, 60, 40}, kLine{0, 0, 0}, kGlass{90, 150, 210};

class Picture {
public:
    Picture(int w, int h) : mW(w), mH(h), mPixels(static_cast<size_t>(w * h), kGround) {}
    int width() const { return mW; }
    int height() const { return mH; }
    // (x, y) from the bottom left corner, in units of the picture's width.
    void set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < mW && y < mH) mPixels[static_cast<size_t>(y * mW + x)] = c;
    }
    // Fills the polygon given in fractions of width and height (from the bottom left corner).
    void fill(const std::vector<std::pair<double, double>>& poly, Rgb c) {
        for (int y = 0; y < mH; ++y) {
            const double py = (y + 0.5) / mH;
            for (int x = 0; x < mW; ++x) {
                const double px = (x + 0.5) / mW;
                bool inside = false;
                for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                    const auto [xi, yi] = poly[i];
                    const auto [xj, yj] = poly[j];
                    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
                }
                if (inside) set(x, y, c);
            }
        }
    }
    void outline(const std::vector<std::pair<double, double>>& poly) {
        for (size_t i = 0; i < poly.size(); ++i) {
            const auto [x0, y0] = poly[i];
            const auto [x1, y1] = poly[(i + 1) % poly.size()];
            const int steps = 2 * std::max(mW, mH);
            for (int s = 0; s <= steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                set(static_cast<int>((x0 + (x1 - x0) * t) * (mW - 1) + 0.5),
                    static_cast<int>((y0 + (y1 - y0) * t) * (mH - 1) + 0.5), kLine);
            }
        }
    }
    bool save(const std::string& path) const {
        const int row = (mW * 3 + 3) & ~3;
        const uint32_t imageSize = static_cast<uint32_t>(row * mH), fileSize = 54 + imageSize;
        std::vector<uint8_t> out(fileSize, 0);
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        out[0] = 'B';
        out[1] = 'M';
        put32(2, fileSize);
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<uint32_t>(mW));
        put32(22, static_cast<uint32_t>(mH));
        out[26] = 1;
        out[28] = 24;
        put32(34, imageSize);
        put32(38, 2835);
        put32(42, 2835);
        for (int y = 0; y < mH; ++y)
            for (int x = 0; x < mW; ++x) {
                const Rgb c = mPixels[static_cast<size_t>(y * mW + x)];
                const size_t at = 54 + static_cast<size_t>(y * row + x * 3);
                out[at] = c.b;
                out[at + 1] = c.g;
                out[at + 2] = c.r;
            }
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        return std::fclose(f) == 0 && written;
    }

private:
    int mW, mH;
    std::vector<Rgb> mPixels;
};

using Polygon = std::vector<std::pair<double, double>>;

// The roof of shape 0 to 7 (shed, trapezoid, triangle, gable, hip, double hip, round, compass)
// over walls from 0.2 to 0.8 wide and up to 0.5 high.
Polygon roofOf(int shape) {
    switch (shape) {
    case 0: return {{0.12, 0.5}, {0.88, 0.5}, {0.88, 0.62}, {0.12, 0.82}};
    case 1: return {{0.1, 0.5}, {0.9, 0.5}, {0.75, 0.8}, {0.25, 0.8}};
    case 2: return {{0.1, 0.2}, {0.9, 0.2}, {0.5, 0.9}};
    case 3: return {{0.1, 0.5}, {0.9, 0.5}, {0.5, 0.9}};
    case 4: return {{0.1, 0.5}, {0.9, 0.5}, {0.62, 0.9}, {0.38, 0.9}};
    case 5: return {{0.1, 0.5}, {0.9, 0.5}, {0.78, 0.7}, {0.6, 0.9}, {0.4, 0.9}, {0.22, 0.7}};
    default: {
        Polygon arc;
        const double pi = std::acos(-1.0), rise = shape == 6 ? 0.4 : 0.25;
        for (int i = 0; i <= 24; ++i) {
            const double a = pi * i / 24;
            arc.push_back({0.5 + 0.4 * std::cos(a), 0.5 + rise * std::sin(a)});
        }
        return arc;
    }
    }
}

Picture shapePicture(int shape, int w, int h) {
    Picture p(w, h);
    const Polygon walls{{0.2, 0.1}, {0.8, 0.1}, {0.8, 0.5}, {0.2, 0.5}};
    const Polygon window{{0.38, 0.18}, {0.62, 0.18}, {0.62, 0.42}, {0.38, 0.42}};
    if (shape != 2) {
        p.fill(walls, kWall);
        p.outline(walls);
    }
    const Polygon roof = roofOf(shape);
    p.fill(roof, kRoof);
    p.outline(roof);
    p.fill(window, kGlass);
    p.outline(window);
    return p;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER...\n", argv[0]);
        return 2;
    }
    static const int kButtons[] = {1040, 1041, 1042, 1044, 1045, 1046, 1047, 1048};
    for (int a = 1; a < argc; ++a) {
        const std::string folder = argv[a];
        for (int shape = 0; shape < 8; ++shape) {
            const std::string button = folder + "/dormer-shape-" + std::to_string(kButtons[shape]) + ".bmp";
            const std::string picture = folder + "/dormer-shape-" + std::to_string(1050 + shape) + ".bmp";
            if (!shapePicture(shape, 32, 32).save(button) || !shapePicture(shape, 96, 72).save(picture)) {
                std::fprintf(stderr, "%s: cannot write the pictures into %s\n", argv[0], folder.c_str());
                return 1;
            }
        }
        if (!shapePicture(3, 96, 72).save(folder + "/dormer-shape-1058.bmp")) {
            std::fprintf(stderr, "%s: cannot write the pictures into %s\n", argv[0], folder.c_str());
            return 1;
        }
    }
    return 0;
}
