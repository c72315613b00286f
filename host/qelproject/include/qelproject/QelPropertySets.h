#pragma once
/// \file Property sets: user-defined data attached to objects and to their
/// styles.
///
/// A property-set definition (QelDbPropertySetDef) is filed by name in the
/// drawing's dictionary "QEL_PROPERTY_SET_DEFS" (QelDictPropertySetDef). It
/// lists the host classes it applies to (empty: all objects), whether it is
/// meant for styles, and its property definitions (name, description, data
/// type, default value, optional data format). A property set (QelDbPropertySet)
/// carries the values of one definition for one object or style; it is filed in
/// the sub-dictionary "QEL_PROPERTY_SETS" of that object's extension dictionary.
/// A property whose set holds no value of its own shows the definition's
/// default. Data formats (QelDbPropertyDataFormat, dictionary
/// "QEL_PROPERTY_DATA_FORMATS") turn values into display texts.
#include <map>
#include <string>
#include <vector>

#include "kvcom/comdef.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDict.h"

/// Data types of a property definition, by their stored codes.
enum class QelPropertyDataType : int {
    kInteger = 0,
    kText = 2,
    kTrueFalse = 3,
    kReal = 4,
};

/// What a property evaluation may consult: made fresh per property by callers
/// that read many (its two arguments are the unit kind, 0 for the drawing's,
/// and whether automatic values are computed).
class KV_EXPORT QelPropertyEvalContext {
public:
    QelPropertyEvalContext(int unitKind, bool computeAutomatic) : mUnitKind(unitKind), mAutomatic(computeAutomatic) {}
    int unitKind() const { return mUnitKind; }
    bool computeAutomatic() const { return mAutomatic; }

private:
    int mUnitKind;
    bool mAutomatic;
};

/// One property of a definition.
struct KV_EXPORT QelPropertyDef {
    std::wstring name;
    /// The second text of a property beside its name (shown next to it in lists).
    std::wstring description;
    QelPropertyDataType dataType = QelPropertyDataType::kText;
    /// The value a set shows while it holds none of its own (VT_EMPTY: none).
    _variant_t defaultValue;
    /// A QelDbPropertyDataFormat, or null for the plain text of the value.
    KvDbObjectId dataFormat;
    /// An automatic property takes its value from the query registry: the query
    /// class (`autoQueryClass`, "QelQuery" + the source class name) answers the
    /// property number `autoSourceId` for objects of `autoSourceClass`.
    bool automatic = false;
    std::wstring autoSourceClass, autoQueryClass;
    int autoSourceId = 0;
    /// The place of the property in lists of the set.
    int displayOrder = 0;
    /// The two switches of a property: read-only, and shown in lists.
    bool readOnly = false;
    bool visible = true;
};

/// A data format: numbers with a fixed number of decimals, optional zero
/// suppression on both sides and a suffix.
class KV_EXPORT QelDbPropertyDataFormat : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbPropertyDataFormat);
    QelDbPropertyDataFormat();
    ~QelDbPropertyDataFormat() override;
    static const wchar_t* dictionaryName();
    /// Files a new format under the name in `db`. 124 null drawing, 24 empty name, 23 taken name.
    [[nodiscard]] static Korv::ErrorStatus create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id);

    int precision() const {
        assertReadEnabled();
        return mPrecision;
    }
    /// 3 outside 0 to 8 decimals.
    [[nodiscard]] Korv::ErrorStatus setPrecision(int decimals);
    /// 1.50 shows as 1.5 (and 2.00 as 2).
    bool suppressTrailingZeros() const {
        assertReadEnabled();
        return mTrailing;
    }
    [[nodiscard]] Korv::ErrorStatus setSuppressTrailingZeros(bool on);
    /// 0.5 shows as .5.
    bool suppressLeadingZeros() const {
        assertReadEnabled();
        return mLeading;
    }
    [[nodiscard]] Korv::ErrorStatus setSuppressLeadingZeros(bool on);
    const std::wstring& suffix() const {
        assertReadEnabled();
        return mSuffix;
    }
    [[nodiscard]] Korv::ErrorStatus setSuffix(const wchar_t* text);

    /// The display text of a value: numbers with the format's decimals (a point
    /// as separator), true/false as 1/0, texts as they are; the suffix follows
    /// every non-empty text. 3 for a variant of another kind.
    [[nodiscard]] Korv::ErrorStatus format(const VARIANT& value, const QelPropertyEvalContext* context,
                                           std::wstring& text) const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mPrecision = 2;
    bool mTrailing = false, mLeading = false;
    std::wstring mSuffix;
};

