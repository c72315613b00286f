#pragma once
// The tests' tape filer lives with the shared test doubles.
#include "ZevaBaseDbTesting/TapeFiler.h"
