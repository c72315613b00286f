// Interactive drag over the input queue.
#include <cmath>
#include <cstdarg>

#include "EditorShared.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdInputPointManager.h"
#include "kvcore/KvEdJig.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

KV_DEFINE_MEMBERS(KvEdJig, KvRxObject)

using kvcore::InputItem;
using kvcore::InputQueue;

namespace {
using kvcore::detail::out;
using kvcore::detail::outAnswer;
} // namespace

KvEdJig::KvEdJig() = default;
KvEdJig::~KvEdJig() = default;

KvEdJig::DragStatus KvEdJig::sampler() { return kNormal; }
bool KvEdJig::update() { return true; }
KvDbEntity* KvEdJig::entity() const { return nullptr; }
KvDbDimDataPtrArray* KvEdJig::dimData(double) { return nullptr; }
Korv::ErrorStatus KvEdJig::setDimValue(const KvDbDimData*, double) { return Korv::eNotApplicable; }

void KvEdJig::setDispPrompt(const wchar_t* format, ...) {
    if (!format) {
        mPrompt.clear();
        return;
    }
    va_list args;
    va_start(args, format);
    mPrompt = kv::vformatWin(format, args);
    va_end(args);
}

void KvEdJig::setKeywordList(const wchar_t* keywords) { mKeywords = keywords ? keywords : L""; }

KvEdJig::DragStatus KvEdJig::drag() {
    out(mPrompt);
    mDragging = true;
    mEnded = false;
    mHaveLast = false;
    DragStatus status = kCancel;
    for (;;) {
        mFinal = false;
        status = sampler();
        if (mEnded) {
            // No input: the drag is cancelled whatever the sampler made of it.
            status = kCancel;
            break;
        }
        if (!mFinal) {
            if (status == kNormal) update();
            continue;
        }
        if (status == kNoChange) status = kNormal; // the click gave the point the preview shows
        if (status == kNormal) update();
        break;
    }
    mDragging = false;
    return status;
}

KvEdJig::DragStatus KvEdJig::acquire(Want want, const KvGePoint3d* base, KvGePoint3d& point, double& value) {
    InputQueue& q = InputQueue::instance();
    for (;;) {
        InputItem it;
        if (mEnded || !q.next(it, mPrompt)) {
            if (!mEnded) out(L"*Cancel*\n");
            mEnded = true;
            mFinal = true;
            return kCancel;
        }
        KvGePoint3d p;
        bool havePoint = false;
        if (it.kind == InputItem::kSample || it.kind == InputItem::kHover) {
            mFinal = false;
            p = it.point;
            havePoint = true;
            if (KvEdInputPointManager* m = kvcore::curInputPointManager()) m->notify(p, it.id);
        } else {
            mFinal = true;
            outAnswer(it);
            q.noteAnswer(it, mPrompt); // a plug-in that cannot take it refuses this answer
            switch (it.kind) {
            case InputItem::kEscape: q.setCancelled(true); return kCancel;
            case InputItem::kEnter:
                if (mControls & kNullResponseAccepted) return kNull;
                out(L"Requires a value.\n" + mPrompt);
                continue;
            case InputItem::kPoint:
            case InputItem::kPick:
                p = it.point;
                havePoint = true;
                break;
            case InputItem::kText: {
                double v = 0;
                wchar_t* end = nullptr;
                v = std::wcstod(it.text.c_str(), &end);
                bool number = end && end != it.text.c_str() && *end == 0;
                if (want != Want::kPoint && number) {
                    value = want == Want::kAngle ? v * M_PI / 180.0 : v;
                    if ((mControls & kNoZeroResponseAccepted) && value == 0) {
                        out(L"Value must be nonzero.\n" + mPrompt);
                        continue;
                    }
                    if ((mControls & kNoNegativeResponseAccepted) && value < 0) {
                        out(L"Value must be positive.\n" + mPrompt);
                        continue;
                    }
                    return kNormal;
                }
                if (kvcore::parsePoint(it.text, base, p)) {
                    havePoint = true;
                    break;
                }
                int kw = kvcore::keywordIndex(mKeywords, it.text);
                if (kw > 0) {
                    kvcore::setLastInput(kvcore::matchKeyword(mKeywords, it.text));
                    return static_cast<DragStatus>(kw);
                }
                if (mControls & kAcceptOtherInputString) {
                    kvcore::setLastInput(it.text);
                    return kOther;
                }
                out((want == Want::kPoint ? L"Invalid point.\n" : L"Requires a value or a point.\n") + mPrompt);
                continue;
            }
            default: out(L"Invalid point.\n" + mPrompt); continue;
            }
        }
        if (!havePoint) continue;
        if (want == Want::kPoint) {
            bool same = mHaveLast && p.isEqualTo(mLast);
            point = p;
            mLast = p;
            mHaveLast = true;
            return (!mFinal && same) ? kNoChange : kNormal;
        }
        KvGePoint3d from = base ? *base : KvGePoint3d(0, 0, 0);
        double dx = p.x - from.x, dy = p.y - from.y, dz = p.z - from.z;
        value = want == Want::kAngle ? std::atan2(dy, dx) : std::sqrt(dx * dx + dy * dy + dz * dz);
        if (want == Want::kAngle && value < 0) value += 2 * M_PI;
        return kNormal;
    }
}

KvEdJig::DragStatus KvEdJig::acquirePoint(KvGePoint3d& point) {
    double v = 0;
    return acquire(Want::kPoint, nullptr, point, v);
}
KvEdJig::DragStatus KvEdJig::acquirePoint(KvGePoint3d& point, const KvGePoint3d& basePoint) {
    double v = 0;
    return acquire(Want::kPoint, &basePoint, point, v);
}
KvEdJig::DragStatus KvEdJig::acquireDist(double& distance) {
    KvGePoint3d p;
    return acquire(Want::kDist, nullptr, p, distance);
}
KvEdJig::DragStatus KvEdJig::acquireDist(double& distance, const KvGePoint3d& basePoint) {
    KvGePoint3d p;
    return acquire(Want::kDist, &basePoint, p, distance);
}
KvEdJig::DragStatus KvEdJig::acquireAngle(double& angle) {
    KvGePoint3d p;
    return acquire(Want::kAngle, nullptr, p, angle);
}
KvEdJig::DragStatus KvEdJig::acquireAngle(double& angle, const KvGePoint3d& basePoint) {
    KvGePoint3d p;
    return acquire(Want::kAngle, &basePoint, p, angle);
}

KvDbObjectId KvEdJig::append() {
    KvDbEntity* ent = entity();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!ent || !db) return KvDbObjectId();
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId id;
    Korv::ErrorStatus es = space->appendKvDbEntity(id, ent);
    space->close();
    if (es != Korv::eOk) return KvDbObjectId();
    ent->close();
    return id;
}
