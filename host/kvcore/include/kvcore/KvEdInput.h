#pragma once
/// \file Command-line input: prompts for points, keywords, numbers, texts,
/// entities and selection sets, the input queue they read from, and the
/// input-context reactor.
///
/// Every prompt writes its text to the transcript, takes the next item of the
/// input queue and echoes it. Results: RTNORM (5100) normal, RTNONE (5000) empty
/// input, RTCAN (-5002) cancelled, RTERROR (-5001) error, RTKWORD (-5005) a
/// keyword or (kvedInitGet flag 128) other text, read back with kvedGetInput.
/// Input of the wrong kind is answered as the host answers a user typing it:
/// a message and the prompt again (with the next item).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGePoint3d.h"

typedef double ads_real;
typedef double ads_point[3];

/// Flags of kvedInitGet.
enum KvEdInitGetFlags {
    RSG_NONULL = 1, // empty input is refused
    RSG_NOZERO = 2, // zero is refused
    RSG_NONEG = 4,  // negative values are refused
    RSG_NOLIM = 8,
    RSG_GETZ = 16,
    RSG_DASH = 32,
    RSG_2D = 64,     // distances ignore Z
    RSG_OTHER = 128, // any text is accepted (as RTKWORD, or RTNORM for kvedGetKword)
    RSG_DDISTFIRST = 256,
    RSG_TRACKUCS = 512,
    RSG_NOORTHOZ = 1024,
    RSG_NOOSNAP = 2048,
    RSG_NODDIST = 4096,
    // The host's own: a distance prompt reads typed text as a number only, so "2,95" (a decimal
    // written with a comma) is refused instead of taken as the first of two points; a picked
    // point still starts a distance of two points.
    RSG_NUMBERTEXT = 8192
};

/// Sets the flags and the keyword list of the next input call only.
/// Keywords are separated by blanks; "Local1 Local2 _ Global1 Global2" gives
/// local keywords and their global names (kvedGetInput hands out the global
/// one). Always RTNORM.
KV_EXPORT int kvedInitGet(int flags, const wchar_t* keywords);
/// A point (relative to `base` when given: "@dx,dy[,dz]"). RTNORM, RTNONE,
/// RTCAN, RTKWORD.
[[nodiscard]] KV_EXPORT int kvedGetPoint(const ads_point base, const wchar_t* prompt, ads_point result);
/// The other corner of a rectangle from `base`; as kvedGetPoint.
[[nodiscard]] KV_EXPORT int kvedGetCorner(const ads_point base, const wchar_t* prompt, ads_point result);
/// A keyword of the kvedInitGet list, copied into `result` (at most 512
/// characters with the terminator); with flag 128 other text is RTNORM too.
[[nodiscard]] KV_EXPORT int kvedGetKword(const wchar_t* prompt, wchar_t* result);
[[nodiscard]] KV_EXPORT int kvedGetKword(const wchar_t* prompt, wchar_t* result, size_t bufLen);
/// The text of the last RTKWORD answer (global keyword or the other text), at
/// most 512 characters with the terminator. RTERROR when the last input was no
/// keyword.
[[nodiscard]] KV_EXPORT int kvedGetInput(wchar_t* str);
[[nodiscard]] KV_EXPORT int kvedGetInput(wchar_t* str, size_t bufLen);
/// A text; `cronly` non-zero: blanks belong to the text. At most 512 characters
/// with the terminator in the two-argument form.
[[nodiscard]] KV_EXPORT int kvedGetString(int cronly, const wchar_t* prompt, wchar_t* result);
[[nodiscard]] KV_EXPORT int kvedGetString(int cronly, const wchar_t* prompt, wchar_t* result, size_t bufLen);
[[nodiscard]] KV_EXPORT int kvedGetReal(const wchar_t* prompt, ads_real* result);
/// An integer of 16 bits (-32768..32767).
[[nodiscard]] KV_EXPORT int kvedGetInt(const wchar_t* prompt, int* result);
/// A distance: a number, or a point measured from `base` (without base a
/// second point is asked).
[[nodiscard]] KV_EXPORT int kvedGetDist(const ads_point base, const wchar_t* prompt, ads_real* result);
/// An angle in radians: a number in degrees, or a point seen from `base`.
[[nodiscard]] KV_EXPORT int kvedGetAngle(const ads_point base, const wchar_t* prompt, ads_real* result);
/// Asks for one entity: RTNORM with its name and the pick point, RTERROR when
/// the pick finds nothing (or an erased entity), RTNONE, RTCAN, RTKWORD.
[[nodiscard]] KV_EXPORT int kvedEntSel(const wchar_t* prompt, ads_name entity, ads_point pickPoint);

