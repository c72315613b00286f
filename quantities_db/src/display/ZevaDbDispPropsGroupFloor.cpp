/// \file The display properties of room groups and floor areas.
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"

#include "core/ZevaQntDrawing.h"
#include "core/ZevaQntFilingSupport.h"
#include "ZevaDbDispPropsUtil.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelFilingScope.h"

ZQ_DEFINE_DB(ZevaDbDispPropsRoomGroup, L"QelDbDispProps")
ZQ_DEFINE_DB(ZevaDbDispPropsAreaFloor, L"QelDbDispProps")

namespace {
constexpr int kGroupFields = 26; // 6 fixed and 20 free-attribute fields

// Floor-area field orders under the 2016 rules: positions 8 and 11 move to 12 and 13.
constexpr int kFloorOrders2016[15] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 8, 9, 13, 10, 11, 14};
} // namespace

// ---- room groups ----

ZevaDbDispPropsRoomGroup::ZevaDbDispPropsRoomGroup() {
    mFields.setOwner(this);
    KvDbDatabase* db = zq::drawingOf(this);
    if (db == nullptr) return; // no drawing: no components
    try {
        const double height = zq::registryTextHeight(db);
        for (int i = 0; i < kGroupFields; ++i)
            mFields.insertAt(-1, zqdisp::newField(height, static_cast<unsigned short>(i)));
        mFrame.reset(new ZevaDbDispField);
        mConnection.reset(new ZevaDbDispField);
        mHatch.reset(new QelDispCompHatch);
    } catch (...) {
        throw zq::eNoDispProps;
    }
}

ZevaDbDispPropsRoomGroup::~ZevaDbDispPropsRoomGroup() {
    mHatch.reset();
    mConnection.reset();
    mFrame.reset();
    mFields.removeAll();
}

