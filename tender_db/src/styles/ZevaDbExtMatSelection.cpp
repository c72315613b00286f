/// \file The selection style record and its dictionary: what of a selection tree is
/// filed, and how older data versions that did not know some kinds are read.
#include "ZevaGaebExportDb/ZevaDbExtMatSelection.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZgPersistent.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "qelbase/QelFilingScope.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelScaleInfo.h"

#include <algorithm>

ZG_DEFINE_DB(ZevaDbExtMatSelection, L"QelDbDictRecord")
ZG_DEFINE_NOCTOR(ZevaDictExtMatSelection, L"QelDict")

namespace {

using St = JnDbExtCatalogDataStatus;
constexpr INT_PTR kMaxFiledCount = 0xFFFF;

bool selectedBit(const JnDbTreeItem& item) { return item.getStatus().isModified(St::kSelected); }

/// The number of entries a list files: its 16-bit count covers at most 65535 and the
/// entries written follow the count.
Korv::UInt16 filedCount(INT_PTR n) { return static_cast<Korv::UInt16>(std::min(n, kMaxFiledCount)); }

/// A count read from the stream, bounded by what the stream can still hold (each entry
/// takes at least one byte), so a corrupt count never loops on past the data.
bool readCount(KvDbDwgFiler* f, Korv::UInt16& n) {
    if (f->readUInt16(&n) != Korv::eOk) return false;
    return n <= f->bytesLeft();
}

bool ok(KvDbDwgFiler* f) { return f->filerStatus() == Korv::eOk; }

void writeNames(KvDbDwgFiler* f, const JnDbSelectionDataStrings& list) {
    const Korv::UInt16 n = filedCount(list.stringArray.GetSize());
    f->writeUInt16(n);
    for (Korv::UInt16 i = 0; i < n; ++i) f->writeString(list.stringArray[i].getName());
}

/// The kind's database code; objects kinds are filed by code, not by list position.
Korv::UInt32 dbCode(int kind) {
    return static_cast<Korv::UInt32>(
        QzDbDefinesManager::instance().objectDbCode(static_cast<QzDbDefinesManager::Object>(kind)));
}

int kindOf(Korv::UInt32 code) { return QzDbDefinesManager::instance().objectFromDbCode(static_cast<int>(code)); }

/// Whether a kind of the style branch is known to the data version it was filed with.
bool kindKnown(int kind, short dataVersion) {
    switch (kind) {
    case 37: return dataVersion >= 4;
    case 44:
    case 51: return dataVersion >= 3;
    case 67: return dataVersion >= 5;
    default: return true;
    }
}

bool readNames(KvDbDwgFiler* f, JnDbSelectionDataStrings& list) {
    bool selected = false;
    f->readBool(&selected);
    list.setStatus(St::kSelected, selected, false);
    if (selected) return ok(f);
    Korv::UInt16 n = 0;
    if (!readCount(f, n)) return false;
    list.stringArray.RemoveAll();
    for (Korv::UInt16 i = 0; i < n && ok(f); ++i) {
        std::wstring name;
        f->readString(name);
        JnDbSelectionDataString entry;
        entry.setName(name.c_str());
        list.stringArray.Add(entry);
    }
    return ok(f);
}

bool readCriteria(KvDbDwgFiler* f, JnDbSelectionDataObjects& criteria) {
    bool selected = false;
    f->readBool(&selected);
    criteria.setStatus(St::kSelected, selected, false);
    if (selected) return ok(f);
    if (!readNames(f, criteria.getStoryArray()) || !readNames(f, criteria.getLayerArray())) return false;
    JnDbSelectionDataStrings& classes = criteria.getRefurbishClassificationArray();
    f->readBool(&selected);
    classes.setStatus(St::kSelected, selected, false);
    if (selected) return ok(f);
    Korv::UInt16 n = 0;
    if (!readCount(f, n)) return false;
    classes.stringArray.RemoveAll();
    for (Korv::UInt16 i = 0; i < n && ok(f); ++i) {
        Korv::UInt8 value = 0;
        f->readUInt8(&value);
        JnDbSelectionDataString entry;
        entry.setRefurbishClassification(value);
        classes.stringArray.Add(entry);
    }
    return ok(f);
}

bool readBuildingParts(KvDbDwgFiler* f, JnDbSelectionDataBP& parts, short dataVersion) {
    bool selected = false;
    f->readBool(&selected);
    parts.setStatus(St::kSelected, selected, false);
    Korv::UInt16 kinds = 0;
    if (!readCount(f, kinds)) return false;
    parts.propsArray.RemoveAll();
    for (Korv::UInt16 k = 0; k < kinds && ok(f); ++k) {
        Korv::UInt32 code = 0;
        f->readUInt32(&code);
        JnDbSelectionDataBPProps props;
        props.setType(kindOf(code));
        Korv::UInt16 count = 0;
        if (!readCount(f, count)) return false;
        for (Korv::UInt16 i = 0; i < count && ok(f); ++i) {
            Korv::UInt16 property = 0, op = 0, kind = 0;
            f->readUInt16(&property);
            f->readUInt16(&op);
            f->readUInt16(&kind);
            JnDbSelectionDataBPProp prop;
            prop.property = property;
            prop.propOperator = op;
            prop.valueKind = kind;
            switch (kind) {
            case JnDbSelectionCriterion::kKindBool: {
                bool b = false;
                f->readBool(&b);
                prop.setBoolValue(b);
                break;
            }
            case JnDbSelectionCriterion::kKindInt16: {
                Korv::Int16 v = 0;
                f->readInt16(&v);
                prop.setIntValue(v);
                break;
            }
            case JnDbSelectionCriterion::kKindInt32: {
                Korv::Int32 v = 0;
                f->readInt32(&v);
                prop.setIntValue(v);
                break;
            }
            case JnDbSelectionCriterion::kKindDouble: {
                double v = 0;
                f->readDouble(&v);
                prop.setDoubleValue(v);
                break;
            }
            case JnDbSelectionCriterion::kKindText: {
                std::wstring text;
                f->readString(text);
                prop.textValue = text.c_str();
                break;
            }
            default: break;
            }
            props.propArray.Add(prop);
        }
        // Data version 1 did not know area rooms as building parts.
        if (!(props.getType() == 67 && dataVersion == 1)) parts.propsArray.Add(props);
    }
    return ok(f);
}

bool readStyles(KvDbDwgFiler* f, JnDbSelectionData_& branch, short dataVersion) {
    branch.reset();
    bool selected = false;
    f->readBool(&selected);
    branch.setStatus(St::kSelected, selected, false);
    if (selected) return ok(f);
    Korv::UInt16 n = 0;
    if (!readCount(f, n)) return false;
    for (Korv::UInt16 t = 0; t < n && ok(f); ++t) {
        Korv::UInt32 code = 0;
        f->readUInt32(&code);
        JnDbSelectionDataObjectType type;
        type.setType(kindOf(code));
        f->readBool(&selected);
        type.setStatus(St::kSelected, selected, false);
        if (!selected) {
            Korv::UInt16 styles = 0;
            if (!readCount(f, styles)) return false;
            for (Korv::UInt16 s = 0; s < styles && ok(f); ++s) {
                std::wstring name;
                f->readString(name);
                JnDbSelectionDataStyle style;
                style.setName(name.c_str());
                style.setIsValid(true);
                type.styleArray.Add(style);
            }
        }
        if (kindKnown(type.getType(), dataVersion)) branch.objectTypeArray.Add(type);
    }
    return ok(f);
}

} // namespace

