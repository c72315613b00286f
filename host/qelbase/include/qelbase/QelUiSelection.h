#pragma once
// The architecture framework's entity-selection prompts restricted to classes (a selection
// of several objects, and the single-object prompt), and its
// object isolation: the commands "QelIsolateObjects" (shows only the selected objects) and
// "QelUnIsolateObjects" (shows everything again), with the isolation state for tests.
#include <string>
#include <utility>
#include <vector>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class KvRxClass;

namespace qel {

// Results of selectEntities and selectEntity.
enum SelectStatus : int { kSelectCancelled = 0, kSelectNothing = 1, kSelectKeyword = 2, kSelectDone = 3 };

// Lets the user select objects, asking with `prompt` (ended by ": ") in place of the host's
// "Select objects: "; only objects whose class is one of `classes` or derives from one count
// (all objects with an empty list), the others are dropped with the message of the host's
// filtered selection (kvcore::filteredOut). kSelectDone with
// `ids` replaced by the selected objects; kSelectNothing when nothing (of those classes)
// was selected and kSelectCancelled when the prompt was cancelled, `ids` unchanged.
KV_EXPORT int selectEntities(const wchar_t* prompt, const std::vector<KvRxClass*>& classes, KvDbObjectIdArray& ids);

// The single-object prompt: asks for one object with `prompt` until the user picks an object
// whose class is one of `classes` or derives from one (any object with an empty list).
// kSelectDone with `id` the picked object; a pick of another class prints "The object is not
// of an allowed type." and a pick of nothing "Nothing selected.", and the prompt asks again.
// kSelectNothing for Enter, kSelectKeyword for one of `keywords` (a `kvedInitGet` list, read
// the answer with `kvedGetInput`), kSelectCancelled for Escape; `id` unchanged then.
KV_EXPORT int selectEntity(const wchar_t* prompt, const std::vector<KvRxClass*>& classes, KvDbObjectId& id,
                           const wchar_t* keywords = nullptr);

// The objects shown alone since the last "QelIsolateObjects"; empty while nothing is isolated.
KV_EXPORT const std::vector<KvDbObjectId>& isolatedObjects();
KV_EXPORT bool isIsolating();

} // namespace qel

// The framework's prompt objects over the prompts above and the host's input
// calls. `run` shows the message and answers 0 when the prompt was cancelled,
// 1 for an empty answer (Enter) and 3 for a valid answer, whose value the
// prompt then holds; the value stays as it was otherwise.
class KV_EXPORT QelUiPrompt {
public:
    enum Status : int { kCancel = 0, kEmpty = 1, kValid = 3 };
    explicit QelUiPrompt(const wchar_t* message) : mMessage(message ? message : L"") {}
    virtual ~QelUiPrompt() = default;
    virtual int run() = 0;
    const std::wstring& message() const { return mMessage; }

protected:
    std::wstring mMessage;
};

// One object of the classes (or of classes derived from them; any object for
// none), asked again until such an object is picked (qel::selectEntity).
// The option flag `allowNone` (on by default) lets Enter end the prompt with an empty
// answer; with it off, Enter asks again like a pick of nothing.
class KV_EXPORT QelUiEntityPrompt : public QelUiPrompt {
public:
    QelUiEntityPrompt(const wchar_t* message, std::vector<KvRxClass*> classes, bool allowNone = true)
        : QelUiPrompt(message), mClasses(std::move(classes)), mAllowNone(allowNone) {}
    int run() override;
    const KvDbObjectId& id() const { return mId; }
    bool allowNone() const { return mAllowNone; }
    void setAllowNone(bool on) { mAllowNone = on; }

private:
    std::vector<KvRxClass*> mClasses;
    KvDbObjectId mId;
    bool mAllowNone = true;
};

// One object picked with a single pick, also inside block references
// (kvcore::getNestedEntity): the picked entity itself must be of the classes;
// a pick of nothing or of another class asks again.
class KV_EXPORT QelUiSingleEntityPrompt : public QelUiPrompt {
public:
    QelUiSingleEntityPrompt(const wchar_t* message, std::vector<KvRxClass*> classes)
        : QelUiPrompt(message), mClasses(std::move(classes)) {}
    int run() override;
    const KvDbObjectId& id() const { return mId; }
    const KvGePoint3d& pickPoint() const { return mPoint; }

private:
    std::vector<KvRxClass*> mClasses;
    KvDbObjectId mId;
    KvGePoint3d mPoint;
};

// Objects of the classes (qel::selectEntities): a selection without such
// objects is an empty answer.
class KV_EXPORT QelUiSelectionPrompt : public QelUiPrompt {
public:
    QelUiSelectionPrompt(const wchar_t* message, std::vector<KvRxClass*> classes)
        : QelUiPrompt(message), mClasses(std::move(classes)) {}
    int run() override;
    const KvDbObjectIdArray& ids() const { return mIds; }

private:
    std::vector<KvRxClass*> mClasses;
    KvDbObjectIdArray mIds;
};

// A point in world coordinates.
class KV_EXPORT QelUiPointPrompt : public QelUiPrompt {
public:
    using QelUiPrompt::QelUiPrompt;
    int run() override;
    const KvGePoint3d& point() const { return mPoint; }

private:
    KvGePoint3d mPoint;
};

// One keyword of a list, typed by its local name (or by "_" and its global
// name); the answer is its global name. The message is followed by the local
// keywords in brackets, separated by "/".
class KV_EXPORT QelUiKeywordPrompt : public QelUiPrompt {
public:
    using QelUiPrompt::QelUiPrompt;
    void addKeyword(const wchar_t* local, const wchar_t* global);
    // A keyword given by its global name that Enter answers (3); the message shows its
    // local name in angle brackets after the list.
    void setDefault(const wchar_t* global);
    int run() override;
    const std::wstring& keyword() const { return mKeyword; }

private:
    std::vector<std::wstring> mLocal, mGlobal;
    std::wstring mKeyword;
    std::wstring mDefault;
};
