/// \file Writing a dormer's window record into its window or window assembly: the size from the
/// front wall's face, the style copy whose shape follows the dormer, and the anchor's positions.
#include <cmath>
#include <cwctype>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbProfileMgr.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerWallManager.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "dormerwindow/DormerOpening.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeProfile.h"

namespace {
constexpr double kEdgeTolerance = 1e-5;
constexpr wchar_t kPreviewStyleName[] = L"TemporaryStyle4PreviewObject";

KvRxClass* styleClassOf(int kind) { return kind == 1 ? QelDbWindowStyle::desc() : QelDbWindowAssemblyStyle::desc(); }

QelDict styleDictionary(int kind, KvDbDatabase* db) {
    KvRxClass* cls = styleClassOf(kind);
    return QelDict(qelarch::styleDictionaryName(cls), cls, db);
}

// The face of the front wall that the opening looks out of.
bool frontWallFace(const JnDbDormerData& data, const KvDbObjectId& wall, const KvGeVector3d& normal,
                   QelGeProfile& face) {
    return JnDbDormerWallManager::instance().getWallFaceProfile(data, wall, KvGeVector2d(normal.x, normal.y), face);
}

void setOpeningSize(QelDbGeo* object, double width, double height, double rise) {
    if (QelDbWindow* window = QelDbWindow::cast(object)) {
        (void)window->setSize(width, height);
        (void)window->setRise(rise);
    } else if (QelDbWindowAssembly* assembly = QelDbWindowAssembly::cast(object)) {
        (void)assembly->setSize(width, height);
        (void)assembly->setRise(rise);
    }
}

// The shape code (and, for a profile shape, the profile definition) of the opening's style.
void setStyleShape(const QelDbGeo* object, int shape, const KvDbObjectId* profile) {
    if (QelDbWindow::cast(object) != nullptr) {
        QelDbWindowStyle* style = nullptr;
        if (kvdbOpenObject(style, object->styleId(), KvDb::kForWrite) != Korv::eOk) return;
        (void)style->setShapeType(shape);
        if (profile != nullptr) style->setProfileId(*profile);
        style->close();
        return;
    }
    QelDbWindowAssemblyStyle* style = nullptr;
    if (kvdbOpenObject(style, object->styleId(), KvDb::kForWrite) != Korv::eOk) return;
    (void)style->setShapeType(shape);
    if (profile != nullptr) style->setProfileId(*profile);
    style->close();
}

// The vertex no other vertex lies below and left of: the lower-left corner of the outline.
KvGePoint2d insertionPointOf(const QelGeProfile& profile) {
    KvGePoint2d best;
    bool first = true;
    for (int r = 0; r < profile.numRings(); ++r) {
        const QelGeRing* ring = profile.ringAt(r);
        for (int i = 0; ring != nullptr && i < ring->numSegments(); ++i) {
            const KvGePoint2d p = ring->segmentAt(i)->startPoint();
            if (first || (best.x >= p.x && best.y >= p.y)) best = p;
            first = false;
        }
    }
    return best;
}

std::wstring trimmed(const std::wstring& text) {
    size_t from = 0, to = text.size();
    while (from < to && std::iswspace(text[from])) ++from;
    while (to > from && std::iswspace(text[to - 1])) --to;
    return text.substr(from, to - from);
}
} // namespace

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::applyWindowData(QelDbWindow*& window, JnDbDormerData& data,
                                                                      bool clearEndcap) {
    if (window == nullptr) return Korv::eNothingThere;
    return applyOpeningData(window, false, data, clearEndcap);
}

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::applyAssemblyData(QelDbWindowAssembly*& assembly,
                                                                        JnDbDormerData& data, bool clearEndcap) {
    if (assembly == nullptr) return Korv::eNothingThere;
    assembly->setCutsWallHole(true);
    return applyOpeningData(assembly, true, data, clearEndcap);
}

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::applyOpeningData(QelDbGeo* object, bool assembly,
                                                                       JnDbDormerData& data, bool clearEndcap) {
    const JnDbDormerWindowAssemblyData w = data.windowData();
    const int kind = assembly ? 2 : 1;
    // A drawing without any window yet has none of the named styles the settings ask for: the
    // drawing's standard style stands in, so the first dormer gets its window as every later one.
    KvDbObjectId baseStyle = w.styleId();
    if (baseStyle.isNull())
        baseStyle = qelarch::standardStyleId(kvdbHostApplicationServices()->workingDatabase(), styleClassOf(kind));
    double sill = w.parapetHeight();
    if (!w.adjustSize()) {
        (void)object->setStyleId(baseStyle);
        setOpeningSize(object, w.length(), w.height(), w.rise());
    } else {
        const bool preview = ZevaDbDormer::isInPreview();
        int required = zr::kProfileShape;
        // The style asked whether it fits is the one the window gets: without a style of its own
        // the record stands for the standard style, so the first dormer's window takes the shape
        // its dormer needs as every later one does.
        JnDbDormerData asked = data;
        if (w.styleId().isNull()) {
            JnDbDormerWindowAssemblyData standard = w;
            standard.setStyleId(baseStyle);
            asked.setWindowData(standard);
        }
        const bool fits = !preview && checkStyleShape(asked, required);
        double fixedHeight = 0.0, fixedWidth = 0.0;
        const bool fixedSize = assembly && getStyleSize(baseStyle, fixedHeight, fixedWidth);
        KvDbObjectId style = baseStyle;
        if ((!fixedSize && !fits && w.createStyle()) || preview) {
            Korv::ErrorStatus es = Korv::eOk;
            if (preview) es = createPreviewStyle(kind, baseStyle, style);
            else if (!keepsTrapezoidStyle(data)) es = createDormerStyle(kind, baseStyle, style);
            if (es != Korv::eOk) return es;
        }
        (void)object->setStyleId(style);

        KvDbObjectId wallId;
        KvGeVector3d normal;
        if (zr::wallOfOpening(object, wallId, normal)) {
            sill = w.distFromBottom();
            if (fixedSize) {
                setOpeningSize(object, w.length(), w.height(), w.rise());
            } else if (QelGeProfile face; frontWallFace(data, wallId, normal, face)) {
                (void)offsetOpeningProfile(face, w.distFromSide(), w.distFromTop(), w.distFromBottom());
                double width = 0.0, height = 0.0, rise = 0.0;
                const bool sized = computeOpeningSize(&face, width, height, rise);
                if (required == zr::kProfileShape) {
                    std::wstring name;
                    KvDbObjectId profile;
                    if (face.numRings() > 0 && buildProfileDefinitionName(wallId, name) &&
                        QzDbProfileMgr::instance().createProfileDefinition(
                            &face, QelRmCString(name.c_str()), insertionPointOf(face), profile) == Korv::eOk)
                        setStyleShape(object, zr::kProfileShape, &profile);
                } else {
                    setStyleShape(object, required, nullptr);
                }
                if (sized) setOpeningSize(object, width, height, rise);
            }
        }
    }

    Korv::ErrorStatus status = Korv::eOk;
    QelDbAnchorOpeningToWall* anchor = zr::openOpeningAnchor(object, KvDb::kForRead);
    if (anchor == nullptr) return status;
    if (!anchor->isWriteEnabled()) status = anchor->upgradeOpen();
    if (status == Korv::eOk) {
        const KvDbObjectId wallId = anchor->wallId();
        const double correction = ownerAboveWall(data, wallId);
        (void)anchor->setPositionSetting(QelDbAnchorOpeningToWall::kAlongWall, 0, 2, 0.0);
        if (!w.hasReveals())
            (void)anchor->setPositionSetting(QelDbAnchorOpeningToWall::kInWall, 1, 2, w.frameDistance());
        (void)anchor->setPositionSetting(QelDbAnchorOpeningToWall::kVertical, 2, 0, sill + correction);
        if (!w.hasReveals()) anchor->setEndcapOverride(w.endcapStyleId());
        else if (clearEndcap) anchor->clearEndcapOverride();
    }
    object->closeAnchor(anchor);
    // The window stands where those settings put it (centred, the sill over the wall's base), as
    // a copy of its dormer made from them stands, not where it was first anchored.
    if (status == Korv::eOk) status = zr::centreInWall(object, sill);
    return status;
}

