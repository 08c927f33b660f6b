#pragma once
// The bot on the page (?autoplay=careful|random|idle): it plays through the
// same input as the headless bot, as many of its actions each animation frame
// as fit in a slice of the frame, so the festival passes in seconds while the
// page goes on drawing. At the end its report goes to the console as
// "autoplay: {...}" and to window.pandalAutoplayResult.
#include <cstdint>
#include <memory>

#include "bot/AutoplayStrategy.h"

namespace pandal {

class Autoplay;
class Engine;

class WebAutoplay {
public:
    WebAutoplay(Engine& engine, AutoplayStrategy strategy, std::uint64_t seed);
    ~WebAutoplay();
    WebAutoplay(const WebAutoplay&) = delete;
    WebAutoplay& operator=(const WebAutoplay&) = delete;

    bool Playing() const { return playing; }
    // Plays for about budgetMs of this frame; publishes the report when the run ends.
    void PlayFor(double budgetMs);

private:
    std::unique_ptr<Autoplay> bot;
    bool playing = true;
};

} // namespace pandal
