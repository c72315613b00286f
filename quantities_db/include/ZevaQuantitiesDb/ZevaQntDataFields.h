#pragma once
/// \file Accessor pairs of the module's plain data records. ZQ_DATA_FIELD's
/// setter stores and always marks its bit in the record's modified mask;
/// ZQ_DATA_PLAIN's only stores.

#define ZQ_DATA_FIELD(TYPE, GETTER, SETTER, MEMBER, BIT)                                                               \
    const TYPE& GETTER() const { return MEMBER; }                                                                      \
    void SETTER(const TYPE& v) {                                                                                       \
        MEMBER = v;                                                                                                    \
        modifyState(BIT, true);                                                                                        \
    }
#define ZQ_DATA_PLAIN(TYPE, GETTER, SETTER, MEMBER)                                                                    \
    TYPE GETTER() const { return MEMBER; }                                                                             \
    void SETTER(TYPE v) { MEMBER = v; }

/// Out-of-line accessor pair of a stored object: the getter needs the object
/// open for read; the setter opens it for write with undo recording and
/// notification, then stores.
#define ZQ_OBJECT_FIELD(CLASS_NAME, TYPE, GETTER, SETTER, MEMBER)                                                      \
    TYPE CLASS_NAME::GETTER() const {                                                                                  \
        assertReadEnabled();                                                                                           \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void CLASS_NAME::SETTER(TYPE v) {                                                                                  \
        assertWriteEnabled(true, true);                                                                                \
        MEMBER = v;                                                                                                    \
    }
