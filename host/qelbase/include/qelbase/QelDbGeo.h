#pragma once
/// \file Framework objects: QelDbObject (non-graphical), QelDbEntity and the
/// geometric object QelDbGeo with its coordinate system and anchor.
///
/// A geometric object describes its solid in its own coordinates (bodyLocal);
/// its coordinate system (getEcs) places it in the world. Display
/// representations draw it through a graphics stream; the framework's lookup of
/// representations is installed into QelStreamKorv by the display library.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelbase/QelDbOverride.h"
#include "qelbase/QelMaterialComponents.h"
#include "volumod/Body.h"

class QelStreamKorv;
class QelRmCStringArray;
class QelDbAnchor;
class QelScaleInfo;

class KV_EXPORT QelDbObject : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbObject);
    QelDbObject();
    ~QelDbObject() override;
    /// Scales the object's lengths for a unit change; the base has none (0).
    [[nodiscard]] virtual Korv::ErrorStatus scaleBy(const QelScaleInfo& scale);
};

/// A record filed under its name in a framework dictionary (styles, profile
/// definitions ...): a description beside the name that the dictionary keeps.
class KV_EXPORT QelDbDictRecord : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbDictRecord);
    QelDbDictRecord();
    ~QelDbDictRecord() override;
    const std::wstring& description() const {
        assertReadEnabled();
        return mDescription;
    }
    [[nodiscard]] Korv::ErrorStatus setDescription(const wchar_t* text);
    // QelDictRecordFiling.cpp: the framework's style keynote, kept in the
    // record's extension dictionary under "QEL_KEYNOTE" (records filed before
    // keep their form).
    /// The record's keynote and the keynote's text; both empty when none was set.
    [[nodiscard]] Korv::ErrorStatus getKeynote(std::wstring& keynote, std::wstring& text) const;
    /// Sets the keynote; the record must be open for write and in a drawing (34).
    /// A changed keynote takes `text` (null: empty); the same keynote keeps its
    /// text unless one is given.
    [[nodiscard]] Korv::ErrorStatus setKeynote(const wchar_t* keynote, const wchar_t* text = nullptr);
    /// The name the record keeps of itself beside its key (in the extension dictionary under
    /// "QEL_RECORD_NAME"); empty when none was set. Setting needs a write open in a drawing (34).
    [[nodiscard]] Korv::ErrorStatus getStoredName(std::wstring& name) const;
    [[nodiscard]] Korv::ErrorStatus setStoredName(const wchar_t* name);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    // QelDictRecordFiling.cpp: the framework version of derived records and the DXF form.
    /// The framework version a derived record was first filed with, and the one it files.
    virtual short QelBirthVersion() const { return 0; }
    virtual short QelCurrentVersion() const { return 0; }
    /// The framework version read last (0 before any read).
    short qelVersion() const { return mQelVersion; }
    void setQelVersion(short v) { mQelVersion = v; }
    /// The record's own DXF items for derived records that have a DXF form:
    /// group 100 "QelDbDictRecord" and the description (group 300). The record
    /// itself keeps travelling with its filed data.
    [[nodiscard]] Korv::ErrorStatus dxfOutRecordFields(KvDbDxfFiler* filer) const;
    [[nodiscard]] Korv::ErrorStatus dxfInRecordFields(KvDbDxfFiler* filer);

private:
    [[nodiscard]] Korv::ErrorStatus readExtensionChain(const wchar_t* entry, struct resbuf*& chain) const;
    [[nodiscard]] Korv::ErrorStatus writeExtensionChain(const wchar_t* entry, const struct resbuf* chain);
    std::wstring mDescription;
    short mQelVersion = 0;
};

class KV_EXPORT QelDbEntity : public KvDbCurve {
public:
    KV_DECLARE_MEMBERS(QelDbEntity);
    ~QelDbEntity() override;
    /// The layer key that places new objects of the class on their layer
    /// ("WALL", "SLAB" ...); false, `key` unchanged, for classes without one.
    virtual bool layerKey(std::wstring& key) const;
    /// On the temporary copy an editor drag moves first (kvgrips::dragGripPoints): the
    /// object it was copied from; null on every other object. Neither filed nor copied.
    KvDbObjectId dragSourceId() const { return mDragSource; }
    void setDragSourceId(KvDbObjectId source) { mDragSource = source; }

protected:
    QelDbEntity();

private:
    KvDbObjectId mDragSource;
};

