// Scene files: parsing and building the objects they describe.
#include "kvmksample/SampleScene.h"
#include "SceneParts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbMaterial.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelOpenShape.h"
#include "qelarch/QelWallRoofLine.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeFaceting.h"
#include "qelprofile/QelGeRing.h"

namespace kvsample {

namespace {

// Model space stays open for write while objects are appended one after the
// other (opening it snapshots its whole entity list, so one open per object
// would make building quadratic); it is closed before other objects are opened.
class ModelSpace {
public:
    explicit ModelSpace(KvDbDatabase* db) : mDb(db) {}
    ~ModelSpace() { close(); }
    [[nodiscard]] Korv::ErrorStatus append(KvDbEntity* e, KvDbObjectId& id) {
        if (!mMs) {
            Korv::ErrorStatus es = kvdbOpenObject(mMs, mDb->modelSpaceId(), KvDb::kForWrite);
            if (es != Korv::eOk) {
                mMs = nullptr;
                return es;
            }
        }
        return mMs->appendKvDbEntity(id, e);
    }
    void close() {
        if (mMs) mMs->close();
        mMs = nullptr;
    }

private:
    KvDbDatabase* mDb;
    KvDbBlockTableRecord* mMs = nullptr;
};

// No length or coordinate of a scene is larger than this (drawing units: 10 km
// in millimetres); a larger one is a typing error, not a building.
constexpr double kMaxSceneNumber = 1e7;

std::string tooLargeText(const std::string& tok) { return "the number " + tok + " is beyond the limit of 10000000"; }

// The counter-clockwise ring through the corners from v[from] on, each (x, y) followed by the bulge of
// the side that starts there.
QelGeRing* ringOfCorners(const std::vector<double>& v, size_t from) {
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    for (size_t i = from; i + 2 < v.size(); i += 3) {
        pts.append(KvGePoint2d(v[i], v[i + 1]));
        bulges.append(v[i + 2]);
    }
    auto* ring = new QelGeRing(pts, bulges);
    ring->setOrientation(true);
    return ring;
}

// Reads the remaining words as numbers; false with `why` at the first word that
// is no number or is beyond the limit.
bool readNumbers(std::istringstream& in, std::vector<double>& out, std::string& why) {
    std::string tok;
    while (in >> tok) {
        char* end = nullptr;
        double v = std::strtod(tok.c_str(), &end);
        if (end == tok.c_str() || *end != 0 || !std::isfinite(v)) {
            why = "not a number";
            return false;
        }
        if (std::fabs(v) > kMaxSceneNumber) {
            why = tooLargeText(tok);
            return false;
        }
        out.push_back(v);
    }
    return true;
}

// Splits "NAME=VALUE" words; false when a word has no "=" or an empty side.
bool readPairs(std::istringstream& in, std::vector<std::pair<std::wstring, std::wstring>>& out) {
    std::string word;
    while (in >> word) {
        const std::string::size_type eq = word.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == word.size()) return false;
        out.emplace_back(kv::fromUtf8(word.substr(0, eq)), kv::fromUtf8(word.substr(eq + 1)));
    }
    return true;
}

// A layer key style with keys KEY=layer (colour 7, linetype Continuous).
[[nodiscard]] Korv::ErrorStatus addKeyStyle(KvDbDatabase* db, const std::wstring& name,
                                            const std::vector<std::pair<std::wstring, std::wstring>>& keys) {
    auto* style = new QelDbLayerKeyStyle;
    for (const auto& [key, layer] : keys) {
        QelLayerKey k;
        Korv::ErrorStatus es = k.setName(key.c_str());
        if (es == Korv::eOk) es = k.setLayerName(layer.c_str());
        if (es == Korv::eOk) es = style->addKey(k);
        if (es != Korv::eOk) {
            delete style;
            return es;
        }
    }
    KvDbObjectId id;
    QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db);
    Korv::ErrorStatus es = dict.addNewRecord(name.c_str(), style, id);
    if (es != Korv::eOk) delete style;
    return es;
}

// Splits a component's "material[:size]" value; false for a size that is not a number of
// at least 0 (`size` stays -1 without one).
bool readLayer(const std::wstring& value, std::wstring& material, double& size) {
    const std::wstring::size_type colon = value.find(L':');
    material = value.substr(0, colon);
    size = -1;
    if (colon == std::wstring::npos) return !material.empty();
    const std::string number = kv::toUtf8(value.substr(colon + 1));
    char* end = nullptr;
    size = std::strtod(number.c_str(), &end);
    return !material.empty() && !number.empty() && *end == 0 && std::isfinite(size) && size >= 0;
}

// A wall style with components COMPONENT=material[:width] (the materials exist already).
// With widths, the components lie side by side from the left (+Y) across the baseline,
// centred on it.
[[nodiscard]] Korv::ErrorStatus addWallStyle(KvDbDatabase* db, const std::wstring& name,
                                             const std::vector<std::pair<std::wstring, std::wstring>>& comps,
                                             KvDbObjectId& id) {
    QelDict materials(QelDbMaterialDef::dictionaryName(), QelDbMaterialDef::desc(), db);
    std::vector<QelWallComponent> plies;
    double total = 0;
    for (const auto& [comp, value] : comps) {
        QelWallComponent ply;
        ply.name = comp;
        if (!readLayer(value, ply.material, ply.width)) return Korv::eBadInput;
        if (!materials.has(ply.material.c_str())) return Korv::eKeyAbsent;
        if ((ply.width < 0) != (plies.empty() ? ply.width < 0 : plies.front().width < 0))
            return Korv::eBadInput; // widths for all components or for none
        total += ply.width;
        plies.push_back(ply);
    }
    double right = total / 2;
    for (QelWallComponent& ply : plies) {
        right -= ply.width;
        ply.edgeOffset = right;
    }
    Korv::ErrorStatus es = QelDbStyle::create(db, QelDbWallStyle::desc(), name.c_str(), id);
    if (es != Korv::eOk) return es;
    QelDbWallStyle* style = nullptr;
    if ((es = kvdbOpenObject(style, id, KvDb::kForWrite)) != Korv::eOk) return es;
    if (!plies.empty() && plies.front().width >= 0) es = style->setWallComponents(plies);
    for (const QelWallComponent& ply : plies)
        (void)style->addComponent(ply.name.c_str(), materials.getAt(ply.material.c_str()));
    style->close();
    return es;
}