Korv::ErrorStatus ZevaDbDispPropsRoomGroup::open(ZevaDbDispPropsRoomGroup*& props, const KvDbObjectId& id,
                                                 KvDb::OpenMode mode, bool openErased) {
    return zq::openAs(props, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbDispPropsRoomGroup::openTrans(ZevaDbDispPropsRoomGroup*& props, const KvDbObjectId& id,
                                                      KvDb::OpenMode mode, bool openErased) {
    return zq::openTransAs(props, id, mode, openErased);
}

ZevaDbDispFieldText* ZevaDbDispPropsRoomGroup::fieldPropsAt(int i) const { return zqdisp::textAt(mFields, i); }

void ZevaDbDispPropsRoomGroup::displayName(QelRmCString& name) const { name = L"Room Group Disp Props"; }

void ZevaDbDispPropsRoomGroup::appendExtraComponents(std::vector<std::wstring>& names,
                                                     std::vector<QelDispComp*>& comps) const {
    using zqdisp::append;
    using zqdisp::componentName;
    for (int i = 0; i < kGroupFields && i < mFields.length(); ++i)
        append(names, comps, componentName(zqdisp::kFieldName, i + 1), mFields.at(i));
    if (mFrame == nullptr) return;
    append(names, comps, componentName(zqdisp::kFrameName), mFrame.get());
    append(names, comps, componentName(zqdisp::kConnectionName), mConnection.get());
    append(names, comps, componentName(zqdisp::kHatchName), mHatch.get());
}

Korv::ErrorStatus ZevaDbDispPropsRoomGroup::copyFrom(const KvRxObject* other) {
    (void)QelDbDispProps::copyFrom(other);
    const auto* source = ZevaDbDispPropsRoomGroup::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    if (source == this) return Korv::eOk;
    mFields = source->mFields;
    mFields.setOwner(this);
    zqdisp::copyComponent(mFrame.get(), source->mFrame.get());
    zqdisp::copyComponent(mConnection.get(), source->mConnection.get());
    zqdisp::copyComponent(mHatch.get(), source->mHatch.get());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsRoomGroup::setToStandard(KvDbDatabase* db) {
    Korv::ErrorStatus result = QelDbDispProps::setToStandard(db);
    auto keep = [&result](Korv::ErrorStatus es) {
        if (es != Korv::eOk && result == Korv::eOk) result = es;
    };
    keep(zqdisp::setListToStandard(mFields, db));
    if (mFrame) keep(mFrame->setToStandard(db));
    if (mConnection) keep(mConnection->setToStandard(db));
    if (mHatch) keep(mHatch->setToStandard(db));
    return result;
}

Korv::ErrorStatus ZevaDbDispPropsRoomGroup::subSetDatabaseDefaults(KvDbDatabase* db) {
    if (!isWriteEnabled()) return Korv::eOk;
    const Korv::ErrorStatus es = QelDbDispProps::subSetDatabaseDefaults(db);
    zqdisp::applyListDatabaseDefaults(mFields, db);
    zqdisp::applyDatabaseDefaults(mFrame.get(), db);
    zqdisp::applyDatabaseDefaults(mConnection.get(), db);
    zqdisp::applyDatabaseDefaults(mHatch.get(), db);
    return es;
}

Korv::ErrorStatus ZevaDbDispPropsRoomGroup::scaleBy(const QelScaleInfo& scale) {
    if (!isWriteEnabled()) return Korv::eOk;
    zqdisp::scaleList(mFields, scale);
    zqdisp::scaleComponent(mHatch.get(), scale);
    return QelDbDispProps::scaleBy(scale);
}

Korv::ErrorStatus ZevaDbDispPropsRoomGroup::updateDataToRealDatabase() {
    if (!isWriteEnabled()) return zq::eNotOpenForWrite;
    KvDbDatabase* db = database();
    if (db == nullptr) return zq::eNoDispProps;
    zqdisp::rebindList(mFields, db);
    zqdisp::rebindToDatabase(mFrame.get(), db);
    zqdisp::rebindToDatabase(mConnection.get(), db);
    zqdisp::rebindToDatabase(mHatch.get(), db);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsRoomGroup::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zq::writeVersions(f, kVersion); es != Korv::eOk) return es;
    if (mFrame == nullptr) return Korv::eNothingThere; // made without a drawing: nothing to file
    mFields.dwgOut(f);
    mFrame->dwgOut(f);
    mConnection->dwgOut(f);
    mHatch->dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbDispPropsRoomGroup::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus result = Korv::eOk;
    QelFilingScope scope(f, this, desc(), result);
    if ((result = QelDbDispProps::dwgInFields(f)) != Korv::eOk) return result;
    short framework = 0, version = 0;
    if ((result = zq::readVersions(f, framework, version, kVersion)) != Korv::eOk) return result;
    setQelVersion(framework);
    ZevaDbVarsAreasQuantities::migrateVars(database());
    KvDbDatabase* db = zq::drawingOf(this);
    if (mFrame == nullptr) {
        if (db == nullptr) return result = zq::eNoFieldDrawing;
        mFrame.reset(new ZevaDbDispField);
        mConnection.reset(new ZevaDbDispField);
        mHatch.reset(new QelDispCompHatch);
    }
    if (version < 2 && mFields.length() >= kGroupFields) mFields.removeAt(kGroupFields - 1);
    if ((result = mFields.dwgIn(f)) != Korv::eOk) return result;
    if (version < 2) {
        if (db == nullptr) return result = zq::eNoFieldDrawing;
        const double height = zq::registryTextHeight(db);
        auto* field = new ZevaDbDispFieldText(height);
        (void)field->setToStandard(db, height);
        (void)field->setOrder(4);
        for (int i = 0; i < mFields.length(); ++i) {
            auto* other = ZevaDbDispField::cast(mFields.at(i));
            if (other != nullptr && other->order() >= 4)
                (void)other->setOrder(static_cast<unsigned short>(other->order() + 1));
        }
        mFields.insertAt(4, field);
    }
    mFrame->dwgIn(f);
    if (version >= 2) mConnection->dwgIn(f);
    else zqdisp::copyComponent(mConnection.get(), mFrame.get());
    if (version >= 3) mHatch->dwgIn(f);
    if (version == 4) {
        Korv::UInt16 dropped = 0;
        f->readUInt16(&dropped);
    }
    return result = f->filerStatus();
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbDispPropsRoomGroup::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbDispProps::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDispPropsRoomGroup::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbDispProps::dxfOutFields(filer); });
}

// ---- floor areas ----

ZevaDbDispPropsAreaFloor::ZevaDbDispPropsAreaFloor() {
    mFields.setOwner(this);
    mHatches.setOwner(this);
    KvDbDatabase* db = zq::drawingOf(this);
    if (db == nullptr) return;
    const bool rules2016 = zqdisp::usesRules2016(db);
    try {
        const double height = zq::registryTextHeight(db);
        for (int i = 0; i < defaultFieldCount(); ++i) {
            ZevaDbDispFieldText* field =
                zqdisp::newField(height, static_cast<unsigned short>(rules2016 ? kFloorOrders2016[i] : i));
            (void)field->setAlignment(zqdisp::kNormalAlignment);
            mFields.insertAt(-1, field);
        }
        for (int i = 0; i < defaultHatchCount(); ++i) mHatches.insertAt(-1, new QelDispCompHatch);
        mFrame.reset(new ZevaDbDispField);
    } catch (...) {
        throw zq::eNoDispProps;
    }
}

ZevaDbDispPropsAreaFloor::~ZevaDbDispPropsAreaFloor() {
    mFrame.reset();
    mHatches.removeAll();
    mFields.removeAll();
}

