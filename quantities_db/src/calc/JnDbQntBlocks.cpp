/// \file The calculators of plain drawing content: block references, multi-view block
/// references and 2D curves. No adapter is involved: names, attribute texts, lengths,
/// areas and the detail-component texts are read from the host objects themselves.
#include <memory>

#include "core/ZevaQntSupportFiles.h"
#include "PartTake.h"
#include "ZevaBaseDb/JnDbDtlCompManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMvBlock.h"

using zq::calc::PartRule;
using zq::calc::takeObjects;

namespace {

constexpr unsigned kMvBlockText = 8060;
constexpr uint64_t kDescriptionBit = 0x8;
constexpr uint64_t kDetailComponentBit = 0x2000000;
constexpr uint64_t kAttributesBit = 0x4000000;

// The drawing's length precision for the detail-component texts.
double lengthPrecisionOfDrawing() {
    double precision = 0.01;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        precision = vars->lengthPrecision();
        vars->close();
    }
    return precision;
}

// Appends a line feed and the text.
void appendLine(CString& text, const wchar_t* line) {
    text += L"\n";
    text += line != nullptr ? line : L"";
}

// Line feeds inside a block's attribute value become spaces: one value, one line.
CString oneLine(const wchar_t* text) {
    CString value(text != nullptr ? text : L"");
    value.Replace(L"\n", L" ");
    return value;
}

// Drops the leading line feed of the three texts once there is a tag.
void dropLeadingFeed(CString& tags, CString& prompts, CString& values) {
    if (tags.IsEmpty()) return;
    tags = tags.Mid(1);
    prompts = prompts.Mid(1);
    values = values.Mid(1);
}

// The name under which a dictionary record (a multi-view block definition) is filed.
CString dictionaryNameOf(const KvDbObject* record) {
    KvDbDictionary* owner = nullptr;
    if (record == nullptr || kvdbOpenObject(owner, record->ownerId(), KvDb::kForRead) != Korv::eOk) return CString();
    std::wstring name;
    const Korv::ErrorStatus es = owner->nameAt(record->objectId(), name);
    owner->close();
    return es == Korv::eOk ? CString(name.c_str()) : CString();
}

} // namespace

Korv::ErrorStatus getSymbolTableRecordName(const KvDbSymbolTableRecord* record, wchar_t*& name) {
    name = nullptr;
    if (record == nullptr) return Korv::eBadInput;
    return record->getName(name);
}

// ---- 2D elements ---------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculate2dElementQuantities(EntityList& entities,
                                                                             QzArray<QzDbObjectId>& ids,
                                                                             uint64_t& word1, uint64_t& word2,
                                                                             QzArray<QzQntEntityData>& records) {
    if (KvDbCurve::desc() == nullptr) return Korv::eNotApplicable;
    struct Kind {
        KvRxClass* cls;
        unsigned kind;
        unsigned text;
    };
    const Kind kinds[] = {{KvDbLine::desc(), 0, 8145},   {KvDbPolyline::desc(), 1, 8144},
                          {KvDbArc::desc(), 2, 8146},    {KvDbSpline::desc(), 3, 8147},
                          {KvDbCircle::desc(), 4, 8148}, {KvDbEllipse::desc(), 5, 8149}};
    const bool detail = (word1 & kDetailComponentBit) != 0 && dtlCompManager != nullptr;
    const double precision = detail ? lengthPrecisionOfDrawing() : 0.0;

    // One rule per kind, so the description and the kind travel with the object.
    PartRule rules[6];
    for (int k = 0; k < 6; ++k) {
        const Kind kind = kinds[k];
        const CString text = qnt::moduleCString(kind.text);
        PartRule& rule = rules[k];
        rule.typeCode = QzQntEntityType::k2dElement;
        rule.describe = [text](KvDbEntity*) { return text; };
        rule.measure = [this, kind, text, detail, precision](KvDbEntity* e, const QzDbObjectId&,
                                                             QzQuantitiesData*& out) {
            auto record = std::make_unique<QzQnt2dElementsData>();
            const KvDbCurve* curve = static_cast<KvDbCurve*>(e);
            record->kind = kind.kind;
            double end = 0.0, length = 0.0, area = 0.0;
            if (curve->getEndParam(end) == Korv::eOk && curve->getDistAtParam(end, length) == Korv::eOk)
                record->length = length;
            if (curve->isClosed() && curve->getArea(area) == Korv::eOk) record->area = area;
            if (detail)
                dtlCompManager->getDetailComponentTexts(e, record->dtlCompName, record->dtlCompValue, precision);
            record->description = text;
            out = record.release();
            return Korv::eOk;
        };
    }
    return takeObjects(*this, entities, ids, word1, word2, records, [&](KvDbEntity* e) -> const PartRule* {
        for (int k = 0; k < 6; ++k)
            if (kinds[k].cls != nullptr && e->isA() == kinds[k].cls) return &rules[k];
        return nullptr;
    });
}

