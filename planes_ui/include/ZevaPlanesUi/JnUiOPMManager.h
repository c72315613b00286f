#pragma once
/// \file The connection data behind the palette's planes entries and the status-bar pane of each
/// drawing: which objects take part, the connection of the object the palette asks about, the
/// last settings per object class, the pending connection of an object being created and the
/// drawing's base elevation within the current project.
#include <map>
#include <memory>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvApDocument;
class KvDbEntity;
class KvDbObject;
class KvPane;

/// One connection as the palette shows it.
struct KV_EXPORT _OpmCache {
    bool connection = true;
    bool adjustTo = true; // aligned to the upper plane (connection type 0)
    double offBottom = 0.0;
    double offTop = 0.0;
    double bottomElevation = 0.0;
    double topElevation = 0.0;
    /// (top plane + top offset) − (bottom plane + bottom offset).
    double height() const { return topElevation - bottomElevation - (offBottom - offTop); }
};

class KV_EXPORT JnUiOPMManager {
public:
    /// The kinds of objects the palette entries serve (−1: none).
    enum Kind : int {
        kNone = -1,
        kWall = 0,
        kCurtainWall = 1,
        kColumn = 2,
        kBeam = 3,
        kBrace = 4,
        kSlab = 5,
        kStair = 6,
        kRailing = 7,
        kMassElement = 8,
        kMvBlock = 9,
        kDimension = 10
    };

    static JnUiOPMManager* instance();
    /// Deletes the one instance (the plug-in's exit); the panes it still holds are taken out of
    /// their status bars first.
    static void release();
    ~JnUiOPMManager();

    static int kindOf(const KvDbObject* object);
    static bool isSupported(const KvDbObject* object) { return kindOf(object) != kNone; }
    /// Beams, braces and slabs: the objects whose adjust setting decides which offset counts.
    static bool isAligned(int kind) { return kind == kBeam || kind == kBrace || kind == kSlab; }

    /// The record refreshed for the object: its connection, or for an unconnected object the
    /// class defaults between the default planes; for an object being created the pending
    /// connection. The neutral record for an object of no kind.
    _OpmCache& currentData(KvDbEntity* object);
    /// The current record as the class's new defaults, then as the object's connection (open
    /// for write), or as the pending connection of an object being created.
    void applyChange(KvDbEntity* object);
    /// Whether the object's connection is governed by the object it is anchored to.
    bool isInherited(const KvDbEntity* object) const;
    double baseElevation() const { return mBaseElevation; }
    /// An object being created moved to its connected elevation (the connection entry's read).
    void placeNewObject(KvDbEntity* object);

    void addPane(KvApDocument* doc);
    void updatePane(KvApDocument* doc);
    void removePane(KvApDocument* doc);
    KvPane* pane(KvApDocument* doc) const;

    void loadDefaults(const KvDbObject* object, _OpmCache& record) const;
    void saveDefaults(const KvDbObject* object, const _OpmCache& record) const;
    void updateBaseElevation();

private:
    JnUiOPMManager() = default;
    void writeConnection(KvDbEntity* object);
    void setPendingConnection(KvDbEntity* object);
    void readPendingConnection();
    void dropClosedDocuments();

    _OpmCache mNeutral;
    _OpmCache mCurrent;
    const void* mLastObject = nullptr; // compared, never dereferenced
    double mBaseElevation = 0.0;
    std::map<KvApDocument*, std::unique_ptr<KvPane>> mPanes;
};
