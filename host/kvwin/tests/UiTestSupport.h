#pragma once
// Small helpers for the window tests: a driver that answers with a function,
// a resource finder over in-memory sections, a memory device context and a
// plain top-level window.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "kvwin/headless.h"

namespace kvwintest {

class FunctionDriver : public kvwin::ModalDriver {
public:
    std::function<kvwin::ModalAnswer(kvwin::ModalRequest&)> fn;
    explicit FunctionDriver(std::function<kvwin::ModalAnswer(kvwin::ModalRequest&)> f) : fn(std::move(f)) {
        kvwin::setModalDriver(this);
    }
    ~FunctionDriver() override { kvwin::setModalDriver(nullptr); }
    kvwin::ModalAnswer answer(kvwin::ModalRequest& r) override { return fn(r); }
};

// Sections keyed "Module|dialog 100"; lines numbered from 2 (after the header).
class MemoryResources {
public:
    std::map<std::wstring, std::vector<std::wstring>> sections;
    MemoryResources() {
        kvwin::setResourceFinder(
            [this](const std::wstring& module, const std::wstring& section, kvwin::ResourceSection& out) {
                auto it = sections.find(module + L"|" + section);
                if (it == sections.end()) return false;
                out.file = L"/res/de-DE/" + module + L".kvr";
                out.lines = it->second;
                for (size_t i = 0; i < out.lines.size(); ++i) out.lineNumbers.push_back(static_cast<int>(i) + 2);
                return true;
            });
    }
    ~MemoryResources() { kvwin::setResourceFinder(nullptr); }
};

// A memory device context with a bitmap of its own selected: a colour one, or
// one bit per pixel.
struct MemDc {
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    MemDc(int w, int h, bool mono = false)
        : dc(CreateCompatibleDC(nullptr)),
          bmp(mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(nullptr, w, h)) {
        old = SelectObject(dc, bmp);
    }
    ~MemDc() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    MemDc(const MemDc&) = delete;
    MemDc& operator=(const MemDc&) = delete;
};

inline LRESULT plainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// Registers a test window class the first time its name is asked for; `background` is a system
// colour index (-1: no background brush).
inline void registerTestClass(const wchar_t* name, WNDPROC proc, int background = -1) {
    static std::set<std::wstring> registered;
    if (!registered.insert(name).second) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    if (background >= 0) wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(background + 1));
    RegisterClassExW(&wc);
}

inline HWND plainWindow(int width = 300, int height = 200) {
    registerTestClass(L"KvTestPlain", plainProc, COLOR_BTNFACE);
    return CreateWindowExW(0, L"KvTestPlain", L"top", WS_POPUP | WS_VISIBLE, 100, 100, width, height, nullptr, nullptr,
                           nullptr, nullptr);
}

} // namespace kvwintest
