/// \file Room-stamp display fields and their data records.
#include "ZevaQuantitiesDb/ZevaDbDispField.h"

#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelScaleInfo.h"

ZQ_DEFINE_PLAIN(ZevaDbDispField, L"QelDispComp")
ZQ_DEFINE_PLAIN(ZevaDbDispFieldText, L"ZevaDbDispField", 0.2)

namespace {
bool gGlobalLayerVisibility = true;

KvDbDatabase* workingDrawingOrThrow() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) throw Korv::eNoDrawing;
    return db;
}

// The versions every stamp field files; false (status set on the filer) when
// the record comes from a newer version.
bool readFieldVersions(KvDbDwgFiler* f, short& version, short current) {
    short framework = 0;
    const Korv::ErrorStatus es = zq::readVersions(f, framework, version, current);
    if (es != Korv::eOk) {
        f->setFilerStatus(es);
        return false;
    }
    return true;
}
} // namespace

// ---- drawn elements ----

ZevaDbDispField::ZevaDbDispField() {
    mColorIndex = 0;
    kv::setConstantColorIndex<0>(static_cast<QelDispComp&>(*this));
    (void)setToStandard(workingDrawingOrThrow());
}

ZevaDbDispField::~ZevaDbDispField() = default;

bool ZevaDbDispField::globalLayerVisibility() { return gGlobalLayerVisibility; }
void ZevaDbDispField::setGlobalLayerVisibility(bool on) { gGlobalLayerVisibility = on; }

Korv::ErrorStatus ZevaDbDispField::setOrder(unsigned short order) {
    mOrder = order;
    return Korv::eOk;
}

void ZevaDbDispField::setColorIndex(unsigned short index) { mColorIndex = index; }

Korv::ErrorStatus ZevaDbDispField::setToStandard(KvDbDatabase* db) {
    Korv::ErrorStatus es = QelDispComp::setToStandard(db);
    (void)setIsVisible(true);
    mColorIndex = 0;
    (void)setLayerId(layerZeroId(db));
    if (Korv::ErrorStatus c = QelDispComp::setColorIndex(0); c != Korv::eOk) es = c;
    return es;
}

Korv::ErrorStatus ZevaDbDispField::copyFrom(const KvRxObject* other) {
    Korv::ErrorStatus es = QelDispComp::copyFrom(other);
    const ZevaDbDispField* source = ZevaDbDispField::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    if (es != Korv::eOk) return es;
    mOrder = source->mOrder;
    mColorIndex = source->mColorIndex;
    return Korv::eOk;
}

void ZevaDbDispField::dwgOut(KvDbDwgFiler* f) const {
    QelDispComp::dwgOut(f);
    if (f->filerStatus() != Korv::eOk) return;
    (void)zq::writeVersions(f, kVersion);
    f->writeBool(isVisible());
    f->writeUInt16(mOrder);
    f->writeHardPointerId(layerId());
    f->writeUInt16(mColorIndex);
    color().dwgOut(f);
}

void ZevaDbDispField::dwgIn(KvDbDwgFiler* f) {
    QelDispComp::dwgIn(f);
    if (f->filerStatus() != Korv::eOk) return;
    short version = 0;
    if (!readFieldVersions(f, version, kVersion)) return;
    ZevaDbVarsAreasQuantities::migrateVars(f->database());
    bool visible = true;
    Korv::UInt16 order = 0, colorIndex = 0;
    KvDbHardPointerId layer;
    f->readBool(&visible);
    f->readUInt16(&order);
    f->readHardPointerId(&layer);
    f->readUInt16(&colorIndex);
    KvCmColor colour;
    if (version >= 2) colour.dwgIn(f);
    else (void)colour.setColorIndex(colorIndex); // old records derive the colour from the index
    if (f->filerStatus() != Korv::eOk) return;
    (void)setIsVisible(visible);
    mOrder = order;
    (void)setLayerId(layer);
    mColorIndex = colorIndex;
    (void)setColor(colour);
}

