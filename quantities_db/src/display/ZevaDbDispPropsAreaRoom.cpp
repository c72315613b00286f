/// \file The display properties of area rooms and the visibility test of a
/// stamp component.
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"

#include "core/ZevaQntDrawing.h"
#include "core/ZevaQntFilingSupport.h"
#include "ZevaDbDispPropsUtil.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelFilingScope.h"
#include "qelbase/QelRegistrySection.h"
#include "qelbase/QelUnit.h"

ZQ_DEFINE_DB(ZevaDbDispPropsAreaRoom, L"QelDbDispProps")

namespace {
constexpr unsigned short kDissectLabelOrder = 0xFFFF;

// A field of the registry text height, set to standard for the drawing, put
// at `position` with `order`; every other field of an order at or above it moves one up.
void insertShiftedField(QelDispCompList& list, KvDbDatabase* db, int position, unsigned short order) {
    const double height = zq::registryTextHeight(db);
    auto* field = new ZevaDbDispFieldText(height);
    (void)field->setToStandard(db, height);
    (void)field->setOrder(order);
    for (int i = 0; i < list.length(); ++i) {
        auto* other = ZevaDbDispField::cast(list.at(i));
        if (other != nullptr && other->order() >= order && other->order() != kDissectLabelOrder)
            (void)other->setOrder(static_cast<unsigned short>(other->order() + 1));
    }
    list.insertAt(position, field);
}

// Booleans read as true only when the value read is 1.
bool readBooleanIsOne(KvDbDwgFiler* f) {
    Korv::Boolean value = 0;
    f->readBoolean(&value);
    return value == 1;
}
} // namespace

namespace zq {
double registryTextHeight(KvDbDatabase* db) { return registryDispLength(db, L"TextHeight", 200.0); }

double registryDispLength(KvDbDatabase* db, const wchar_t* name, double millimetres) {
    QelRegistrySection section(db, ZevaDbAppQuantities::getApp(), L"AreaRoom\\DispProps");
    double fallback = millimetres;
    if (section.isImperial() != 0) {
        (void)section.setUnitCode(QelUnit::kInch);
        fallback = millimetres / 25.4;
    }
    return section.readReal(name, fallback);
}
} // namespace zq

// ---- visibility ----

namespace {
bool layerHidden(const KvDbObjectId& layer, const KvDbObject* object) {
    if (!ZevaDbDispField::globalLayerVisibility() || object == nullptr) return false;
    KvDbDatabase* db = object->database();
    if (db == nullptr || layer.isNull() || layer == QelDispComp::layerZeroId(db)) return false;
    KvDbLayerTableRecord* rec = nullptr;
    if (kvdbOpenObject(rec, layer, KvDb::kForRead) != Korv::eOk) return false;
    const bool hidden = rec->isOff() || rec->isFrozen();
    rec->close();
    return hidden;
}
} // namespace

bool isComponentVisible(const ZevaDbDispField* component, const KvDbObject* object) {
    if (component == nullptr) return false;
    return !layerHidden(component->layerId(), object) && component->isVisible();
}

bool isComponentVisible(const QelDispCompHatch* component, const KvDbObject* object) {
    if (component == nullptr) return false;
    return !layerHidden(component->layerId(), object) && component->isVisible();
}

// ---- construction ----

ZevaDbDispPropsAreaRoom::ZevaDbDispPropsAreaRoom() {
    KvDbDatabase* db = targetDatabase();
    if (db == nullptr) throw Korv::eNoDrawing;
    mFields.setOwner(this);
    mSubFields.setOwner(this);
    try {
        const bool rules2016 = zqdisp::usesRules2016(db);
        const double height = zq::registryTextHeight(db);
        const int count = defaultFieldCount() + mFreeAttrCount;
        for (int i = 0; i < count; ++i) {
            // Under the 2016 rules the net-floor-area division (position 8) comes last.
            int order = i;
            if (rules2016 && i == 8) order = count - 1;
            else if (rules2016 && i > 8) order = i - 1;
            mFields.insertAt(-1, zqdisp::newField(height, static_cast<unsigned short>(order)));
        }
        for (int i = 2; i <= 5; ++i) (void)fieldPropsAt(i)->setAlignment(zqdisp::kNormalAlignment);
        mFields.insertAt(-1, zqdisp::newField(height, kDissectLabelOrder));
        for (int j = 0; j < defaultSubAreasFieldCount(); ++j)
            mSubFields.insertAt(-1, zqdisp::newField(height, static_cast<unsigned short>(j)));
        for (auto* line : {&mContour, &mFrame, &mConnection, &mDissection, &mDissectionWarning, &mSubContour,
                           &mSubFrame, &mSubConnection})
            line->reset(new ZevaDbDispField);
        mHatch.reset(new QelDispCompHatch);
        mSubHatch.reset(new QelDispCompHatch);
    } catch (...) {
        throw zq::eNoDispProps; // the components could not be made
    }
}