// ---- blocks ------------------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntCalculationManagerImp::collectBlockAttributes(const KvDbBlockReference* reference,
                                                                       CString& tags, CString& prompts,
                                                                       CString& values) {
    if (reference == nullptr) return Korv::eBadInput;
    KvDbBlockTableRecord* block = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(block, reference->blockTableRecord(), KvDb::kForRead); es != Korv::eOk)
        return es;
    if (block->xrefStatus() != 0) {
        block->close();
        return Korv::eOk;
    }
    const KvDbObjectIdArray contents = block->entityIds();
    block->close();
    for (int i = 0; i < contents.length(); ++i) {
        KvDbAttributeDefinition* definition = nullptr;
        if (kvdbOpenObject(definition, contents[i], KvDb::kForRead) != Korv::eOk) continue;
        appendLine(prompts, definition->promptConst());
        if (definition->isConstant()) {
            appendLine(tags, definition->tagConst());
            values += L"\n";
            values += oneLine(definition->textStringConst());
        }
        definition->close();
    }
    std::unique_ptr<KvDbObjectIterator> it(reference->attributeIterator());
    for (it != nullptr ? it->start() : void(); it != nullptr && !it->done(); it->step()) {
        KvDbAttribute* attribute = nullptr;
        if (kvdbOpenObject(attribute, it->objectId(), KvDb::kForRead) != Korv::eOk) continue;
        appendLine(tags, attribute->tagConst());
        values += L"\n";
        values += oneLine(attribute->textStringConst());
        attribute->close();
    }
    dropLeadingFeed(tags, prompts, values);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateBlockQuantities(EntityList& entities,
                                                                         QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                                         uint64_t& word2,
                                                                         QzArray<QzQntEntityData>& records) {
    KvRxClass* referenceClass = KvDbBlockReference::desc();
    if (referenceClass == nullptr) return Korv::eNotApplicable;
    // Only the blocks this call appends are looked back at for detail-component texts.
    const INT_PTR firstOwn = records.GetSize();
    const bool detail = (word1 & kDetailComponentBit) != 0 && dtlCompManager != nullptr;
    const double precision = detail ? lengthPrecisionOfDrawing() : 0.0;

    // The name of the current reference's definition, read by the test that picks the rule.
    CString name;
    PartRule rule;
    rule.typeCode = QzQntEntityType::kBlock;
    rule.describe = [&name](KvDbEntity*) { return name; };
    rule.measure = [&](KvDbEntity* e, const QzDbObjectId&, QzQuantitiesData*& out) {
        auto record = std::make_unique<QzQntBlockData>();
        auto* reference = static_cast<KvDbBlockReference*>(e);
        if (detail) {
            bool reused = false;
            for (INT_PTR i = firstOwn; i < records.GetSize() && !reused; ++i) {
                const QzQntEntityData& earlier = records[i];
                if (earlier.type() != QzQntEntityType::kBlock || earlier.description() != name) continue;
                if (const auto* data = dynamic_cast<const QzQntBlockData*>(earlier.quantities())) {
                    record->dtlCompName = data->dtlCompName;
                    record->dtlCompValue = data->dtlCompValue;
                    reused = true;
                }
            }
            if (!reused)
                dtlCompManager->getDetailComponentTexts(reference, record->dtlCompName, record->dtlCompValue,
                                                        precision);
        }
        if ((word1 & kAttributesBit) != 0)
            (void)collectBlockAttributes(reference, record->attTags, record->attPrompts, record->attValues);
        record->description = name;
        out = record.release();
        return Korv::eOk;
    };
    return takeObjects(*this, entities, ids, word1, word2, records, [&](KvDbEntity* e) -> const PartRule* {
        if (e->isA() != referenceClass) return nullptr;
        // A reference whose definition does not open stays for a later calculator.
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, static_cast<KvDbBlockReference*>(e)->blockTableRecord(), KvDb::kForRead) != Korv::eOk)
            return nullptr;
        wchar_t* text = nullptr;
        name = getSymbolTableRecordName(block, text) == Korv::eOk ? CString(text) : CString();
        kvutDelString(text);
        block->close();
        return &rule;
    });
}

