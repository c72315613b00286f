// korvex: the host application.
#include "korvex/Host.h"

int main(int argc, char** argv) { return kvhost::runMain(argc, argv); }
