// The material display manager and its own display-properties manager.
#include "ZevaBaseDb/QzDbMaterialDisplayManager.h"

#include "QzDbDispPropsManagerImp.h"
#include "ZevaBaseDb/QzDbOtherData.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qeldisplay/QelDbDispRep.h"

std::unique_ptr<QzDbMaterialDisplayManager> QzDbMaterialDisplayManager::mInstance;
std::unique_ptr<QzDbDispPropsManager> QzDbMaterialDisplayManager::mBaseInstance;

QzDbMaterialDisplayManager::~QzDbMaterialDisplayManager() = default;

namespace {

// Gives every level below a view node without other data fresh material data.
void attachToLevels(QzDbTree* view) {
    for (INT_PTR i = 0; i < view->children().GetSize(); ++i) {
        auto* level = dynamic_cast<QzDbTree*>(view->children()[i]);
        if (level == nullptr) continue;
        QzDispPropsVisitor visitor;
        level->accept(visitor);
        QzDbPropsData* data = visitor.displayProps();
        if (data && !data->hasOtherData()) data->setOtherData(QzDbDispPropsMaterialOther());
    }
}

class QzDbMaterialDisplayManagerImp : public QzDbMaterialDisplayManager {
public:
    Korv::ErrorStatus applyToMaterialDef(KvDbObject*& materialDef) override {
        QzDbDispPropsManager& base = baseInstance();
        Korv::ErrorStatus last = Korv::eOk;
        try {
            (void)base.applySystemDefaults(false); // the definition's own levels below decide the result
            last = base.applyToStyle(QelDbMaterialDef::desc(), materialDef, false);
        } catch (...) {
            // A host failure ends the write-back with the status of the last finished step.
        }
        return last;
    }

    Korv::ErrorStatus readMaterialDefs() override {
        QzDbDispPropsManager& base = baseInstance();
        QzDbTree* classNode = nullptr;
        Korv::ErrorStatus es = base.readClassFromDwg(QelDbMaterialDef::desc(), classNode, false);
        if (es != Korv::eOk) return es;
        if (attachToClass(classNode) == Korv::eOk)
            (void)base.readClassFromDwg(QelDbMaterialDef::desc(), classNode, false); // refills the attached data
        return Korv::eOk;
    }

    bool attachMaterialData(const wchar_t* viewName) override {
        if (viewName == nullptr) return false;
        int64_t index = -1;
        QzDbTree* view = baseInstance().findCurrentView(CString(viewName), index);
        if (view == nullptr) return false;
        QzDispViewVisitor visitor;
        view->accept(visitor);
        QzDbViewData* data = visitor.view();
        if (data == nullptr || data->viewClass() == nullptr ||
            !data->viewClass()->isDerivedFrom(QelDbDispRepMaterial::desc()))
            return false;
        attachToLevels(view);
        return view->children().GetSize() > 0;
    }

private:
    static Korv::ErrorStatus attachToClass(QzDbTree* classNode) {
        if (classNode == nullptr) return Korv::eBadInput;
        for (INT_PTR i = 0; i < classNode->children().GetSize(); ++i) {
            auto* view = dynamic_cast<QzDbTree*>(classNode->children()[i]);
            if (view == nullptr) continue;
            QzDispViewVisitor visitor;
            view->accept(visitor);
            if (visitor.view()) attachToLevels(view);
        }
        return Korv::eOk;
    }
};

} // namespace

QzDbMaterialDisplayManager& QzDbMaterialDisplayManager::instance() {
    if (!mInstance) mInstance.reset(new QzDbMaterialDisplayManagerImp());
    return *mInstance;
}

QzDbDispPropsManager& QzDbMaterialDisplayManager::baseInstance() {
    if (!mBaseInstance) mBaseInstance.reset(new QzDbDispPropsManagerImp());
    return *mBaseInstance;
}