// An update of a trapezoid dormer whose style, window switch and front-wall face did not change
// keeps the style copy it made before.
bool JnDbDormerWindowAssemblyManagerImp::keepsTrapezoidStyle(const JnDbDormerData& data) {
    const JnDbDormerWindowAssemblyData& w = data.windowData();
    if (data.shape() != ZevaDbDormer::kTrapezoid || mPreviousStyleId.isNull() || mPreviousStyleId != w.styleId() ||
        mMode != 1 || mPreviousWallProfile == nullptr || data.wallsId().isEmpty())
        return false;
    KvGeVector3d normal;
    if (!zr::wallAndNormal(data.wallsId()[0], normal)) return false;
    QelGeProfile face;
    return frontWallFace(data, data.wallsId()[0], normal, face) &&
           QzDbGeometryUtils::equalProfiles(face, *mPreviousWallProfile);
}

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::createDormerStyle(int kind, const KvDbObjectId& source,
                                                                        KvDbObjectId& made) {
    if (source.isNull()) return Korv::eBadInput;
    made = KvDbObjectId();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    QelDict dict = styleDictionary(kind, db);
    KvDbObjectId dictId;
    if (dict.dictionaryId(dictId, true) != Korv::eOk) return Korv::eNotSupported;

    std::wstring name;
    // A source without a name gives the copy the marker and number alone.
    (void)getStyleName(kind, source, name);
    const std::wstring marker = L"_" + zr::moduleText(kind == 1 ? 8303 : 8304) + L"_";
    // A copy of a copy takes the same prefix and the next number.
    if (const size_t at = name.find(marker); at != std::wstring::npos) name.erase(at + marker.size());
    else name += marker;
    makeUniqueStyleName(name, kind);

    KvDbObjectId existing;
    if (Korv::ErrorStatus es = dict.getIdExact(name.c_str(), existing); es == Korv::eOk) {
        made = existing;
        return Korv::eOk;
    } else if (es != Korv::eKeyAbsent) {
        return es;
    }
    KvDbObjectId fresh;
    if (QelDbStyle::create(db, styleClassOf(kind), name.c_str(), fresh) != Korv::eOk) return Korv::eNotSupported;
    made = fresh;
    QelDbStyle* copy = nullptr;
    QelDbStyle* original = nullptr;
    if (kvdbOpenObject(copy, fresh, KvDb::kForWrite) != Korv::eOk) return Korv::eNotSupported;
    if (kvdbOpenObject(original, source, KvDb::kForRead) != Korv::eOk) {
        copy->close();
        return Korv::eNotSupported;
    }
    const Korv::ErrorStatus es = copy->copyFrom(original);
    original->close();
    copy->close();
    return es == Korv::eOk ? Korv::eOk : Korv::eNotSupported;
}

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::createPreviewStyle(int kind, const KvDbObjectId& source,
                                                                         KvDbObjectId& made) {
    if (source.isNull()) return Korv::eBadInput;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectId fresh;
    if (db == nullptr || QelDbStyle::create(db, styleClassOf(kind), kPreviewStyleName, fresh) != Korv::eOk)
        return Korv::eNotSupported;
    made = fresh;
    QelDbStyle* copy = nullptr;
    QelDbStyle* original = nullptr;
    if (kvdbOpenObject(copy, fresh, KvDb::kForWrite) == Korv::eOk) {
        if (kvdbOpenObject(original, source, KvDb::kForRead) == Korv::eOk) {
            const Korv::ErrorStatus es = copy->copyFrom(original);
            original->close();
            if (es == Korv::eOk) {
                copy->close();
                return Korv::eOk;
            }
        }
        // A copy that cannot be filled leaves no style behind.
        zeva::eraseOpened(copy);
        copy->close();
    }
    made = KvDbObjectId();
    return Korv::eNotSupported;
}

