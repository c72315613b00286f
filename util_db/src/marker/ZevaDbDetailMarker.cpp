/// \file The detail marker: frame, label and detail drawing name, drawn, exploded, gripped and
/// filed; the text styles of its labels.
#include "ZevaUtilDb/ZevaDbDetailMarker.h"

#include <cwchar>
#include <memory>
#include <new>

#include "core/DxfVersionGroup.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelarch/ZevaDbVarsUtil.h"
#include "qelbase/QelStreamKorv.h"

ZU_DEFINE_DB(ZevaDbDetailMarker, L"KvDbPolyline")

namespace {

constexpr double kDefaultLabelHeight = 0.2;

double currentElevation() {
    resbuf value{};
    if (kvedGetVar(L"ELEVATION", &value) == RTNORM && value.restype == RTREAL) return value.resval.rreal;
    return 0;
}

void copyVertices(const KvDbPolyline* from, KvDbPolyline* to, unsigned at) {
    for (unsigned i = 0; i < from->numVerts(); ++i) {
        KvGePoint2d p;
        double bulge = 0, sw = 0, ew = 0;
        // i is a vertex of the source.
        (void)from->getPointAt(i, p);
        (void)from->getBulgeAt(i, bulge);
        (void)from->getWidthsAt(i, sw, ew);
        (void)to->addVertexAt(at + i, p, bulge, sw, ew);
    }
}

void takeMarkerProperties(const KvDbEntity* from, KvDbEntity* to) {
    zeva::putOnLayer(to, from->layerId(), false);
    (void)to->setColor(from->color(), false);
    (void)to->setLinetype(from->linetypeId(), false);
    (void)to->setLinetypeScale(from->linetypeScale(), false);
    (void)to->setLineWeight(from->lineWeight(), false);
}

// The extents of the frame as a plain polyline (the host's extents of an unknown class go
// through its explode, which asks for the label's place again).
Korv::ErrorStatus frameExtents(const KvDbPolyline* marker, KvDbExtents& extents) {
    KvDbPolyline frame(marker->numVerts());
    copyVertices(marker, &frame, 0);
    frame.setClosed(marker->isClosed());
    frame.setElevation(marker->elevation());
    (void)frame.setNormal(marker->normal());
    return kvdbGetGeomExtents(&frame, extents);
}

} // namespace

ZevaDbDetailMarker::ZevaDbDetailMarker() = default;

ZevaDbDetailMarker::ZevaDbDetailMarker(const KvDbPolyline* source) {
    if (source != nullptr) {
        copyVertices(source, this, 0);
        (void)setNormal(source->normal());
    }
    setClosed(true);
    setElevation(currentElevation());
}

ZevaDbDetailMarker::~ZevaDbDetailMarker() = default;

ZevaDbDetailMarker& ZevaDbDetailMarker::operator=(const KvDbPolyline& source) {
    if (&source != this) copyVertices(&source, this, 0);
    setClosed(true);
    return *this;
}

bool ZevaDbDetailMarker::lookUpTextStyle(KvDbDatabase* db, const CString& name, KvDbObjectId& id) {
    if (db == nullptr) return false;
    KvDbTextStyleTable* table = nullptr;
    if (db->getTextStyleTable(table, KvDb::kForRead) != Korv::eOk) return false;
    id = KvDbObjectId();
    // A missing style leaves the null id, which the caller reads as none.
    (void)table->getAt(name.GetString(), id);
    table->close();
    return true;
}

void ZevaDbDetailMarker::setTextStyle(const CString& name) {
    mTextStyleName = name;
    if (name.IsEmpty()) return;
    KvDbObjectId id;
    if (lookUpTextStyle(zu::workingDrawing(), name, id)) mTextStyle = id;
}