/// Where an automatic property takes its value for objects of one class: the source's property
/// name, its code and its data name.
struct KV_EXPORT QelAutoPropertySource {
    std::wstring propertyName;
    int code = 0;
    std::wstring dataName;
    bool operator==(const QelAutoPropertySource& o) const {
        return propertyName == o.propertyName && code == o.code && dataName == o.dataName;
    }
};

class KV_EXPORT QelDbPropertySetDef : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbPropertySetDef);
    QelDbPropertySetDef();
    ~QelDbPropertySetDef() override;

    /// Files a new definition under the name in `db` (the dictionary made on
    /// demand). 124 null drawing, 24 empty name, 23 taken name.
    [[nodiscard]] static Korv::ErrorStatus create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id);

    /// Host class names the definition applies to; empty means every object.
    const std::vector<std::wstring>& appliesToFilter() const {
        assertReadEnabled();
        return mAppliesTo;
    }
    [[nodiscard]] Korv::ErrorStatus setAppliesToFilter(const std::vector<std::wstring>& classNames);
    /// Whether the filter holds the class name (letter case ignored).
    bool appliesToClassName(const wchar_t* className) const;
    /// A definition for styles (and block definitions) rather than objects.
    bool isStyleBased() const {
        assertReadEnabled();
        return mStyleBased;
    }
    [[nodiscard]] Korv::ErrorStatus setIsStyleBased(bool styleBased);
    /// The definition applies to objects of the filter's classes (not only to styles).
    bool appliesToObjects() const {
        assertReadEnabled();
        return mAppliesToObjects;
    }
    [[nodiscard]] Korv::ErrorStatus setAppliesToObjects(bool on);
    /// The definition applies to every object whatever the filter (off by default).
    bool appliesToAll() const {
        assertReadEnabled();
        return mAppliesToAll;
    }
    [[nodiscard]] Korv::ErrorStatus setAppliesToAll(bool on);
    /// The source of the automatic property `propertyName` for objects of the class (exact
    /// names); false when it has none there.
    bool autoSource(const wchar_t* propertyName, const wchar_t* className, QelAutoPropertySource& source) const;
    /// Sets it (replacing one the class has). 22 for a property the definition does not have,
    /// 24 for an empty class name.
    [[nodiscard]] Korv::ErrorStatus addAutoSource(const wchar_t* propertyName, const wchar_t* className,
                                                  const QelAutoPropertySource& source);
    /// 22 when the property has no source for the class.
    [[nodiscard]] Korv::ErrorStatus removeAutoSource(const wchar_t* propertyName, const wchar_t* className);
    /// Announces that properties were added: the sets of the definition learn the
    /// new names when next opened. Counts the announcements (not filed).
    void announcePropertyAdded() { ++mAnnounced; }
    int announcements() const { return mAnnounced; }

    int numPropertyDefs() const {
        assertReadEnabled();
        return static_cast<int>(mProps.size());
    }
    /// Null outside the range.
    const QelPropertyDef* propertyDefAt(int index) const;
    /// The first property definition of that name (exact); null when none.
    const QelPropertyDef* propertyDef(const wchar_t* name) const;
    /// Appends a property definition. 24 empty name, 23 a name the definition
    /// has, 3 an unknown data type or a default of a kind that is not stored
    /// (empty, 4-byte integer, 8-byte real, boolean and text are).
    [[nodiscard]] Korv::ErrorStatus addPropertyDef(const QelPropertyDef& def);
    /// 8 outside the range, 24 empty name, 23 a name another property has.
    [[nodiscard]] Korv::ErrorStatus renamePropertyDef(int index, const wchar_t* newName);
    /// The value of a property for an object when its set holds none: the
    /// default, with the data-type code; for an automatic property the query
    /// registry's answer for the object (real numbers), or the default when no
    /// query answers. 22 for an unknown property. `objectPath` and `context` are
    /// accepted and not needed here.
    [[nodiscard]] Korv::ErrorStatus getValue(const wchar_t* propertyName, KvDbObjectId objectId,
                                             const KvDbObjectIdArray& objectPath, const QelPropertyEvalContext* context,
                                             _variant_t& value, QelPropertyDataType& dataType) const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<std::wstring> mAppliesTo;
    bool mStyleBased = false;
    bool mAppliesToObjects = false;
    bool mAppliesToAll = false;
    int mAnnounced = 0;
    std::vector<QelPropertyDef> mProps;
    /// property name -> class name -> source
    std::map<std::wstring, std::map<std::wstring, QelAutoPropertySource>> mSources;
};

