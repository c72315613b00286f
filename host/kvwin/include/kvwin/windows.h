#pragma once
// Umbrella of the Windows stand-in: kernel, USER, controls, GDI and dialogs.
#include "kvwin/types.h"
#include "kvwin/files.h"
#include "kvwin/kernel.h"
#include "kvwin/ini.h"
#include "kvwin/locale.h"
#include "kvwin/modules.h"
#include "kvwin/msgbox.h"
#include "kvwin/registry.h"
#include "kvwin/user.h"
#include "kvwin/controls.h"
#include "kvwin/gdi.h"
#include "kvwin/dialogs.h"