Korv::ErrorStatus ZevaDbDetailMarker::createTextStyle(CString& name, const wchar_t* font, bool bold, bool italic,
                                                      double height) {
    KvDbDatabase* db = zu::workingDrawing();
    if (db == nullptr) return Korv::eNoDrawing;
    // The style is made without an undo record; recording is restored however this ends.
    struct UndoOff {
        KvDbDatabase* db;
        bool was;
        explicit UndoOff(KvDbDatabase* d) : db(d), was(d->undoRecording()) {
            if (was) db->disableUndoRecording(true);
        }
        ~UndoOff() {
            if (was) db->disableUndoRecording(false);
        }
    } undoOff(db);
    KvDbTextStyleTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getTextStyleTable(table, KvDb::kForWrite); es != Korv::eOk) return es;
    CString chosen = name;
    for (int n = 0; table->has(chosen.GetString()); ++n) chosen.Format(L"%s%d", name.GetString(), n);
    auto* record = new (std::nothrow) KvDbTextStyleTableRecord;
    if (record == nullptr) {
        table->close();
        return Korv::eNothingThere;
    }
    Korv::ErrorStatus es = record->setName(chosen.GetString());
    if (es == Korv::eOk) es = record->setFont(font, bold, italic, 0, 0);
    if (es == Korv::eOk) record->setTextSize(height);
    KvDbObjectId id;
    if (es == Korv::eOk) es = table->add(id, record);
    if (es != Korv::eOk) {
        delete record;
        table->close();
        return es;
    }
    record->close();
    table->close();
    name = chosen;
    return Korv::eOk;
}

double ZevaDbDetailMarker::labelHeight() const {
    KvDbTextStyleTableRecord* style = nullptr;
    if (mTextStyle.isNull() || kvdbOpenObject(style, mTextStyle, KvDb::kForRead) != Korv::eOk)
        return kDefaultLabelHeight;
    const double height = style->textSize();
    style->close();
    return height;
}

KvGePoint3d ZevaDbDetailMarker::labelPoint(double z) const {
    KvDbExtents extents;
    if (frameExtents(this, extents) != Korv::eOk)
        return KvGePoint3d(mLabelPosition.x, mLabelPosition.y, z + mLabelPosition.z);
    return KvGePoint3d(extents.minPoint().x + mLabelPosition.x, extents.maxPoint().y + mLabelPosition.y,
                       z + mLabelPosition.z);
}

KvDbText* ZevaDbDetailMarker::makeLabel(const KvGePoint3d& position) const {
    auto* text = new KvDbText(position, mLabel.GetString(), mTextStyle, labelHeight(), 0);
    takeMarkerProperties(this, text);
    return text;
}

bool ZevaDbDetailMarker::subWorldDraw(QelStreamKorv* draw) const {
    if (draw == nullptr) return true;
    if (mDrawLabel) {
        KvDbExtents extents;
        const double z = frameExtents(this, extents) == Korv::eOk ? extents.maxPoint().z : elevation();
        std::unique_ptr<KvDbText> label(makeLabel(labelPoint(z)));
        (void)label->setNormal(normal());
        (void)label->setPosition(labelPoint(z));
        draw->stream(label.get());
    }
    if (mDrawFrame) {
        KvDbPolyline frame;
        copyVertices(this, &frame, 0);
        frame.setClosed(isClosed());
        frame.setElevation(elevation());
        (void)frame.setThickness(thickness());
        takeMarkerProperties(this, &frame);
        draw->stream(&frame);
    }
    return true;
}

