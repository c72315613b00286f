#pragma once
/// \file The pages of the building-part quantities sheet that choose the
/// building parts: by stored selection criteria or by picking in the drawing.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

/// The selection-criteria page (1002). Its criteria editing comes with the
/// selection dialogs; here it forwards what changes to the sheet.
class KV_EXPORT JnUiBPQSelCritPage : public QzUiPropertyPage {
public:
    JnUiBPQSelCritPage();
    ~JnUiBPQSelCritPage() override;
    unsigned getHelpId() override { return 1002 + 20000; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};

/// The graphic selection page (1016): the building parts picked by hand
/// (option 1040) or the parts of the last pick (option 1041), with their
/// external-reference handles and paths.
class KV_EXPORT JnUiBPQSelGraphPage : public QzUiPropertyPage {
public:
    JnUiBPQSelGraphPage();
    ~JnUiBPQSelGraphPage() override;
    unsigned getHelpId() override { return 1016 + 20000; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The manual list while option 1040 is on (manual true), else the other list.
    void getPickedParts(KvArray<KvDbObjectId>& ids, bool& manual, QzArray<KvDbHandle>& xrefHandles,
                        QzArray<QzArray<KvDbHandle>>& paths) const;
    /// Sets the options from `manual` and fills the matching list and the handle and path lists.
    void setPickedParts(const KvArray<KvDbObjectId>& ids, bool manual, const QzArray<KvDbHandle>& xrefHandles,
                        const QzArray<QzArray<KvDbHandle>>& paths);

private:
    bool mManual = false;
    KvArray<KvDbObjectId> mManualIds, mOtherIds;
    QzArray<KvDbHandle> mXRefHandles;
    QzArray<QzArray<KvDbHandle>> mPaths;
};