ZevaDbDispPropsAreaRoom::~ZevaDbDispPropsAreaRoom() {
    // Hatches, then lines, then the lists (the members' own order would differ).
    mSubHatch.reset();
    mHatch.reset();
    for (auto* line : {&mContour, &mFrame, &mConnection, &mDissection, &mDissectionWarning, &mSubContour, &mSubFrame,
                       &mSubConnection})
        line->reset();
    mSubFields.removeAll();
    mFields.removeAll();
}

KvDbDatabase* ZevaDbDispPropsAreaRoom::targetDatabase() const {
    return database() != nullptr ? database() : zq::workingDrawing();
}

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::open(ZevaDbDispPropsAreaRoom*& props, const KvDbObjectId& id,
                                                KvDb::OpenMode mode, bool openErased) {
    return zq::openAs(props, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::openTrans(ZevaDbDispPropsAreaRoom*& props, const KvDbObjectId& id,
                                                     KvDb::OpenMode mode, bool openErased) {
    return zq::openTransAs(props, id, mode, openErased);
}

// ---- components ----

ZevaDbDispFieldText* ZevaDbDispPropsAreaRoom::fieldPropsAt(int i) const { return zqdisp::textAt(mFields, i); }
ZevaDbDispFieldText* ZevaDbDispPropsAreaRoom::dissectLabelProps() const {
    return zqdisp::textAt(mFields, mFields.length() - 1);
}
ZevaDbDispFieldText* ZevaDbDispPropsAreaRoom::subAreasPropsAt(int i) const { return zqdisp::textAt(mSubFields, i); }

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::appendFreeProps() {
    KvDbDatabase* db = targetDatabase();
    if (db == nullptr) return zq::eNoFieldDrawing;
    const int position = defaultFieldCount() + mFreeAttrCount;
    mFields.insertAt(position, zqdisp::newField(zq::registryTextHeight(db), static_cast<unsigned short>(position)));
    ++mFreeAttrCount;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::removeFreeProps(int k) {
    if (k < 0 || k >= mFreeAttrCount) return Korv::eBadInput;
    mFields.removeAt(defaultFieldCount() + k);
    --mFreeAttrCount;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::updateDataToRealDatabase() {
    if (!isWriteEnabled()) return zq::eNotOpenForWrite;
    KvDbDatabase* db = database();
    if (db == nullptr) return zq::eNoDispProps;
    zqdisp::rebindList(mFields, db);
    zqdisp::rebindList(mSubFields, db);
    for (auto* line : {&mContour, &mFrame, &mConnection, &mDissection, &mDissectionWarning, &mSubContour, &mSubFrame,
                       &mSubConnection})
        zqdisp::rebindToDatabase(line->get(), db);
    zqdisp::rebindToDatabase(mHatch.get(), db);
    zqdisp::rebindToDatabase(mSubHatch.get(), db);
    return Korv::eOk;
}

void ZevaDbDispPropsAreaRoom::displayName(QelRmCString& name) const { name = L"Area Room Disp Props"; }

void ZevaDbDispPropsAreaRoom::appendExtraComponents(std::vector<std::wstring>& names,
                                                    std::vector<QelDispComp*>& comps) const {
    using zqdisp::append;
    using zqdisp::componentName;
    // Fixed and free fields only: the dissection label follows under its own name.
    const int count = defaultFieldCount() + mFreeAttrCount;
    for (int i = 0; i < count && i < mFields.length(); ++i)
        append(names, comps, componentName(zqdisp::kFieldName, i + 1), mFields.at(i));
    append(names, comps, componentName(zqdisp::kDissectionName), mDissection.get());
    append(names, comps, componentName(zqdisp::kDissectLabelName), dissectLabelProps());
    append(names, comps, componentName(zqdisp::kWarningName), mDissectionWarning.get());
    append(names, comps, componentName(zqdisp::kContourName), mContour.get());
    append(names, comps, componentName(zqdisp::kFrameName), mFrame.get());
    append(names, comps, componentName(zqdisp::kConnectionName), mConnection.get());
    append(names, comps, componentName(zqdisp::kHatchName), mHatch.get());
    for (int j = 0; j < mSubFields.length(); ++j)
        append(names, comps, componentName(zqdisp::kSubFieldName, j + 1), mSubFields.at(j));
    append(names, comps, componentName(zqdisp::kSubContourName), mSubContour.get());
    append(names, comps, componentName(zqdisp::kSubFrameName), mSubFrame.get());
    append(names, comps, componentName(zqdisp::kSubConnectionName), mSubConnection.get());
    append(names, comps, componentName(zqdisp::kSubHatchName), mSubHatch.get());
}

// ---- copies, standards, scaling ----

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::copyFrom(const KvRxObject* other) {
    (void)QelDbDispProps::copyFrom(other);
    const auto* source = ZevaDbDispPropsAreaRoom::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    if (source == this) return Korv::eOk;
    mFreeAttrCount = source->mFreeAttrCount;
    mFields = source->mFields;
    mFields.setOwner(this);
    using zqdisp::copyComponent;
    copyComponent(mContour.get(), source->mContour.get());
    copyComponent(mFrame.get(), source->mFrame.get());
    copyComponent(mConnection.get(), source->mConnection.get());
    copyComponent(mDissection.get(), source->mDissection.get());
    copyComponent(mDissectionWarning.get(), source->mDissectionWarning.get());
    mNoHatchBelowText = source->mNoHatchBelowText;
    mAddStoryToName = source->mAddStoryToName;
    mAddStoryToNumber = source->mAddStoryToNumber;
    copyComponent(mSubContour.get(), source->mSubContour.get());
    copyComponent(mSubFrame.get(), source->mSubFrame.get());
    copyComponent(mSubConnection.get(), source->mSubConnection.get());
    mSubFields = source->mSubFields;
    mSubFields.setOwner(this);
    copyComponent(mHatch.get(), source->mHatch.get());
    copyComponent(mSubHatch.get(), source->mSubHatch.get());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::setToStandard(KvDbDatabase* db) {
    Korv::ErrorStatus result = QelDbDispProps::setToStandard(db);
    auto keep = [&result](Korv::ErrorStatus es) {
        if (es != Korv::eOk && result == Korv::eOk) result = es;
    };
    keep(zqdisp::setListToStandard(mFields, db));
    for (auto* line : {&mContour, &mFrame, &mConnection, &mDissection}) keep((*line)->setToStandard(db));
    mNoHatchBelowText = true;
    mAddStoryToNumber = false;
    mAddStoryToName = false;
    for (auto* line : {&mSubContour, &mSubFrame, &mSubConnection}) keep((*line)->setToStandard(db));
    keep(zqdisp::setListToStandard(mSubFields, db));
    keep(mHatch->setToStandard(db));
    keep(mSubHatch->setToStandard(db));
    keep(mDissectionWarning->setToStandard(db));
    return result;
}

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::subSetDatabaseDefaults(KvDbDatabase* db) {
    if (!isWriteEnabled()) return Korv::eOk;
    const Korv::ErrorStatus es = QelDbDispProps::subSetDatabaseDefaults(db);
    zqdisp::applyListDatabaseDefaults(mFields, db);
    for (auto* line : {&mContour, &mFrame, &mConnection, &mDissection}) zqdisp::applyDatabaseDefaults(line->get(), db);
    mNoHatchBelowText = true;
    mAddStoryToNumber = false;
    mAddStoryToName = false;
    for (auto* line : {&mSubContour, &mSubFrame, &mSubConnection}) zqdisp::applyDatabaseDefaults(line->get(), db);
    zqdisp::applyListDatabaseDefaults(mSubFields, db);
    zqdisp::applyDatabaseDefaults(mHatch.get(), db);
    zqdisp::applyDatabaseDefaults(mSubHatch.get(), db);
    zqdisp::applyDatabaseDefaults(mDissectionWarning.get(), db);
    mDissectionWarning->setColorIndex(1);
    kv::setConstantColorIndex<1>(static_cast<QelDispComp*>(mDissectionWarning.get()));
    return es;
}

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::scaleBy(const QelScaleInfo& scale) {
    if (!isWriteEnabled()) return Korv::eOk;
    zqdisp::scaleComponent(mHatch.get(), scale);
    zqdisp::scaleComponent(mSubHatch.get(), scale);
    zqdisp::scaleList(mFields, scale);
    zqdisp::scaleList(mSubFields, scale);
    return QelDbDispProps::scaleBy(scale);
}

// ---- filing ----

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zq::writeVersions(f, kVersion); es != Korv::eOk) return es;
    f->writeUInt16(static_cast<Korv::UInt16>(mFreeAttrCount));
    mFields.dwgOut(f);
    mContour->dwgOut(f);
    mFrame->dwgOut(f);
    mConnection->dwgOut(f);
    mDissection->dwgOut(f);
    f->writeBoolean(mNoHatchBelowText);
    f->writeBoolean(mAddStoryToName);
    f->writeBoolean(mAddStoryToNumber);
    mSubContour->dwgOut(f);
    mSubFrame->dwgOut(f);
    mSubConnection->dwgOut(f);
    mSubFields.dwgOut(f);
    mHatch->dwgOut(f);
    mSubHatch->dwgOut(f);
    mDissectionWarning->dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus result = Korv::eOk;
    QelFilingScope scope(f, this, desc(), result);
    if ((result = QelDbDispProps::dwgInFields(f)) != Korv::eOk) return result;
    short framework = 0, version = 0;
    if ((result = zq::readVersions(f, framework, version, kVersion)) != Korv::eOk) return result;
    setQelVersion(framework);
    ZevaDbVarsAreasQuantities::migrateVars(database());
    KvDbDatabase* db = targetDatabase();
    if (db == nullptr) return result = zq::eNoFieldDrawing;

    Korv::UInt16 freeCount = 0;
    f->readUInt16(&freeCount);
    if ((result = f->filerStatus()) != Korv::eOk) return result;
    const int base = defaultFieldCount();
    // Older files hold one fixed field less; the list is rebuilt from the file.
    if (version < 3 && mFields.length() > 0) mFields.removeAt(base + mFreeAttrCount - 1);
    if ((result = mFields.dwgIn(f)) != Korv::eOk) return result;
    mFreeAttrCount = freeCount;
    if (version < 3) insertShiftedField(mFields, db, 4, 4);

    mContour->dwgIn(f);
    mFrame->dwgIn(f);
    if (version >= 3) mConnection->dwgIn(f);
    else zqdisp::copyComponent(mConnection.get(), mFrame.get());
    if (version >= 2) mDissection->dwgIn(f);
    else {
        (void)mDissection->setToStandard(db);
    }
    mNoHatchBelowText = readBooleanIsOne(f);
    if (version >= 6) {
        mAddStoryToName = readBooleanIsOne(f);
        mAddStoryToNumber = readBooleanIsOne(f);
    }
    mSubContour->dwgIn(f);
    mSubFrame->dwgIn(f);
    if (version >= 3) mSubConnection->dwgIn(f);
    else zqdisp::copyComponent(mSubConnection.get(), mSubFrame.get());
    if ((result = f->filerStatus()) != Korv::eOk) return result;

    if (version < 3 && mSubFields.length() > 4) mSubFields.removeAt(4);
    if ((result = mSubFields.dwgIn(f)) != Korv::eOk) return result;
    if (version < 3) insertShiftedField(mSubFields, db, 3, 3);
    mHatch->dwgIn(f);
    mSubHatch->dwgIn(f);
    if (version >= 3) mDissectionWarning->dwgIn(f);
    if (version == 4) {
        Korv::UInt16 dropped = 0;
        f->readUInt16(&dropped);
    }
    return result = f->filerStatus();
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbDispPropsAreaRoom::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbDispProps::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDispPropsAreaRoom::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbDispProps::dxfOutFields(filer); });
}
