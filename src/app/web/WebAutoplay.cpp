#include "app/web/WebAutoplay.h"

#include <emscripten.h>

#include <string>

#include "bot/Autoplay.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace pandal {

namespace {
// A festival the bot is stuck in ends here, as in the headless run.
constexpr std::int64_t kMaxFrames = 400000;
} // namespace

WebAutoplay::WebAutoplay(Engine& engine, AutoplayStrategy strategy, std::uint64_t seed)
    : bot(std::make_unique<Autoplay>(engine, strategy, seed))
{
    // A tab the bot opened would put this page in the background, where frames stop.
    engine.SetUrlOpener([](const std::string& url) { Log::Write("Opening " + url); });
}

WebAutoplay::~WebAutoplay() = default;

void WebAutoplay::PlayFor(double budgetMs)
{
    if (!playing)
        return;
    const double until = emscripten_get_now() + budgetMs;
    do {
        if (!bot->PlayStep(kMaxFrames)) {
            playing = false;
            const std::string json = bot->Report().ToJson();
            EM_ASM(
                {
                    const text = UTF8ToString($0);
                    window.pandalAutoplayResult = JSON.parse(text);
                    console.log("autoplay: " + text);
                },
                json.c_str());
            return;
        }
    } while (emscripten_get_now() < until);
}

} // namespace pandal