// ---- text fields ----

ZevaDbDispFieldText::ZevaDbDispFieldText(double height) { (void)setToStandard(workingDrawingOrThrow(), height); }
ZevaDbDispFieldText::~ZevaDbDispFieldText() = default;

CString ZevaDbDispFieldText::font() const {
    const int n = mFont.GetLength();
    if (n >= 4 && mFont.Right(4) == L".ttf") {
        CString stem = mFont.Left(n - 4);
        if (stem != L"Arial") return stem;
    }
    return mFont;
}

Korv::ErrorStatus ZevaDbDispFieldText::setFont(const CString& font) {
    mFont = font;
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispFieldText::setHeight(double height) {
    mHeight = height;
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispFieldText::setType(int type) {
    mType = type;
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispFieldText::setAlignment(int alignment) {
    mAlignment = alignment;
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbDispFieldText::setXScale(double xScale) {
    mXScale = xScale;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispFieldText::setToStandard(KvDbDatabase* db) { return setToStandard(db, mHeight); }

Korv::ErrorStatus ZevaDbDispFieldText::setToStandard(KvDbDatabase* db, double height) {
    Korv::ErrorStatus es = ZevaDbDispField::setToStandard(db);
    mFont = L"Arial.ttf";
    mHeight = height;
    mType = 0;
    mAlignment = 0;
    mXScale = 1.0;
    return es;
}

Korv::ErrorStatus ZevaDbDispFieldText::copyFrom(const KvRxObject* other) {
    Korv::ErrorStatus es = ZevaDbDispField::copyFrom(other);
    const ZevaDbDispFieldText* source = ZevaDbDispFieldText::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    if (es != Korv::eOk) return es;
    mFont = source->font();
    mHeight = source->mHeight;
    mType = source->mType;
    mAlignment = source->mAlignment;
    mXScale = source->mXScale;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispFieldText::scaleBy(const QelScaleInfo& info) {
    if (info.isValid()) mHeight *= info.scaleFactor();
    return Korv::eOk;
}

void ZevaDbDispFieldText::dwgOut(KvDbDwgFiler* f) const {
    ZevaDbDispField::dwgOut(f);
    if (f->filerStatus() != Korv::eOk) return;
    (void)zq::writeVersions(f, kVersion);
    f->writeString(mFont.GetString());
    f->writeDouble(mHeight);
    f->writeUInt16(static_cast<Korv::UInt16>(mType & 0xFFFF));
    f->writeUInt16(static_cast<Korv::UInt16>(mAlignment & 0xFFFF));
    f->writeDouble(mXScale);
}

void ZevaDbDispFieldText::dwgIn(KvDbDwgFiler* f) {
    ZevaDbDispField::dwgIn(f);
    if (f->filerStatus() != Korv::eOk) return;
    short version = 0;
    if (!readFieldVersions(f, version, kVersion)) return;
    std::wstring font;
    double height = 0, xScale = mXScale;
    Korv::UInt16 type = 0, alignment = 0;
    f->readString(font);
    f->readDouble(&height);
    f->readUInt16(&type);
    f->readUInt16(&alignment);
    if (version >= 2) f->readDouble(&xScale);
    if (f->filerStatus() != Korv::eOk) return;
    mFont = font.c_str();
    mHeight = height;
    mType = type;
    mAlignment = alignment;
    mXScale = xScale;
}

// ---- data records ----

QzDispCompFieldData::QzDispCompFieldData(const wchar_t* name) : QzDispCompFieldData(name, 8) {}
QzDispCompFieldData::QzDispCompFieldData(const wchar_t* name, int type)
    : QzDispCompData(name, static_cast<Type>(type)) {
    kv::setConstantColorIndex<0>(color);
}
QzDispCompFieldData::QzDispCompFieldData(const QzDispCompFieldData& other) : QzDispCompFieldData(other.name()) {
    *this = other;
}

QzDispCompData* QzDispCompFieldData::clone() const { return new QzDispCompFieldData(*this); }

QzDispCompFieldData& QzDispCompFieldData::operator=(const QzDispCompData& other) {
    if (const auto* field = dynamic_cast<const QzDispCompFieldData*>(&other)) return *this = *field;
    QzDispCompData::operator=(other);
    return *this;
}

QzDispCompFieldData& QzDispCompFieldData::operator=(const ZevaDbDispField& comp) {
    QzDispCompData::operator=(static_cast<const QelDispComp&>(comp));
    visible = comp.isVisible();
    order = comp.order();
    layer = comp.layerId();
    colorIndex = comp.colorIndex();
    color = comp.color();
    return *this;
}

QzDispCompFieldData& QzDispCompFieldData::operator=(const QzDispCompFieldData& other) {
    if (this == &other) return *this;
    QzDispCompData::operator=(static_cast<const QzDispCompData&>(other));
    visible = other.visible;
    order = other.order;
    layer = other.layer;
    colorIndex = other.colorIndex;
    color = other.color;
    return *this;
}

Korv::ErrorStatus QzDispCompFieldData::setDispComp(ZevaDbDispField& comp) const {
    Korv::ErrorStatus last = QzDispCompData::setDispComp(static_cast<QelDispComp&>(comp));
    (void)comp.setIsVisible(visible);
    (void)comp.setOrder(order);
    const KvDbObjectId target =
        layer.isNull() ? QelDispComp::layerZeroId(kvdbHostApplicationServices()->workingDatabase()) : layer;
    if (Korv::ErrorStatus es = comp.setLayerId(target); es != Korv::eOk) last = es;
    comp.setColorIndex(colorIndex);
    if (Korv::ErrorStatus es = comp.setColor(color); es != Korv::eOk) last = es;
    return last;
}

QzDispCompFieldTextData::QzDispCompFieldTextData(const wchar_t* name) : QzDispCompFieldData(name, 9) {}
QzDispCompFieldTextData::QzDispCompFieldTextData(const QzDispCompFieldTextData& other)
    : QzDispCompFieldTextData(other.name()) {
    *this = other;
}

QzDispCompData* QzDispCompFieldTextData::clone() const { return new QzDispCompFieldTextData(*this); }

QzDispCompFieldTextData& QzDispCompFieldTextData::operator=(const QzDispCompFieldData& other) {
    if (const auto* text = dynamic_cast<const QzDispCompFieldTextData*>(&other)) return *this = *text;
    QzDispCompFieldData::operator=(other);
    return *this;
}

QzDispCompFieldTextData& QzDispCompFieldTextData::operator=(const ZevaDbDispFieldText& comp) {
    QzDispCompFieldData::operator=(static_cast<const ZevaDbDispField&>(comp));
    font = comp.font();
    height = comp.height();
    xScale = comp.xScale();
    type = comp.type();
    alignment = comp.alignment();
    return *this;
}

QzDispCompFieldTextData& QzDispCompFieldTextData::operator=(const QzDispCompFieldTextData& other) {
    if (this == &other) return *this;
    QzDispCompFieldData::operator=(static_cast<const QzDispCompFieldData&>(other));
    font = other.font;
    height = other.height;
    xScale = other.xScale;
    type = other.type;
    alignment = other.alignment;
    return *this;
}

Korv::ErrorStatus QzDispCompFieldTextData::setDispComp(ZevaDbDispFieldText& comp) const {
    Korv::ErrorStatus es = QzDispCompFieldData::setDispComp(static_cast<ZevaDbDispField&>(comp));
    (void)comp.setFont(font);
    (void)comp.setHeight(height);
    (void)comp.setXScale(xScale);
    (void)comp.setType(type);
    (void)comp.setAlignment(alignment);
    return es;
}
