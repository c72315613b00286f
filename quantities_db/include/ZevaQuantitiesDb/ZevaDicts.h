#pragma once
/// \file The module's nine style and record dictionaries: each ties a key of
/// the named-objects dictionary to the class of its records and hands out the
/// identifier of its standard entry. Objects are transient: construct on a
/// drawing, use, destroy.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "qelbase/QelDict.h"

#define ZQ_DICT_CLASS(CLASS_NAME, GETTER, OVERRIDES_HOOK)                                                              \
    class ZEVA_QNTDB_API CLASS_NAME : public QelDict {                                                                 \
    public:                                                                                                            \
        ZQ_DECLARE_MEMBERS(CLASS_NAME);                                                                                \
        static const wchar_t* dictionaryKey();                                                                         \
        explicit CLASS_NAME(KvDbDatabase* db);                                                                         \
        CLASS_NAME(const CLASS_NAME&) = default;                                                                       \
        CLASS_NAME& operator=(const CLASS_NAME&) = default;                                                            \
        ~CLASS_NAME() override;                                                                                        \
        /** The standard entry of the drawing's dictionary (made with the dictionary when */                           \
        /** missing); null when the dictionary cannot be opened. */                                                    \
        static KvDbObjectId GETTER(KvDbDatabase* db);                                                                  \
        OVERRIDES_HOOK                                                                                                 \
    }

#define ZQ_DICT_HOOK [[nodiscard]] Korv::ErrorStatus ensureStandardEntries(KvDbDictionary* dict) override;
#define ZQ_DICT_NO_HOOK
/// The standard entry made on demand carries the record's standard values.
#define ZQ_DICT_INIT_HOOK [[nodiscard]] Korv::ErrorStatus initStandardEntry(QelDbDictRecord* record) override;

ZQ_DICT_CLASS(ZevaDictAreaRoomStyle, getStandardStyle, ZQ_DICT_HOOK);
ZQ_DICT_CLASS(ZevaDictAreaRoomGroupStyle, getStandardStyle, ZQ_DICT_HOOK);
ZQ_DICT_CLASS(ZevaDictAreaFloorStyle, getStandardStyle, ZQ_DICT_HOOK);
ZQ_DICT_CLASS(ZevaDictAreaRoom, getStandardRecord, ZQ_DICT_NO_HOOK);
ZQ_DICT_CLASS(ZevaDictQntBpCalculation, getStandardStyle, ZQ_DICT_NO_HOOK);
ZQ_DICT_CLASS(ZevaDictBuildPartsRange, getStandardStyle, ZQ_DICT_NO_HOOK);
ZQ_DICT_CLASS(ZevaDictRoomCalculation, getStandardStyle, ZQ_DICT_NO_HOOK);
ZQ_DICT_CLASS(ZevaDictRoomRange, getStandardStyle, ZQ_DICT_INIT_HOOK);
ZQ_DICT_CLASS(ZevaDictSelection, getStandardStyle, ZQ_DICT_NO_HOOK);
