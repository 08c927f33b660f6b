#include "app/web/WebSaves.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "app/web/WebFault.h"
#include "platform/save/SaveStore.h"

namespace {

// clang-format off
// 1 and the text in *out (malloc'd) when the item is there; 0 when not. The
// text last read or written is kept, for pandal_storage_same.
EM_JS(int, pandal_storage_get, (const char* key, char** out), {
    try {
        const name = UTF8ToString(key);
        const text = window.localStorage.getItem(name);
        if (text === null) return 0;
        if (!Module.pandalStorageKept) Module.pandalStorageKept = new Map();
        Module.pandalStorageKept.set(name, text);
        HEAPU32[out >> 2] = stringToNewUTF8(text);
        return 1;
    } catch (e) { return 0; }
});
// 1 when the browser kept it; on a full or refused storage the old item stays.
EM_JS(int, pandal_storage_set, (const char* key, const char* value), {
    try {
        const name = UTF8ToString(key), text = UTF8ToString(value);
        window.localStorage.setItem(name, text);
        if (!Module.pandalStorageKept) Module.pandalStorageKept = new Map();
        Module.pandalStorageKept.set(name, text);
        return 1;
    } catch (e) { return 0; }
});
// 1 when the item is still the text last read or written here: compared in the
// page, not copied into the game's memory again.
EM_JS(int, pandal_storage_same, (const char* key), {
    try {
        const name = UTF8ToString(key), kept = Module.pandalStorageKept && Module.pandalStorageKept.get(name);
        return kept !== undefined && window.localStorage.getItem(name) === kept ? 1 : 0;
    } catch (e) { return 0; }
});
EM_JS(void, pandal_storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
EM_JS(void, pandal_listen_for_background, (), {
    const away = () => { if (Module._pandal_go_to_background) Module._pandal_go_to_background(); };
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") away(); });
    window.addEventListener("pagehide", away);
});
// clang-format on

constexpr const char* kSave = "pandal-festival";
constexpr const char* kAside = "pandal-festival-bad";

std::function<void()>& BackgroundHandler()
{
    static std::function<void()> handler;
    return handler;
}

class WebSaveStore final : public pandal::SaveStore {
public:
    bool Read(std::string& bytes, std::string& why) const override
    {
        if (!Get(kSave, bytes, why))
            return false;
        last = bytes;
        return true;
    }

    bool Write(const std::string& bytes, std::string& why) override
    {
        if (bytes.find('\0') != std::string::npos || !pandal_storage_set(kSave, bytes.c_str()))
            return why = "the browser's storage refused the save (full or switched off)", false;
        last = bytes;
        pandal_storage_remove(kAside);
        return true;
    }

    // The save's text copied out of the page costs a millisecond on Continue.
    bool Holds(const std::string& bytes) const override
    {
        return (bytes == last && pandal_storage_same(kSave)) || SaveStore::Holds(bytes);
    }

    void Clear() override
    {
        last.clear();
        pandal_storage_remove(kSave);
        pandal_storage_remove(kAside);
    }

    void KeepAside() override
    {
        std::string bytes, why;
        if (Get(kSave, bytes, why) && pandal_storage_set(kAside, bytes.c_str()))
            pandal_storage_remove(kSave);
    }

private:
    static bool Get(const char* key, std::string& bytes, std::string& why)
    {
        char* text = nullptr;
        if (!pandal_storage_get(key, &text) || !text)
            return why = "there is no save", false;
        bytes = text;
        std::free(text);
        return true;
    }

    mutable std::string last; // the save's text as last read or written here
};

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pandal_go_to_background()
{
    pandal::RunGuarded("pandal_go_to_background", [] {
        if (BackgroundHandler())
            BackgroundHandler()();
    });
}

namespace pandal {

std::unique_ptr<SaveStore> MakeWebSaveStore() { return std::make_unique<WebSaveStore>(); }

void ListenForBackground(std::function<void()> goToBackground)
{
    BackgroundHandler() = std::move(goToBackground);
    pandal_listen_for_background();
}

} // namespace pandal