ZevaDbExtMatSelection::ZevaDbExtMatSelection() { mData.getStyleSelection().setSelectionDataType(kSelectionStyles); }
ZevaDbExtMatSelection::~ZevaDbExtMatSelection() = default;

Korv::ErrorStatus ZevaDbExtMatSelection::open(ZevaDbExtMatSelection*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                              bool openErased) {
    return zg::openTyped(out, id, mode, openErased);
}

Korv::ErrorStatus ZevaDbExtMatSelection::openTrans(ZevaDbExtMatSelection*& out, const KvDbObjectId& id,
                                                   KvDb::OpenMode mode, bool openErased) {
    return zg::openTypedTrans(out, id, mode, openErased);
}

short ZevaDbExtMatSelection::QelBirthVersion() const { return zg::kBirthVersion; }
short ZevaDbExtMatSelection::QelCurrentVersion() const { return zg::kClassVersion; }

void ZevaDbExtMatSelection::setData(JnDbExtMatSelectionData data) {
    assertWriteEnabled();
    mData = std::move(data);
}

Korv::ErrorStatus ZevaDbExtMatSelection::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const ZevaDbExtMatSelection* source = cast(other);
    if (database() == nullptr || (source != nullptr && source->database() == database())) {
        if (Korv::ErrorStatus es = QelDbDictRecord::copyFrom(other); es != Korv::eOk && source != nullptr) return es;
    }
    if (source == nullptr) return Korv::eBadInput;
    mData = source->mData;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbExtMatSelection::setToStandard(KvDbDatabase*) {
    assertWriteEnabled();
    // A new style selects everything: every criterion and every kind and style ticked.
    return JnDbExtMatSelectionManager::instance().setToStandard(mData);
}