typedef double ads_matrix[4][4];
/// Asks for one entity, also inside blocks and external references: as
/// kvedEntSel; `xform` (optional) receives the transformation from the
/// entity's block to the world (the product of the containers' block
/// transformations), `containers` (optional) a new chain of RTENAME items with
/// the containing block references, innermost first (null for a direct pick).
[[nodiscard]] KV_EXPORT int kvedNEntSelP(const wchar_t* prompt, ads_name entity, ads_point pickPoint, int pickFlag,
                                         ads_matrix xform, resbuf** containers);

/// Object snap of a point. `mode` names the snap: "_NEAR" (also "NEAR", "_NEA",
/// "NEA"; case does not matter) moves the point to the nearest point of the curves
/// of the entity under it (lines, arcs, circles, polylines; the plan outline of a
/// building object). The entity under the point is the one the last entity prompt
/// (kvedEntSel, kvedNEntSelP, getNestedEntity) answered when `point` is that
/// pick's point; a nested pick is snapped in its block and placed by its
/// containers. RTNORM with the snapped point; RTERROR, `result` unchanged, for
/// another mode, another point, or an entity without such a point.
[[nodiscard]] KV_EXPORT int kvedOsnap(const ads_point point, const wchar_t* mode, ads_point result);

// ---- selection sets ------------------------------------------------------------------
/// Makes a selection set. `mode`: null (ask; the pick-first selection is taken
/// when there is one), "_P"/"P" the previous selection, "_I"/"I" the pick-first
/// selection, "_X"/"X" every entity of the current space, "_:S"/":S" one
/// selection answer; ":$" (alone or with ":S") asks with the first of the two prompts `pt1`
/// points to (`const wchar_t* const[2]`) instead of "Select objects: ". `filter`: group 0 (class or DXF names, comma
/// separated,
/// "*" for any) and 8 (layer names). RTNORM with the set, RTCAN, RTERROR when
/// nothing was selected; RTKWORD when the answer is a keyword of the list that
/// kvedInitGet set for it (read back with kvedGetInput).
[[nodiscard]] KV_EXPORT int kvedSSGet(const wchar_t* mode, const void* pt1, const void* pt2, const resbuf* filter,
                                      ads_name ss);
KV_EXPORT int kvedSSFree(const ads_name ss);
[[nodiscard]] KV_EXPORT int kvedSSLength(const ads_name ss, int32_t* length);
[[nodiscard]] KV_EXPORT int kvedSSName(const ads_name ss, int32_t index, ads_name entity);
/// Adds an entity to a set; a null set name makes a new set (a null entity too:
/// an empty set). The result names the set.
KV_EXPORT int kvedSSAdd(const ads_name entity, const ads_name ss, ads_name result);
KV_EXPORT int kvedSSDel(const ads_name entity, const ads_name ss);
/// RTNORM when the entity is in the set, else RTERROR.
KV_EXPORT int kvedSSMemb(const ads_name entity, const ads_name ss);
/// Makes a set (RTPICKS item) the pick-first selection; null clears it.
KV_EXPORT int kvedSSSetFirst(const resbuf* pickSet, const resbuf* unused);
/// The pick-first selection as a new set in an RTPICKS item (null when empty).
[[nodiscard]] KV_EXPORT int kvedSSGetFirst(resbuf** gripSet, resbuf** pickSet);

/// The last entity of the working drawing's current space that is not erased. RTNORM, RTERROR
/// when the space holds none.
[[nodiscard]] KV_EXPORT int kvedEntLast(ads_name result);
/// The entity that follows `entity` in its space, skipping erased ones; the first entity of the
/// current space for a null `entity`. RTNORM, RTERROR at the end or for an unknown entity.
[[nodiscard]] KV_EXPORT int kvedEntNext(const ads_name entity, ads_name result);

