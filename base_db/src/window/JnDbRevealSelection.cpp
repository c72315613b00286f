// Reveal data of selected openings, and the two ways back: restoring openings to
// their wall style's reveals and resetting a wall style to the standard end caps.
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "WindowInternal.h"

namespace jnwindow {

int openingKindOf(const KvDbObject* object) {
    if (!object) return -1;
    if (object->isKindOf(QelDbWindow::desc())) return QelDbLayeredWallStyle::kWindow;
    if (object->isKindOf(QelDbDoor::desc())) return QelDbLayeredWallStyle::kDoor;
    if (object->isKindOf(QelDbOpening::desc())) return QelDbLayeredWallStyle::kOpening;
    if (object->isKindOf(QelDbWindowAssembly::desc())) return QelDbLayeredWallStyle::kAssembly;
    return -1;
}

bool isOpeningOrAssembly(const KvDbObject* object) {
    return object && (object->isKindOf(QelDbOpeningBase::desc()) || object->isKindOf(QelDbWindowAssembly::desc()));
}

KvDbObjectId wallStyleOpeningEndcap(KvDbObjectId wallId, int kind) {
    if (kind < 0) return KvDbObjectId();
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectId styleId = wall->styleId();
    wall->close();
    QelDbLayeredWallStyle* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectId id = style->openingEndcapStyle(static_cast<QelDbLayeredWallStyle::OpeningKind>(kind));
    style->close();
    return id;
}

Korv::ErrorStatus readRevealsOfOpeningEndcap(KvDbObjectId openingCap, JnDbRevealsData& data) {
    if (openingCap.isNull() || !openingCap.isValid()) return Korv::eNullId;
    QelDbOpeningEndcapStyle* cap = nullptr;
    if (kvdbOpenObject(cap, openingCap, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const KvDbObjectId wallCapId = cap->sideStyle(QelDbOpeningEndcapStyle::kLeftJamb);
    cap->close();
    if (wallCapId.isNull() || !wallCapId.isValid()) return Korv::eNullId;
    KvDbObject* wallCap = nullptr;
    if (kvdbOpenObject(wallCap, wallCapId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const Korv::ErrorStatus es = JnDbWindowManager::instance().readRevealsData(wallCap, data);
    wallCap->close();
    return es;
}

bool getRevealsDataOfSelection(const KvDbObjectIdArray& ids, JnDbRevealsData& data) {
    (void)data.init();
    for (int i = 0; i < ids.length(); ++i) {
        QelDbGeo* object = nullptr;
        if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const int kind = isOpeningOrAssembly(object) ? openingKindOf(object) : -1;
        QelDbAnchor* anchorObj = nullptr;
        if (kind < 0 || object->openAnchor(anchorObj, KvDb::kForRead) != Korv::eOk) {
            object->close();
            continue;
        }
        const QelDbAnchorOpeningToWall* anchor = QelDbAnchorOpeningToWall::cast(anchorObj);
        KvDbObjectId openingCap;
        if (anchor) {
            openingCap = anchor->isEndcapOverrideValid() && anchor->endcapOverride().isValid()
                             ? anchor->endcapOverride()
                             : wallStyleOpeningEndcap(anchor->wallId(), kind);
        }
        const bool read = anchor && readRevealsOfOpeningEndcap(openingCap, data) == Korv::eOk;
        object->closeAnchor(anchorObj);
        object->close();
        if (read) return true;
    }
    return false;
}

namespace {

void centre(QelDbAnchorOpeningToWall* anchor) {
    anchor->setInWallOffset(0.0);
    anchor->setInWallMode(2);
    anchor->setInWallFlag(1);
}

// The wall style's kind for an opening's exact class: window, door, opening, else the assembly's.
int exactKindOf(const KvDbObject* object) {
    const KvRxClass* cls = object->isA();
    if (cls == QelDbWindow::desc()) return QelDbLayeredWallStyle::kWindow;
    if (cls == QelDbDoor::desc()) return QelDbLayeredWallStyle::kDoor;
    if (cls == QelDbOpening::desc()) return QelDbLayeredWallStyle::kOpening;
    return QelDbLayeredWallStyle::kAssembly;
}

} // namespace

void restoreRevealsFromWallStyle(const KvDbObjectIdArray& ids) {
    for (int i = 0; i < ids.length(); ++i) {
        QelDbGeo* object = nullptr;
        if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        QelDbAnchor* anchorObj = nullptr;
        if (object->openAnchor(anchorObj, KvDb::kForRead) != Korv::eOk) {
            object->close();
            continue;
        }
        auto* anchor = QelDbAnchorOpeningToWall::cast(anchorObj);
        if (!anchor || (!anchor->isWriteEnabled() && anchor->upgradeOpen() != Korv::eOk)) {
            object->closeAnchor(anchorObj);
            object->close();
            continue;
        }
        anchor->clearEndcapOverride();
        const KvDbObjectId wallId = anchor->wallId();
        QelDbWall* wall = nullptr;
        QelDbWallStyle* style = nullptr;
        bool haveStyle = false;
        if (kvdbOpenObject(wall, wallId, KvDb::kForRead) == Korv::eOk) {
            haveStyle = kvdbOpenObject(style, wall->styleId(), KvDb::kForRead) == Korv::eOk;
            wall->close();
        }
        if (!haveStyle) { // the override stays cleared
            object->closeAnchor(anchorObj);
            object->close();
            continue;
        }
        // A plain wall style names no opening end caps of its own.
        const auto* layered = QelDbLayeredWallStyle::cast(style);
        const KvDbObjectId openingCap =
            layered ? layered->openingEndcapStyle(static_cast<QelDbLayeredWallStyle::OpeningKind>(exactKindOf(object)))
                    : KvDbObjectId();
        style->close();
        JnDbRevealsData data;
        if (readRevealsOfOpeningEndcap(openingCap, data) == Korv::eOk) {
            object->closeAnchor(anchorObj);
            object->close();
            KvDbObjectIdArray one;
            one.append(ids[i]);
            (void)applyRevealsPosition(one, data);
            continue;
        }
        centre(anchor);
        // Closing the anchor hands it back to its opening.
        object->closeAnchor(anchorObj);
        object->close();
    }
}

void resetWallStyleReveals(KvDbObjectId wallStyleId, const std::vector<KvRxClass*>& classes,
                           const KvDbObjectIdArray& ids) {
    QelDbLayeredWallStyle* style = nullptr;
    if (kvdbOpenObject(style, wallStyleId, KvDb::kForWrite) != Korv::eOk) return;
    const KvDbObjectId standard = qelarch::standardOpeningEndcapStyle(style->database());
    const KvRxClass* kinds[] = {QelDbWindow::desc(), QelDbDoor::desc(), QelDbOpening::desc(),
                                QelDbWindowAssembly::desc()};
    for (int k = 0; k < 4; ++k)
        for (KvRxClass* cls : classes)
            if (cls == kinds[k]) (void)style->setOpeningEndcapStyle(k, standard);
    style->close();
    for (int i = 0; i < ids.length(); ++i) {
        QelDbGeo* object = nullptr;
        if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        QelDbAnchor* anchorObj = nullptr;
        if (object->openAnchor(anchorObj, KvDb::kForRead) == Korv::eOk) {
            auto* anchor = QelDbAnchorOpeningToWall::cast(anchorObj);
            if (anchor && (anchor->isWriteEnabled() || anchor->upgradeOpen() == Korv::eOk)) centre(anchor);
            object->closeAnchor(anchorObj);
        }
        object->close();
    }
}

} // namespace jnwindow