bool JnDbDormerWindowAssemblyManagerImp::getStyleName(int kind, const KvDbObjectId& style, std::wstring& name) {
    if (kind != 1 && kind != 2) return false;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    return db != nullptr && styleDictionary(kind, db).nameOf(style, name) == Korv::eOk;
}

void JnDbDormerWindowAssemblyManagerImp::makeUniqueStyleName(std::wstring& name, int kind) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (styleDictionary(kind == 1 ? 1 : 2, db).getNameList(names, ids) != Korv::eOk || names.empty()) return;
    long largest = 0;
    for (const std::wstring& listed : names) {
        if (listed.compare(0, name.size(), name) != 0) continue;
        const std::wstring rest = trimmed(listed.substr(name.size()));
        if (rest.empty() || !std::iswdigit(rest.back())) continue;
        const long number = std::wcstol(rest.c_str(), nullptr, 10);
        if (number != 0 && number > largest) largest = number;
    }
    name += std::to_wstring(largest + 1);
}

bool JnDbDormerWindowAssemblyManagerImp::buildProfileDefinitionName(const KvDbObjectId& wall, std::wstring& name) {
    if (wall.isNull() || !wall.isValid() || wall.handle().isNull()) return false;
    name = wall.handle().ascii().substr(0, 32) + L"_" + zr::moduleText(5057);
    return true;
}