class KV_EXPORT QelDbGeo : public QelDbEntity {
public:
    KV_DECLARE_MEMBERS(QelDbGeo);
    ~QelDbGeo() override;

    /// Object coordinates to world.
    KvGeMatrix3d getEcs() const {
        assertReadEnabled();
        return mEcs;
    }
    void getEcs(KvGeMatrix3d& m) const { m = mEcs; }
    [[nodiscard]] Korv::ErrorStatus setEcs(const KvGeMatrix3d& m);
    KvGePoint3d location() const {
        assertReadEnabled();
        return KvGePoint3d(mEcs(0, 3), mEcs(1, 3), mEcs(2, 3));
    }
    [[nodiscard]] Korv::ErrorStatus setLocation(const KvGePoint3d& p);
    /// The second placement matrix: brings a point in drawing coordinates into the
    /// coordinates the object's body is kept in (the inverse of getEcs).
    KvGeMatrix3d placementMatrix() const {
        assertReadEnabled();
        return mEcs.inverse();
    }
    /// The anchor object that places this object on another (null when free).
    KvDbObjectId anchorId() const {
        assertReadEnabled();
        return mAnchor;
    }
    [[nodiscard]] Korv::ErrorStatus setAnchorId(KvDbObjectId anchor);
    /// Opens the object's anchor: 16 when the object has none, else the open status.
    [[nodiscard]] Korv::ErrorStatus openAnchor(QelDbAnchor*& anchor, KvDb::OpenMode mode) const;
    /// Closes an anchor that openAnchor opened (nothing for null).
    void closeAnchor(QelDbAnchor* anchor) const;
    /// Takes a new anchor over: adds it to the object's drawing (left open for
    /// write; the caller closes it), ties the object to it and makes it the
    /// object's anchor, releasing a previous one. 3 null anchor, 34 object not in
    /// a drawing, 86 anchor already in a drawing; the caller keeps a refused anchor.
    [[nodiscard]] Korv::ErrorStatus setAnchor(QelDbAnchor* anchor);
    /// An anchor for an object still in memory: the object owns it and, once it is appended
    /// to a drawing, takes it over as setAnchor does (the anchor closed again); deleted with
    /// the object when that never happens. 3 null anchor, 86 anchor or object already in a
    /// drawing. A second held anchor replaces the first.
    [[nodiscard]] Korv::ErrorStatus holdAnchor(QelDbAnchor* anchor);
    /// The anchor held for the drawing (null when none).
    QelDbAnchor* heldAnchor() const { return mHeldAnchor.get(); }
    void joinedDatabase() override;
    /// Frees the object from its anchor, which then no longer ties it. With
    /// `keepPosition` the object stays where it is; the stand-in always keeps it,
    /// as an object's coordinate system is its own. 16 when it has no anchor.
    [[nodiscard]] Korv::ErrorStatus releaseAnchor(bool keepPosition = true);
    /// The framework's message to an object anchored to `notifier` (through an
    /// anchor of reference kind 5): kind 1 the notifier was modified, 2 erased;
    /// `flags` and `result` are the relation's. The object is open for write;
    /// the base places it anew through its anchor (qel::updateAnchoredEcs).
    virtual void message(const KvDbObject* notifier, int kind, int flags, int& result);
    /// Scales the object for a unit change: the origin of its coordinate system
    /// and (in the building objects) its sizes.
    [[nodiscard]] virtual Korv::ErrorStatus scaleBy(const QelScaleInfo& scale);
    /// Asks the object to renew what it shows (objects placed on it ask this after
    /// they changed): what it keeps worked out is worked out anew on the next query.
    /// A read open is enough; nothing filed changes and no one is told. The base
    /// keeps nothing worked out.
    virtual void refresh() const;

    /// The object's description text (empty new; filed with the object, so undo and copies
    /// keep it).
    const std::wstring& description() const {
        assertReadEnabled();
        return mDescription;
    }
    void setDescription(const std::wstring& text) {
        assertWriteEnabled();
        mDescription = text;
    }
    /// What the property summary of the object lists, as name and text pairs in order. The
    /// base lists "Layer" (the layer's name); classes append theirs after the base's.
    using SummaryInfo = std::vector<std::pair<std::wstring, std::wstring>>;
    virtual void summaryInfo(SummaryInfo& entries) const;
    /// A length as the summary shows it: in the working drawing's linear units and precision.
    static std::wstring lengthText(double value);