Korv::ErrorStatus ZevaDbDetailMarker::explode(KvArray<void*>& entitySet) const {
    assertReadEnabled();
    auto* frame = new KvDbPolyline(numVerts());
    copyVertices(this, frame, 0);
    frame->setClosed(true);
    frame->setElevation(elevation());
    (void)frame->setNormal(normal());
    (void)frame->setThickness(thickness());
    takeMarkerProperties(this, frame);
    entitySet.append(frame);
    if (mDrawLabel) entitySet.append(makeLabel(labelPoint(elevation())));
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDetailMarker::getGripPoints(KvArray<KvGePoint3d>& points, KvArray<int>& appData) const {
    assertReadEnabled();
    KvDbExtents extents;
    const double z = frameExtents(this, extents) == Korv::eOk ? extents.maxPoint().z : elevation();
    points.append(labelPoint(z));
    appData.append(kLabelGrip);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDetailMarker::moveGripPointsAt(const KvArray<int>& appData, const KvGeVector3d& offset) {
    assertWriteEnabled();
    for (int data : appData)
        if (data == kLabelGrip) mLabelPosition += offset;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDetailMarker::dwgOutFields(KvDbDwgFiler* f) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = KvDbPolyline::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kVersion);
    f->writeString(mFileName.GetString());
    f->writeString(mLabel.GetString());
    f->writePoint3d(mLabelPosition);
    f->writeString(mTextStyleName.GetString());
    f->writeBool(mDrawLabel);
    f->writeBool(mDrawFrame);
    f->writeHardPointerId(mTextStyle);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbDetailMarker::dwgInFields(KvDbDwgFiler* f) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = KvDbPolyline::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = f->readInt16(&version); es != Korv::eOk) return es;
    if (version >= 5) return Korv::eNewerVersion;
    ZevaDbVarsUtil::migrateVars(database());
    std::wstring text;
    f->readString(text);
    mFileName = text.c_str();
    f->readString(text);
    mLabel = text.c_str();
    if (version >= 2) {
        f->readPoint3d(&mLabelPosition);
        f->readString(text);
        mTextStyleName = text.c_str();
    }
    mDrawLabel = true;
    mDrawFrame = true;
    if (version >= 3) {
        f->readBool(&mDrawLabel);
        f->readBool(&mDrawFrame);
    }
    if (version >= 4) {
        KvDbHardPointerId id;
        f->readHardPointerId(&id);
        mTextStyle = id;
    } else if (!mTextStyleName.IsEmpty()) {
        // Older records name their style: it is bound in the marker's own drawing.
        KvDbObjectId id;
        if (lookUpTextStyle(f->database() != nullptr ? f->database() : zu::drawingOf(this), mTextStyleName, id))
            mTextStyle = id;
    }
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbDetailMarker::dxfOutFields(KvDbDxfFiler* f) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = KvDbPolyline::dxfOutFields(f); es != Korv::eOk && es != Korv::eNotApplicable) return es;
    f->writeSubclass(L"ZevaDbDetailMarker");
    if (f->filerType() != KvDb::kBagFiler) f->writeInt(170, kVersion);
    f->writeItem(1, mFileName.GetString());
    f->writeItem(1, mLabel.GetString());
    f->writePoint3d(10, mLabelPosition);
    f->writeItem(1, mTextStyleName.GetString());
    f->writeInt(290, mDrawLabel ? 1 : 0);
    f->writeInt(290, mDrawFrame ? 1 : 0);
    f->writeObjectId(340, mTextStyle);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbDetailMarker::dxfInFields(KvDbDxfFiler* f) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = KvDbPolyline::dxfInFields(f); es != Korv::eOk && es != Korv::eNotApplicable) return es;
    if (!f->atSubclassData(L"ZevaDbDetailMarker")) return f->filerStatus();
    long long version = 0;
    if (Korv::ErrorStatus es = zu::dxfInVersionGroup(f, kVersion, version); es != Korv::eOk) return es;
    KvDbDxfFiler::Item item;
    ZevaDbVarsUtil::migrateVars(database());
    // The fields by position, as far as the version has them.
    auto next = [&](std::wstring& value) {
        if (f->readItem(item) != Korv::eOk) return false;
        value = item.second;
        return true;
    };
    std::wstring value;
    if (next(value)) mFileName = value.c_str();
    if (next(value)) mLabel = value.c_str();
    if (version >= 2) {
        double xyz[3] = {mLabelPosition.x, mLabelPosition.y, mLabelPosition.z};
        for (double& c : xyz)
            if (next(value)) c = f->toDouble(value);
        mLabelPosition = KvGePoint3d(xyz[0], xyz[1], xyz[2]);
        if (next(value)) mTextStyleName = value.c_str();
    }
    if (version >= 3) {
        if (next(value)) mDrawLabel = static_cast<short>(f->toInt(value)) != 0;
        if (next(value)) mDrawFrame = static_cast<short>(f->toInt(value)) != 0;
    }
    if (version >= 4) {
        // The style by its name in the record; the handle names the same record.
        if (next(value)) {
            KvDbObjectId id;
            if (lookUpTextStyle(zu::drawingOf(this), mTextStyleName, id)) mTextStyle = id;
        }
    } else if (!mTextStyleName.IsEmpty()) {
        KvDbObjectId id;
        if (lookUpTextStyle(zu::drawingOf(this), mTextStyleName, id)) mTextStyle = id;
    }
    return f->filerStatus();
}
