#pragma once
/// \file The insertion prompt of parametric door and window assemblies: picked assemblies take
/// the palette's style (each pick can be taken back while the prompt runs), the add keyword
/// presets the host's add-assembly dialog and starts it, and keywords take a style from an
/// assembly or open the full style dialog.
#include "ZevaBaseUi/QzUiSelectPrompt.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

#include <vector>

class JnUiParamWDAModeless;

class KV_EXPORT JnUiParamWDAPrompt : public QzUiSelectPrompt {
public:
    /// The size of one assembly before a pick changed it (drawing units).
    struct data {
        double width = 0;
        double height = 0;
    };

    /// Keywords in their order (add, take style, undo, dialog) and the palette beside the prompt.
    JnUiParamWDAPrompt();
    ~JnUiParamWDAPrompt() override;
    JnUiParamWDAPrompt(const JnUiParamWDAPrompt&) = delete;
    JnUiParamWDAPrompt& operator=(const JnUiParamWDAPrompt&) = delete;

    /// Until it ends: 20 (escape flag set) for Esc or Enter, 10 after an error or the add keyword.
    int doPrompt() override;
    int jigHandler() override { return 10; }
    void applyDataChanges() override {}
    void updatePromptKeywords(int) override {}

    // ---- keyword handlers ----
    /// Presets the host's add-assembly dialog with the palette's style, sends
    /// "_DoorWinAssemblyAdd" to the host and ends the prompt (10).
    int onAddWithHostCommand(QzUiPromptItem* item);
    /// One picked assembly's style into the palette; 30, or 0 when nothing was picked.
    int onTakeStyleFromAssembly(QzUiPromptItem* item);
    /// The newest pick taken back: style and size restored. 30.
    int onUndo(QzUiPromptItem* item);
    /// The full style dialog on the palette's style; after OK the palette remembers its choice. 30.
    int onStyleDialog(QzUiPromptItem* item);
    /// The size of a parametric palette style under the add dialog's unit key and the host's
    /// original-size switch; 0 and nothing written for a style that is not parametric, the open's
    /// status when the style cannot be read.
    Korv::ErrorStatus presetHostAddDialogSize();

    /// Gives the picked assembly the palette's style and records the step (tests drive picks).
    void applyStyleToPicked(const KvDbObjectId& picked);
    /// The number of steps that can be taken back.
    int undoDepth() const { return static_cast<int>(mSteps.size()); }
    JnUiParamWDAModeless* palette() const;

private:
    /// One pick: the assembly, its style and its size before.
    struct Step {
        KvDbObjectId id;
        KvDbObjectId previousStyle;
        data previousSize;
    };
    CString paletteStyleName() const;
    bool paletteStyle(KvDbObjectId& style) const;

    std::vector<Step> mSteps;
};