// ---- multi-view blocks ------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntCalculationManagerImp::collectMvBlockAttributes(const QelDbMvBlockRef* reference,
                                                                         CString& tags, CString& prompts,
                                                                         CString& values) {
    if (reference == nullptr) return Korv::eOk;
    for (int c = 0; c < reference->numAttributeContainers(); ++c) {
        for (int i = 0; i < reference->numAttributes(c); ++i) {
            std::wstring tag, prompt;
            const KvDbAttribute* attribute = nullptr;
            if (reference->getAttribute(c, i, tag, prompt, attribute) != Korv::eOk) continue;
            appendLine(prompts, prompt.c_str());
            if (attribute == nullptr) continue;
            appendLine(tags, attribute->tagConst());
            // Multi-view block values keep their line feeds.
            appendLine(values, attribute->textStringConst());
        }
    }
    dropLeadingFeed(tags, prompts, values);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateMvBlockQuantities(EntityList& entities,
                                                                           QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                                           uint64_t& word2,
                                                                           QzArray<QzQntEntityData>& records) {
    KvRxClass* referenceClass = QelDbMvBlockRef::desc();
    if (referenceClass == nullptr) return Korv::eNotApplicable;
    const CString standard = qnt::moduleCString(kMvBlockText);
    // The description of the current reference: its definition's, or text 8060 when that
    // is empty or the definition does not open (not the block before it).
    CString description;
    PartRule rule;
    rule.typeCode = QzQntEntityType::kMvBlock;
    rule.describe = [&description](KvDbEntity*) { return description; };
    rule.measure = [&](KvDbEntity* e, const QzDbObjectId&, QzQuantitiesData*& out) {
        auto record = std::make_unique<QzQntMVBlockData>();
        auto* reference = static_cast<QelDbMvBlockRef*>(e);
        if ((word1 & kAttributesBit) != 0 && reference->hasAttributes())
            (void)collectMvBlockAttributes(reference, record->attTags, record->attPrompts, record->attValues);
        QelDbMvBlockDef* definition = nullptr;
        if (kvdbOpenObject(definition, reference->definitionId(), KvDb::kForRead) == Korv::eOk) {
            const CString text(definition->description().c_str());
            if ((word1 & kDescriptionBit) != 0) record->description = text;
            record->styleName = dictionaryNameOf(definition);
            definition->close();
        }
        out = record.release();
        return Korv::eOk;
    };
    return takeObjects(*this, entities, ids, word1, word2, records, [&](KvDbEntity* e) -> const PartRule* {
        if (e->isA() != referenceClass) return nullptr;
        description = standard;
        QelDbMvBlockDef* definition = nullptr;
        if (kvdbOpenObject(definition, static_cast<QelDbMvBlockRef*>(e)->definitionId(), KvDb::kForRead) == Korv::eOk) {
            if (!definition->description().empty()) description = CString(definition->description().c_str());
            definition->close();
        }
        return &rule;
    });
}