/// The property-set definitions of a drawing: "QEL_PROPERTY_SET_DEFS".
class KV_EXPORT QelDictPropertySetDef : public QelDict {
public:
    KV_DECLARE_MEMBERS(QelDictPropertySetDef);
    /// The definitions of `db` (the working drawing when null).
    explicit QelDictPropertySetDef(KvDbDatabase* db = nullptr);
    ~QelDictPropertySetDef() override;
    static const wchar_t* dictionaryName();
};

/// The values of one definition for one object or style.
class KV_EXPORT QelDbPropertySet : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbPropertySet);
    QelDbPropertySet();
    ~QelDbPropertySet() override;
    /// The sub-dictionary of an extension dictionary that holds the sets.
    static const wchar_t* dictionaryName();

    KvDbObjectId propertySetDef() const {
        assertReadEnabled();
        return mDef;
    }
    /// Ties the set to a definition and takes its property names over (no values).
    /// Opens the definition for read: its open status on failure.
    [[nodiscard]] Korv::ErrorStatus setPropertySetDef(KvDbObjectId defId);
    /// The name the definition is filed under. The open status of the
    /// definition, or 22 when it is not in a dictionary.
    [[nodiscard]] Korv::ErrorStatus propertySetDefName(std::wstring& name) const;

    /// Whether the set knows a property of that name (exact), whether or not it holds a value.
    bool knowsProperty(const wchar_t* name) const;
    /// The value the set itself holds for the property: false, `value` unchanged, when it holds none.
    bool storedValue(const wchar_t* name, _variant_t& value) const;
    /// Stores a value. 22 a property the set does not know; 3 a variant of a kind
    /// that is not stored (see QelDbPropertySetDef::addPropertyDef).
    [[nodiscard]] Korv::ErrorStatus setValue(const wchar_t* name, const VARIANT& value);
    /// Drops the set's own value: the property shows the default again.
    [[nodiscard]] Korv::ErrorStatus clearValue(const wchar_t* name);

    // ---- properties by id: the id of a property is its position in the set
    int numProperties() const;
    /// The name of the property `id`; null outside the range.
    const wchar_t* propertyNameAt(int id) const;
    /// The id of the property of that name (exact): 22 when there is none.
    [[nodiscard]] Korv::ErrorStatus propertyIdByName(const wchar_t* name, int& id) const;
    /// The property's value: the set's own, else the definition's default. 8 outside
    /// the range; the definition's open status when the default is needed.
    [[nodiscard]] Korv::ErrorStatus getValueAt(int id, _variant_t& value) const;
    /// The value as text: whole numbers in decimal, real numbers with up to 15
    /// significant digits ("." as separator), true/false as 1/0, texts as they are,
    /// no value as "".
    [[nodiscard]] Korv::ErrorStatus getValueTextAt(int id, std::wstring& text) const;
    /// 8 outside the range, 3 a variant of a kind that is not stored.
    [[nodiscard]] Korv::ErrorStatus setValueAt(int id, const VARIANT& value);
    /// Stores the text as a value of the property definition's data type: 3 when the
    /// text is no number of that type (nothing changes), 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus setValueFromText(int id, const wchar_t* text);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    struct Item {
        std::wstring name;
        bool hasValue = false;
        _variant_t value;
    };
    const Item* find(const wchar_t* name) const;
    KvDbObjectId mDef;
    std::vector<Item> mItems;
};

namespace qelproject {
/// Attaches a new set of the definition to an object (a style too) open for
/// write: its extension dictionary and the sub-dictionary are made on demand.
/// 3 null object, 34 object not in a drawing, 23 the object carries a set of
/// that definition already, else the definition's open status.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus attachPropertySet(KvDbObject* object, KvDbObjectId defId,
                                                            KvDbObjectId& setId);
/// The sets attached to an object (open for read), in key order; empty when it has none.
KV_EXPORT KvDbObjectIdArray propertySetsOf(const KvDbObject* object);
/// The drawing's standard property data format "Standard", made on demand. 124 null drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus standardDataFormat(KvDbDatabase* db, KvDbObjectId& id);
/// The data type of a value kind of the modules' records (0 whole number, 1 real
/// number, 2 text); false for another kind.
KV_EXPORT bool dataTypeOfValueKind(int kind, QelPropertyDataType& type);
/// Registers the classes (idempotent; runs when the library is loaded).
KV_EXPORT void initPropertySetClasses();
} // namespace qelproject
