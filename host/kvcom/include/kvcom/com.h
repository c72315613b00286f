#pragma once
// Umbrella of the COM and automation stand-in.
#include "kvcom/unknwn.h"
#include "kvcom/oleauto.h"
#include "kvcom/comdef.h"
#include "kvcom/objbase.h"
