#pragma once
/// \file The command group of the drawing-utilities plug-in with its 35 commands, the context
/// menu of detail markers, and the small helpers of the handlers: the host system-variable
/// provider of the field texts, the reactor that keeps the last point of a point prompt and the
/// status-bar progress meter.
#include <string>

#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseUi/ZevaUiCommandTable.h"
#include "ZevaUtilDb/ZevaDbMText.h"
#include "kvbase/export.h"
#include "kvcore/KvEdInput.h"
#include "kvge/KvGePoint3d.h"
#include "qelbase/QelApp.h"

class KV_EXPORT JnUiCmdD2utilities : public QelUiCmd {
public:
    /// One row of the command table.
    using Command = zeva::ui::CommandRow;
    static constexpr int kDetailMarkerMenu = 1028;
    static constexpr UINT kShowDetailItem = 1078;
    static constexpr int kShowDetailId = 7031;

    /// Offers the plug-in's system-variable provider to the field texts; a provider installed
    /// before stays, and ours is deleted at once.
    JnUiCmdD2utilities();
    ~JnUiCmdD2utilities() override;

    /// The 35 commands, in registration order.
    static const Command* commandTable(int& count);
    /// Registers the table's commands (zeva::ui::registerCommandRows).
    void registerCommands() override;
    void unRegisterCommands() override;

    /// The object menu: the context of selected objects.
    void getContexts(CStringArray& contexts) override;
    /// Menu 1028 for exactly one selected detail marker; null for anything else.
    HMENU getContextMenu(const CString& context, const KvDbObjectIdArray& selection) override;
    /// Item 1078 starts "ZEVA_SHOW_DETAIL"; other items give nothing.
    const QelCmdEntry* getMenuCommand(UINT menuItem) override;
};

/// Field-text values read from the host's text-valued system variables.
class KV_EXPORT JnUiSystemVariable : public JnDbSystemVariable {
public:
    /// The variable's text; empty when it cannot be read or holds no text.
    void getVariable(const wchar_t* name, CString& value) override;
};

/// Keeps the point of the last point prompt that ended with anything but "none" (5000).
class KV_EXPORT JnContextReactor : public KvEdInputContextReactor {
public:
    void endGetPoint(int returnStatus, const KvGePoint3d& pointOut, const wchar_t*& keyword) override;
    const KvGePoint3d& lastPoint() const { return mLastPoint; }

private:
    KvGePoint3d mLastPoint;
};

/// The host's status-bar progress meter, moved in whole per cent of a total.
class KV_EXPORT JnAiProgressMeter : public QzProgressMeter {
public:
    /// Shows the meter with the text over 0 to 100; the total is `upper` (`lower` is not used).
    void start(const CString& text, int lower, int upper) override;
    /// Called from start only, with 0: it moves nothing.
    int setPosition(int position) override;
    /// Adds `delta` and moves the meter when the whole percentage changed; a total of 0 moves
    /// nothing.
    void step(int delta = 1) override;
    void stop() override;

    int current() const { return mCurrent; }
    int total() const { return mTotal; }
    int lastPercent() const { return mLastPercent; }

private:
    int mCurrent = 0;
    int mTotal = 0;
    int mLastPercent = 0;
};
