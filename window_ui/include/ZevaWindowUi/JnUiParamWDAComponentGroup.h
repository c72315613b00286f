#pragma once
/// \file One component of a parametric door and window assembly style in its
/// dialog: its type (door, window or nothing), style, width and either height
/// or parapet, with a picture of the type. Every change goes to the container
/// with a code: 1 type, 2 style, 3 width, 4 height, 5 parapet, 6 height given,
/// 7 parapet given.
#include <memory>

#include "ZevaBaseUi/QzUiProperty.h"
#include "ZevaWindowDb/JnDbAssemblyStyleData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class CWnd;
class JnUiParamWDAPreviewWnd;
class QzUiButton;
class QzUiDistEdit;
class QzUiStringComboBox;
class QzUiStyleCombo;

class KV_EXPORT JnUiParamWDAComponentGroup : public QzUiCompositeProperty {
public:
    /// The ids of the group's items in `dialog`; the main component (10013) cannot be empty.
    JnUiParamWDAComponentGroup(CWnd* dialog, unsigned int id, unsigned int typeListId, unsigned int styleListId,
                               unsigned int widthId, unsigned int heightId, unsigned int parapetId,
                               unsigned int heightRadioId, unsigned int parapetRadioId, unsigned int placeholderId,
                               unsigned int pictureId);
    ~JnUiParamWDAComponentGroup() override;

    /// Fills the type list and puts the picture over its placeholder.
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// 0, or 335 when a control is missing (nothing shown).
    Korv::ErrorStatus loadFromData(const JnDbAssemblyStyleInfillData& infill);
    /// 0, or 335 when a control is missing (nothing written).
    Korv::ErrorStatus storeToData(JnDbAssemblyStyleInfillData& infill, const JnDbAssemblyStyleData& style);
    void enableControls(bool enable, bool force);
    /// The type shown (0 door, 1 window, 2 nothing) with the controls and the
    /// style list made to match; -1 without type or style list.
    int evaluateKind();
    void updatePicture();
    void enableHeightOrParapet(int mode);
    bool selectKind(int type, bool update);
    bool showStyleName(const CString& name);
    CString getKindText() const;

    /// The texts of the types (resource strings 1034, 1035, 1033); empty for others.
    static CString kindText(int type);
    /// 0, 1 or 2 for the exact texts; -1 for any other text.
    static int kindFromText(const CString& text);

    QzUiStringComboBox* typeList() const;
    QzUiStyleCombo* styleList() const;
    QzUiDistEdit* widthField() const;
    QzUiDistEdit* heightField() const;
    QzUiDistEdit* parapetField() const;
    QzUiButton* heightRadio() const;
    QzUiButton* parapetRadio() const;
    JnUiParamWDAPreviewWnd* picture() const { return mPicture.get(); }

private:
    bool complete() const;

    CWnd* mDialog;
    unsigned int mTypeListId, mStyleListId, mWidthId, mHeightId, mParapetId, mHeightRadioId, mParapetRadioId;
    unsigned int mPlaceholderId, mPictureId;
    std::unique_ptr<JnUiParamWDAPreviewWnd> mPicture;
};
