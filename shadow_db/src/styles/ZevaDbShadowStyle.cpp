/// \file The shadow style: its standard values, record access, copy and filing, and the style
/// dictionary.
#include "ZevaShadowDb/ZevaDbShadowStyle.h"

#include <tuple>

#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaShadowDb/ZevaDbVarsShadow.h"
#include "ZevaShadowDb/ZevaDictShadowStyle.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "qelbase/QelFilingScope.h"
#include "qelbase/QelRmCString.h"

ZS_DEFINE_CTOR(ZevaDbShadowStyle)
ZEVA_DEFINE_RX(ZevaDbShadowStyle,
               zs::registerDbKind(L"ZevaDbShadowStyle", L"QelDbDictRecord", &ZevaDbShadowStyle::pseudoConstructor))
ZEVA_DEFINE_RX(ZevaDictShadowStyle, zs::registerNoCtor(L"ZevaDictShadowStyle", L"QelDict"))

void ZevaDbShadowStyle::rxInit(KvRxAppNameChangeFuncPtr appNameChange) {
    if (zeva::alreadyRegistered(className(), gpDesc)) return;
    gpDesc = zs::registerDbKind(className(), L"QelDbDictRecord", &pseudoConstructor, appNameChange);
}

namespace {

// The host's names of layer zero and of the by-layer linetype, and the plot style new objects
// get (the by-layer style).
constexpr const wchar_t* kLayerZero = L"0";
constexpr const wchar_t* kByLayer = L"ByLayer";

void standardParts(JnDbShadowHatchData& hatch, JnDbShadowContourData& contour) {
    for (auto [color, layer, linetype, plotStyle] :
         {std::tuple(&hatch.color, &hatch.layer, &hatch.linetype, &hatch.plotStyleName),
          std::tuple(&contour.color, &contour.layer, &contour.linetype, &contour.plotStyleName)}) {
        color->setByLayer();
        *layer = kLayerZero;
        *linetype = kByLayer;
        *plotStyle = kByLayer;
    }
    hatch.linetypeScale = contour.linetypeScale = 1.0;
    hatch.lineWeight = contour.lineWeight = -1;
    contour.thickness = 0.0;
    hatch.patternType = 1;
    hatch.patternName = L"ANSI31";
    hatch.patternAngle = 0.0;
    hatch.patternScale = hatch.patternSpace = 0.03 * zs::unitsPerMetre();
    hatch.isoPenWidth = 0.13;
    hatch.patternDouble = false;
}

// A colour as the style files it: index, whole value, colour name, book name.
void writeColor(KvDbDwgFiler* f, const KvCmColor& color) {
    f->writeUInt16(static_cast<Korv::UInt16>(color.colorIndex()));
    f->writeUInt32(color.color());
    f->writeString(color.colorName());
    f->writeString(color.bookName());
}

// Index first; from data version 6 the whole value replaces it and the names follow. A value
// the host refuses keeps the colour of the index.
void readColor(KvDbDwgFiler* f, short version, KvCmColor& color) {
    Korv::UInt16 index = 256;
    f->readUInt16(&index);
    if (color.setColorIndex(index) != Korv::eOk) color.setByLayer();
    if (version < 6) return;
    Korv::UInt32 value = 0;
    f->readUInt32(&value);
    (void)color.setColor(value);
    std::wstring name, book;
    f->readString(name);
    f->readString(book);
    if (!name.empty() || !book.empty()) color.setNames(name, book);
}

void writeLineParts(KvDbDwgFiler* f, const KvCmColor& color, const std::wstring& layer, const std::wstring& linetype,
                    double linetypeScale, int lineWeight, const std::wstring& plotStyle) {
    writeColor(f, color);
    f->writeString(layer);
    f->writeString(linetype);
    f->writeDouble(linetypeScale);
    f->writeInt16(static_cast<Korv::Int16>(lineWeight));
    f->writeString(plotStyle);
}

void readLineParts(KvDbDwgFiler* f, short version, KvCmColor& color, std::wstring& layer, std::wstring& linetype,
                   double& linetypeScale, int& lineWeight, std::wstring& plotStyle) {
    readColor(f, version, color);
    f->readString(layer);
    f->readString(linetype);
    f->readDouble(&linetypeScale);
    Korv::Int16 weight = static_cast<Korv::Int16>(lineWeight);
    f->readInt16(&weight);
    lineWeight = weight;
    if (version >= 4) f->readString(plotStyle);
}

} // namespace

