#pragma once
// Umbrella of the kernel parts of the Windows stand-in.
#include "kvwin/types.h"
#include "kvwin/files.h"
#include "kvwin/kernel.h"
#include "kvwin/ini.h"
#include "kvwin/locale.h"
#include "kvwin/modules.h"
#include "kvwin/msgbox.h"
#include "kvwin/registry.h"
