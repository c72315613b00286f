#pragma once
/// \file A prompt that asks for one entity, with keywords.
#include "ZevaBaseUi/QzUiJigPrompt.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class KV_EXPORT QzUiSelectPrompt : public QzUiJigPrompt {
public:
    QzUiSelectPrompt(CString itemString, const CString& baseText, QzUiPromptItemBase* firstItem,
                     QzUiPromptItemBase* next = nullptr);
    ~QzUiSelectPrompt() override;

    /// The selection loop: 10 when an entity was picked, 20 cancelled, 50 when
    /// a keyword's handler answered 50, 30 back to the parent.
    int doPrompt() override;
    void applyDataChanges() override {}

    /// The picked entity (null when the host cannot convert its name).
    KvDbObjectId selectedEntity() const;
    KvGePoint3d pickedPoint() const { return KvGePoint3d(mPickPoint[0], mPickPoint[1], mPickPoint[2]); }

    QzUiModeless* selectDialog() const { return mpSelectDialog; }
    void setSelectDialog(QzUiModeless* dialog);

protected:
    QzUiModeless* mpSelectDialog = nullptr;
    ads_name mEntity = {0, 0};
    double mPickPoint[3] = {0.0, 0.0, 0.0};
    CString mText1;
    CString mText2;
};
