// libFuzzer target for the fonts a drawing names and the texts drawn with them (a text style's
// font and big-font file names, its size, width factor, obliquing and tracking, and the text
// with its control codes, all from a drawing someone else made): any bytes must load the font
// or fall back to the default one with kFontFailed, and give finite extents, never a crash, a
// hang or a leak. The input is "font|big font|size|width factor|obliquing|tracking" on its first
// line and the text after it.
//
// Build and run (clang), as for kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz qelbaseTextFontFuzz
//   build-fuzz/product/Bin/qelbaseTextFontFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/qelbase/fuzz/seeds/fonts; what a run finds, minimised, goes there
// too (qelbaseTextFontFuzzReplay replays the folder in every build).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "qelbase/KvGiTextStyle.h"
#include "testkit/TempDir.h"

namespace {

double field(const std::vector<std::wstring>& fields, size_t i, double fallback) {
    if (i >= fields.size() || fields[i].empty()) return fallback;
    const double v = std::wcstod(fields[i].c_str(), nullptr);
    return std::isfinite(v) ? v : fallback;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring input = kv::fromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    const size_t eol = input.find(L'\n');
    const std::wstring head = input.substr(0, eol);
    const std::wstring text = eol == std::wstring::npos ? std::wstring() : input.substr(eol + 1);
    std::vector<std::wstring> fields;
    for (size_t from = 0;;) {
        const size_t bar = head.find(L'|', from);
        fields.push_back(head.substr(from, bar == std::wstring::npos ? std::wstring::npos : bar - from));
        if (bar == std::wstring::npos || fields.size() == 6) break;
        from = bar + 1;
    }
    KvGiTextStyle style(fields[0].c_str(), field(fields, 2, 2.5));
    if (fields.size() > 1) style.setBigFontFileName(fields[1].c_str());
    style.setXScale(field(fields, 3, 1.0));
    style.setObliquingAngle(field(fields, 4, 0.0));
    style.setTrackingPercent(field(fields, 5, 1.0));
    const int loaded = style.loadStyleRec();
    if (loaded & KvGiTextStyle::kFontFailed)
        testkit::fuzzRefused("font " + kv::toUtf8(fields[0]) + ": not known (kFontFailed), the default font draws");
    else if (loaded & KvGiTextStyle::kBigFontFailed)
        testkit::fuzzRefused("big font " + kv::toUtf8(fields[1]) + ": not known (kBigFontFailed)");
    std::wstring typeface;
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    (void)style.font(typeface, bold, italic, charset, pitch);
    for (bool raw : {false, true}) {
        const KvGePoint2d box = style.extents(text.c_str(), true, raw);
        if (!std::isfinite(box.x) || !std::isfinite(box.y)) __builtin_trap();
    }
    (void)KvGiTextStyle::drawnText(text.c_str(), false);
    return 0;
}
