#pragma once
// MFC umbrella without window classes: strings, collections, files and the
// module plumbing of extension libraries.
#include "kvwin/windows.h"
#include "mfcx/CFile.h"
#include "mfcx/CString.h"
#include "mfcx/collections.h"
#include "mfcx/module.h"