JnDbShadowStyleData JnDbShadowStyleData::standard() {
    JnDbShadowStyleData data;
    data.lightKind = 0;
    data.coneSegments = 100;
    data.createHatches = data.createLines = data.groundPlane = true;
    data.groundElevation = 0.0;
    data.filterPolygons = data.glassTransparent = data.useSun = false;
    standardParts(data.hatch, data.contour);
    data.name = data.description = QelDict::standardEntryName();
    return data;
}

ZevaDbShadowStyle::ZevaDbShadowStyle() : mData(JnDbShadowStyleData::standard()) { mDescription = mData.description; }
ZevaDbShadowStyle::~ZevaDbShadowStyle() = default;

const JnDbShadowStyleData& ZevaDbShadowStyle::styleData() const {
    assertReadEnabled();
    return mData;
}

void ZevaDbShadowStyle::setStyleData(const JnDbShadowStyleData& data) {
    assertWriteEnabled();
    mData = data;
}

const std::wstring& ZevaDbShadowStyle::extDescription() const {
    assertReadEnabled();
    return mDescription;
}

void ZevaDbShadowStyle::setExtDescription(const std::wstring& description) {
    assertWriteEnabled();
    mDescription = description;
}

Korv::ErrorStatus ZevaDbShadowStyle::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const ZevaDbShadowStyle* style = cast(other);
    // Another kind of object is refused before anything is copied.
    if (style == nullptr) return Korv::eBadInput;
    if (database() == nullptr || style->database() == database()) {
        if (Korv::ErrorStatus es = QelDbDictRecord::copyFrom(other); es != Korv::eOk) return es;
    }
    mDescription = style->mDescription;
    mData = style->mData;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbShadowStyle::audit(KvDbAuditInfo* info) { return kvdbAuditObject(this, info); }