// Gives the wall the style, and its components when they make up the wall's width (a wall
// of another width keeps its one component over the whole width).
[[nodiscard]] Korv::ErrorStatus applyWallStyle(QelDbWall* wall, const KvDbObjectId& styleId) {
    QelDbWallStyle* style = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(style, styleId, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    double total = 0;
    for (const QelWallComponent& ply : style->wallComponents()) total += ply.width;
    const bool fits = !style->wallComponents().empty() && std::fabs(total - wall->width()) <= 1e-9;
    es = fits ? wall->applyStyle(style) : wall->setStyleId(styleId);
    style->close();
    return es;
}

// A slab style with components COMPONENT=material:thickness from the top down (the
// materials exist already); each component also names its material for the material texts.
template <class STYLE>
[[nodiscard]] Korv::ErrorStatus addSlabStyle(KvDbDatabase* db, const std::wstring& name,
                                             const std::vector<std::pair<std::wstring, std::wstring>>& comps,
                                             KvDbObjectId& id) {
    QelDict materials(QelDbMaterialDef::dictionaryName(), QelDbMaterialDef::desc(), db);
    std::vector<QelSlabComponent> layers;
    for (const auto& [comp, value] : comps) {
        QelSlabComponent layer;
        layer.name = comp;
        if (!readLayer(value, layer.material, layer.thickness) || layer.thickness < 0) return Korv::eBadInput;
        if (!materials.has(layer.material.c_str())) return Korv::eKeyAbsent;
        layers.push_back(layer);
    }
    Korv::ErrorStatus es = QelDbStyle::create(db, STYLE::desc(), name.c_str(), id);
    if (es != Korv::eOk) return es;
    STYLE* style = nullptr;
    if ((es = kvdbOpenObject(style, id, KvDb::kForWrite)) != Korv::eOk) return es;
    es = style->setSlabComponents(layers);
    for (const QelSlabComponent& layer : layers)
        (void)style->addComponent(layer.name.c_str(), materials.getAt(layer.material.c_str()));
    style->close();
    return es;
}

// Gives the slab the style's components; 2 when they do not add up to its thickness
// (the style would change the slab's body).
template <class SLAB, class STYLE>
[[nodiscard]] Korv::ErrorStatus applySlabStyle(SLAB* slab, const KvDbObjectId& styleId) {
    STYLE* style = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(style, styleId, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    double total = 0;
    for (const QelSlabComponent& layer : style->slabComponents()) total += layer.thickness;
    es = std::fabs(total - slab->thickness()) > 1e-9 ? Korv::eNotApplicable : slab->applyStyle(style);
    style->close();
    return es;
}

// Gives the render material NAME (made when missing) an image file from disk as the texture of
// one channel; 7 for an unknown channel, 24 for an empty file name.
[[nodiscard]] Korv::ErrorStatus addTexture(KvDbDatabase* db, const std::wstring& name, const std::string& channel,
                                           const std::wstring& file) {
    const std::pair<const char*, KvDbMaterial::Channel> channels[] = {
        {"diffuse", KvDbMaterial::kDiffuse},   {"reflection", KvDbMaterial::kReflection},
        {"opacity", KvDbMaterial::kOpacity},   {"bump", KvDbMaterial::kBump},
        {"specular", KvDbMaterial::kSpecular}, {"refraction", KvDbMaterial::kRefraction}};
    const auto found =
        std::find_if(std::begin(channels), std::end(channels), [&](const auto& c) { return channel == c.first; });
    if (found == std::end(channels)) return Korv::eOutOfRange;
    if (file.empty()) return Korv::eInvalidKey;
    KvDbObjectId id = QelDict(KvDbMaterial::dictionaryName(), KvDbMaterial::desc(), db).getAt(name.c_str());
    Korv::ErrorStatus es = Korv::eOk;
    if (id.isNull() && (es = KvDbMaterial::create(db, name.c_str(), id)) != Korv::eOk) return es;
    KvDbMaterial* material = nullptr;
    if ((es = kvdbOpenObject(material, id, KvDb::kForWrite)) != Korv::eOk) return es;
    KvDbMaterialChannel value = material->channel(found->second);
    value.map.source = KvDbMaterialMap::kFile;
    value.map.texture.kind = KvDbMaterialTexture::kImageFile;
    value.map.texture.sourceFileName = file;
    es = material->setChannel(found->second, value);
    material->close();
    return es;
}

// A render material as the earlier product filed it: a reference of the block "RM_SDB" (made
// when missing) whose "ZUP_MATERIAL" data holds the material's name and its texture file.
[[nodiscard]] Korv::ErrorStatus addLegacyMaterial(KvDbDatabase* db, const std::wstring& name,
                                                  const std::wstring& file) {
    KvDbRegAppTable* apps = nullptr;
    Korv::ErrorStatus es = db->getRegAppTable(apps, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    if (!apps->has(L"ZUP_MATERIAL")) {
        auto* app = new KvDbRegAppTableRecord;
        if ((es = app->setName(L"ZUP_MATERIAL")) == Korv::eOk) es = apps->add(app);
        if (es != Korv::eOk) delete app;
        else app->close();
    }
    apps->close();
    if (es != Korv::eOk) return es;
    KvDbBlockTable* blocks = nullptr;
    if ((es = db->getBlockTable(blocks, KvDb::kForWrite)) != Korv::eOk) return es;
    KvDbObjectId blockId;
    if (blocks->getAt(L"RM_SDB", blockId) != Korv::eOk) {
        auto* block = new KvDbBlockTableRecord;
        if ((es = block->setName(L"RM_SDB")) == Korv::eOk) es = blocks->add(blockId, block);
        if (es != Korv::eOk) delete block;
        else block->close();
    }
    blocks->close();
    if (es != Korv::eOk) return es;
    auto* ref = new KvDbBlockReference(KvGePoint3d::kOrigin, blockId);
    resbuf* chain = kvutBuildList(1001, L"ZUP_MATERIAL", 1000, name.c_str(), 1000, file.c_str(), 0);
    es = ref->setXData(chain);
    kvutRelRb(chain);
    KvDbObjectId id;
    if (es == Korv::eOk) {
        ModelSpace ms(db);
        es = ms.append(ref, id);
    }
    if (es != Korv::eOk) {
        delete ref;
        return es;
    }
    return ref->close();
}

// A layer (colour index) or a text style (font, flags, height) of `name`; a taken name fails.
Korv::ErrorStatus sampleSceneAddTableRecord(KvDbDatabase* db, bool layer, const std::wstring& name,
                                            const std::wstring& font, int colour, bool bold, bool italic,
                                            double height) {
    KvDbSymbolTable* table = nullptr;
    Korv::ErrorStatus es = Korv::eOk;
    if (layer) {
        KvDbLayerTable* layers = nullptr;
        es = db->getLayerTable(layers, KvDb::kForWrite);
        table = layers;
    } else {
        KvDbTextStyleTable* styles = nullptr;
        es = db->getTextStyleTable(styles, KvDb::kForWrite);
        table = styles;
    }
    if (es != Korv::eOk) return es;
    if (table->has(name.c_str())) {
        table->close();
        return Korv::eDuplicateKey;
    }
    KvDbSymbolTableRecord* record = nullptr;
    if (layer) {
        auto* l = new KvDbLayerTableRecord;
        l->setColorIndex(colour);
        record = l;
    } else {
        auto* t = new KvDbTextStyleTableRecord;
        es = t->setFont(font.c_str(), bold, italic);
        t->setTextSize(height);
        record = t;
    }
    if (es == Korv::eOk) es = record->setName(name.c_str());
    KvDbObjectId id;
    if (es == Korv::eOk) es = table->add(id, record);
    if (es != Korv::eOk) {
        delete record;
        table->close();
        return es;
    }
    record->close();
    return table->close();
}

// The sizes and glass a window or door style line gives (KEY=VALUE words named as the style's
// fields); what a line leaves out stays as the style has it.
struct StyleSettings {
    bool hasFrameWidth = false, hasFrameDepth = false, hasSashWidth = false, hasFollows = false, hasGlass = false;
    double frameWidth = 0.0, frameDepth = 0.0, sashWidth = 0.0;
    bool follows = false, glass = false;
};

// Reads the words into `out`; the message naming `what`, the key and its value, empty when all
// are good.
std::string readStyleSettings(const std::string& what, const std::vector<std::pair<std::string, std::string>>& keys,
                              StyleSettings& out) {
    for (const auto& [key, value] : keys) {
        const std::string word = key + "=" + value;
        double* length = key == "frameWidth"   ? &out.frameWidth
                         : key == "frameDepth" ? &out.frameDepth
                         : key == "sashWidth"  ? &out.sashWidth
                                               : nullptr;
        if (length != nullptr) {
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != 0 || !std::isfinite(v) || v < 0.0)
                return what + ": " + word + " is no length of 0 or more";
            if (v > kMaxSceneNumber) return what + ": " + word + ": " + tooLargeText(value);
            *length = v;
            (key == "frameWidth"   ? out.hasFrameWidth
             : key == "frameDepth" ? out.hasFrameDepth
                                   : out.hasSashWidth) = true;
        } else if (key == "frameDepthFollowsWall") {
            if (value != "0" && value != "1") return what + ": " + word + " is neither 0 nor 1";
            out.follows = value == "1";
            out.hasFollows = true;
        } else if (key == "glass") {
            if (value != "on" && value != "off") return what + ": " + word + " is neither on nor off";
            out.glass = value == "on";
            out.hasGlass = true;
        } else {
            return what + ": no key '" + key + "' (frameWidth, frameDepth, sashWidth, frameDepthFollowsWall or glass)";
        }
    }
    return std::string();
}

// Gives the window (door) style the settings; the glass as the style's override of the model
// representation, its other parts as the representation shows them by default.
[[nodiscard]] Korv::ErrorStatus applyStyleSettings(KvDbDatabase* db, const KvDbObjectId& id, bool window,
                                                   const StyleSettings& s) {
    KvDbObjectPointer<QelDbStyle> style(id, KvDb::kForWrite);
    auto* framed = dynamic_cast<QelDbFramedOpeningStyle*>(style.object());
    if (framed == nullptr) return Korv::eWrongClass;
    Korv::ErrorStatus es = Korv::eOk;
    if (s.hasFrameWidth) es = framed->setFrameWidth(s.frameWidth);
    if (es == Korv::eOk && s.hasFrameDepth) es = framed->setFrameDepth(s.frameDepth);
    if (es == Korv::eOk && s.hasSashWidth) es = framed->setSashWidth(s.sashWidth);
    if (es == Korv::eOk && s.hasFollows) es = framed->setAutoAdjustFrameDepthToWallWidth(s.follows);
    if (es != Korv::eOk || !s.hasGlass) return es;
    const QelDbDispRepWindowModel windowRep;
    const QelDbDispRepDoorModel doorRep;
    const QelDbDispRep& rep = window ? static_cast<const QelDbDispRep&>(windowRep) : doorRep;
    const KvDbObjectId repId = QelDispRepManager::getDispRep(db, rep.isA());
    std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
    if (repId.isNull() || !props) return Korv::eNotApplicable;
    if ((es = rep.setOverriddenDispPropsDefaults(props.get())) != Korv::eOk) return es;
    QelDispComp* glass = props->findComponent(L"Glass");
    if (glass == nullptr) return Korv::eNotApplicable;
    if ((es = glass->setIsVisible(s.glass)) != Korv::eOk) return es;
    return qeldisplay::setOverride(framed, repId, *props);
}

// The wall numbers (from 1, of the `count` walls made so far) that end a line of `kind`; an empty
// text, or what names the bad value or the missing list.
std::string readWallNumbers(std::istream& in, const std::string& kind, size_t count, std::vector<long>& which) {
    std::string t;
    while (in >> t) {
        char* end = nullptr;
        const long w = std::strtol(t.c_str(), &end, 10);
        if (end == t.c_str() || *end != 0 || w < 1 || w > static_cast<long>(count))
            return kind + ": no wall number " + t;
        which.push_back(w);
    }
    if (which.empty()) return kind + " needs the numbers of the walls";
    return std::string();
}

} // namespace

[[nodiscard]] Korv::ErrorStatus buildScene(KvDbDatabase* db, const std::string& text, SceneResult& result) {
    result = SceneResult();
    if (db == nullptr) return Korv::eNoDrawing;
    Korv::ErrorStatus es = QelDispRepManager::ensureDefaultDisplaySystem(db);
    if (es != Korv::eOk) return es;
    std::vector<KvDbObjectId> walls;
    std::vector<KvDbObjectId> assemblies; // of the `assembly` lines, for `celldoor` and `cellwindow`
    // The openings placed in each wall: kind, offset, sill, width, height (two may not overlap).
    struct Placed {
        std::string kind;
        double offset, sill, width, height;
    };
    std::vector<std::vector<Placed>> inWall;
    ModelSpace ms(db);
    KvDbObjectId wallStyle;                  // the style of the walls that follow
    KvDbObjectId slabStyle;                  // the style of the slabs that follow
    KvDbObjectId roofSlabStyle;              // the style of the roof slabs that follow
    KvDbObjectId lastHoled;                  // the slab or roof slab the hole lines after it cut
    KvDbObjectId lastRoof;                   // the roof the wallroofline lines after it follow
    KvDbObjectId lastRoofSlab;               // the roof slab the edge lines after it lean
    double storeyBase = 0.0;                 // where the walls and curtain walls after a storey line stand
    KvDbObjectId windowStyle, doorStyle;     // the styles of the windows and doors that follow
    double windowRise = 0.0, doorRise = 0.0; // and the rise their arched shapes give them
    int windowShape = 0, doorShape = 0;      // and their shape codes
    int cornerStyles = 0;                    // the styles of corner windows' own shapes made so far
    // The window and door styles the scene made ("windowstyle NAME"), to make one current again.
    struct StyleMade {
        KvDbObjectId id;
        int shape;
        double rise;
    };
    std::map<std::string, StyleMade> styleShapes;
    std::string firstFramedStyle; // the first window or door style made, as a message names it
    KvDbObjectId revealStyle;     // the opening end-cap style of the openings that follow
    int openingShape = 0;         // the shape code and rise of the plain openings that follow
    double openingRise = 0.0;
    KvDbObjectId openingProfile; // and their outline of their own (the custom shape)
    int profiles = 0;            // the outlines of one's own made so far (their definitions' names)
    // The splay (width: the splay, depth 0 through the wall) and rebate of the openings that follow.
    struct OpeningStep {
        bool set = false, left = true;
        double width = 0.0, depth = 0.0;
        int sides = 4;
    };
    OpeningStep openingSplay, openingRebate;
    // A new opening, window or door of the size, of the current style's rise and checked against its
    // shape; null with `why` when the size or the shape will not do.
    auto sizedOpening = [&](const std::string& kind, double width, double height,
                            std::string& why) -> QelDbOpeningBase* {
        std::unique_ptr<QelDbOpeningBase> op(kind == "window" ? static_cast<QelDbOpeningBase*>(new QelDbWindow())
                                             : kind == "door" ? static_cast<QelDbOpeningBase*>(new QelDbDoor())
                                                              : new QelDbOpening());
        if (op->setSize(width, height) != Korv::eOk) {
            why = "bad " + kind + " size";
            return nullptr;
        }
        // A window or door of an arched style takes the style's rise.
        const double styleRise = kind == "window" ? windowRise : kind == "door" ? doorRise : 0.0;
        if (styleRise > 0.0) {
            if (styleRise > height) {
                std::ostringstream said;
                said << "the " << kind << "'s rise " << styleRise << " is above its height " << height;
                why = said.str();
                return nullptr;
            }
            if (op->setRise(styleRise) != Korv::eOk) {
                why = "the " + kind + " cannot take its style's rise";
                return nullptr;
            }
        }
        // A pointed arch springs upright from its jambs, so it rises at least half its width.
        const int shapeCode = kind == "window" ? windowShape : kind == "door" ? doorShape : openingShape;
        const double rise = kind == "window" ? windowRise : kind == "door" ? doorRise : openingRise;
        if (shapeCode == QelOpenShape::kPointedArch && rise < width / 2.0) {
            std::ostringstream said;
            said << "the " << kind << "'s pointed arch rises " << rise << ", less than half its width " << width;
            why = said.str();
            return nullptr;
        }
        return op.release();
    };
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        result.error = "line " + std::to_string(number) + ": " + why;
        return Korv::eBadInput;
    };
    while (std::getline(lines, line)) {
        ++number;
        // A comment starts with a '#' at the start of a word ("#" inside a word,
        // as in a layer name "#-A-Area", is text).
        for (std::string::size_type i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                line.erase(i);
                break;
            }
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind)) continue;
        if (kind == "revealstyle") {
            std::string name;
            if (!(in >> name)) return fail("revealstyle needs a name");
            ms.close();
            if ((es = QelDbOpeningEndcapStyle::create(db, kv::fromUtf8(name).c_str(), revealStyle)) != Korv::eOk)
                return fail("the reveal style cannot be made");
            continue;
        }
        // The shapes: those whose outline needs no drawing of their own (the arches, the
        // trapezoid and the peak take their rise), and an outline of one's own, its corners each followed by the bulge
        // of the side that starts there, filed as a profile definition (`profile`). `what` names the line in its
        // messages.
        const auto readShape = [&](const std::string& what, const std::string& name, int& shape, double& rise,
                                   KvDbObjectId& profile) {
            static const std::map<std::string, int> codes{{"rect", QelOpenShape::kRectangular},
                                                          {"round", QelOpenShape::kRound},
                                                          {"halfround", QelOpenShape::kHalfRound},
                                                          {"quarterround", QelOpenShape::kQuarterRound},
                                                          {"oval", QelOpenShape::kOval},
                                                          {"arched", QelOpenShape::kArchedTop},
                                                          {"trapezoid", QelOpenShape::kTrapezoid},
                                                          {"segment", QelOpenShape::kArchedTop},
                                                          {"pointed", QelOpenShape::kPointedArch},
                                                          {"isoctriangle", QelOpenShape::kIsoscelesTriangle},
                                                          {"righttriangle", QelOpenShape::kRightTriangle},
                                                          {"peakpentagon", QelOpenShape::kPeakPentagon},
                                                          {"octagon", QelOpenShape::kOctagon},
                                                          {"hexagon", QelOpenShape::kHexagon},
                                                          {"custom", QelOpenShape::kCustom},
                                                          {"circle", QelOpenShape::kCircle}};
            const auto code = codes.find(name);
            if (code == codes.end())
                return "no opening shape '" + name +
                       "' (rect, round, halfround, quarterround, oval, arched, segment, trapezoid, pointed, "
                       "isoctriangle, "
                       "righttriangle, peakpentagon, octagon, hexagon, custom or circle)";
            rise = 0.0;
            profile = KvDbObjectId();
            if (code->second == QelOpenShape::kCustom) {
                std::vector<double> v;
                std::string why;
                if (!readNumbers(in, v, why)) return what + " custom: " + why;
                if (v.size() < 9 || v.size() % 3 != 0)
                    return what + " custom needs at least three corners, each x y bulge";
                QelGeProfile outline;
                QelGeRing* ring = ringOfCorners(v, 0);
                if (!(std::fabs(ring->area()) > 0.0)) {
                    delete ring;
                    return what + " custom: the outline encloses no area";
                }
                if (outline.appendRing(ring) != Korv::eOk) return what + " custom: bad outline";
                ms.close();
                const std::wstring defName = L"Umriss " + std::to_wstring(++profiles);
                if (QelDbProfileDef::create(db, defName.c_str(), outline, profile) != Korv::eOk)
                    return what + " custom: the outline cannot be filed";
                shape = code->second;
                return std::string();
            }
            if (QelOpenShape::hasRise(code->second) && (!(in >> rise) || !std::isfinite(rise) || !(rise > 0.0)))
                return "the opening shape " + name + " needs a rise above 0";
            std::string rest;
            if (in >> rest)
                return what + " " + name + " takes nothing after " +
                       (QelOpenShape::hasRise(code->second) ? "its rise" : "its name");
            shape = code->second;
            return std::string();
        };
        if (kind == "openingshape") {
            std::string name;
            if (!(in >> name))
                return fail("openingshape needs rect, arched RISE, segment RISE, oval or custom x0 y0 b0 ...");
            const std::string why = readShape(kind, name, openingShape, openingRise, openingProfile);
            if (!why.empty()) return fail(why);
            continue;
        }
        if (kind == "openingsplay" || kind == "openingrebate") {
            // The splay or rebate of the openings, windows and doors that follow: on the wall's
            // left face (its second) or its right; "none" ends it.
            const bool splayLine = kind == "openingsplay";
            const std::string usage = splayLine ? "openingsplay needs SPLAY left|right [DEPTH] or none"
                                                : "openingrebate needs WIDTH DEPTH left|right [SIDES] or none";
            std::vector<std::string> words;
            for (std::string w; in >> w;) words.push_back(w);
            if (words.size() == 1 && words[0] == "none") {
                (splayLine ? openingSplay : openingRebate) = OpeningStep();
                continue;
            }
            auto positive = [](const std::string& text, double& value) {
                std::istringstream number(text);
                return static_cast<bool>(number >> value) && number.eof() && std::isfinite(value) && value > 0.0;
            };
            OpeningStep step;
            const size_t side = splayLine ? 1 : 2;
            if (words.size() < side + 1 || words.size() > side + 2 || !positive(words[0], step.width) ||
                (!splayLine && !positive(words[1], step.depth)) || (words[side] != "left" && words[side] != "right"))
                return fail(usage);
            step.left = words[side] == "left";
            if (words.size() == side + 2) {
                double extra = 0.0;
                if (!positive(words[side + 1], extra)) return fail(usage);
                if (splayLine) step.depth = extra;
                else if (extra != 2.0 && extra != 3.0 && extra != 4.0) return fail("the rebate's sides are 2, 3 or 4");
                else step.sides = static_cast<int>(extra);
            }
            step.set = true;
            (splayLine ? openingSplay : openingRebate) = step;
            continue;
        }
        if (isPartLine(kind)) {
            std::string name;
            if (kind == "mvblock" && !(in >> name)) return fail("mvblock needs NAME x y");
            if (kind == "hatch" && !(in >> name)) return fail("hatch needs PATTERN DEG x0 y0 b0 ...");
            if (kind == "insert" && !(in >> name)) return fail("insert needs NAME x y DEG x0 y0 b0 ...");
            std::vector<double> v;
            std::string why;
            if (!readNumbers(in, v, why)) return fail(why);
            const auto append = [&](KvDbEntity* e) {
                KvDbObjectId id;
                Korv::ErrorStatus appended = ms.append(e, id);
                if (appended != Korv::eOk) {
                    delete e;
                    return appended;
                }
                if (auto* ref = QelDbMvBlockRef::cast(e))
                    (void)ref->createAttributes(); // a block without attributes has none
                return e->close();
            };
            ms.close();
            es = buildPart(db, kind, name, v, append, why, result);
            if (es != Korv::eOk) return why.empty() ? es : fail(why);
            continue;
        }
        if (kind == "windowstyle" || kind == "doorstyle") {
            // A style of the stand-in's defaults, of a shape when one follows its name (an arch
            // with the rise its windows or doors take), its frame sizes and glass from KEY=VALUE
            // words; the windows (doors) after it take it. The name of a style made before
            // changes that style by the words given and makes it current again.
            std::string name;
            if (!(in >> name))
                return fail(kind + " needs a name, then rect, arched RISE, segment RISE, oval or custom x0 y0 b0 ..." +
                            " and KEY=VALUE words");
            const bool window = kind == "windowstyle";
            const std::string what = kind + " " + name;
            std::vector<std::pair<std::string, std::string>> keys;
            std::string shapeWords;
            for (std::string word; in >> word;) {
                const std::string::size_type eq = word.find('=');
                if (eq == std::string::npos) shapeWords += word + " ";
                else if (eq == 0 || eq + 1 == word.size()) return fail(what + ": " + word + " is no KEY=VALUE");
                else keys.emplace_back(word.substr(0, eq), word.substr(eq + 1));
            }
            StyleSettings settings;
            std::string why = readStyleSettings(what, keys, settings);
            if (!why.empty()) return fail(why);
            KvRxClass* styleClass = window ? QelDbWindowStyle::desc() : QelDbDoorStyle::desc();
            const std::wstring wname = kv::fromUtf8(name);
            ms.close();
            KvDbObjectId& id = window ? windowStyle : doorStyle;
            const auto known = styleShapes.find(what);
            if (known != styleShapes.end()) {
                if (!shapeWords.empty())
                    return fail(what + " was made before: its shape stays, give its sizes and glass only");
                id = known->second.id;
                (window ? windowShape : doorShape) = known->second.shape;
                (window ? windowRise : doorRise) = known->second.rise;
            } else {
                int shape = QelOpenShape::kRectangular;
                double rise = 0.0;
                KvDbObjectId profile;
                if (!shapeWords.empty()) {
                    in.clear();
                    in.str(shapeWords);
                    std::string shapeName;
                    in >> shapeName;
                    why = readShape(what, shapeName, shape, rise, profile);
                    if (!why.empty()) return fail(why);
                    ms.close();
                }
                if (QelDbStyle::create(db, styleClass, wname.c_str(), id) != Korv::eOk)
                    return fail(what + " cannot be made (taken name?)");
                if (shape != QelOpenShape::kRectangular) {
                    KvDbObjectPointer<QelDbStyle> style(id, KvDb::kForWrite);
                    auto* framed = dynamic_cast<QelDbFramedOpeningStyle*>(style.object());
                    if (framed == nullptr || framed->setShapeType(shape) != Korv::eOk)
                        return fail(what + " cannot take its shape");
                    framed->setProfileId(profile);
                }
                (window ? windowRise : doorRise) = rise;
                (window ? windowShape : doorShape) = shape;
                styleShapes[what] = {id, shape, rise};
                if (firstFramedStyle.empty())
                    firstFramedStyle =
                        (window ? "window style " : "door style ") + name + " of line " + std::to_string(number);
                ++result.styles;
            }
            if (applyStyleSettings(db, id, window, settings) != Korv::eOk)
                return fail(what + " cannot take its sizes or glass");
            continue;
        }
        if (kind == "material" || kind == "wallstyle" || kind == "slabstyle" || kind == "roofslabstyle" ||
            kind == "keystyle") {
            std::string name;
            std::vector<std::pair<std::wstring, std::wstring>> pairs;
            if (!(in >> name) || !readPairs(in, pairs)) return fail(kind + " needs a name and NAME=VALUE words");
            const std::wstring wname = kv::fromUtf8(name);
            KvDbObjectId id;
            if (kind == "material") {
                if (!pairs.empty()) return fail("material takes a name only");
                if (QelDbMaterialDef::create(db, wname.c_str(), L"", id) != Korv::eOk)
                    return fail("material " + name + " cannot be made (taken name?)");
            } else if (kind == "wallstyle") {
                if (addWallStyle(db, wname, pairs, wallStyle) != Korv::eOk)
                    return fail("wall style " + name + " cannot be made (taken name or unknown material?)");
            } else if (kind == "slabstyle" || kind == "roofslabstyle") {
                if ((kind == "slabstyle"
                         ? addSlabStyle<QelDbSlabStyle>(db, wname, pairs, slabStyle)
                         : addSlabStyle<QelDbRoofSlabStyle>(db, wname, pairs, roofSlabStyle)) != Korv::eOk)
                    return fail("slab style " + name +
                                " cannot be made (taken name, unknown material or bad thickness?)");
            } else if (addKeyStyle(db, wname, pairs) != Korv::eOk) {
                return fail("layer key style " + name + " cannot be made (taken name or key?)");
            }
            ++result.styles;
            continue;
        }
        if (kind == "layer" || kind == "textstyle") {
            // A layer with its colour index, or a text style with its font, bold/italic flags
            // and fixed height: what a template drawing holds for the drawings made from it.
            std::string name, font;
            int colour = 7, bold = 0, italic = 0;
            double height = 0;
            const bool layer = kind == "layer";
            if (layer ? !(in >> name >> colour) || colour < 1 || colour > 255
                      : !(in >> name >> font >> bold >> italic >> height) || height < 0)
                return fail(layer ? "layer needs NAME COLOUR (1-255)" : "textstyle needs NAME FONT BOLD ITALIC HEIGHT");
            ms.close();
            if (sampleSceneAddTableRecord(db, layer, kv::fromUtf8(name), kv::fromUtf8(font), colour, bold != 0,
                                          italic != 0, height) != Korv::eOk)
                return fail(kind + " " + name + " cannot be made (taken name?)");
            continue;
        }
        if (kind == "units") {
            // The drawing's length unit: one of the insertion-unit names below.
            std::string unit;
            const std::pair<const char*, int> known[] = {{"millimetres", 4}, {"centimetres", 5}, {"metres", 6}};
            if (!(in >> unit)) return fail("units needs millimetres, centimetres or metres");
            int code = 0;
            for (const auto& [name, value] : known)
                if (unit == name) code = value;
            if (code == 0) return fail("unknown units " + unit);
            // A window or door style takes the built-in frame sizes in the units of the drawing it
            // joins; a later change of units would leave it framed in the units before (a frame
            // 100 m deep in metres).
            if (!firstFramedStyle.empty() && code != db->insunits())
                return fail("units " + unit + " comes after the " + firstFramedStyle +
                            ", whose built-in frame sizes stay in the units before: give units first");
            if (db->setInsunits(code) != Korv::eOk) return fail("unknown units " + unit);
            continue;
        }
        if (kind == "faceting") {
            // The drawing's faceting: the largest deviation of a chord from its arc (a share of
            // the radius) and the most chords a turn.
            double deviation = 0.0;
            int most = 0;
            if (!(in >> deviation >> most) || !(deviation > 0.0 && deviation < 2.0) || most < 1 || most > 32767)
                return fail("faceting needs a deviation above 0 and below 2 and at most 32767 chords a turn");
            QelDbVarsFaceting* vars = nullptr;
            if ((es = QelDbVarsFaceting::open(db, vars, KvDb::kForWrite, true)) != Korv::eOk) return es;
            es = vars->setDeviation(deviation);
            if (es == Korv::eOk) es = vars->setMaxSegments(static_cast<short>(most));
            vars->close();
            if (es != Korv::eOk) return es;
            continue;
        }
        if (kind == "texture" || kind == "legacymaterial") {
            // "texture MATERIAL CHANNEL FILE" and "legacymaterial NAME FILE": the file (blanks
            // allowed) is the rest of the line.
            std::string name, channel, file;
            if (!(in >> name) || (kind == "texture" && !(in >> channel)))
                return fail(kind + " needs its names and a file");
            std::getline(in, file);
            const size_t first = file.find_first_not_of(' ');
            file = first == std::string::npos ? "" : file.substr(first);
            ms.close();
            if (file.empty()) return fail(kind + " needs a file");
            if (kind == "texture" ? addTexture(db, kv::fromUtf8(name), channel, kv::fromUtf8(file)) != Korv::eOk
                                  : addLegacyMaterial(db, kv::fromUtf8(name), kv::fromUtf8(file)) != Korv::eOk)
                return fail(kind + " " + name + " cannot be made (unknown channel?)");
            continue;
        }
        if (kind == "xref") {
            // "xref X Y Z FILE": the saved drawing FILE (the rest of the line, blanks allowed; a
            // relative name is taken from the folder the tool runs in) attached as an external
            // reference under its file name without extension, with one block reference at the
            // insertion point. The full path is filed, so the drawing may be opened from anywhere.
            std::vector<double> at(3);
            std::string file;
            if (!(in >> at[0] >> at[1] >> at[2])) return fail("xref needs X Y Z and a drawing file");
            for (const double c : at)
                if (!std::isfinite(c) || std::fabs(c) > kMaxSceneNumber)
                    return fail("xref: the insertion point lies beyond the limit of 10000000");
            std::getline(in, file);
            const size_t first = file.find_first_not_of(' ');
            file = first == std::string::npos ? "" : file.substr(first);
            if (file.empty()) return fail("xref needs X Y Z and a drawing file");
            std::error_code ec;
            const std::filesystem::path path = std::filesystem::absolute(file, ec);
            if (ec || !std::filesystem::is_regular_file(path, ec)) return fail("xref: no drawing " + file);
            std::wstring name = kv::fromUtf8(path.stem().string());
            ms.close();
            KvDbObjectId blockId;
            if (kvdbAttachXref(db, kv::WinPath::toWindows(path.string()).c_str(), name.c_str(), blockId) != Korv::eOk)
                return fail("xref: " + file + " cannot be attached (a block of its name exists already?)");
            KvDbBlockTableRecord* record = nullptr;
            if ((es = kvdbOpenObject(record, blockId, KvDb::kForRead)) != Korv::eOk) return es;
            const bool resolved = record->xrefStatus() == KvDb::kXrfResolved;
            record->close();
            if (!resolved) return fail("xref: " + file + " cannot be read as a drawing");
            auto* ref = new KvDbBlockReference(KvGePoint3d(at[0], at[1], at[2]), blockId);
            KvDbObjectId refId;
            if ((es = ms.append(ref, refId)) != Korv::eOk) {
                delete ref;
                return es;
            }
            ref->close();
            ms.close();
            ++result.references;
            continue;
        }
        if (kind == "displayset") {
            // "displayset NAME from BASE": a display set NAME (blanks allowed) made as a copy of the
            // drawing's set BASE.
            std::string rest;
            std::getline(in, rest);
            const size_t cut = rest.rfind(" from ");
            const size_t first = rest.find_first_not_of(' ');
            if (cut == std::string::npos || first == std::string::npos || first >= cut)
                return fail("displayset needs NAME from BASE");
            const std::string name = rest.substr(first, cut - first), base = rest.substr(cut + 6);
            const std::wstring wname = kv::fromUtf8(name), wbase = kv::fromUtf8(base);
            KvDbObjectId id;
            if (QelDispRepManager::cloneDictRecord(db, L"QEL_DISP_REP_SETS", wbase.c_str(), wname.c_str(), id) !=
                Korv::eOk)
                return fail("display set " + name + " cannot be made from " + base + " (missing base or taken name?)");
            continue;
        }
        if (kind == "config") {
            ms.close();
            std::string name;
            std::vector<double> v;
            std::string why;
            if (!(in >> name) || !readNumbers(in, v, why) || v.size() > 1)
                return fail(why.empty() || why == "not a number"
                                ? "config needs a name and an optional cut-plane height"
                                : why);
            std::wstring wname(name.begin(), name.end());
            KvDbObjectId id = QelDispRepManager::getConfiguration(db, wname.c_str());
            if (id.isNull()) return fail("no configuration " + name);
            if (!v.empty()) {
                QelDbDispRepConfig* cfg = nullptr;
                if (kvdbOpenObject(cfg, id, KvDb::kForWrite) != Korv::eOk) return fail("configuration not writable");
                es = cfg->setCutPlaneHeight(v[0]);
                cfg->close();
                if (es != Korv::eOk) return fail("bad cut-plane height");
            }
            if (QelDispRepManager::setCurrentConfiguration(db, id) != Korv::eOk)
                return fail("cannot make " + name + " current");
            continue;
        }
        if (kind == "roof") {
            // plate, then one slope word per corner, then the corners.
            double plate = 0;
            if (!(in >> plate) || !std::isfinite(plate)) return fail("roof needs a plate height");
            if (std::fabs(plate) > kMaxSceneNumber) return fail(tooLargeText(std::to_string(plate)));
            std::vector<std::string> words;
            std::string w;
            while (in >> w) words.push_back(w);
            // Optional "thickness T", "overhang O" (every sloped edge reaching out over its eave)
            // and "verge V" (every gable) at the end, in any order, each once.
            double thickness = 0.0, overhang = 0.0, verge = 0.0;
            std::string given[3]; // each as the line gives it
            while (words.size() >= 2) {
                const std::string& key = words[words.size() - 2];
                const int which = key == "thickness" ? 0 : key == "overhang" ? 1 : key == "verge" ? 2 : -1;
                if (which < 0) break;
                if (!given[which].empty()) return fail("roof " + key + " given twice");
                const std::string& t = words.back();
                given[which] = t;
                char* end = nullptr;
                const double v = std::strtod(t.c_str(), &end);
                // A thickness must be more than nothing, an overhang may be none.
                if (end == t.c_str() || *end != 0 || !std::isfinite(v) || (which == 0 ? !(v > 0) : !(v >= 0)))
                    return fail("bad roof " + key + " " + t);
                if (v > kMaxSceneNumber) return fail(tooLargeText(t));
                (which == 0 ? thickness : which == 1 ? overhang : verge) = v;
                words.resize(words.size() - 2);
            }
            size_t n = words.size() / 3;
            if (n < 3 || words.size() != 3 * n) return fail("roof needs one slope per corner and the corners");
            std::vector<QelRoofEdge> edges(n);
            std::vector<KvGePoint2d> pts(n);
            for (size_t i = 0; i < n; ++i) {
                if (words[i] == "gable") edges[i].gable = true;
                else {
                    char* end = nullptr;
                    double deg = std::strtod(words[i].c_str(), &end);
                    if (end == words[i].c_str() || *end != 0) return fail("bad slope " + words[i]);
                    edges[i].slope = deg * M_PI / 180.0;
                }
                for (int k = 0; k < 2; ++k) {
                    const std::string& t = words[n + 2 * i + static_cast<size_t>(k)];
                    char* end = nullptr;
                    double v = std::strtod(t.c_str(), &end);
                    if (end == t.c_str() || *end != 0 || !std::isfinite(v)) return fail("bad coordinate " + t);
                    if (std::fabs(v) > kMaxSceneNumber) return fail(tooLargeText(t));
                    (k == 0 ? pts[i].x : pts[i].y) = v;
                }
            }
            for (QelRoofEdge& e : edges) e.overhang = e.gable ? verge : overhang;
            // A roof stands on its storey: its location is the storey's base (its height lines lie
            // 1 m and 2 m above the storey's floor), its plate keeps the height the line gives.
            QelDbRoof* roof = new QelDbRoof();
            if (roof->set(pts, edges, plate - storeyBase) != Korv::eOk ||
                roof->setLocation(KvGePoint3d(0, 0, storeyBase)) != Korv::eOk) {
                delete roof;
                return fail("roof outline must be counter-clockwise with slopes up to 89 degrees");
            }
            if (!roof->isValidRoof()) {
                delete roof;
                return fail("roof outline crosses itself");
            }
            // Reaching out, the moved outline must still be one ring the other way round from
            // its holes: an overhang that folds a notch over itself is refused with its value.
            if (overhang > 0 || verge > 0) {
                QelRoofOutline moved;
                KvArray<KvGePoint2d> ring;
                if (roof->getOutline(moved) == Korv::eOk)
                    for (const KvGePoint2d& p : moved.planPoints()) ring.append(p);
                if (ring.length() < 3 || !(moved.area() > 0) || QelGeRing(ring).isSelfIntersecting()) {
                    delete roof;
                    return fail("roof " + std::string(overhang > 0 ? "overhang " + given[1] : "") +
                                (overhang > 0 && verge > 0 ? " and " : "") + (verge > 0 ? "verge " + given[2] : "") +
                                " folds the outline over itself");
                }
            }
            // A concave outline (an L or T house) is roofed with hips and valleys, gables and
            // mixed slopes among them; a sloped roof whose faces cannot be had is refused here.
            const bool sloped = std::any_of(edges.begin(), edges.end(), [](const QelRoofEdge& e) { return !e.gable; });
            if (sloped && roof->numRoofFaces() == 0) {
                delete roof;
                return fail("no roof faces can be built over this outline and these slopes");
            }
            if (thickness > 0 && roof->setThickness(thickness) != Korv::eOk) {
                delete roof;
                return fail("bad roof thickness");
            }
            KvDbObjectId id;
            if ((es = ms.append(roof, id)) != Korv::eOk) {
                delete roof;
                return es;
            }
            roof->close();
            lastRoof = id;
            ++result.roofs;
            continue;
        }
        if (kind == "nocleanup") {
            // nocleanup w1 w2 ...: the walls (numbers from 1) are never cleaned up against others.
            std::vector<long> which;
            const std::string bad = readWallNumbers(in, "nocleanup", walls.size(), which);
            if (!bad.empty()) return fail(bad);
            ms.close();
            for (const long w : which) {
                QelDbWall* wall = nullptr;
                if ((es = kvdbOpenObject(wall, walls[static_cast<size_t>(w - 1)], KvDb::kForWrite)) != Korv::eOk)
                    return es;
                wall->setCleanupOff(true);
                wall->close();
            }
            continue;
        }
        if (kind == "wallroofline") {
            // wallroofline w1 w2 ...: the walls (numbers from 1) follow the roof of the last roof line.
            std::vector<long> which;
            const std::string bad = readWallNumbers(in, "wallroofline", walls.size(), which);
            if (!bad.empty()) return fail(bad);
            if (lastRoof.isNull()) return fail("wallroofline needs a roof line before it");
            ms.close();
            for (const long w : which) {
                QelDbRoof* roof = nullptr;
                if ((es = kvdbOpenObject(roof, lastRoof, KvDb::kForRead)) != Korv::eOk) return es;
                QelDbWall* wall = nullptr;
                if ((es = kvdbOpenObject(wall, walls[static_cast<size_t>(w - 1)], KvDb::kForWrite)) != Korv::eOk) {
                    roof->close();
                    return es;
                }
                std::unique_ptr<QelWallCutLine> roofLine;
                std::wstring why;
                es = qelarch::roofLineUnder(*wall, *roof, roofLine, why);
                roof->close();
                if (es == Korv::eOk && (es = wall->setRoofLine(roofLine.get())) == Korv::eOk) (void)roofLine.release();
                wall->close();
                if (es != Korv::eOk)
                    return fail("wallroofline: wall " + std::to_string(w) + " cannot follow the roof: " +
                                (why.empty() ? std::string("its line is refused") : kv::toUtf8(why)));
            }
            continue;
        }
        if (kind == "mass") {
            std::string shape;
            std::vector<double> v;
            std::string why;
            const bool cylinder = (in >> shape) && shape == "cylinder";
            if ((shape != "box" && !cylinder) || !readNumbers(in, v, why) || v.size() != (cylinder ? 5u : 6u))
                return fail(why.empty() || why == "not a number"
                                ? "mass needs: mass box x y z width depth height, or mass cylinder x y z radius height"
                                : why);
            QelDbMassElem* m = new QelDbMassElem();
            if ((cylinder ? m->setCylinder(v[3], v[4]) : m->setBox(v[3], v[4], v[5])) != Korv::eOk) {
                delete m;
                return fail("bad mass element size");
            }
            if (m->setLocation(KvGePoint3d(v[0], v[1], v[2])) != Korv::eOk) {
                delete m;
                return fail("bad mass element location");
            }
            KvDbObjectId id;
            if ((es = ms.append(m, id)) != Korv::eOk) {
                delete m;
                return es;
            }
            m->close();
            ++result.masses;
            continue;
        }
        if (kind == "cornerwindow") {
            // A window round the corner where two straight walls meet: anchored in the first wall with
            // its leg there up to the corner, continuing in the second for its leg there (listed
            // by both walls), of the current window style or of a shape of its own.
            const std::string usage = "cornerwindow needs wallA wallB legA legB sill height [shape] "
                                      "[splay SPLAY left|right [DEPTH]] [rebate WIDTH DEPTH left|right [SIDES]]";
            double n[6];
            for (double& x : n)
                if (!(in >> x) || !std::isfinite(x)) return fail(usage);
            // The shape's words end where the window's own splay or rebate begins.
            std::vector<std::string> tail;
            for (std::string word; in >> word;) tail.push_back(word);
            const auto stepAt = std::find_if(
                tail.begin(), tail.end(), [](const std::string& word) { return word == "splay" || word == "rebate"; });
            std::ostringstream shapeWords;
            for (auto it = tail.begin(); it != stepAt; ++it) shapeWords << *it << ' ';
            OpeningStep ownSplay, ownRebate;
            for (auto it = stepAt; it != tail.end();) {
                const bool splayKey = *it == "splay";
                OpeningStep& step = splayKey ? ownSplay : ownRebate;
                const std::string keyUsage = splayKey
                                                 ? "the corner window's splay needs SPLAY left|right [DEPTH]"
                                                 : "the corner window's rebate needs WIDTH DEPTH left|right [SIDES]";
                if (*it != "splay" && *it != "rebate") return fail(usage);
                if (step.set) return fail("the corner window's " + *it + " is given twice");
                ++it;
                auto positive = [&](double& value) {
                    if (it == tail.end()) return false;
                    std::istringstream number(*it);
                    if (!(number >> value) || !number.eof() || !std::isfinite(value) || !(value > 0.0)) return false;
                    ++it;
                    return true;
                };
                if (!positive(step.width) || (!splayKey && !positive(step.depth)) || it == tail.end() ||
                    (*it != "left" && *it != "right"))
                    return fail(keyUsage);
                step.left = *it++ == "left";
                if (it != tail.end() && *it != "splay" && *it != "rebate") {
                    double extra = 0.0;
                    if (!positive(extra)) return fail(keyUsage);
                    if (splayKey) step.depth = extra;
                    else if (extra != 2.0 && extra != 3.0 && extra != 4.0)
                        return fail("the corner window's rebate sides are 2, 3 or 4");
                    else step.sides = static_cast<int>(extra);
                }
                step.set = true;
            }
            in.clear();
            in.str(shapeWords.str());
            int shape = QelOpenShape::kRectangular;
            double rise = 0.0;
            KvDbObjectId profile;
            std::string shapeName;
            const bool shaped = static_cast<bool>(in >> shapeName);
            if (shaped) {
                const std::string why = readShape(kind, shapeName, shape, rise, profile);
                if (!why.empty()) return fail(why);
            }
            const double legs[2] = {n[2], n[3]}, sill = n[4], height = n[5];
            size_t w[2];
            for (int k = 0; k < 2; ++k) {
                w[k] = static_cast<size_t>(n[k]);
                if (n[k] < 1 || n[k] != std::floor(n[k]) || w[k] > walls.size()) return fail("no such wall");
            }
            if (w[0] == w[1]) return fail("a corner window turns between two different walls");
            if (!(legs[0] > 0.0) || !(legs[1] > 0.0) || !(height > 0.0))
                return fail("a corner window's legs and height are above 0");
            const double windowShapeRise = shaped ? rise : windowRise;
            if (windowShapeRise > height) {
                std::ostringstream why;
                why << "the corner window's rise " << windowShapeRise << " is above its height " << height;
                return fail(why.str());
            }
            // Each wall: straight, its ends, length and height.
            KvGePoint3d ends[2][2];
            double lengths[2] = {0, 0}, heights[2] = {0, 0};
            ms.close();
            for (int k = 0; k < 2; ++k) {
                QelDbWall* wall = nullptr;
                if ((es = kvdbOpenObject(wall, walls[w[k] - 1], KvDb::kForRead)) != Korv::eOk) return es;
                const bool curved = wall->baselineKind() != 1;
                ends[k][0] = wall->startPoint();
                ends[k][1] = wall->endPoint();
                lengths[k] = wall->length();
                heights[k] = wall->baseHeight();
                wall->close();
                if (curved)
                    return fail("wall " + std::to_string(w[k]) +
                                " is curved: a corner window turns only between two straight walls");
            }
            // The corner: an end of one wall on an end of the other.
            const double tolerance = 1e-9 * std::max({1.0, lengths[0], lengths[1]});
            int endA = -1, endB = -1;
            for (int a = 0; a < 2 && endA < 0; ++a)
                for (int b = 0; b < 2 && endA < 0; ++b)
                    if (ends[0][a].distanceTo(ends[1][b]) <= tolerance) endA = a, endB = b;
            if (endA < 0)
                return fail("walls " + std::to_string(w[0]) + " and " + std::to_string(w[1]) +
                            " do not meet at an end of each");
            const KvGeVector3d dirA = (ends[0][1] - ends[0][0]).normal(), dirB = (ends[1][1] - ends[1][0]).normal();
            if (dirA.crossProduct(dirB).length() < 1e-6)
                return fail("walls " + std::to_string(w[0]) + " and " + std::to_string(w[1]) +
                            " run in one line: there is no corner to turn");
            for (int k = 0; k < 2; ++k)
                if (legs[k] > lengths[k] + tolerance || sill < -tolerance || sill > heights[k] - tolerance) {
                    std::ostringstream where;
                    where << "the corner window does not lie on wall " << w[k] << " (" << lengths[k] << " long, "
                          << heights[k] << " high): leg " << legs[k] << ", sill " << sill;
                    return fail(where.str());
                }
            // Along each wall's baseline the leg runs from the corner: from its end back or from its start on.
            const double offsets[2] = {endA == 1 ? lengths[0] - legs[0] : 0.0, endB == 1 ? lengths[1] - legs[1] : 0.0};
            if (inWall.size() < walls.size()) inWall.resize(walls.size());
            for (int k = 0; k < 2; ++k)
                for (const Placed& o : inWall[w[k] - 1]) {
                    if (offsets[k] + legs[k] <= o.offset + tolerance || o.offset + o.width <= offsets[k] + tolerance ||
                        sill + height <= o.sill + tolerance || o.sill + o.height <= sill + tolerance)
                        continue;
                    std::ostringstream where;
                    where << "the corner window's leg in wall " << w[k] << " (offset " << offsets[k] << " width "
                          << legs[k] << ", sill " << sill << " height " << height << ") overlaps the " << o.kind
                          << " at offset " << o.offset << " width " << o.width;
                    return fail(where.str());
                }
            KvDbObjectId style = windowStyle;
            if (shaped) {
                // A style of the shape, as a `windowstyle` line of it would make.
                const std::wstring name = L"Eckfenster " + std::to_wstring(++cornerStyles);
                if (QelDbStyle::create(db, QelDbWindowStyle::desc(), name.c_str(), style) != Korv::eOk)
                    return fail("the corner window's style " + kv::toUtf8(name) + " cannot be made (taken name?)");
                if (firstFramedStyle.empty())
                    firstFramedStyle = "window style " + kv::toUtf8(name) + " of line " + std::to_string(number);
                KvDbObjectPointer<QelDbStyle> made(style, KvDb::kForWrite);
                auto* framed = dynamic_cast<QelDbFramedOpeningStyle*>(made.object());
                if (framed == nullptr || framed->setShapeType(shape) != Korv::eOk)
                    return fail("the corner window's style cannot take its shape");
                framed->setProfileId(profile);
                ++result.styles;
            }
            auto* window = new QelDbWindow();
            if (window->setSize(legs[0], height) != Korv::eOk ||
                (windowShapeRise > 0.0 && window->setRise(windowShapeRise) != Korv::eOk) ||
                (ownSplay.set && window->setSplay(ownSplay.width, ownSplay.left, ownSplay.depth) != Korv::eOk) ||
                (ownRebate.set &&
                 window->setRebate(ownRebate.width, ownRebate.depth, ownRebate.left, ownRebate.sides) != Korv::eOk) ||
                (!style.isNull() && window->setStyleId(style) != Korv::eOk)) {
                delete window;
                return fail("bad corner window");
            }
            KvDbObjectId id;
            if ((es = ms.append(window, id)) != Korv::eOk) {
                delete window;
                return es;
            }
            ms.close();
            QelDbWall* wallA = nullptr;
            es = kvdbOpenObject(wallA, walls[w[0] - 1], KvDb::kForWrite);
            if (es == Korv::eOk) {
                es = window->anchorTo(wallA, offsets[0], sill);
                wallA->close();
            }
            if (es == Korv::eOk) {
                QelCornerWindowRecord corner;
                corner.currentWallId = walls[w[0] - 1];
                corner.connectedWallId = walls[w[1] - 1];
                // In the window's own coordinates the corner lies at its end or its start; the flip
                // flags turn each wall's direction to run from the corner along the leg.
                corner.jointPoint = KvGePoint3d(endA == 1 ? legs[0] : 0.0, 0.0, 0.0);
                corner.currentWallFlipped = endA == 1;
                corner.connectedWallFlipped = endB == 1;
                corner.currentLegLength = legs[0];
                corner.connectedLegLength = legs[1];
                es = window->setCornerRecord(corner);
            }
            QelDbWall* wallB = nullptr;
            if (es == Korv::eOk && (es = kvdbOpenObject(wallB, walls[w[1] - 1], KvDb::kForWrite)) == Korv::eOk) {
                es = wallB->addOpening(id);
                wallB->close();
            }
            if (es == Korv::eOk && !revealStyle.isNull()) {
                QelDbAnchor* anchor = nullptr;
                if ((es = window->openAnchor(anchor, KvDb::kForWrite)) == Korv::eOk) {
                    if (auto* toWall = QelDbAnchorOpeningToWall::cast(anchor)) toWall->setEndcapOverride(revealStyle);
                    window->closeAnchor(anchor);
                }
            }
            if (es != Korv::eOk) (void)window->erase(); // clean-up of the failure reported below
            window->close();
            if (es != Korv::eOk) return fail("the corner window cannot be placed at that corner");
            for (int k = 0; k < 2; ++k)
                inWall[w[k] - 1].push_back({"corner window", offsets[k], sill, legs[k], height});
            ++result.windows;
            continue;
        }
        std::string second;
        if (kind == "opening" || kind == "window" || kind == "door") std::istringstream(line) >> second >> second;
        if (second == "free") {
            // A window or door standing free, in no wall: its lower left corner on its middle plane at
            // (x, y), z above the storey's base, its width along the plan direction `angle` (degrees
            // from +x, counter-clockwise), its frame centred on that plane.
            if (kind == "opening") return fail("opening free: an opening is a hole in a wall, it cannot stand free");
            in >> second;
            std::vector<double> v;
            std::string why;
            if (!readNumbers(in, v, why)) return fail(kind + " free: " + why);
            if (v.size() != 6) return fail(kind + " free needs x y z angle width height");
            std::unique_ptr<QelDbOpeningBase> op(sizedOpening(kind, v[4], v[5], why));
            if (!op) return fail(why);
            const KvDbObjectId& style = kind == "window" ? windowStyle : doorStyle;
            if (!style.isNull() && op->setStyleId(style) != Korv::eOk)
                return fail("the " + kind + " cannot take its style");
            const double turn = v[3] * M_PI / 180.0;
            const KvGeMatrix3d ecs = KvGeMatrix3d::alignCoordSys(
                KvGePoint3d::kOrigin, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis, KvGeVector3d::kZAxis,
                KvGePoint3d(v[0], v[1], storeyBase + v[2]), KvGeVector3d(std::cos(turn), std::sin(turn), 0.0),
                KvGeVector3d(-std::sin(turn), std::cos(turn), 0.0), KvGeVector3d::kZAxis);
            if (op->setEcs(ecs) != Korv::eOk) return fail("the free " + kind + " cannot be placed there");
            KvDbObjectId id;
            QelDbOpeningBase* placed = op.release();
            if ((es = ms.append(placed, id)) != Korv::eOk) {
                delete placed;
                return es;
            }
            placed->close();
            ++(kind == "window" ? result.windows : result.doors);
            continue;
        }
        std::vector<double> v;
        std::string why;
        if (!readNumbers(in, v, why)) return fail(why);
        if (kind == "storey") {
            if (v.size() != 1) return fail("storey needs the base elevation z");
            storeyBase = v[0];
        } else if (kind == "wall") {
            if (v.size() != 6 && v.size() != 7) return fail("wall needs x0 y0 x1 y1 width height [bulge]");
            QelDbWall* wall = new QelDbWall();
            if (wall->set(KvGePoint3d(v[0], v[1], storeyBase), KvGePoint3d(v[2], v[3], storeyBase), v[4], v[5],
                          v.size() == 7 ? v[6] : 0) != Korv::eOk) {
                delete wall;
                return fail("bad wall");
            }
            if (!wallStyle.isNull() && applyWallStyle(wall, wallStyle) != Korv::eOk) {
                delete wall;
                return fail("bad wall style");
            }
            KvDbObjectId id;
            if ((es = ms.append(wall, id)) != Korv::eOk) {
                delete wall;
                return es;
            }
            wall->close();
            walls.push_back(id);
            ++result.walls;
        } else if (kind == "opening" || kind == "window" || kind == "door") {
            if (v.size() != 5) return fail(kind + " needs wall offset sill width height");
            size_t w = static_cast<size_t>(v[0]);
            if (v[0] < 1 || v[0] != std::floor(v[0]) || w > walls.size()) return fail("no such wall");
            QelDbOpeningBase* op = sizedOpening(kind, v[3], v[4], why);
            if (op == nullptr) return fail(why);
            if (kind == "opening" && openingShape != QelOpenShape::kRectangular) {
                if (openingRise > v[4]) {
                    delete op;
                    std::ostringstream why;
                    why << "the opening's rise " << openingRise << " is above its height " << v[4];
                    return fail(why.str());
                }
                if (op->setOwnShapeType(openingShape) != Korv::eOk || op->setRise(openingRise) != Korv::eOk) {
                    delete op;
                    return fail("the opening cannot take its shape");
                }
                static_cast<QelDbOpening*>(op)->setOwnProfileId(openingProfile);
            }
            if ((openingSplay.set &&
                 op->setSplay(openingSplay.width, openingSplay.left, openingSplay.depth) != Korv::eOk) ||
                (openingRebate.set && op->setRebate(openingRebate.width, openingRebate.depth, openingRebate.left,
                                                    openingRebate.sides) != Korv::eOk)) {
                delete op;
                return fail("the " + kind + " cannot take its splay or rebate");
            }
            const KvDbObjectId& style = kind == "window" ? windowStyle : kind == "door" ? doorStyle : KvDbObjectId();
            if (!style.isNull() && op->setStyleId(style) != Korv::eOk) {
                delete op;
                return fail("the " + kind + " cannot take its style");
            }
            KvDbObjectId id;
            ms.close();
            QelDbWall* wall = nullptr;
            if ((es = kvdbOpenObject(wall, walls[w - 1], KvDb::kForRead)) != Korv::eOk) {
                delete op;
                return es;
            }
            // The opening lies within its wall: along the baseline from the wall's
            // start, and its sill between the wall's foot and its top; its head may
            // rise above the top, which then cuts the hole (an arch under the eaves).
            const double wallLength = wall->length(), wallHeight = wall->baseHeight();
            wall->close();
            const double tolerance = 1e-9 * std::max(1.0, wallLength);
            if (v[1] < -tolerance || v[1] + v[3] > wallLength + tolerance || v[2] < -tolerance ||
                v[2] > wallHeight - tolerance) {
                delete op;
                std::ostringstream where;
                where << "the " << kind << " does not lie on wall " << w << " (" << wallLength << " long, "
                      << wallHeight << " high): offset " << v[1] << " width " << v[3] << ", sill " << v[2] << " height "
                      << v[4];
                return fail(where.str());
            }
            // Two openings of one wall share no area (edges may touch): a door over a window
            // would cut one hole twice.
            if (inWall.size() < walls.size()) inWall.resize(walls.size());
            for (const Placed& o : inWall[w - 1]) {
                if (v[1] + v[3] <= o.offset + tolerance || o.offset + o.width <= v[1] + tolerance ||
                    v[2] + v[4] <= o.sill + tolerance || o.sill + o.height <= v[2] + tolerance)
                    continue;
                delete op;
                std::ostringstream where;
                where << "the " << kind << " (offset " << v[1] << " width " << v[3] << ", sill " << v[2] << " height "
                      << v[4] << ") overlaps the " << o.kind << " of wall " << w << " at offset " << o.offset
                      << " width " << o.width << ", sill " << o.sill << " height " << o.height;
                return fail(where.str());
            }
            if ((es = ms.append(op, id)) != Korv::eOk) {
                delete op;
                return es;
            }
            inWall[w - 1].push_back({kind, v[1], v[2], v[3], v[4]});
            ms.close();
            es = kvdbOpenObject(wall, walls[w - 1], KvDb::kForWrite);
            if (es == Korv::eOk) {
                es = op->anchorTo(wall, v[1], v[2]);
                wall->close();
            }
            if (es == Korv::eOk && !revealStyle.isNull()) {
                QelDbAnchor* anchor = nullptr;
                if ((es = op->openAnchor(anchor, KvDb::kForWrite)) == Korv::eOk) {
                    if (auto* toWall = QelDbAnchorOpeningToWall::cast(anchor)) toWall->setEndcapOverride(revealStyle);
                    op->closeAnchor(anchor);
                }
            }
            if (es != Korv::eOk) (void)op->erase(); // clean-up of the failure reported below
            op->close();
            if (es != Korv::eOk) return fail("the " + kind + " cannot be anchored in that wall");
            ++(kind == "window" ? result.windows : kind == "door" ? result.doors : result.openings);
        } else if (kind == "assembly") {
            // A window assembly without a style in a wall, anchored like a window.
            if (v.size() != 5) return fail("assembly needs wall offset sill width height");
            size_t w = static_cast<size_t>(v[0]);
            if (v[0] < 1 || v[0] != std::floor(v[0]) || w > walls.size()) return fail("no such wall");
            auto* assembly = new QelDbWindowAssembly();
            if (assembly->setSize(v[3], v[4]) != Korv::eOk) {
                delete assembly;
                return fail("bad assembly size");
            }
            KvDbObjectId id;
            if ((es = ms.append(assembly, id)) != Korv::eOk) {
                delete assembly;
                return es;
            }
            ms.close();
            QelDbWall* wall = nullptr;
            es = kvdbOpenObject(wall, walls[w - 1], KvDb::kForWrite);
            if (es == Korv::eOk) {
                es = assembly->anchorTo(wall, v[1], v[2]);
                wall->close();
            }
            if (es != Korv::eOk) (void)assembly->erase(); // clean-up of the failure reported below
            assembly->close();
            if (es != Korv::eOk) return fail("the assembly cannot be anchored in that wall");
            assemblies.push_back(id);
            ++result.assemblies;
        } else if (kind == "celldoor" || kind == "cellwindow") {
            // A door or window in a new cell of an assembly's grid: the cell's bounds in the
            // assembly's elevation (x along its baseline, y up from its sill), the opening as
            // large as the cell and standing in it.
            const std::string what = kind == "celldoor" ? "door" : "window";
            if (v.size() != 5) return fail(kind + " needs assembly x0 y0 x1 y1");
            const size_t n = static_cast<size_t>(v[0]);
            if (v[0] < 1 || v[0] != std::floor(v[0]) || n > assemblies.size()) return fail("no such assembly");
            QelDbWindowAssembly* assembly = nullptr;
            if ((es = kvdbOpenObject(assembly, assemblies[n - 1], KvDb::kForWrite)) != Korv::eOk) return es;
            const double width = assembly->width(), height = assembly->height();
            const double tolerance = 1e-9 * std::max(1.0, std::max(width, height));
            if (!(v[1] >= -tolerance && v[2] >= -tolerance && v[3] > v[1] && v[4] > v[2] && v[3] <= width + tolerance &&
                  v[4] <= height + tolerance)) {
                assembly->close();
                std::ostringstream where;
                where << "the cell (" << v[1] << ", " << v[2] << ")-(" << v[3] << ", " << v[4]
                      << ") does not lie in assembly " << n << " (" << width << " wide, " << height << " high)";
                return fail(where.str());
            }
            std::vector<QelGridCell> cells = assembly->cells();
            for (const QelGridCell& c : cells)
                if (c.inGrid && v[1] < c.upper.x - tolerance && c.lower.x < v[3] - tolerance &&
                    v[2] < c.upper.y - tolerance && c.lower.y < v[4] - tolerance) {
                    assembly->close();
                    return fail("the cell overlaps another cell of assembly " + std::to_string(n));
                }
            QelGridCell cell;
            cell.lower = KvGePoint2d(v[1], v[2]);
            cell.upper = KvGePoint2d(v[3], v[4]);
            cells.push_back(cell);
            QelDbOpeningBase* op = kind == "celldoor" ? static_cast<QelDbOpeningBase*>(new QelDbDoor())
                                                      : static_cast<QelDbOpeningBase*>(new QelDbWindow());
            KvDbObjectId id;
            if ((es = assembly->setCells(cells)) != Korv::eOk ||
                (es = op->setSize(v[3] - v[1], v[4] - v[2])) != Korv::eOk) {
                delete op;
                assembly->close();
                return fail("bad " + what + " cell");
            }
            const KvDbObjectId& style = kind == "cellwindow" ? windowStyle : doorStyle;
            if (!style.isNull()) (void)op->setStyleId(style); // a style that does not take leaves the standard values
            if ((es = ms.append(op, id)) != Korv::eOk) {
                delete op;
                assembly->close();
                return es;
            }
            ms.close();
            es = qelarch::placeInCell(op, assembly, static_cast<int>(cells.size()) - 1);
            if (es != Korv::eOk) (void)op->erase(); // clean-up of the failure reported below
            op->close();
            assembly->close();
            if (es != Korv::eOk) return fail("the " + what + " cannot be placed in that cell");
            ++(kind == "cellwindow" ? result.windows : result.doors);
        } else if (kind == "curtainwall") {
            if (v.size() != 5 && v.size() != 6) return fail("curtainwall needs x0 y0 x1 y1 height [bulge]");
            QelDbCurtainWallLayout* cw = new QelDbCurtainWallLayout();
            if (cw->setBaseline(KvGePoint3d(v[0], v[1], storeyBase), KvGePoint3d(v[2], v[3], storeyBase),
                                v.size() == 6 ? v[5] : 0.0) != Korv::eOk ||
                cw->setHeight(v[4]) != Korv::eOk) {
                delete cw;
                return fail("bad curtain wall");
            }
            KvDbObjectId id;
            if ((es = ms.append(cw, id)) != Korv::eOk) {
                delete cw;
                return es;
            }
            cw->close();
            ++result.assemblies;
        } else if (kind == "slab" || kind == "arcslab") {
            // An arc slab's corners each carry the bulge of the side that starts there.
            const bool arcs = kind == "arcslab";
            const size_t per = arcs ? 3 : 2;
            if (v.size() < 2 + (arcs ? 2 : 3) * per || (v.size() - 2) % per != 0)
                return fail(arcs ? "arcslab needs z thickness and at least two corners with their bulges"
                                 : "slab needs z thickness and at least three corners");
            KvArray<KvGePoint2d> pts;
            KvArray<double> bulges;
            for (size_t i = 2; i + per - 1 < v.size(); i += per) {
                pts.append(KvGePoint2d(v[i], v[i + 1]));
                bulges.append(arcs ? v[i + 2] : 0.0);
            }
            QelGeProfile outline;
            QelGeRing* ring = new QelGeRing(pts, bulges);
            ring->setOrientation(true);
            if (outline.appendRing(ring) != Korv::eOk) return fail("bad slab outline");
            QelDbSlab* slab = new QelDbSlab();
            if (slab->setOutline(outline) != Korv::eOk || slab->setThickness(v[1]) != Korv::eOk) {
                delete slab;
                return fail("bad slab");
            }
            if (slab->setLocation(KvGePoint3d(0, 0, v[0])) != Korv::eOk) {
                delete slab;
                return fail("bad slab location");
            }
            if (!slabStyle.isNull() && applySlabStyle<QelDbSlab, QelDbSlabStyle>(slab, slabStyle) != Korv::eOk) {
                delete slab;
                return fail("the slab style's components do not make up the slab's thickness");
            }
            KvDbObjectId id;
            if ((es = ms.append(slab, id)) != Korv::eOk) {
                delete slab;
                return es;
            }
            slab->close();
            lastHoled = id;
            ++result.slabs;
        } else if (kind == "arcroofslab") {
            // A roof slab tilted about the world x axis through (0, 0, z), rising towards +y at
            // the pitch; its corners and bulges lie in its own plane (x along the eave, y up the
            // slope), so a round stays a round on the slope.
            if (v.size() < 3 + 2 * 3 || (v.size() - 3) % 3 != 0)
                return fail("arcroofslab needs z thickness pitch and at least two corners with their bulges");
            if (!(v[2] > -89.0 && v[2] < 89.0)) return fail("arcroofslab pitch must lie within -89 and 89 degrees");
            QelGeProfile outline;
            if (outline.appendRing(ringOfCorners(v, 3)) != Korv::eOk) return fail("bad roof slab outline");
            QelDbRoofSlab* slab = new QelDbRoofSlab();
            const KvGeMatrix3d ecs = KvGeMatrix3d::translation(KvGeVector3d(0, 0, v[0])) *
                                     KvGeMatrix3d::rotation(v[2] * M_PI / 180.0, KvGeVector3d::kXAxis);
            if (slab->setOutline(outline) != Korv::eOk || slab->setThickness(v[1]) != Korv::eOk ||
                slab->setEcs(ecs) != Korv::eOk) {
                delete slab;
                return fail("bad roof slab");
            }
            slab->updateEdges();
            if (!roofSlabStyle.isNull() &&
                applySlabStyle<QelDbRoofSlab, QelDbRoofSlabStyle>(slab, roofSlabStyle) != Korv::eOk) {
                delete slab;
                return fail("the roof slab style's components do not make up the roof slab's thickness");
            }
            KvDbObjectId id;
            if ((es = ms.append(slab, id)) != Korv::eOk) {
                delete slab;
                return es;
            }
            slab->close();
            lastRoofSlab = id;
            lastHoled = id;
            ++result.slabs;
        } else if (kind == "roofslabedge") {
            // Leans edge n (from 1, in the outline's order; 0 every edge) of the roof slab above.
            if (v.size() != 2 || v[0] < 0 || v[0] != std::floor(v[0]))
                return fail("roofslabedge needs an edge number (0 every edge) and an angle");
            if (lastRoofSlab.isNull()) return fail("roofslabedge needs an arcroofslab line above it");
            QelDbRoofSlab* slab = nullptr;
            if ((es = kvdbOpenObject(slab, lastRoofSlab, KvDb::kForWrite)) != Korv::eOk) return es;
            const int edges = slab->numEdgeCuts();
            const int edge = static_cast<int>(v[0]);
            Korv::ErrorStatus set = edge <= edges ? Korv::eOk : Korv::eBadInput;
            for (int k = edge == 0 ? 0 : edge - 1; set == Korv::eOk && k < (edge == 0 ? edges : edge); ++k)
                set = slab->setEdgeAngle(k, v[1] * M_PI / 180.0);
            if (set == Korv::eOk) set = slab->recompute();
            slab->close();
            if (set != Korv::eOk)
                return fail("roofslabedge: no such edge, or the angle does not lean the roof slab's edges");
        } else if (kind == "hole" || kind == "archole") {
            // A hole in the slab or roof slab of the nearest slab line above, its corners in the
            // slab's own plane (a roof slab's: x along the eave, y up the slope); an arc hole's
            // corners each carry the bulge of the side that starts there.
            const bool arcs = kind == "archole";
            const size_t per = arcs ? 3 : 2;
            if (v.size() < (arcs ? 2 : 3) * per || v.size() % per != 0)
                return fail(arcs ? "archole needs at least two corners with their bulges"
                                 : "hole needs at least three corners");
            if (lastHoled.isNull()) return fail(kind + " needs a slab, arcslab or arcroofslab line above it");
            KvArray<KvGePoint2d> pts;
            KvArray<double> bulges;
            for (size_t i = 0; i + per - 1 < v.size(); i += per) {
                pts.append(KvGePoint2d(v[i], v[i + 1]));
                bulges.append(arcs ? v[i + 2] : 0.0);
            }
            const QelGeRing ring(pts, bulges);
            if (!(std::fabs(ring.area()) > 0.0) || ring.isSelfIntersecting())
                return fail(kind + ": the outline encloses no area or crosses itself");
            KvDbObjectPointer<QelDbSlabBase> holed(lastHoled, KvDb::kForWrite);
            if ((es = holed.openStatus()) != Korv::eOk) return es;
            // The hole must lie within the slab's outline and clear of its other holes: one that
            // reaches out of the slab or across another hole would leave no sound body to cut.
            // The hole must lie within the slab's outer ring: one reaching out of the slab would
            // leave no sound body to cut. Beside the rings' relation, the hole's outline followed
            // closely (its arcs by short chords) must stay strictly inside it. Holes may meet
            // one another: the take-off merges equal ones.
            const QelGeRing* outer = holed->outline().numRings() > 0 ? holed->outline().ringAt(0) : nullptr;
            KvArray<KvGePoint2d> along;
            qelprofile::ringVertices(ring, qelprofile::deviationForChords(720), along);
            bool inside = outer != nullptr && ring.relationTo(*outer) == QelGeRing::kRelInside;
            for (int i = 0; inside && i < along.length(); ++i)
                inside = outer->pointLocation(along[i]) == QelGeRing::kInside;
            if (!inside)
                return fail(kind + ": the hole does not lie within the slab's outline (it lies outside or crosses "
                                   "its edge)");
            if (auto* slab = dynamic_cast<QelDbSlab*>(holed.object())) es = slab->addHoleRing(ring);
            else if (auto* roof = dynamic_cast<QelDbRoofSlab*>(holed.object())) es = roof->addHoleRing(ring);
            else es = Korv::eWrongClass;
            if (es != Korv::eOk) return fail("bad " + kind);
        } else {
            return fail("unknown object " + kind);
        }
    }
    return Korv::eOk;
}

} // namespace kvsample
