// Level data exchanged with host display properties: components and custom
// blocks read from them, and written back with the custom item lists rebuilt.
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

namespace {

template <class Record, class Host>
Record* readAs(const std::wstring& name, const QelDispComp* comp) {
    auto* r = new Record(name.c_str());
    *r = *static_cast<const Host*>(comp);
    return r;
}

void removeAllCustomBlocks(QelDbDispProps* props) {
    for (int i = props->numCustomBlocks() - 1; i >= 0; --i) (void)props->removeCustomBlockAt(i);
}

// Adds a block filled from a record; a block the properties refuse is not kept.
// The new block carries the name of the custom block it comes from, so that it is
// read back under the same name.
template <class HostBlock, class Record>
void addBlock(QelDbDispProps* props, const Record& record) {
    auto* block = new HostBlock(record.name() ? record.name() : L"");
    (void)record.setDispComp(*block);
    if (props->addCustomBlock(block) != Korv::eOk) delete block;
}

} // namespace

Korv::ErrorStatus QzDbPropsData::getData(QelDbDispProps* props) {
    if (!props) return Korv::eNothingThere;
    for (INT_PTR i = mComps.GetSize() - 1; i >= 0; --i) delete mComps[i];
    mComps.RemoveAll();
    deleteCustomBlocks();
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    props->getDisplayComponents(names, comps);
    for (size_t i = 0; i < comps.size(); ++i) {
        const QelDispComp* c = comps[i];
        if (!c || !c->isKindOf(QelDispComp::desc())) continue;
        const std::wstring& name = names[i];
        KvRxClass* cls = c->isA();
        if (cls == QelDispComp::desc()) mComps.Add(readAs<QzDispCompData, QelDispComp>(name, c));
        else if (cls == QelDispCompEnt::desc()) mComps.Add(readAs<QzDispCompEntData, QelDispCompEnt>(name, c));
        else if (cls == QelDispCompHatch::desc()) mComps.Add(readAs<QzDispCompHatchData, QelDispCompHatch>(name, c));
        else if (cls == QelCustomOpeningBlock::desc())
            addCustomBlockData(readAs<QzDispCompCustomOpeningBlockData, QelCustomOpeningBlock>(name, c));
        else if (cls == QelCustomOpenFillerBlock::desc())
            addCustomBlockData(readAs<QzDispCompCustomOpenFillerBlockData, QelCustomOpenFillerBlock>(name, c));
        else if (cls == QelCustomWindowBlock::desc())
            addCustomBlockData(readAs<QzDispCompCustomWindowBlockData, QelCustomWindowBlock>(name, c));
        else if (cls == QelWindowMuntinsBlock::desc())
            mComps.Add(readAs<QzDispCompWindowMuntinsBlockData, QelWindowMuntinsBlock>(name, c));
        else {
            if (cls == QelCustomMemberBlock::desc())
                addCustomBlockData(readAs<QzDispCompCustomMemberBlockData, QelCustomMemberBlock>(name, c));
            if (ZevaIfAreas* areas = queryIfAreas())
                if (QzDispCompData* field = areas->getFieldCompData(c, name.c_str())) mComps.Add(field);
        }
    }
    if (mOther) mOther->getData(props);
    return Korv::eOk;
}

void QzDbPropsData::removeCustomData(QelDbDispProps*& props) const {
    if (auto* window = QelDbDispPropsWindow::cast(props))
        for (int i = window->numMuntinsBlocks() - 1; i >= 0; --i) (void)window->removeMuntinsBlockAt(i);
    // Opening, member and the further kinds all keep their blocks in one list.
    if (props->holdsCustomBlocks()) removeAllCustomBlocks(props);
}

