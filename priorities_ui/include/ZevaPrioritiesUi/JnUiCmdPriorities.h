#pragma once
/// \file The command group of the priorities plug-in: no commands, only the priority pages of
/// the style sheets and the cut-plane and height-line pages of the display-properties sheets.
#include "kvbase/export.h"
#include "qelbase/QelApp.h"

class KV_EXPORT JnUiCmdPriorities : public QelUiCmd {
public:
    ~JnUiCmdPriorities() override;
    void registerCommands() override {}
    /// The pages of the sheet's object, by its exact class; none for a read-only sheet.
    void addPropertyPages(CPropertySheet* sheet) override;
};
