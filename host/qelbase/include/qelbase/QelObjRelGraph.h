#pragma once
/// \file The object relation graph of a drawing: which objects refer to which.
///
/// The relations are the identifiers objects file (an entity's layer and
/// linetype left out). The graph keeps them in a reverse index, built at the
/// first question and kept up to date from the drawing's own notices: an object
/// appended, opened for a change, modified, erased or un-erased (undo included)
/// is filed out again at the next question, and so is every object of a handle
/// that is new since the last one (a drawing read in). An object still open for
/// write is filed out at each question, and objects filed while a transaction
/// is active are filed out once more when it ends, since a cancel or an abort
/// restores them without a notice. One graph per drawing, made on first use and
/// dropped with the drawing.
/// Holding an object keeps it in the graph's held set (the framework's way to
/// mark objects an operation works on). Suspending the graph (while modules
/// change many objects at once) defers the relation updates of the framework;
/// as relations are read afresh, questions are answered while suspended too.
#include <memory>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;
class KvDbObject;
class KvRxClass;
class QelMsgObject;

class KV_EXPORT QelObjRelGraph {
public:
    /// The graph of the drawing (the working drawing for null); null without one.
    static QelObjRelGraph* graphOf(KvDbDatabase* db);

    KvDbDatabase* database() const { return mDb; }

    /// The live objects of the drawing that refer to the object, in creation
    /// order. 3 for a null or foreign identifier.
    [[nodiscard]] Korv::ErrorStatus getReferrers(const KvDbObjectId& object, KvDbObjectIdArray& referrers) const;
    /// The objects the object refers to, in the order it files them.
    [[nodiscard]] Korv::ErrorStatus getReferenced(const KvDbObjectId& object, KvDbObjectIdArray& referenced) const;

    /// Holds an object (counted): 3 for a null identifier.
    [[nodiscard]] Korv::ErrorStatus hold(const KvDbObjectId& object);
    /// Releases one hold: 2 when the object is not held.
    [[nodiscard]] Korv::ErrorStatus release(const KvDbObjectId& object);
    bool isHeld(const KvDbObjectId& object) const;

    /// Suspends and resumes (counted, so nested suspensions resume at the last
    /// resume; a resume without suspension does nothing). The last resume runs
    /// the regeneration requests made meanwhile (qel::requestRegen), each once,
    /// in the order first asked.
    void suspend() { ++mSuspended; }
    void resume();
    bool isSuspended() const { return mSuspended > 0; }
    /// Keeps a regeneration request for the last resume (once per object).
    void deferRegen(const KvDbObjectId& object);
    /// Whether regeneration requests wait for the last resume.
    bool hasDeferredRegen() const { return mDeferredRegen.length() > 0; }
    /// The drawing has anchors that follow their reference (kind 5): from now on
    /// every modified or erased object of the drawing is also sent to the objects
    /// anchored to it (qel::sendToAnchoredObjects), unless suspended.
    void watchFollowingAnchors() { mWatchAnchors = true; }
    bool watchesFollowingAnchors() const { return mWatchAnchors; }

    /// Relations between classes: objects of `cls` hear of changes of the
    /// objects of `relatedClass` (or a derived class) they refer to. Adding
    /// counts and joins the flag bits; removing takes the given bits away and
    /// drops the relation with its last addition. 3 for a null class.
    [[nodiscard]] Korv::ErrorStatus addClassRelation(KvRxClass* cls, KvRxClass* relatedClass, int flags,
                                                     bool both = false);
    /// 22 when there is no such relation.
    [[nodiscard]] Korv::ErrorStatus removeClassRelation(KvRxClass* cls, KvRxClass* relatedClass, int flags);
    /// The relation's flags; -1 when there is none.
    int classRelationFlags(const KvRxClass* cls, const KvRxClass* relatedClass) const;
    /// What an object of a listening class is told: itself, the changed object and the relation's flags.
    typedef void (*RelationNotify)(const KvDbObjectId& listener, const KvDbObjectId& changed, int flags);
    /// The handler of a listening class (null removes it); one per class.
    static void setRelationHandler(KvRxClass* cls, RelationNotify handler);
    /// Tells every object that refers to `changed` and whose class has a
    /// relation to the changed object's class (with a handler) of the change;
    /// nothing while suspended. Returns how many were told.
    int notifyRelated(const KvDbObjectId& changed) const;
    /// The framework's message to a listening object: itself, the changed object
    /// (readable during the call, erased or not) and the relation's flags.
    typedef void (*RelationMessage)(const KvDbObjectId& listener, const KvDbObject* changed, int flags);
    /// The message handler of a listening class (null removes it); one per class.
    /// The graph sends it by itself whenever an object of the drawing is modified
    /// (its write open closes) or erased.
    static void setRelationMessage(KvRxClass* cls, RelationMessage handler);
    /// The framework's `message` to a listening object: itself, the changed
    /// object (readable during the call) and the kind, 1 modified or 2 erased.
    typedef void (*ObjectMessage)(const KvDbObjectId& listener, const KvDbObject* changed, int kind);
    /// The message handler of a listening class (null removes it); one per class.
    /// Sent under the same relations as the other handlers, and when a block
    /// reference of an external reference is erased, with kind 2 to every
    /// listener that refers to the reference's block record as well.
    static void setObjectMessage(KvRxClass* cls, ObjectMessage handler);
    /// Tells the listeners of `changed` as notifyRelated does, through every kind of handler.
    int notifyRelated(const KvDbObject* changed) const;

