#pragma once
/// \file QelDbVars: the base of per-drawing framework settings objects.
///
/// A settings object lives under a key of the drawing's "QEL_VARS" dictionary.
/// When one is created for a drawing, the framework first initialises the base
/// for that drawing (initForDrawing) and then asks the object for its standard
/// values (setToStandard); a derived class overrides setToStandard and files
/// its own fields after the base's (its dwgInFields/dwgOutFields call the
/// base's first).
///
/// The base files its own version, the linear unit of the drawing when the
/// object was made (the unit the derived class's lengths are in) and the
/// release that made it. An object filed by a newer version of the base is
/// read as a proxy (status 301), which keeps a newer drawing's settings intact.
#include <string>

#include "qelbase/QelDbGeo.h"

class KV_EXPORT QelDbVars : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbVars);
    QelDbVars();
    ~QelDbVars() override;

    /// The framework base's initialisation of a new settings object for `db`:
    /// records the drawing's linear unit and the running release. eNoDrawing
    /// (124) without a drawing. Needs a write open once the object is in a drawing.
    [[nodiscard]] Korv::ErrorStatus initForDrawing(KvDbDatabase* db);
    /// Sets the standard values of the class for `db`. The base has no values
    /// of its own and answers eOk; derived classes set theirs.
    [[nodiscard]] virtual Korv::ErrorStatus setToStandard(KvDbDatabase* db);

    /// The QelUnit code of the drawing's linear unit when the object was made
    /// (kNoUnit before initForDrawing).
    int linearUnit() const;
    /// The release that made the object ("" before initForDrawing).
    const std::wstring& createdByRelease() const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    /// The id of the settings object under `key` of the drawing's "QEL_VARS"
    /// dictionary. With `create`, a missing dictionary or object is made (`make`
    /// gives the new object, initialised for the drawing and set to its standard
    /// values); without, a missing one answers 22 (key absent).
    [[nodiscard]] static Korv::ErrorStatus findOrCreateVars(KvDbDatabase* db, const wchar_t* key, QelDbVars* (*make)(),
                                                            KvDbObjectId& id, bool create);
    /// Opens the settings object of class T under `key` (made with `create`): 124 null
    /// drawing, else the look-up's or the open's status; `object` is null on failure.
    template <class T>
    [[nodiscard]] static Korv::ErrorStatus openVars(KvDbDatabase* db, const wchar_t* key, T*& object,
                                                    KvDb::OpenMode mode, bool create) {
        object = nullptr;
        if (!db) return Korv::eNoDrawing;
        KvDbObjectId id;
        if (Korv::ErrorStatus es = findOrCreateVars(
                db, key, [] { return static_cast<QelDbVars*>(new T); }, id, create);
            es != Korv::eOk)
            return es;
        return kvdbOpenObject(object, id, mode);
    }

private:
    int mLinearUnit = 0;
    std::wstring mCreatedBy;
};
