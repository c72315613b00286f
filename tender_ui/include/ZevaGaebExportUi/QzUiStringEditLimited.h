#pragma once
/// \file A bound text field with a maximum length.
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "kvbase/export.h"

class KV_EXPORT QzUiStringEditLimited : public QzUiStringEdit {
public:
    QzUiStringEditLimited(unsigned int id, int maxLength);
    int maxLength() const { return mMaxLength; }

protected:
    /// A text grown past the limit (pasted, or set from outside) sends the limit again.
    void OnEditUpdate();
    DECLARE_MESSAGE_MAP()

private:
    int mMaxLength;
};