// ---- commands ------------------------------------------------------------------------
/// Runs a command from a token list: the command name (RTSTR), then its inputs
/// (RTSTR texts and keywords, "" for Enter, "\\" to let the user answer,
/// RTPOINT/RT3DPOINT, RTREAL, RTSHORT, RTLONG, RTENAME, RTPICKS). RTNORM when
/// the command ended, RTCAN when it was cancelled, RTERROR when it failed or is
/// unknown.
[[nodiscard]] KV_EXPORT int kvedCommandS(const resbuf* tokens);
/// The same, answering a result buffer (a text result is left empty).
[[nodiscard]] KV_EXPORT int kvedCmdS(const resbuf* tokens, bool forFutureUse = false, void* result = nullptr);

/// Input-context notifications (point prompts); every callback does nothing by
/// default. Added through kvedAddInputContextReactor.
class KV_EXPORT KvEdInputContextReactor {
public:
    virtual ~KvEdInputContextReactor();
    virtual void beginGetPoint(const KvGePoint3d* basePoint, const wchar_t* prompt, int initGetFlags,
                               const wchar_t* keywords);
    virtual void endGetPoint(int returnStatus, const KvGePoint3d& pointOut, const wchar_t*& keyword);
    virtual void beginEntsel(const wchar_t* prompt, int initGetFlags, const wchar_t* keywords);
    virtual void endEntsel(int returnStatus, const KvDbObjectId& pickedEntity, const KvGePoint3d& pickedPoint,
                           const wchar_t* keyword);
};
KV_EXPORT void kvedAddInputContextReactor(KvEdInputContextReactor* reactor);
KV_EXPORT void kvedRemoveInputContextReactor(KvEdInputContextReactor* reactor);

/// A command that printed its refusal of the answer just given (a point where it can do
/// nothing) and is about to ask again says so here, with the message it printed: an answer
/// a script gave then ends the script run at its line; a user simply answers again.
KV_EXPORT void kvedAnswerRefused(const wchar_t* message);

/// A command that printed why it could not do what it was asked and ends without asking
/// again (nothing made, nothing changed) says so here, with the message it printed: a
/// command a script runs then ends the script run at the line read last; typed at a
/// terminal the user has read the message and types the next command.
KV_EXPORT void kvedCommandFailed(const wchar_t* message);

namespace kvcore {

/// One answer a user gives.
struct KV_EXPORT InputItem {
    enum Kind {
        kText,      // typed on the command line: keyword, number, point "x,y[,z]", text
        kPoint,     // a point given with the mouse
        kEnter,     // empty input
        kEscape,    // cancel
        kPick,      // an entity picked at a point
        kSelection, // a selection: identifiers, class filters, or everything
        kSample,    // a cursor position while a jig drags (not an answer)
        kPause,     // a pause token of kvedCommandS: the user answers
        kHover      // the cursor rests over an entity or a point (point monitors; not an answer)
    };
    Kind kind = kText;
    std::wstring text;
    KvGePoint3d point;
    KvDbObjectId id;
    std::vector<KvDbObjectId> ids;
    std::vector<std::wstring> classes; // class names (derived classes match)
    bool all = false;
    // A nested pick: the containing block references, outermost first, and the
    // nesting kind (0 direct, 1 inside plain blocks, 2 inside an external reference).
    std::vector<KvDbObjectId> containers;
    int nesting = 0;
    /// False for text sent to the command line without echo: the prompt that
    /// reads it shows nothing of it.
    bool echoed = true;
    /// Typed at the terminal korvex reads: the terminal showed it, the transcript keeps it.
    bool shownByTerminal = false;
    /// Sent to the command line while a command ran: what no prompt of that command
    /// reads runs as command text once it has ended.
    bool sentToExecute = false;
    /// The script line that gave the item (0: none, a user's own answer).
    int scriptLine = 0;
    /// How the item reads.
    std::wstring echo() const;
    /// What the prompt that reads the item writes after its text: the echo, or
    /// nothing for an item sent without echo.
    std::wstring shown() const { return echoed ? echo() : std::wstring(); }
};

/// The queue prompts read from. When it is empty a prompt asks the feeder
/// (korvex reads the next script line); when the feeder gives nothing, the
/// prompt is unexpected: it is recorded, the prompt answers RTCAN and every
/// later prompt of the same command is cancelled too.
class KV_EXPORT InputQueue {
public:
    static InputQueue& instance();

