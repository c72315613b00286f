#pragma once
/// \file The base record of the system's per-object data: modified and
/// multiple-selection masks, layer key, notes and the story connection.
///
/// Bits 32 to 38 of both masks belong to this record; the bits below 32 to the
/// derived records.
#include <cstdint>

#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "qelbase/QelRmCString.h"

class QelDbGeo;

class ZEVA_BASEDB_API QzDbData {
public:
    static constexpr uint64_t kNothingMod = 0;
    static constexpr uint64_t kConnectedMod = uint64_t(1) << 32;
    static constexpr uint64_t kLayerMod = uint64_t(1) << 33;
    static constexpr uint64_t kNotesMod = uint64_t(1) << 34;
    static constexpr uint64_t kBottomLevelDescMod = uint64_t(1) << 35;
    static constexpr uint64_t kBottomLevelElevMod = uint64_t(1) << 36;
    static constexpr uint64_t kTopLevelDescMod = uint64_t(1) << 37;
    static constexpr uint64_t kTopLevelElevMod = uint64_t(1) << 38;
    static constexpr uint64_t kAllMod = ~uint64_t(0);
    static uint64_t nothingMod() { return kNothingMod; }
    static uint64_t connectedMod() { return kConnectedMod; }
    static uint64_t layerMod() { return kLayerMod; }
    static uint64_t notesMod() { return kNotesMod; }
    static uint64_t bottomLevelDescMod() { return kBottomLevelDescMod; }
    static uint64_t bottomLevelElevMod() { return kBottomLevelElevMod; }
    static uint64_t topLevelDescMod() { return kTopLevelDescMod; }
    static uint64_t topLevelElevMod() { return kTopLevelElevMod; }
    static uint64_t allMod() { return kAllMod; }

    QzDbData();
    QzDbData(const QzDbData& other);
    QzDbData& operator=(const QzDbData& other);
    /// Records derived from it are destroyed through it.
    virtual ~QzDbData() = default;

    uint64_t state() const { return mModified; }
    void setState(uint64_t mask) { mModified = mask; }
    void modifyState(uint64_t mask, bool on) { mModified = on ? (mModified | mask) : (mModified & ~mask); }
    uint64_t multipleSelState() const { return mMultiSel; }
    void setMultipleSelState(uint64_t mask) { mMultiSel = mask; }
    void modifyMultipleSelState(uint64_t mask, bool on) { mMultiSel = on ? (mMultiSel | mask) : (mMultiSel & ~mask); }
    void markAllModified() { mModified = kAllMod; }
    void resetModifiedFlag() { mModified = 0; }

    virtual void setLayer(QelRmCString layer);
    virtual QelRmCString layer() const;
    virtual void setNotes(QelRmCString notes);
    virtual QelRmCString notes() const;
    bool connected() const { return mConnected; }
    void setConnected(bool connected);
    QelRmCString bottomLevelDesc() const { return mBottomDesc; }
    double bottomLevelElevation() const { return mBottomElev; }
    QelRmCString topLevelDesc() const { return mTopDesc; }
    double topLevelElevation() const { return mTopElev; }
    void storyConnectionInfo(double& bottomElev, QelRmCString& bottomDesc, double& topElev,
                             QelRmCString& topDesc) const;
    /// Stores the four story fields; the modified mask is not touched.
    void setStoryConnectionInfo(const double& bottomElev, const QelRmCString& bottomDesc, const double& topElev,
                                const QelRmCString& topDesc);
    /// Reads the story connection of an entity from the planes service; nothing
    /// changes while the planes module is not loaded.
    void setStoryConnectionInfo(const QelDbGeo* entity);
    /// Connects or disconnects the entity through the planes service; false
    /// while the planes module is not loaded.
    virtual bool applyStoryConectionData(QelDbGeo* entity);
    /// Sets (never clears) the multiple-selection bits of the fields that differ:
    /// connected flag, notes, bottom and top level descriptions (exact text).
    void compare(const QzDbData& other);

private:
    uint64_t mModified = 0;
    uint64_t mMultiSel = 0;
    QelRmCString mLayer;
    QelRmCString mNotes;
    bool mConnected = false;
    QelRmCString mBottomDesc;
    double mBottomElev = 0.0;
    QelRmCString mTopDesc;
    double mTopElev = 0.0;
};
