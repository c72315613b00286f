#pragma once
/// \file Plan labelling: "ZEVA_2D_PLT" writes new text with a host text command at the height
/// the plotted height and the plot scale give, in a new text style of the chosen typeface, and
/// "ZEVA_2D_MPL" applies the chosen properties to existing texts. The colour reaches new text
/// through the current colour, swapped in by an editor reactor while the text command runs.
#include <memory>
#include <string>

#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaUtilUi/QzUiTextToolDlg.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbObjectId.h"

class KvDbTextStyleTableRecord;

/// Gives the text of a labelling command its colour: the armed reactor sets CECOLOR when the
/// labelling command's text command starts and the end of the labelling command restores it.
class KV_EXPORT QzUiTextCmdReactor : public QzUiReactor {
public:
    explicit QzUiTextCmdReactor(bool armed = true) : mArmed(armed) { kv::setConstantColorIndex<0>(mColor); }
    void setColor(const KvCmColor& color) { mColor = color; }
    const KvCmColor& color() const { return mColor; }
    bool armed() const { return mArmed; }
    /// The CECOLOR value saved by the last colour swap; empty before the first.
    const std::wstring& savedColor() const { return mSavedColor; }

    /// CECOLOR's text for a colour: the index, "BYLAYER"/"BYBLOCK", or "RGB:r,g,b".
    static std::wstring colorText(const KvCmColor& color);

    void commandWillStart(const wchar_t* cmdStr) override;
    void commandEnded(const wchar_t* cmdStr) override;
    void commandCancelled(const wchar_t* cmdStr) override { commandEnded(cmdStr); }
    void commandFailed(const wchar_t* cmdStr) override { commandEnded(cmdStr); }

private:
    KvCmColor mColor;
    std::wstring mSavedColor;
    bool mHasSaved = false;
    bool mArmed;
};

class KV_EXPORT QzUiPlanLabelling {
public:
    /// The tool, made on first use and kept until `releaseInstance` (the plug-in's unload).
    static QzUiPlanLabelling& instance();
    static void releaseInstance();

    QzUiPlanLabelling();
    virtual ~QzUiPlanLabelling();
    QzUiPlanLabelling(const QzUiPlanLabelling&) = delete;
    QzUiPlanLabelling& operator=(const QzUiPlanLabelling&) = delete;

    /// "ZEVA_2D_PLT": the labelling form, then the chosen host text command.
    void label();
    /// "ZEVA_2D_MPL": the modify form, then the switched-on properties on chosen texts.
    void modify();

    /// `height` 0: the entered plotted height at the active scale in drawing units; otherwise
    /// a text's height rescaled from the source scale to the target scale.
    double computeTextHeight(double height) const;
    /// Makes a new style current (or rewrites none) and runs the host command with two pauses;
    /// ZevaUtilUi::eLabelFailed when the command does not end normally.
    [[nodiscard]] Korv::ErrorStatus startTextCommand(const wchar_t* command);
    /// Writes the settings into the style `id`, or into a new "userstyle_<n>" for a null id,
    /// and makes it TEXTSTYLE with TEXTSIZE the current height.
    [[nodiscard]] Korv::ErrorStatus ensureTextStyle(KvDbObjectId id);
    [[nodiscard]] Korv::ErrorStatus configureTextStyle(KvDbTextStyleTableRecord* record, const wchar_t* name,
                                                       bool isNew);
    /// Applies the switched-on properties to the selected texts (Enter: every text of model
    /// space); ZevaUtilUi::eLabelFailed for a cancelled selection.
    [[nodiscard]] Korv::ErrorStatus modifyTexts();
    /// The drawing's next user-style number (0 when its settings cannot be written).
    Korv::UInt16 nextUserStyleNumber();

    QzUiTextToolData& settings() { return *mSettings; }
    QzUiTextCmdReactor& reactor() { return *mReactor; }
    double textHeight() const { return mTextHeight; }
    KvDbObjectId styleId() const { return mStyleId; }

private:
    std::unique_ptr<QzUiTextToolData> mSettings;
    KvDbObjectId mStyleId;
    double mTextHeight = 0;
    std::unique_ptr<QzUiTextCmdReactor> mReactor;
};