    void push(InputItem item);
    /// Puts items before everything queued but text sent earlier (text sent to the command line).
    void pushFront(const std::vector<InputItem>& items);
    void type(const std::wstring& text); // typed input
    void point(const KvGePoint3d& p);    // mouse click
    void enter();
    void escape();
    void pick(const KvDbObjectId& id, const KvGePoint3d& at);
    /// A pick of an entity inside block references (outermost first).
    void pickNested(const KvDbObjectId& id, const std::vector<KvDbObjectId>& containers, int nesting,
                    const KvGePoint3d& at);
    void select(const std::vector<KvDbObjectId>& ids);
    void selectClass(const std::wstring& className);
    void selectAll();
    void sample(const KvGePoint3d& p); // a drag sample for a jig
    void hover(const KvGePoint3d& p, const KvDbObjectId& over = KvDbObjectId());
    bool empty() const;
    size_t size() const;
    void clear();

    /// Takes the next item; asks the feeder when the queue is empty. False when
    /// there is no input (the prompt is unexpected; `prompt` is recorded).
    bool next(InputItem& item, const std::wstring& prompt);
    /// Looks at the next item without taking it (asks the feeder like next).
    bool peek(InputItem& item, const std::wstring& prompt);

    /// Feeder: asked for more input when the queue is empty; returns false when
    /// it has none.
    using Feeder = std::function<bool()>;
    void setFeeder(Feeder feeder) { mFeeder = std::move(feeder); }
    /// Asked whether the input that follows (beyond the queue) is an Enter; the
    /// selection prompt takes an Enter that closes a selection. korvex looks at
    /// the next script line without reading it.
    using EnterProbe = std::function<bool()>;
    void setEnterProbe(EnterProbe probe) { mEnterProbe = std::move(probe); }
    /// Takes the next item when it is an Enter (from a token frame, the queue, or
    /// what the probe sees); false, taking nothing, otherwise.
    bool takeEnterIfNext();
    /// Called for every unexpected prompt (tests fail there).
    using UnexpectedHandler = std::function<void(const std::wstring& prompt)>;
    void setUnexpectedHandler(UnexpectedHandler h) { mUnexpected = std::move(h); }
    /// The unexpected prompts since the last call (and clears the list).
    std::vector<std::wstring> takeUnexpectedPrompts();
    bool hadUnexpectedPrompt() const { return !mUnexpectedPrompts.empty(); }

    /// kvedCommandS: a frame of tokens read before the queue; a kPause item
    /// reads one item from the queue below.
    void pushFrame(std::deque<InputItem> items);
    void popFrame();

    /// The current command saw a cancel (Escape or an unexpected prompt).
    bool cancelled() const { return mCancelled; }
    void setCancelled(bool c) { mCancelled = c; }
    /// The outermost command ended: prompts ask the feeder again.
    void endCommand();