Korv::ErrorStatus ZevaDbExtMatSelection::scaleBy(double) {
    assertWriteEnabled();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbExtMatSelection::scaleBy(const QelScaleInfo& scale) {
    // The factor between the two unit systems; the form with the factor decides what scales.
    const double factor = scale.scaleFactor();
    if (Korv::ErrorStatus es = QelDbDictRecord::scaleBy(scale); es != Korv::eOk) return es;
    return scaleBy(factor);
}

void ZevaDbExtMatSelection::displayName(QelRmCString& name) const { name = L"External Material Selection"; }

Korv::ErrorStatus ZevaDbExtMatSelection::dwgOutFields(KvDbDwgFiler* f) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(f, kDataVersion); es != Korv::eOk) return es;

    const JnDbSelectionDataObjects& criteria = mData.getObjectSelection();
    f->writeBool(selectedBit(criteria));
    if (!selectedBit(criteria)) {
        for (const JnDbSelectionDataStrings* list : {&criteria.getStoryArray(), &criteria.getLayerArray()}) {
            f->writeBool(selectedBit(*list));
            if (!selectedBit(*list)) writeNames(f, *list);
        }
        const JnDbSelectionDataStrings& classes = criteria.getRefurbishClassificationArray();
        f->writeBool(selectedBit(classes));
        if (!selectedBit(classes)) {
            const Korv::UInt16 n = filedCount(classes.stringArray.GetSize());
            f->writeUInt16(n);
            for (Korv::UInt16 i = 0; i < n; ++i)
                f->writeUInt8(static_cast<Korv::UInt8>(classes.stringArray[i].getRefurbishClassification()));
        }
    }

    const JnDbSelectionDataBP& parts = criteria.getBuildPartsArray();
    f->writeBool(selectedBit(parts));
    const Korv::UInt16 kinds = filedCount(parts.propsArray.GetSize());
    f->writeUInt16(kinds);
    for (Korv::UInt16 k = 0; k < kinds; ++k) {
        const JnDbSelectionDataBPProps& props = parts.propsArray[k];
        f->writeUInt32(dbCode(props.getType()));
        const Korv::UInt16 count = filedCount(props.propArray.GetSize());
        f->writeUInt16(count);
        for (Korv::UInt16 i = 0; i < count; ++i) {
            const JnDbSelectionDataBPProp& prop = props.propArray[i];
            f->writeUInt16(static_cast<Korv::UInt16>(prop.property));
            f->writeUInt16(static_cast<Korv::UInt16>(prop.propOperator));
            f->writeUInt16(static_cast<Korv::UInt16>(prop.valueKind));
            switch (prop.valueKind) {
            case JnDbSelectionCriterion::kKindBool: f->writeBool(prop.boolValue()); break;
            case JnDbSelectionCriterion::kKindInt16: f->writeInt16(static_cast<Korv::Int16>(prop.intValue())); break;
            case JnDbSelectionCriterion::kKindInt32: f->writeInt32(prop.intValue()); break;
            case JnDbSelectionCriterion::kKindDouble: f->writeDouble(prop.doubleValue()); break;
            case JnDbSelectionCriterion::kKindText: f->writeString(prop.textValue); break;
            default: break;
            }
        }
    }

    const JnDbSelectionData_& styles = mData.getStyleSelection();
    f->writeBool(selectedBit(styles));
    if (!selectedBit(styles)) {
        const Korv::UInt16 n = filedCount(styles.objectTypeArray.GetSize());
        f->writeUInt16(n);
        for (Korv::UInt16 t = 0; t < n; ++t) {
            const JnDbSelectionDataObjectType& type = styles.objectTypeArray[t];
            f->writeUInt32(dbCode(type.getType()));
            f->writeBool(selectedBit(type));
            if (selectedBit(type)) continue;
            const Korv::UInt16 count = filedCount(type.styleArray.GetSize());
            f->writeUInt16(count);
            for (Korv::UInt16 s = 0; s < count; ++s) f->writeString(type.styleArray[s].getName());
        }
    }
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbExtMatSelection::dwgInFields(KvDbDwgFiler* f) {
    assertWriteEnabled();
    Korv::ErrorStatus result = Korv::eOk;
    QelFilingScope scope(f, this, desc(), result);
    if ((result = QelDbDictRecord::dwgInFields(f)) != Korv::eOk) return result;
    short classVersion = 0, dataVersion = 0;
    result = zeva::readVersions(f, classVersion, dataVersion, kDataVersion);
    if (classVersion != 0) setQelVersion(classVersion);
    if (result != Korv::eOk) return result;
    ZevaDbVarsGaebExport::migrateVars(database());

    // Read into a new tree: a stream that breaks off leaves the record's tree as it was.
    JnDbExtMatSelectionData read;
    read.getStyleSelection().setSelectionDataType(kSelectionStyles);
    const bool whole = readCriteria(f, read.getObjectSelection()) &&
                       readBuildingParts(f, read.getObjectSelection().getBuildPartsArray(), dataVersion) &&
                       readStyles(f, read.getStyleSelection(), dataVersion);
    if (!whole) return result = f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eInvalidFormat;
    if ((result = f->filerStatus()) != Korv::eOk) return result;
    mData = std::move(read);
    return result;
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbExtMatSelection::dxfInFields(KvDbDxfFiler* filer) {
    assertWriteEnabled();
    return zeva::dxfInThroughBase(filer, [&] { return QelDbDictRecord::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbExtMatSelection::dxfOutFields(KvDbDxfFiler* filer) const {
    assertReadEnabled();
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbDictRecord::dxfOutFields(filer); });
}

// ---- dictionary ----

ZevaDictExtMatSelection::ZevaDictExtMatSelection(KvDbDatabase* db)
    : QelDict(dictionaryName(), ZevaDbExtMatSelection::desc(), ZevaDbExtMatSelection::desc(), true, db) {}
ZevaDictExtMatSelection::~ZevaDictExtMatSelection() = default;

KvDbObjectId ZevaDictExtMatSelection::getStandardStyle(KvDbDatabase* db) {
    ZevaDictExtMatSelection dict(db);
    if (dict.openDictionary() != Korv::eOk) return KvDbObjectId();
    return dict.standardEntryId();
}

Korv::ErrorStatus ZevaDictExtMatSelection::initStandardEntry(QelDbDictRecord* record) {
    ZevaDbExtMatSelection* selection = ZevaDbExtMatSelection::cast(record);
    return selection != nullptr ? selection->setToStandard(database()) : Korv::eOk;
}

Korv::ErrorStatus ZevaDbExtMatSelection::audit(KvDbAuditInfo* info) { return kvdbAuditObject(this, info); }
