// libFuzzer target for the GAEB DA XML document of a catalogue transfer (the
// content of the answer's Base64 value): project currency, nested categories,
// positions with their texts, prices, cost groups and Base64 work-position
// codes. Any bytes must give a status and a target group, never a crash, a hang
// or a leak.
//
// Build and run (clang), with the fuzz tree of kvdbDwgReaderFuzz
// (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz ZevaGaebExportDbGaebAnswerFuzz
//   build-fuzz/product/Bin/ZevaGaebExportDbGaebAnswerFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
//   tender_db/fuzz/seeds/gaeb
// The seeds are the documents the reader tests use.
#include <string>

#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbXMLParserHBO.h"
#include "kvcom/objbase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool com = SUCCEEDED(CoInitialize(nullptr));
    if (!com) __builtin_trap();
    JnDbXMLParserHBOGAEB reader;
    if (reader.loadXMLBytes(std::string(reinterpret_cast<const char*>(data), size)) != 0) return 0;
    JnDbExtCatalogDataGroup target;
    target.setType(JnDbExtCatalogDataGroup::kGroup);
    (void)reader.parse(&target);
    return 0;
}