void QzDbPropsData::applyCustomData(QelDbDispProps*& props) const {
    if (QelDbDispPropsOpeningBase::cast(props)) {
        for (INT_PTR b = 0; b < mBlocks.GetSize(); ++b)
            for (INT_PTR i = 0; i < mBlocks[b]->components.GetSize(); ++i) {
                const QzDispCompData* c = mBlocks[b]->components[i];
                switch (c->compType()) {
                case QzDispCompData::kCustomOpeningBlock:
                    if (auto* r = dynamic_cast<const QzDispCompCustomOpeningBlockData*>(c))
                        addBlock<QelCustomOpeningBlock>(props, *r);
                    break;
                case QzDispCompData::kCustomOpenFillerBlock:
                    if (auto* r = dynamic_cast<const QzDispCompCustomOpenFillerBlockData*>(c))
                        addBlock<QelCustomOpenFillerBlock>(props, *r);
                    break;
                case QzDispCompData::kCustomWindowBlock:
                    if (auto* r = dynamic_cast<const QzDispCompCustomWindowBlockData*>(c))
                        addBlock<QelCustomWindowBlock>(props, *r);
                    break;
                default: break;
                }
            }
        if (auto* window = QelDbDispPropsWindow::cast(props))
            for (INT_PTR i = 0; i < mComps.GetSize(); ++i)
                if (auto* r = dynamic_cast<const QzDispCompWindowMuntinsBlockData*>(mComps[i])) {
                    auto* block = new QelWindowMuntinsBlock(r->name() ? r->name() : L"");
                    (void)r->setDispComp(*block);
                    if (window->addMuntinsBlock(block) != Korv::eOk) delete block;
                }
        return;
    }
    if (QelsDbDispPropsMember::cast(props)) {
        for (INT_PTR b = 0; b < mBlocks.GetSize(); ++b)
            for (INT_PTR i = 0; i < mBlocks[b]->components.GetSize(); ++i)
                if (auto* r = dynamic_cast<const QzDispCompCustomMemberBlockData*>(mBlocks[b]->components[i]))
                    addBlock<QelCustomMemberBlock>(props, *r);
    }
}

Korv::ErrorStatus QzDbPropsData::applyData(QelDbDispProps* props) const {
    if (!props) return Korv::eNothingThere;
    if (mComps.GetSize() == 0 && mBlocks.GetSize() == 0 && !mOther) return Korv::eOk;
    if (!props->isWriteEnabled()) {
        Korv::ErrorStatus es = props->upgradeOpen();
        if (es != Korv::eOk) return es;
    }
    removeCustomData(props);
    applyCustomData(props);
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    props->getDisplayComponents(names, comps);
    bool memberPlan = props->isA() == QelsDbDispPropsMemberPlan::desc();
    for (size_t i = 0; i < comps.size(); ++i) {
        QzDispCompData* copy = data(names[i].c_str(), 0);
        if (!copy && memberPlan) {
            size_t cut = names[i].find(L" (");
            if (cut != std::wstring::npos) copy = data(names[i].substr(0, cut).c_str(), 0);
        }
        if (!copy) continue;
        QelDispComp* c = comps[i];
        if (!c || !c->isKindOf(QelDispComp::desc())) {
            delete copy;
            continue;
        }
        KvRxClass* cls = c->isA();
        // The results of the single writes are not examined: each component on its own.
        if (cls == QelDispComp::desc()) {
            (void)copy->setDispComp(*c);
        } else if (cls == QelDispCompEnt::desc()) {
            if (auto* r = dynamic_cast<QzDispCompEntData*>(copy))
                (void)r->setDispComp(*static_cast<QelDispCompEnt*>(c));
        } else if (cls == QelDispCompHatch::desc()) {
            if (auto* r = dynamic_cast<QzDispCompHatchData*>(copy))
                (void)r->setDispComp(*static_cast<QelDispCompHatch*>(c));
        } else if (ZevaIfAreas* areas = queryIfAreas()) {
            areas->setDispCompData(c, copy);
        }
        delete copy;
    }
    if (mOther) mOther->applyData(props);
    return Korv::eOk;
}
