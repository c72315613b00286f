#pragma once
/// \file The style chooser of style dialogs and pages: a style combo box, the
/// description of the chosen style, buttons to save the settings as a style, to
/// delete the chosen style, to import and export styles and to edit the style's
/// keynote. The group tells its container what happened by a change code:
/// 1 another style chosen, 2 a new name and description accepted, 3 the style
/// deleted, 4 the import and export dialog closed, 5 the keynote changed.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvRxClass;
class QzUiStyleCombo;
class QzUiStringStatic;

class KV_EXPORT QzUiCatalogGroup : public QzUiCompositeProperty {
public:
    enum ChangeCode : unsigned { kSelectionChanged = 1, kSavedAs = 2, kDeleted = 3, kImportExport = 4, kKeynote = 5 };

    /// An import/export or keynote button id of 0 means no such button; a keynote
    /// id also switches the keynote reading and writing on. A null drawing is the
    /// working drawing. `notifyOnCommit` is handed to the style combo box.
    QzUiCatalogGroup(unsigned int groupId, unsigned int comboId, unsigned int descriptionId, unsigned int saveAsId,
                     unsigned int deleteId, unsigned int importExportId, unsigned int keynoteId,
                     const KvRxClass* styleClass, KvDbDatabase* drawing, bool notifyOnCommit);
    ~QzUiCatalogGroup() override;

    CString getSelectedName() const;
    CString getSelectedDescription() const;
    CString getOldName() const;
    CString getOldDescription() const;
    KvDbObjectId getSelectedId() const;
    QzArray<CString>& getStandardStyleNames() { return mStandardNames; }
    const QzArray<CString>& getStandardStyleNames() const { return mStandardNames; }
    void setStandardStyleNames(QzArray<CString> names) { mStandardNames = names; }

    /// The combo box's value and the style's description (empty when it has none).
    bool selectStyle(const CString& name, bool refreshDispProps);
    bool rescanStyleList();
    /// Takes the entry off the list; the style stays.
    bool remove(const CString& name);
    void setDatabase(KvDbDatabase* drawing);
    KvDbDatabase* getDatabase() const { return mDrawing; }
    /// Loads the style's display properties into the display-properties manager's current tree.
    void refreshDispProps(const CString& name);
    void getKeynoteFromCurrentStyle();
    /// Writes the group's keynote to the style of that name in the group's drawing.
    void setKeynoteToCurrentStyle(const CString& styleName);
    const CString& getKeynote() const { return mKeynote; }
    const CString& getKeynoteText() const { return mKeynoteText; }
    /// Save-as and delete are offered only when the chooser shows one style.
    void checkMultiSelection();

    bool initialize() override;

    /// The children found by their ids; null when missing.
    QzUiStyleCombo* combo() const;
    QzUiStringStatic* description() const;

private:
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    QzArray<CString> mStandardNames;
    unsigned int mComboId, mDescriptionId, mSaveAsId, mDeleteId, mImportExportId, mKeynoteId;
    const KvRxClass* mStyleClass;
    KvDbDatabase* mDrawing;
    CString mKeynote;
    CString mKeynoteText;
};
