// ZevaGaebProxyServer.exe: the catalogue proxy server program. It opens no window
// and shows nothing; its exit code is 0 whatever the registry work gave.
#include "ZevaGaebProxyServer/GaebProxyServerProcess.h"
#include "kvwin/kernel.h"

int main() { return gaebproxy::runProgram(GetCommandLineA()); }