Korv::ErrorStatus ZevaDbDispPropsAreaFloor::open(ZevaDbDispPropsAreaFloor*& props, const KvDbObjectId& id,
                                                 KvDb::OpenMode mode, bool openErased) {
    return zq::openAs(props, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbDispPropsAreaFloor::openTrans(ZevaDbDispPropsAreaFloor*& props, const KvDbObjectId& id,
                                                      KvDb::OpenMode mode, bool openErased) {
    return zq::openTransAs(props, id, mode, openErased);
}

ZevaDbDispFieldText* ZevaDbDispPropsAreaFloor::fieldPropsAt(int i) const { return zqdisp::textAt(mFields, i); }

QelDispCompHatch* ZevaDbDispPropsAreaFloor::hatchPropsAt(int i) const {
    return i >= 0 && i < mHatches.length() ? QelDispCompHatch::cast(mHatches.at(i)) : nullptr;
}

void ZevaDbDispPropsAreaFloor::displayName(QelRmCString& name) const { name = L"Floor Area Disp Props"; }

void ZevaDbDispPropsAreaFloor::appendExtraComponents(std::vector<std::wstring>& names,
                                                     std::vector<QelDispComp*>& comps) const {
    using zqdisp::append;
    using zqdisp::componentName;
    for (int i = 0; i < mFields.length(); ++i)
        append(names, comps, componentName(zqdisp::kFieldName, i + 1), mFields.at(i));
    if (mFrame != nullptr) append(names, comps, componentName(zqdisp::kFrameName), mFrame.get());
    for (int i = 0; i < mHatches.length(); ++i)
        append(names, comps, componentName(zqdisp::kHatchName, i + 1), mHatches.at(i));
}

Korv::ErrorStatus ZevaDbDispPropsAreaFloor::copyFrom(const KvRxObject* other) {
    (void)QelDbDispProps::copyFrom(other);
    const auto* source = ZevaDbDispPropsAreaFloor::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    if (source == this) return Korv::eOk;
    mFields = source->mFields;
    mFields.setOwner(this);
    zqdisp::copyComponent(mFrame.get(), source->mFrame.get());
    mHatches = source->mHatches;
    mHatches.setOwner(this);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsAreaFloor::setToStandard(KvDbDatabase* db) {
    Korv::ErrorStatus result = QelDbDispProps::setToStandard(db);
    auto keep = [&result](Korv::ErrorStatus es) {
        if (es != Korv::eOk && result == Korv::eOk) result = es;
    };
    keep(zqdisp::setListToStandard(mFields, db));
    if (mFrame) keep(mFrame->setToStandard(db));
    keep(zqdisp::setListToStandard(mHatches, db));
    return result;
}

Korv::ErrorStatus ZevaDbDispPropsAreaFloor::subSetDatabaseDefaults(KvDbDatabase* db) {
    if (!isWriteEnabled()) return Korv::eOk;
    const Korv::ErrorStatus es = QelDbDispProps::subSetDatabaseDefaults(db);
    zqdisp::applyListDatabaseDefaults(mFields, db);
    zqdisp::applyDatabaseDefaults(mFrame.get(), db);
    zqdisp::applyListDatabaseDefaults(mHatches, db);
    return es;
}

Korv::ErrorStatus ZevaDbDispPropsAreaFloor::scaleBy(const QelScaleInfo& scale) {
    if (!isWriteEnabled()) return Korv::eOk;
    zqdisp::scaleList(mFields, scale);
    zqdisp::scaleList(mHatches, scale);
    return QelDbDispProps::scaleBy(scale);
}

Korv::ErrorStatus ZevaDbDispPropsAreaFloor::updateDataToRealDatabase() {
    if (!isWriteEnabled()) return zq::eNotOpenForWrite;
    KvDbDatabase* db = database();
    if (db == nullptr) return zq::eNoDispProps;
    zqdisp::rebindList(mFields, db);
    zqdisp::rebindToDatabase(mFrame.get(), db);
    zqdisp::rebindList(mHatches, db);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsAreaFloor::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zq::writeVersions(f, kVersion); es != Korv::eOk) return es;
    if (mFrame == nullptr) return Korv::eNothingThere; // made without a drawing: nothing to file
    mFields.dwgOut(f);
    mFrame->dwgOut(f);
    mHatches.dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbDispPropsAreaFloor::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus result = Korv::eOk;
    QelFilingScope scope(f, this, desc(), result);
    if ((result = QelDbDispProps::dwgInFields(f)) != Korv::eOk) return result;
    short framework = 0, version = 0;
    if ((result = zq::readVersions(f, framework, version, kVersion)) != Korv::eOk) return result;
    setQelVersion(framework);
    ZevaDbVarsAreasQuantities::migrateVars(database());
    if ((result = mFields.dwgIn(f)) != Korv::eOk) return result;
    if (mFrame == nullptr) mFrame.reset(new ZevaDbDispField);
    mFrame->dwgIn(f);
    if ((result = mHatches.dwgIn(f)) != Korv::eOk) return result;
    if (version == 2) {
        Korv::UInt16 dropped = 0;
        f->readUInt16(&dropped);
    }
    return result = f->filerStatus();
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbDispPropsAreaFloor::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbDispProps::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDispPropsAreaFloor::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbDispProps::dxfOutFields(filer); });
}