    /// Class watch (the framework's relation mode 2): every append, modification and erasure
    /// of an object whose exact class is `watched` is reported to the hook of `watcher`
    /// (setWatchMessage), whether or not anything refers to the object. Counted like the
    /// relations: a second watch of the same pair adds nothing but a count, the last
    /// unwatch ends it. 3 for a null class; unwatch answers 22 when there is no watch.
    [[nodiscard]] Korv::ErrorStatus watchClass(KvRxClass* watched, KvRxClass* watcher);
    [[nodiscard]] Korv::ErrorStatus unwatchClass(KvRxClass* watched, KvRxClass* watcher);
    /// How many watches of the class are registered (with their counts).
    int classWatchCount(const KvRxClass* watched) const;
    /// Events of a class watch.
    enum WatchEvent { kWatchAppended = 1, kWatchModified = 2, kWatchErased = 3 };
    /// The hook a watching class gets: the changed object (readable during the call), the
    /// event, the instance (0: the drawing's own graph) and a result the hook may set.
    typedef void (*WatchMessage)(const KvDbObject* changed, int event, int instance, int& result);
    /// The hook of a watching class (null removes it); one per class.
    static void setWatchMessage(KvRxClass* watcher, WatchMessage hook);
    /// Reports the change to the watchers of the object's class; nothing while suspended.
    /// Returns how many hooks were called.
    int notifyWatchers(const KvDbObject* changed, int event) const;

    /// Message objects of a class: each object whose exact class is `cls` appended to the
    /// drawing is reported to the class's message objects whose notify switch is on, in
    /// registration order, with code 5 while a command runs and 1 otherwise; nothing while
    /// suspended. Registering a pair again only sets its switch. 3 for a null class or object.
    [[nodiscard]] Korv::ErrorStatus addMsgObject(KvRxClass* cls, QelMsgObject* msg, bool notify);
    /// 22 when the pair is not registered.
    [[nodiscard]] Korv::ErrorStatus removeMsgObject(KvRxClass* cls, QelMsgObject* msg);
    bool hasMsgObject(const KvRxClass* cls, const QelMsgObject* msg) const;
    /// Reports an appended object to the message objects of its class; how many were told.
    int notifyMsgObjects(const KvDbObject* appended) const;
    /// Takes the message object out of every drawing's graph (its destructor does this).
    static void dropMsgObject(const QelMsgObject* msg);
    /// Whether a command is running, as the editor tells it (no query: never).
    static void setCommandQuery(bool (*query)());

    /// The drawing's notice that the object's filed references may have changed.
    void noteChanged(const KvDbObjectId& object);

    explicit QelObjRelGraph(KvDbDatabase* db);
    ~QelObjRelGraph();
    QelObjRelGraph(const QelObjRelGraph&) = delete;
    QelObjRelGraph& operator=(const QelObjRelGraph&) = delete;

private:
    /// getReferrers restricted to the objects whose class listens to `changedClass`.
    void listenerReferrers(const KvDbObjectId& object, KvRxClass* changedClass, KvDbObjectIdArray& referrers) const;
    /// The live referrers of the object in handle order, from the reverse index. With
    /// `listening`, only referrers of a class derived from one of them are sure to be
    /// there (objects of other classes changed since may not be filed yet).
    void indexedReferrers(const KvDbObjectId& object, KvDbObjectIdArray& referrers,
                          const std::vector<KvRxClass*>* listening = nullptr) const;

    struct ReferenceIndex;
    std::unique_ptr<ReferenceIndex> mIndex;

    KvDbDatabase* mDb;
    int mSuspended = 0;
    bool mWatchAnchors = false;
    KvDbObjectIdArray mHeld, mDeferredRegen;
    struct ClassRelation {
        KvRxClass* cls;
        KvRxClass* related;
        int flags;
        int count;
    };
    std::vector<ClassRelation> mClassRelations;
    struct ClassWatch {
        KvRxClass* watched;
        KvRxClass* watcher;
        int count;
    };
    std::vector<ClassWatch> mClassWatches;
    struct MsgRegistration {
        KvRxClass* cls;
        QelMsgObject* msg;
        bool notify;
    };
    std::vector<MsgRegistration> mMsgObjects;
};

/// The per-drawing update bracket: opened on a drawing whose graph is not suspended, it suspends
/// the graph, so that the regeneration requests made while it is open (qel::requestRegen) wait
/// and run once each, in the order first asked, when it closes; when any ran, the editor then
/// redraws once (kvedRedraw). On a drawing already inside a bracket (its graph suspended) or
/// without a drawing it does nothing.
class KV_EXPORT QelUpdateBracket {
public:
    explicit QelUpdateBracket(KvDbDatabase* db);
    ~QelUpdateBracket();
    QelUpdateBracket(const QelUpdateBracket&) = delete;
    QelUpdateBracket& operator=(const QelUpdateBracket&) = delete;
    /// Whether this bracket suspended the graph (and resumes it when it closes).
    bool isOpen() const { return mGraph != nullptr; }

private:
    QelObjRelGraph* mGraph = nullptr;
};
