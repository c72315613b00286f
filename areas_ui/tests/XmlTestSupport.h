#pragma once
// What the XML output tests share: rectangular profiles, XPath look-ups in a written
// file, and a room whose style adds the story to its number and description.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <string>
#include <vector>

#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeRing.h"

namespace xmltest {

// The w × h rectangle with its first corner at (x, y).
inline QelGeProfile box(double x, double y, double w, double h) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p :
         {KvGePoint2d(x, y), KvGePoint2d(x + w, y), KvGePoint2d(x + w, y + h), KvGePoint2d(x, y + h)})
        pts.append(p);
    QelGeProfile profile;
    EXPECT_EQ(profile.appendRing(QelGeRing(pts)), Korv::eOk);
    return profile;
}

// The text of every node an XPath selects in a file ("<unreadable>" for a file that
// does not parse).
inline std::vector<std::string> xpathValues(const std::string& file, const std::string& xpath) {
    std::vector<std::string> out;
    xmlDocPtr doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
    if (doc == nullptr) return {"<unreadable>"};
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), ctx);
    if (r && r->nodesetval)
        for (int i = 0; i < r->nodesetval->nodeNr; ++i) {
            xmlChar* t = xmlNodeGetContent(r->nodesetval->nodeTab[i]);
            out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            xmlFree(t);
        }
    if (r) xmlXPathFreeObject(r);
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(doc);
    return out;
}

// Gives the room the standard style and switches story naming of the drawing's
// room display for the name and for the number.
inline void setStoryNaming(KvDbDatabase* db, const KvDbObjectId& roomId, bool toName, bool toNumber) {
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(room->setStyleId(ZevaDictAreaRoomStyle::getStandardStyle(db)), Korv::eOk);
    room->close();
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    const KvDbObjectId propsId =
        QelDispRepManager::dispPropsFor(nullptr, QelDispRepManager::getDispRep(db, ZevaDbDispRepAreaRoom::desc()));
    ZevaDbDispPropsAreaRoom* props = nullptr;
    ASSERT_EQ(ZevaDbDispPropsAreaRoom::open(props, propsId, KvDb::kForWrite), Korv::eOk);
    props->setAddStoryToName(toName);
    props->setAddStoryToNumber(toNumber);
    props->close();
}

// The same, on (or off) for number and name.
inline void setStoryNaming(KvDbDatabase* db, const KvDbObjectId& roomId, bool on) {
    setStoryNaming(db, roomId, on, on);
}

} // namespace xmltest
