/// \file The chooser of one entry of a style dictionary.
#include "ZevaBaseUi/QzUiCatalogGroup.h"

#include <memory>

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiSaveDlg.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDict.h"

QzUiCatalogGroup::QzUiCatalogGroup(unsigned groupId, unsigned comboId, unsigned descriptionId, unsigned saveAsId,
                                   unsigned deleteId, unsigned importExportId, unsigned /*keynoteId*/,
                                   const KvRxClass* dictionaryClass, KvDbDatabase* drawing, bool /*flag*/)
    : QzUiCompositeProperty(groupId),
      mClass(dictionaryClass),
      mDrawing(drawing),
      mSaveAsId(saveAsId),
      mDeleteId(deleteId),
      mImportExportId(importExportId) {
    addProperty(mCombo = new QzUiStyleCombo(comboId, dictionaryClass, false, drawing, true));
    addProperty(mDescription = new QzUiStringEdit(descriptionId));
    for (unsigned id : {saveAsId, deleteId, importExportId})
        if (id != 0) addProperty(new QzUiButton(id, false));
}

QzUiCatalogGroup::~QzUiCatalogGroup() = default;

CString QzUiCatalogGroup::getSelectedName() const { return mCombo->getVal(); }

CString QzUiCatalogGroup::descriptionOf(const CString& name) const {
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(mClass, name, id, mDrawing)) return CString();
    QelDbDictRecord* record = nullptr;
    if (kvdbOpenObject(record, id, KvDb::kForRead) != Korv::eOk) return CString();
    const CString text = record->description().c_str();
    record->close();
    return text;
}

void QzUiCatalogGroup::showDescription(const CString& name) {
    const CString text = descriptionOf(name);
    mDescription->setVal(text);
    mDescription->save();
}

bool QzUiCatalogGroup::selectStyle(const CString& name, bool refresh) {
    if (refresh) (void)mCombo->initialize();
    if (mCombo->GetSafeHwnd() && mCombo->FindStringExact(-1, name.GetString()) < 0) return false;
    mOldName = mCombo->getVal();
    mCombo->setVal(name);
    mCombo->save();
    if (mCombo->GetSafeHwnd()) mCombo->SelectString(-1, name.GetString());
    showDescription(name);
    return true;
}

void QzUiCatalogGroup::notify(unsigned code) {
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, code);
}

void QzUiCatalogGroup::savedAs(const CString& name, const CString& description) {
    mOldName = mCombo->getVal();
    if (mCombo->GetSafeHwnd() && mCombo->FindStringExact(-1, name.GetString()) < 0) mCombo->add(name);
    mCombo->setVal(name);
    mCombo->save();
    if (mCombo->GetSafeHwnd()) mCombo->SelectString(-1, name.GetString());
    mDescription->setVal(description);
    notify(2);
}

bool QzUiCatalogGroup::deleteSelected() {
    const CString name = mCombo->getVal();
    if (name.IsEmpty() || name == QelDict::standardEntryName()) return false;
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(mClass, name, id, mDrawing)) return false;
    KvDbObject* record = nullptr;
    if (kvdbOpenObject(record, id, KvDb::kForWrite) != Korv::eOk) return false;
    const Korv::ErrorStatus es = record->erase();
    record->close();
    if (es != Korv::eOk) return false;
    mOldName = name;
    if (mCombo->GetSafeHwnd()) {
        (void)mCombo->remove(name);
        CString first;
        if (mCombo->GetCount() > 0) mCombo->GetLBText(0, first);
        mCombo->setVal(first);
        mCombo->save();
        mCombo->SetCurSel(mCombo->GetCount() > 0 ? 0 : -1);
        showDescription(first);
    }
    notify(3);
    return true;
}

void QzUiCatalogGroup::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    const unsigned id = child->getId();
    if (child == mCombo) {
        if (code != 0) return;
        mOldName = mCombo->getOldVal();
        mCombo->save();
        showDescription(mCombo->getVal());
        notify(1);
    } else if (id == mSaveAsId && mSaveAsId != 0) {
        QzUiSaveDlg dialog(mClass, nullptr, mDrawing);
        dialog.setData(mCombo->getVal(), mDescription->getVal());
        if (dialog.DoModal() != IDOK) return;
        CString name, description;
        dialog.getData(name, description);
        if (!name.IsEmpty()) savedAs(name, description);
    } else if (id == mDeleteId && mDeleteId != 0) {
        (void)deleteSelected();
    } else if (id == mImportExportId && mImportExportId != 0) {
        notify(4);
    }
}
