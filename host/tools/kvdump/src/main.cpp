// kvdump FILE: prints the canonical dump of a drawing file.
#include <sys/stat.h>

#include <cstdio>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdump/KvDump.h"

#include <cstring>

namespace {
const char* kUsage = "usage: kvdump DRAWING\n"
                     "Prints the canonical dump of a drawing file (.dwg or .dxf): its header, tables and objects.\n"
                     "DRAWING is a path of this machine, or a drive path of korvex (C:\\out\\house.dwg).\n"
                     "Exit status: 0 read, 1 the file cannot be read (the reason on stderr), 2 bad usage.\n";
} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // A native path of an existing file is taken as it is; anything else is a
    // Windows-form path of the host's drives.
    struct stat sb;
    std::wstring path = stat(argv[1], &sb) == 0 ? kv::WinPath::toWindows(argv[1]) : kv::fromUtf8(argv[1]);
    int status = 0;
    std::wstring text = kvdump::dumpFile(path.c_str(), &status);
    std::fputs(kv::toUtf8(text).c_str(), stdout);
    if (status != 0)
        std::fprintf(stderr, "kvdump: cannot read %s: %s (status %d)\n", argv[1],
                     kv::toUtf8(kvdbFileStatusText(static_cast<Korv::ErrorStatus>(status))).c_str(), status);
    return status == 0 ? 0 : 1;
}
