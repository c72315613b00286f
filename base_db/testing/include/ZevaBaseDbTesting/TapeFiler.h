#pragma once
// The tests' tape filer is the host test kit's.
#include "testkit/TapeFiler.h"

using testkit::TapeFiler;