    /// Where queued items come from: the script line being read (korvex), 0 outside a script.
    using LineSource = std::function<int()>;
    void setLineSource(LineSource source) { mLineSource = std::move(source); }
    /// A prompt records each answer it takes, so that a refusal can name it.
    void noteAnswer(const InputItem& item, const std::wstring& prompt);
    /// An answer refused where the prompt then asks again: a script's answer that the
    /// prompt (or the command behind it) refused and asked for again.
    struct Refusal {
        int line = 0;               // the script line of the answer
        std::wstring answer;        // how it reads
        std::wstring prompt;        // the prompt it answered, trimmed
        std::wstring message;       // what the refusal said
        bool commandFailed = false; // the command ended on it without asking again
    };
    /// The last answer taken was refused with `message` and its prompt asks again. A
    /// script's answer ends the script there: true, the refusal is kept, the command's
    /// later prompts are cancelled without asking the script, and the runner reports it.
    /// False for a user's answer (who answers again) and while a refusal is kept already.
    bool refuseLastAnswer(const std::wstring& message);
    /// A script's answer refused outside a prompt (the answers of a dialog that it refused):
    /// kept and the command's later prompts cancelled as above; the first refusal stays.
    void refuse(const Refusal& refusal);
    /// The running command failed with `message` and ends: kept as a refusal at the script
    /// line read last, its later prompts cancelled; the first refusal stays. False (nothing
    /// kept) outside a script, where a user has read the message.
    bool failCommand(const std::wstring& message);
    /// The refusal of the command that ended (and forgets it); false when none.
    bool takeRefusal(Refusal& refusal);

private:
    InputQueue() = default;
    bool fetch(InputItem& item, const std::wstring& prompt, bool take);
    bool fetchAt(size_t level, InputItem& item, bool take);
    std::deque<InputItem> mItems;
    std::vector<std::deque<InputItem>> mFrames;
    Feeder mFeeder;
    EnterProbe mEnterProbe;
    UnexpectedHandler mUnexpected;
    std::vector<std::wstring> mUnexpectedPrompts;
    bool mCancelled = false;
    bool mStarved = false;
    int mStarvedPrompts = 0;
    LineSource mLineSource;
    InputItem mLastAnswer;
    std::wstring mLastPrompt;
    bool mHaveRefusal = false;
    Refusal mRefusal;
};

/// A nested pick: the entity, the pick point, the nesting kind (0 direct, 1
/// inside plain blocks, 2 inside an external reference) and the containing
/// block references, outermost first.
struct KV_EXPORT NestedPick {
    KvDbObjectId id;
    KvGePoint3d point;
    int nesting = 0;
    std::vector<KvDbObjectId> containers;
};
/// The nested entity prompt of kvedNEntSelP with the host's own result.
KV_EXPORT int getNestedEntity(const wchar_t* prompt, NestedPick& pick);
/// A nested selection prompt: one selection answer. A pick gives the entity it
/// hits, also inside block references (with its nesting and containers). A
/// selection reaches into block references: its class and "all" terms give
/// every matching occurrence of the current space and of the references in it
/// (nested ones included, each with its path), an identifier its first
/// occurrence. `classes`
/// filters as kvedSSGet's group 0 (null: any); filtered entities are dropped.
/// RTNORM (with at least one entity), RTERROR (nothing left), RTNONE, RTCAN,
/// RTKWORD (a keyword of kvedInitGet's list, read with kvedGetInput).
KV_EXPORT int getNestedSelection(const wchar_t* prompt, const wchar_t* classes, std::vector<NestedPick>& picks);

/// Parses typed point text "x,y[,z]" or "@dx,dy[,dz]" (relative to `base`,
/// else to the last point). False for anything else.
KV_EXPORT bool parsePoint(const std::wstring& text, const KvGePoint3d* base, KvGePoint3d& out);
/// Sets the text kvedGetInput hands out next (a jig's keyword or other text).
KV_EXPORT void setLastInput(const std::wstring& text);
/// The last point given at a prompt (LASTPOINT).
KV_EXPORT KvGePoint3d lastPoint();

/// Entities of the current space that a selection item names, filtered by the
/// classes of a kvedSSGet filter (empty: any). Erased entities are left out.
KV_EXPORT std::vector<KvDbObjectId> resolveSelection(const InputItem& item);

/// Keyword matching as the prompts do it: the global keyword of the list that
/// `typed` names (by local or, with a leading "_", by global name); empty
/// when none matches.
KV_EXPORT std::wstring matchKeyword(const std::wstring& keywordList, const std::wstring& typed);
/// The 1-based position of the keyword `typed` names in the list, 0 for none.
KV_EXPORT int keywordIndex(const std::wstring& keywordList, const std::wstring& typed);

/// The pick-first selection of the current document, in selection order.
KV_EXPORT std::vector<KvDbObjectId> pickFirst();
KV_EXPORT void setPickFirst(const std::vector<KvDbObjectId>& ids);
/// The identifiers of a selection set; false for an unknown set name.
KV_EXPORT bool selectionSetIds(const ads_name ss, std::vector<KvDbObjectId>& ids);
/// Number of selection sets not freed (tests check for leaks).
KV_EXPORT int liveSelectionSets();

} // namespace kvcore