Korv::ErrorStatus JnDbDormerWindowAssemblyManagerImp::offsetOpeningProfile(QelGeProfile& profile, double side,
                                                                           double top, double bottom) {
    if (profile.numRings() == 0) return Korv::eBadInput;
    KvArray<QelGeRing*> shrunk;
    for (int r = 0; r < profile.numRings(); ++r) {
        const QelGeRing* ring = profile.ringAt(r);
        if (ring == nullptr) continue;
        // The host offsets to the left of travel: inwards on a counter-clockwise ring.
        const double inwards = ring->isClockwise() ? -1.0 : 1.0;
        KvArray<double> distances;
        for (int i = 0; i < ring->numSegments(); ++i) {
            const KvGePoint2d a = ring->segmentAt(i)->startPoint(), b = ring->segmentAt(i)->endPoint();
            double d = top;
            if (std::fabs(a.x - b.x) < kEdgeTolerance) d = side;
            else if (std::fabs(a.y - b.y) < kEdgeTolerance && a.y < 0.0) d = bottom;
            distances.append(d * inwards);
        }
        (void)ring->offset(distances, shrunk);
    }
    profile.removeAllRings();
    for (int i = 0; i < shrunk.length(); ++i)
        if (profile.appendRing(shrunk[i]) != Korv::eOk) delete shrunk[i];
    return Korv::eOk;
}

// The rise runs from the lowest to the highest ordinate of the sloped edges, signs kept: a face
// centred on its origin reaches below the axis and its eaves count as low points.
bool JnDbDormerWindowAssemblyManagerImp::computeOpeningSize(const QelGeProfile* profile, double& width, double& height,
                                                            double& rise) {
    if (profile == nullptr || !profile->isValid()) return false;
    KvGePoint2d lo, hi;
    profile->getExtents(lo, hi);
    width = std::fabs(hi.x - lo.x);
    height = std::fabs(hi.y - lo.y);
    rise = 0.0;
    bool anySloped = false;
    double high = 0.0, low = 0.0;
    for (int r = 0; r < profile->numRings(); ++r) {
        const QelGeRing* ring = profile->ringAt(r);
        for (int i = 0; ring != nullptr && i < ring->numSegments(); ++i) {
            const KvGePoint2d a = ring->segmentAt(i)->startPoint(), b = ring->segmentAt(i)->endPoint();
            if (std::fabs(a.x - b.x) < kEdgeTolerance || std::fabs(a.y - b.y) < kEdgeTolerance) continue;
            if (!anySloped) {
                high = std::max(a.y, b.y);
                low = std::min(a.y, b.y);
                anySloped = true;
            } else {
                high = std::max({high, a.y, b.y});
                low = std::min({low, a.y, b.y});
            }
        }
    }
    if (profile->numRings() == 0) return false;
    rise = anySloped ? std::fabs(high - low) : 0.0;
    return true;
}
