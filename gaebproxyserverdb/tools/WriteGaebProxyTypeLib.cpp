// Build tool: writes the proxy's type library from the interface's dispatch table
// into the file named on the command line (native path).
#include <cstdio>

#include "ZevaGaebProxyServer/IGaebProxyServer.h"
#include "kvbase/strings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: WriteGaebProxyTypeLib <file.tlb>\n");
        return 2;
    }
    std::wstring error;
    if (!kvcom::writeTypeLib(gaebproxy::kTypeLib, argv[1], &error)) {
        std::fprintf(stderr, "%s\n", kv::toUtf8(error).c_str());
        return 1;
    }
    return 0;
}
