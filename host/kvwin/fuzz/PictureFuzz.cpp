// libFuzzer target for the picture readers: PNG and BMP (kvwin::loadPng, kvwin::loadBmp) and
// the stand-in's enhanced metafiles (GetEnhMetaFileW, then played into a memory DC). Any bytes
// must give a status (or no metafile), never a crash, a hang or a leak; a picture that reads
// has the size it says it has.
//
// Build and run (clang), with the fuzz tree of kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz kvwinPictureFuzz
//   build-fuzz/product/Bin/kvwinPictureFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/kvwin/fuzz/seeds/pictures; what a run finds, minimised, goes there
// too (kvwinPictureFuzzReplay replays the folder in every build).
#include <cstdint>
#include <cstdio>
#include <string>

#include "kvbase/strings.h"
#include "kvwin/gdi.h"
#include "kvwin/headless.h"
#include "testkit/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Removed also when a finding ends the process.
    const std::string in = testkit::fuzzInputFile("kvwinpicturefuzz", "in.pic", data, size);
    if (in.empty()) return 0;
    for (auto load : {&kvwin::loadPng, &kvwin::loadBmp}) {
        kvwin::Image image;
        if (load(in, image) != kvwin::ImageStatus::Ok) continue;
        if (image.width < 0 || image.height < 0 ||
            image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
            __builtin_trap();
    }
    const std::wstring win = L"Z:" + kv::fromUtf8(in);
    if (HENHMETAFILE mf = GetEnhMetaFileW(win.c_str())) {
        HDC dc = CreateCompatibleDC(nullptr);
        const RECT r{0, 0, 64, 48};
        (void)PlayEnhMetaFile(dc, mf, &r);
        DeleteDC(dc);
        DeleteEnhMetaFile(mf);
    }
    return 0;
}
