#pragma once
/// \file The input-point manager of a document: input-context reactors and
/// point monitors. Monitors hear every cursor position the input queue gives
/// while a point prompt or a drag waits (hover items, drag samples) and every
/// point or pick that answers a point prompt.
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvArray.h"
#include "kvge/KvGePoint3d.h"

class KvApDocument;
class KvEdInputContextReactor;

/// One cursor position as the monitors see it.
class KV_EXPORT KvEdInputPoint {
public:
    KvApDocument* document() const { return mDoc; }
    bool pointComputed() const { return true; }
    const KvGePoint3d& lastPoint() const { return mLast; }
    const KvGePoint3d& rawPoint() const { return mRaw; }
    const KvGePoint3d& computedPoint() const { return mRaw; }
    const KvGePoint3d& osnappedPoint() const { return mRaw; }
    /// The entities under the cursor (the picked one first).
    const KvArray<KvDbObjectId>& pickedEntities() const { return mPicked; }

    // Host internals.
    KvEdInputPoint(KvApDocument* doc, const KvGePoint3d& raw, const KvGePoint3d& last, KvArray<KvDbObjectId> picked)
        : mDoc(doc), mRaw(raw), mLast(last), mPicked(std::move(picked)) {}

private:
    KvApDocument* mDoc;
    KvGePoint3d mRaw, mLast;
    KvArray<KvDbObjectId> mPicked;
};

class KV_EXPORT KvEdInputPointMonitorResult {
public:
    void setAdditionalTooltipString(const wchar_t* text) { mTooltip = text ? text : L""; }
    const wchar_t* additionalTooltipString() const { return mTooltip.c_str(); }

private:
    std::wstring mTooltip;
};

class KV_EXPORT KvEdInputPointMonitor {
public:
    virtual ~KvEdInputPointMonitor();
    [[nodiscard]] virtual Korv::ErrorStatus monitorInputPoint(const KvEdInputPoint& input,
                                                              KvEdInputPointMonitorResult& output);
    virtual bool excludeFromOsnapCalculation(const KvArray<KvDbObjectId>& nestedEntity, intptr_t gsSelectionMark);
};

class KV_EXPORT KvEdInputPointManager {
public:
    /// 0; 23 when the monitor was added already.
    [[nodiscard]] Korv::ErrorStatus addPointMonitor(KvEdInputPointMonitor* monitor);
    /// 0; 22 when it was not added.
    [[nodiscard]] Korv::ErrorStatus removePointMonitor(KvEdInputPointMonitor* monitor);
    [[nodiscard]] Korv::ErrorStatus addInputContextReactor(KvEdInputContextReactor* reactor);
    [[nodiscard]] Korv::ErrorStatus removeInputContextReactor(KvEdInputContextReactor* reactor);
    const std::vector<KvEdInputPointMonitor*>& monitors() const { return mMonitors; }

    // Host internals: tells the monitors about a cursor position.
    void notify(const KvGePoint3d& raw, const KvDbObjectId& picked, std::wstring* tooltip = nullptr);
    KvEdInputPointManager(KvApDocument* doc) : mDoc(doc) {}

private:
    KvApDocument* mDoc;
    std::vector<KvEdInputPointMonitor*> mMonitors;
};

namespace kvcore {
/// The input-point manager of the current document (null without one).
KV_EXPORT KvEdInputPointManager* curInputPointManager();
} // namespace kvcore