    /// The object's style (a record of the class's style dictionary); null for
    /// objects without a style.
    KvDbObjectId styleId() const { return mStyle; }
    [[nodiscard]] Korv::ErrorStatus setStyleId(KvDbObjectId style);

    /// The object's own axes: the unit x, y and z directions of its coordinate
    /// system in world coordinates.
    void getAxes(KvGeVector3d& xAxis, KvGeVector3d& yAxis, KvGeVector3d& zAxis) const;
    /// The objects anchored to this one (whose anchor refers to it as the element
    /// that holds them), in the order of the drawing's block; none outside a drawing.
    [[nodiscard]] Korv::ErrorStatus getAttachedObjects(KvDbObjectIdArray& ids) const;

    /// Overrides the object carries (material overrides ...), owned by it, in the
    /// order added. Null outside the range.
    int numOverrides() const { return mOverrides.length(); }
    QelDbOverride* overrideAt(int index) const { return mOverrides.at(index); }
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus removeOverrideAt(int index);
    /// Takes ownership; 3 for null (the caller keeps what is refused).
    [[nodiscard]] Korv::ErrorStatus addOverride(QelDbOverride* item);

    /// The object's own material components (index, name, material), in order.
    /// Objects with a style take their materials from the style and their
    /// material overrides; the object's own list is empty unless set.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterialComponents(KvArray<int>& indices, QelRmCStringArray& names,
                                                                  KvDbObjectIdArray& materials) const;
    /// Sets the material of each listed component index (a new index becomes a
    /// component named after its index). 3 when the arrays differ in length.
    [[nodiscard]] virtual Korv::ErrorStatus setMaterialComponents(const KvArray<int>& indices,
                                                                  const KvDbObjectIdArray& materials);
    /// Adds or renames one of the object's own components.
    [[nodiscard]] Korv::ErrorStatus setMaterialComponent(int index, const wchar_t* name, KvDbObjectId material);

    /// The object's solid in its own coordinates; eNotApplicable (2) for objects
    /// without a body, then the body is empty.
    [[nodiscard]] virtual Korv::ErrorStatus bodyLocal(Volumod::Body& body) const;
    /// The solid in world coordinates (bodyLocal transformed by getEcs).
    [[nodiscard]] Korv::ErrorStatus bodyWorld(Volumod::Body& body) const;

    /// The framework's re-evaluation switch: false holds the object's re-evaluation while a
    /// caller changes its placement; true lets it go again and re-evaluates at once (what it
    /// shows is renewed and its graphics are recorded modified; needs a write open). Not
    /// filed: on when made or read.
    void setDoUpdate(bool on);
    bool doUpdate() const { return mDoUpdate; }

    /// Moves the coordinate system (world transform applied after it).
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    QelDbGeo();

private:
    KvGeMatrix3d mEcs;
    KvDbObjectId mAnchor, mStyle;
    std::wstring mDescription;
    std::unique_ptr<QelDbAnchor> mHeldAnchor;
    QelDbOverrideList mOverrides;
    QelMaterialComponents mMaterials;
    bool mDoUpdate = true;
};

namespace qelbase {
/// Registers QelDbObject, QelDbEntity, QelDbDictRecord, QelDbVars, QelDbGeo and the stream classes (idempotent;
/// runs when the library is loaded).
KV_EXPORT void initFrameworkClasses();
/// Removes the classes of these names that the host's class catalogue registered
/// as placeholders (a class without a creation function) before the library
/// that implements them registers the real ones; called once per library, when
/// it is loaded, before its classes' rxInit. A library loaded after the
/// catalogue so supersedes its placeholders instead of aborting with "Class
/// mismatch"; children of a placeholder find the real class when the hierarchy
/// is rebuilt.
KV_EXPORT void supersedePlaceholders(std::initializer_list<const wchar_t*> classNames);
/// Files a 4x4 matrix (16 doubles) and reads it back.
KV_EXPORT void writeMatrix(KvDbDwgFiler* filer, const KvGeMatrix3d& m);
KV_EXPORT void readMatrix(KvDbDwgFiler* filer, KvGeMatrix3d& m);
/// Files a body as its faces (each face's loop points, bridges included) and
/// reads it back (faces re-stitched). An empty body files as 0 faces.
KV_EXPORT void writeBody(KvDbDwgFiler* filer, const Volumod::Body& body);
KV_EXPORT void readBody(KvDbDwgFiler* filer, Volumod::Body& body);
} // namespace qelbase
