// libFuzzer target for the catalogue program's XML-RPC answer: the envelope
// (methodResponse, a CANCEL string or a Base64 value), the GAEB DA XML document
// the Base64 value carries and the work-position codes inside it, read as the
// connector reads the answer of a transfer. Any bytes must give a status and a
// target group, never a crash, a hang or a leak.
//
// Build and run (clang), with the fuzz tree of kvdbDwgReaderFuzz
// (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz ZevaGaebExportDbRpcAnswerFuzz
//   build-fuzz/product/Bin/ZevaGaebExportDbRpcAnswerFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
//   tender_db/fuzz/seeds/rpc
// The seeds are the answers the reader tests use (a transfer with nested
// categories, a cancel).
#include <string>

#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbXMLParserHBO.h"
#include "kvcom/objbase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool com = SUCCEEDED(CoInitialize(nullptr));
    if (!com) __builtin_trap();
    JnDbXMLParserHBO reader;
    if (reader.loadXMLBytes(std::string(reinterpret_cast<const char*>(data), size)) != 0) return 0;
    JnDbExtCatalogDataGroup target;
    target.setType(JnDbExtCatalogDataGroup::kGroup);
    (void)reader.parse(&target);
    (void)reader.isCancelled();
    return 0;
}
