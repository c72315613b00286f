// The plug-in's picture buttons: each owner-drawn button of its dialogs names a
// picture of the plug-in or of the framework by its caption, and a dialog's
// picture shows each button's bitmap.
#include <gtest/gtest.h>

#include <string>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiRoomModeless.h"
#include "ZevaAreasUi/JnUiRoomPrompt.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"
#include "kvwin/headless.h"
#include "qelbase/QelResMgr.h"

namespace {

class PictureButtonTest : public areastest::AreasHostTest {};

// The up picture of a button whose caption is `caption`, from the module's resources.
bool upPicture(const wchar_t* module, const std::wstring& caption, kvwin::Image& out) {
    QelRmResourceSwitch scope(module);
    HBITMAP bitmap = ::LoadBitmapW(nullptr, (caption + L"U").c_str());
    if (bitmap == nullptr) return false;
    const bool read = kvwin::imageOfBitmap(bitmap, out);
    ::DeleteObject(bitmap);
    return read;
}

// Whether the picture stands whole somewhere inside `area` of the image.
bool shows(const kvwin::Image& image, const RECT& area, const kvwin::Image& picture) {
    for (int top = area.top; top + picture.height <= area.bottom; ++top)
        for (int left = area.left; left + picture.width <= area.right; ++left) {
            bool same = true;
            for (int y = 0; y < picture.height && same; ++y)
                for (int x = 0; x < picture.width && same; ++x)
                    same = image.colorAt(left + x, top + y) == picture.colorAt(x, y);
            if (same) return true;
        }
    return false;
}

TEST_F(PictureButtonTest, EveryOwnerDrawnButtonOfTheDialogsNamesAPicture) {
    // The dialogs with picture buttons, and the notes button that draws its own picture.
    const int templates[] = {1005, 1008, 1011, 1013, 1023,  1047,  1052,  1057,  1191,
                             1503, 1508, 1511, 1547, 11069, 11070, 11071, 11072, 11073};
    int buttons = 0;
    for (int id : templates) {
        kvwin::DialogTemplate t;
        ASSERT_TRUE(kvwin::findDialogTemplate(L"ZevaAreasUi", id, t)) << id;
        for (const kvwin::DialogControl& c : t.controls) {
            if (c.className != L"Button" || (c.style & 0xFu) != BS_OWNERDRAW) continue;
            ++buttons;
            SCOPED_TRACE(std::to_string(id) + " control " + std::to_string(c.id));
            ASSERT_FALSE(c.text.empty()) << "the caption names the picture and is the tooltip";
            kvwin::Image picture;
            EXPECT_TRUE(upPicture(L"ZevaAreasUi", c.text, picture) || upPicture(L"ZevaBaseUi", c.text, picture))
                << kv::toUtf8(c.text);
            EXPECT_EQ(picture.width, 16);
        }
    }
    EXPECT_GE(buttons, 40);
}

// The room palette carries buttons with pictures of both modules; its picture
// shows each of them on its button.
TEST_F(PictureButtonTest, TheRoomPalettesPictureShowsEveryButtonsBitmap) {
    JnUiRoomPrompt prompt;
    JnUiRoomModeless* palette = prompt.palette();
    ASSERT_NE(palette, nullptr);
    const kvwin::Image image = kvwin::snapshot(palette->GetSafeHwnd());
    const struct {
        int id;
        const wchar_t* module;
    } cases[] = {{1175, L"ZevaBaseUi"}, {1176, L"ZevaAreasUi"}, {1178, L"ZevaBaseUi"},
                 {1174, L"ZevaBaseUi"}, {1190, L"ZevaBaseUi"},  {1177, L"ZevaAreasUi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        HWND button = ::GetDlgItem(palette->GetSafeHwnd(), c.id);
        ASSERT_NE(button, nullptr);
        wchar_t caption[64] = {};
        ::GetWindowTextW(button, caption, 64);
        kvwin::Image picture;
        ASSERT_TRUE(upPicture(c.module, caption, picture)) << kv::toUtf8(caption);
        RECT area{};
        ::GetWindowRect(button, &area);
        ::MapWindowPoints(nullptr, palette->GetSafeHwnd(), reinterpret_cast<POINT*>(&area), 2);
        EXPECT_TRUE(shows(image, area, picture)) << kv::toUtf8(caption);
    }
}

} // namespace
