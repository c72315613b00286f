#pragma once
/// \file Room-book styles of the space objects: records of the dictionary
/// "QEL_ROOMBOOK_STYLES" with the standard style "Standard". A style filed by
/// a newer release of the space objects comes in a second form; the plain open
/// answers 250 for it and the second open operation opens both forms.
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDict.h"

class KV_EXPORT QelDbRoomBookStyle : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbRoomBookStyle);
    QelDbRoomBookStyle();
    ~QelDbRoomBookStyle() override;
    static const wchar_t* dictionaryName() { return L"QEL_ROOMBOOK_STYLES"; }
    static const wchar_t* standardStyleName() { return QelDict::standardEntryName(); }

    /// Opens a style of the first form: 16 for a null identifier, 46 for
    /// another class, 250 for a style of the second form (closed again).
    [[nodiscard]] static Korv::ErrorStatus open(QelDbRoomBookStyle*& out, KvDbObjectId id, KvDb::OpenMode mode);
    /// Opens a style of either form.
    [[nodiscard]] static Korv::ErrorStatus openSecondForm(QelDbRoomBookStyle*& out, KvDbObjectId id,
                                                          KvDb::OpenMode mode);
    bool isSecondForm() const {
        assertReadEnabled();
        return mSecondForm;
    }
    [[nodiscard]] Korv::ErrorStatus setSecondForm(bool on);
    /// Copies description and form of another room-book style (3 for another class).
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    bool mSecondForm = false;
};

namespace qelarch {
/// The room-book style dictionary of a drawing, with its standard style.
KV_EXPORT QelDict roomBookStyleDictionary(KvDbDatabase* db);
} // namespace qelarch
