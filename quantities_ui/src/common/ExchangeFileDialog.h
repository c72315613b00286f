#pragma once
/// \file The save dialog of the tab-separated exchange files of both sheets.
#include <functional>

#include "mfcx/CString.h"

class KvCFile;

namespace zeva::quantities {
/// The save dialog of an exchange file ("Allright Files"), starting at
/// `proposed`: the chosen file is created and handed to `write`; a file that
/// cannot be created or written shows message 4036 (under the caption text
/// `captionId`) and the dialog again, and nothing of it is left behind. False
/// when the user cancelled.
bool saveExchangeFile(const CString& proposed, unsigned captionId, const std::function<void(KvCFile&)>& write);
} // namespace zeva::quantities