Korv::ErrorStatus ZevaDbShadowStyle::setToStandard(KvDbDatabase*) {
    // The framework's record keeps no standard values of its own; the record stays.
    assertWriteEnabled();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbShadowStyle::scaleBy(const QelScaleInfo& scale) {
    assertWriteEnabled();
    return QelDbDictRecord::scaleBy(scale);
}

void ZevaDbShadowStyle::displayName(QelRmCString& name) const {
    assertReadEnabled();
    name = L"Shadow Style";
}

// ---- filing ----

Korv::ErrorStatus ZevaDbShadowStyle::dwgOutFields(KvDbDwgFiler* f) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(f, kDataVersion); es != Korv::eOk) return es;
    const JnDbShadowStyleData& d = mData;
    f->writeString(d.description);
    f->writeInt16(static_cast<Korv::Int16>(d.lightKind));
    f->writeString(d.lightName);
    f->writeBool(d.useSun);
    f->writeInt16(static_cast<Korv::Int16>(d.coneSegments));
    f->writeBool(d.groundPlane);
    f->writeDouble(d.groundElevation);
    f->writeBool(d.createHatches);
    f->writeBool(d.createLines);
    f->writeBool(d.filterPolygons);
    f->writeBool(d.glassTransparent);
    // The contour goes before the hatch, as the format has always had it.
    const JnDbShadowContourData& c = d.contour;
    writeLineParts(f, c.color, c.layer, c.linetype, c.linetypeScale, c.lineWeight, c.plotStyleName);
    f->writeDouble(c.thickness);
    const JnDbShadowHatchData& h = d.hatch;
    writeLineParts(f, h.color, h.layer, h.linetype, h.linetypeScale, h.lineWeight, h.plotStyleName);
    f->writeInt16(static_cast<Korv::Int16>(h.patternType));
    f->writeString(h.patternName);
    f->writeDouble(h.patternAngle);
    f->writeDouble(h.patternScale);
    f->writeDouble(h.patternSpace);
    f->writeDouble(h.isoPenWidth);
    f->writeBool(h.patternDouble);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbShadowStyle::dwgInFields(KvDbDwgFiler* f) {
    assertWriteEnabled();
    Korv::ErrorStatus result = Korv::eOk;
    QelFilingScope scope(f, this, desc(), result);
    if ((result = QelDbDictRecord::dwgInFields(f)) != Korv::eOk) return result;
    short framework = 0, version = 0;
    result = zeva::readVersions(f, framework, version, kDataVersion);
    if (framework != 0) setQelVersion(framework);
    if (result != Korv::eOk) return result;
    ZevaDbVarsShadow::migrateVars(database());
    // Read into a copy: a damaged record leaves the style as it was; items older files lack
    // keep the style's values.
    JnDbShadowStyleData d = mData;
    f->readString(d.description);
    if (version == 1) {
        std::wstring dropped;
        f->readString(dropped);
    }
    if (version >= 1) {
        auto readInt = [f](int& value) {
            Korv::Int16 v = static_cast<Korv::Int16>(value);
            f->readInt16(&v);
            value = v;
        };
        if (version >= 5) readInt(d.lightKind);
        f->readString(d.lightName);
        d.useSun = false;
        if (version >= 7) f->readBool(&d.useSun);
        if (version >= 5) readInt(d.coneSegments);
        f->readBool(&d.groundPlane);
        if (version >= 5) f->readDouble(&d.groundElevation);
        if (version >= 2) {
            f->readBool(&d.createHatches);
            f->readBool(&d.createLines);
        }
        if (version >= 3) f->readBool(&d.filterPolygons);
        if (version >= 5) f->readBool(&d.glassTransparent);
        JnDbShadowContourData& c = d.contour;
        readLineParts(f, version, c.color, c.layer, c.linetype, c.linetypeScale, c.lineWeight, c.plotStyleName);
        f->readDouble(&c.thickness);
        JnDbShadowHatchData& h = d.hatch;
        readLineParts(f, version, h.color, h.layer, h.linetype, h.linetypeScale, h.lineWeight, h.plotStyleName);
        readInt(h.patternType);
        f->readString(h.patternName);
        f->readDouble(&h.patternAngle);
        f->readDouble(&h.patternScale);
        f->readDouble(&h.patternSpace);
        f->readDouble(&h.isoPenWidth);
        f->readBool(&h.patternDouble);
    }
    if ((result = f->filerStatus()) != Korv::eOk) return result;
    d.name = mData.name;
    mData = d;
    mDescription = d.description;
    return result;
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbShadowStyle::dxfInFields(KvDbDxfFiler* filer) {
    assertWriteEnabled();
    return zeva::dxfInThroughBase(filer, [&] { return QelDbDictRecord::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbShadowStyle::dxfOutFields(KvDbDxfFiler* filer) const {
    assertReadEnabled();
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbDictRecord::dxfOutFields(filer); });
}

// ---- dictionary ----

ZevaDictShadowStyle::ZevaDictShadowStyle(KvDbDatabase* db)
    : QelDict(dictionaryName(), ZevaDbShadowStyle::desc(), ZevaDbShadowStyle::desc(), true, db) {}
ZevaDictShadowStyle::~ZevaDictShadowStyle() = default;

KvDbObjectId ZevaDictShadowStyle::getStandardStyle(KvDbDatabase* db) {
    if (db == nullptr) return KvDbObjectId();
    ZevaDictShadowStyle dict(db);
    if (dict.openDictionary() != Korv::eOk) return KvDbObjectId();
    return dict.standardEntryId();
}
