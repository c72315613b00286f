#pragma once
/// \file The take-off selection service: the lists a selection chooses from
/// (story labels, layers, refurbishment classifications, break-through
/// styles), selections to and from their data records and by name, and the
/// selection of a drawing's objects by a selection's types and criteria.
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "mfcx/CString.h"

class KvRxClass;
class ZevaIfRefurbish;

class ZEVA_QNTDB_API JnDbSelectionManager {
public:
    virtual ~JnDbSelectionManager();
    /// The singleton, made on first use.
    static JnDbSelectionManager& instance();

    /// Writes the data into the record of its name in the current drawing, made when new.
    virtual bool saveSelection(JnDbSelectionData& data) = 0;
    /// Decodes a record open for read (all-flags expanded): 3 null record, 44 not open for read.
    [[nodiscard]] virtual Korv::ErrorStatus getSelectionData(const ZevaDbSelection* record,
                                                             JnDbSelectionData& data) = 0;
    virtual bool getSelectionData(JnDbSelectionData& data) = 0;
    /// Moves the stored types of a drawing of an older release (10 and above up by 2); once per drawing.
    virtual bool convertBPData() = 0;
    virtual bool createSelection(JnDbSelectionData& data, KvDbObjectId& id) = 0;
    /// A new record (in no drawing, owned by the caller) with the standard selection and the data applied.
    [[nodiscard]] virtual Korv::ErrorStatus createSelection(JnDbSelectionData& data, ZevaDbSelection*& record) = 0;
    /// Appends the objects the record selects; false for a record without
    /// building-part entries or when an object does not open as its type.
    virtual bool doSelectionByCriteria(QzArray<QzDbObjectId>& ids, const ZevaDbSelection* record) = 0;
    /// Appends the story labels of the current drawing, sorted.
    virtual void getAllDwgStories(QzArray<CString>& labels) = 0;
    /// The names of all layers of the working drawing, references' layers included.
    virtual void getAllDwgLayers(QzArray<CString>& names) = 0;
    /// Appends 0, 1, 2, 3.
    virtual void getAllRefurbishClassifications(QzArray<JnDbSelectionData::RefurbishClassification>& list) = 0;
    /// Appends each non-empty style name of the drawing's break-throughs once.
    virtual void getAllBreakThroughStyles(QzArray<CString>& names) = 0;
    /// The objects of the standard selection: 124 without a working drawing, 335 when the selection fails.
    [[nodiscard]] virtual Korv::ErrorStatus getAllEntities(QzArray<QzDbObjectId>& ids) = 0;
    /// Writes the modified parts of the data into a record open for write and
    /// clears the data's mask: 3 null record, 45 not open for write.
    [[nodiscard]] virtual Korv::ErrorStatus applySelectionData(ZevaDbSelection* record, JnDbSelectionData& data) = 0;

private:
    static QzAutoPtr<JnDbSelectionManager> mInstance;
};

class ZEVA_QNTDB_API JnDbSelectionManagerImp : public JnDbSelectionManager {
public:
    bool saveSelection(JnDbSelectionData& data) override;
    [[nodiscard]] Korv::ErrorStatus getSelectionData(const ZevaDbSelection* record, JnDbSelectionData& data) override;
    bool getSelectionData(JnDbSelectionData& data) override;
    bool convertBPData() override;
    bool createSelection(JnDbSelectionData& data, KvDbObjectId& id) override;
    [[nodiscard]] Korv::ErrorStatus createSelection(JnDbSelectionData& data, ZevaDbSelection*& record) override;
    bool doSelectionByCriteria(QzArray<QzDbObjectId>& ids, const ZevaDbSelection* record) override;
    void getAllDwgStories(QzArray<CString>& labels) override;
    void getAllDwgLayers(QzArray<CString>& names) override;
    void getAllRefurbishClassifications(QzArray<JnDbSelectionData::RefurbishClassification>& list) override;
    void getAllBreakThroughStyles(QzArray<CString>& names) override;
    [[nodiscard]] Korv::ErrorStatus getAllEntities(QzArray<QzDbObjectId>& ids) override;
    [[nodiscard]] Korv::ErrorStatus applySelectionData(ZevaDbSelection* record, JnDbSelectionData& data) override;

    /// The objects of exactly `cls` in the working drawing's model space and its references.
    void getObjectsOfType(KvRxClass* cls, QzArray<QzDbObjectId>& ids);
    /// Removes the objects whose layer or story the record does not select.
    bool applyLayerStorySelCriteria(QzArray<QzDbObjectId>& ids, const ZevaDbSelection* record);
    /// Removes the objects whose refurbishment classification the record does not select.
    bool applyRefurbishClassificationSelCriteria(QzArray<QzDbObjectId>& ids, const ZevaDbSelection* record);
    /// Removes the objects that fail a criterion of the entry or its kind test;
    /// false when an object does not open as the entry's type.
    bool applyPropertiesSelCriteria(QzArray<QzDbObjectId>& ids, const JnBPSelection& entry);

    /// The no-story label.
    static CString noStoryText();
    /// The refurbishment service (null when its module is not loaded).
    static ZevaIfRefurbish* refurbishService();
};
