#pragma once
/// \file What the plug-in's pages share: their help comes from the system's own help file.
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvui/QelUiPages.h"

namespace zeva::priorities {
/// Shows the page's topic with the host switched to the system's help file, then switches back.
inline BOOL helpInOwnFile(QelUiPp& page) {
    QzUiUtils::useKorvHelp(false);
    (void)page.QelUiPp::showHelp();
    QzUiUtils::useKorvHelp(true);
    return TRUE;
}
} // namespace zeva::priorities
