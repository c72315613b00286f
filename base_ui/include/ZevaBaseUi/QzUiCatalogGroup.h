#pragma once
/// \file The chooser of one entry of a style dictionary: a style combo, the
/// entry's description and the buttons that save the settings under a new
/// name, delete an entry and open the import and export. It tells its
/// container code 1 after another entry was chosen, 2 after a save under a new
/// name, 3 after a deletion and 4 after the import and export.
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvRxClass;
class QzUiStringEdit;
class QzUiStyleCombo;

class KV_EXPORT QzUiCatalogGroup : public QzUiCompositeProperty {
public:
    /// A zero button id leaves that button out; a null drawing is the working drawing.
    QzUiCatalogGroup(unsigned groupId, unsigned comboId, unsigned descriptionId, unsigned saveAsId,
                     unsigned deleteId, unsigned importExportId, unsigned keynoteId,
                     const KvRxClass* dictionaryClass, KvDbDatabase* drawing, bool flag);
    ~QzUiCatalogGroup() override;

    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    CString getSelectedName() const;
    /// The name chosen before the last change.
    CString getOldName() const { return mOldName; }
    /// Chooses the entry of that name and shows its description (with `refresh`
    /// the combo's list is read again first). False when the combo has no such entry.
    bool selectStyle(const CString& name, bool refresh);
    /// After the user gave a name and description in the save dialog: the combo
    /// lists and shows the name, the description shows the text; then code 2.
    void savedAs(const CString& name, const CString& description);
    /// Takes the chosen entry out of the dictionary and the combo (never the
    /// standard entry) and chooses the first remaining one; then code 3.
    bool deleteSelected();

    QzUiStyleCombo* combo() const { return mCombo; }
    QzUiStringEdit* description() const { return mDescription; }
    const KvRxClass* dictionaryClass() const { return mClass; }

private:
    CString descriptionOf(const CString& name) const;
    void showDescription(const CString& name);
    void notify(unsigned code);

    const KvRxClass* mClass;
    KvDbDatabase* mDrawing;
    unsigned mSaveAsId, mDeleteId, mImportExportId;
    QzUiStyleCombo* mCombo = nullptr;
    QzUiStringEdit* mDescription = nullptr;
    CString mOldName;
};
