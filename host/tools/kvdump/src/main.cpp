// kvdump FILE: prints the canonical dump of a drawing file.
#include <cstdio>

#include "kvbase/strings.h"
#include "kvdump/KvDump.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvdump DRAWING\n");
        return 2;
    }
    int status = 0;
    std::wstring text = kvdump::dumpFile(kv::fromUtf8(argv[1]).c_str(), &status);
    std::fputs(kv::toUtf8(text).c_str(), stdout);
    if (status != 0) std::fprintf(stderr, "kvdump: cannot read %s (status %d)\n", argv[1], status);
    return status == 0 ? 0 : 1;
}
